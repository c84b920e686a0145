// Part of TfmMain: the menu "Моделирование" with "Повторить с зерном…", which
// runs the study from a seed the user gives, as tirlan-batch --seed does. The
// seed set stays the study's (the next runs start there, a saved study keeps it,
// a loaded study's own replaces it) until the user empties the field.
#include <QInputDialog>
#include <QMenuBar>

#include "app/study/RunSeed.h"
#include "app/window/MainWindow.h"
#include "app/window/SystemHelpers.h"
#include "app/window/Texts.h"
#include "app/window/WidgetText.h"
#include "platform/Cp1251.h"

void TfmMain::CreateModellingMenu() {
    Menu.miModelling = menuBar()->addMenu(Utf8Text(WindowText::kMenuModelling));
    Menu.miReplaySeed = Menu.miModelling->addAction(Utf8Text(WindowText::kMenuReplaySeed));
    connect(Menu.miReplaySeed, &QAction::triggered, this, &TfmMain::miReplaySeedClick);
}

void TfmMain::miReplaySeedClick() {
    QInputDialog dialog(this);
    dialog.setObjectName("dlgSeed");
    dialog.setWindowTitle(Utf8Text(WindowText::kAppTitle));
    dialog.setLabelText(Utf8Text(WindowText::kSeedQuestion));
    // The seed set, else the last run's, so that replaying it is one keystroke.
    const std::optional<uint32_t> offered = FSeed ? FSeed : FResults.Seed;
    dialog.setTextValue(offered ? QString::number(*offered) : QString());
    if (dialog.exec() != QDialog::Accepted) return;
    const std::string text = Utf8ToCp1251(dialog.textValue().trimmed().toStdString());
    if (text.empty()) {
        FSeed.reset();
    } else if (const std::optional<uint32_t> seed = SeedFromText(text)) {
        FSeed = seed;
    } else {
        ShowAppMessage(SeedWarning(), msWarning);
        return;
    }
    btModelingClick();
}
