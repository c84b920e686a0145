// "Вывести из системы…" on "Структурные функции": the dialog's choice fills
// the five fields with the derived formulas, each field's own undo takes them
// back, a cancel or a refusal changes nothing.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include "app/window/DerivationDialog.h"
#include "app/window/FormulaField.h"
#include "platform/Cp1251.h"
#include "tests/window/MessageCatcher.h"
#include "tests/window/WindowFixture.h"

namespace {

// Answers the derivation dialog when it shows: the choice, then OK or Cancel.
class TDerivationAnswer {
public:
    // Must be created before the click that opens the dialog: the click returns only when the
    // dialog has closed, and the timer fires from the event loop running meanwhile. The timer
    // keeps polling until the object goes, so its scope limits which dialogs get answered.
    TDerivationAnswer(std::optional<TDerivation> choice) : FChoice(choice) {
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            // Another kind of modal window, such as a message box, fails the cast and is left
            // alone.
            auto* dialog = qobject_cast<TDerivationDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            // No choice means Cancel.
            if (!FChoice) return dialog->btCancel->click();
            dialog->SetDerivation(*FChoice);
            dialog->btOk->click();
        });
        FTimer.start();
    }
private:
    std::optional<TDerivation> FChoice;
    QTimer FTimer;
};

class DerivationTest : public WindowTest {
protected:
    // Slot 0 holds fiTau and the last slot fiG, so the indices from fiTau to fiG must stay
    // consecutive and number exactly five.
    std::array<std::string, 5> StructureFields() const {
        std::array<std::string, 5> texts;
        for (int index = fiTau; index <= fiG; ++index) texts[index - fiTau] = driver->ReadFormula(TFormulaIndex(index));
        return texts;
    }
};

TEST_F(DerivationTest, TheChosenMethodFillsTheFieldsAndTheirUndoTakesItBack) {
    const std::array<std::string, 5> own = StructureFields();
    const TDerivation choice{dmGaussHermite, 3};
    TSSList constants;
    // The expected formulas come from the same study input the window holds, taken before the
    // dialog changes any field.
    const TDerivedStructure expected = DeriveStructure(window->StudyInput(), constants, choice, true);
    // After a refusal there would be no derived formulas worth comparing.
    ASSERT_EQ(expected.Refusal, "");
    driver->ShowPage(wpStructure);
    {
        TDerivationAnswer answer(choice);
        window->Structure.btDerive->click();
    }
    EXPECT_EQ(StructureFields(), expected.Formulas);
    driver->Run();  // the derived formulas compile and run
    EXPECT_TRUE(driver->Results().Complete());
    const auto fields = window->FormulaFields();
    // A single undo per field must be enough, so the dialog's formula has to enter each field as
    // one undoable edit, and the run in between must not clear the undo history.
    for (int index = fiTau; index <= fiG; ++index) fields[index]->lineEdit()->undo();
    EXPECT_EQ(StructureFields(), own);
}

TEST_F(DerivationTest, ACancelChangesNothing) {
    const std::array<std::string, 5> own = StructureFields();
    // An empty choice makes the helper press Cancel.
    TDerivationAnswer answer(std::nullopt);
    window->Structure.btDerive->click();
    EXPECT_EQ(StructureFields(), own);
}

TEST_F(DerivationTest, ARefusalIsShownAndChangesNothing) {
    // Naming a constant Q clashes with a name already in use, which is what provokes the refusal.
    driver->TypeConstantCell(0, 1, "Q");
    const std::array<std::string, 5> own = StructureFields();
    // The catcher has to exist before the click, since the warning appears while the click is
    // still being handled.
    TMessageCatcher messages;
    {
        TDerivationAnswer answer(TDerivation{dmLinear});
        window->Structure.btDerive->click();
    }
    // Exactly one message is required before the first is read, so an empty list ends the test
    // instead of being indexed.
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].Icon, QMessageBox::Warning);
    EXPECT_TRUE(messages.Messages()[0].Text.startsWith(QString::fromUtf8("Постоянная Q названа так же")))
        << messages.Messages()[0].Text.toStdString();
    EXPECT_EQ(StructureFields(), own);
}

TEST_F(DerivationTest, TheDialogOffersMOnlyForGaussHermite) {
    // The dialog is never shown; its controls are set directly and react through their signals.
    TDerivationDialog dialog(window.get());
    EXPECT_TRUE(dialog.rbMethods[dmLinear]->isChecked());
    EXPECT_FALSE(dialog.seNodes->isEnabled());
    EXPECT_EQ(dialog.seNodes->value(), kDefaultHermiteNodes);
    dialog.rbMethods[dmGaussHermite]->setChecked(true);
    EXPECT_TRUE(dialog.seNodes->isEnabled());
    // The spin box clamps what it is given to its range, so 99 comes back from Derivation() as
    // kMaxHermiteNodes.
    dialog.seNodes->setValue(99);
    EXPECT_EQ(dialog.Derivation().Method, dmGaussHermite);
    EXPECT_EQ(dialog.Derivation().Nodes, kMaxHermiteNodes);
}

}  // namespace
