// The stock dialogs and message boxes: the toolkit's texts in Russian, every
// box and dialog centred on the window, the about box wide enough for its
// title. Pictures of them go to PNG files in the build tree.
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/window/FileDialogs.h"
#include "app/window/SystemHelpers.h"
#include "platform/Cp1251.h"
#include "tests/support/ScratchFolder.h"
#include "tests/window/MessageCatcher.h"
#include "tests/window/WindowFixture.h"

namespace {

// Off the screen's centre, so that a box centred on the screen shows.
class DialogsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        window->move(8, 12);
        QApplication::processEvents();
    }
    QPoint WindowCentre() const { return window->frameGeometry().center(); }
};

// Runs `look` on the first modal widget of type T that shows, then leaves it
// with `leave` (the dialog's rejection unless told otherwise).
template <class T>
class TModalLook {
public:
    TModalLook(
        std::function<void(T&)> look, std::function<void(T&)> leave = [](T& dialog) { dialog.reject(); })
        : FLook(std::move(look)), FLeave(std::move(leave)) {
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            FTimer.stop();
            FLook(*dialog);
            FLeave(*dialog);
        });
        FTimer.start();
    }

private:
    QTimer FTimer;
    std::function<void(T&)> FLook, FLeave;
};

// The texts a dialog shows on its labels and buttons.
QStringList Captions(const QWidget& dialog) {
    QStringList captions;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty()) captions << label->text();
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (button->isVisible() && !button->text().isEmpty()) captions << button->text();
    return captions;
}

// On a real display the frames' title bars (and the window manager's own
// placement rules) move the centres by some pixels.
void ExpectCentredOn(const QRect& box, const QPoint& centre, const char* what) {
    const int slack = QGuiApplication::platformName() == QLatin1String("xcb") ? 32 : 2;
    EXPECT_LE((box.center() - centre).manhattanLength(), slack) << what << " at " << box.x() << ", " << box.y();
}

TEST_F(DialogsTest, MessageBoxesSpeakRussianAndSitOnTheWindow) {
    TMessageCatcher catcher(QMessageBox::No);
    EXPECT_EQ(ShowAppMessage(Cp1251("Сбросить все данные?"), msQuestion), idNo);
    ShowAppMessage(Cp1251("Данные не смоделированы"), msInformation);
    ASSERT_EQ(catcher.Messages().size(), 2u);
    QStringList answers = catcher.Messages()[0].Buttons;
    answers.sort();
    EXPECT_EQ(answers, QStringList({"&Да", "&Нет"}));
    EXPECT_EQ(catcher.Messages()[1].Buttons, QStringList({"OK"}));
    for (const TShownMessage& message : catcher.Messages())
        ExpectCentredOn(message.Geometry, WindowCentre(), message.Text.toStdString().c_str());
}

// A window manager's title bar gives the caption what its icon and buttons
// (some 120 pixels in common themes) leave; the box must leave it room for
// "Тирлан" in a bold title font.
TEST_F(DialogsTest, AboutBoxIsWideEnoughForItsTitle) {
    TModalLook<QMessageBox> look(
        [&](QMessageBox& box) {
            EXPECT_EQ(box.text(), QString::fromUtf8("Тирлан 1.6"));
            EXPECT_GE(box.width(), 200);
            ExpectCentredOn(box.frameGeometry(), WindowCentre(), "the about box");
            EXPECT_TRUE(box.grab().save("dialog-about.png"));
        },
        [](QMessageBox& box) { box.button(QMessageBox::Ok)->click(); });
    window->Menu.miAbout->trigger();
}

TEST_F(DialogsTest, FileDialogsSpeakRussianAndSitOnTheWindow) {
    TScratchFolder scratch;
    struct TCase {
        TFileDialogKind Kind;
        const char* Accept;
        const char* Picture;
    };
    const TCase cases[] = {{dkOpenStudy, "&Открыть", "dialog-open-study.png"},
                           {dkSaveStudy, "&Сохранить", "dialog-save-study.png"},
                           {dkSaveReport, "&Сохранить", "dialog-save-report.png"}};
    for (const TCase& c : cases) {
        TModalLook<QFileDialog> look([&](QFileDialog& dialog) {
            const QStringList captions = Captions(dialog);
            for (const char* russian : {c.Accept, "Отмена", "&Имя файла:", "Перейти к:"})
                EXPECT_TRUE(captions.contains(QString::fromUtf8(russian))) << c.Picture << ": " << russian;
            for (const char* english : {"Look in:", "File name:", "Files of type:", "&Save", "&Open", "Cancel"})
                EXPECT_FALSE(captions.contains(QString::fromUtf8(english))) << c.Picture << ": " << english;
            ExpectCentredOn(dialog.frameGeometry(), WindowCentre(), c.Picture);
            EXPECT_TRUE(dialog.grab().save(c.Picture));
        });
        EXPECT_FALSE(ExecuteFileDialog(window.get(), c.Kind, Utf8ToCp1251(scratch.Path().string())));
    }
}

// The file list's type column calls a folder "Папка"; the toolkit's Russian
// texts lack the word and it showed "Folder".
TEST_F(DialogsTest, FileDialogsNameFoldersInRussian) {
    TScratchFolder scratch;
    std::filesystem::create_directories(scratch.Path() / "studies");
    TModalLook<QFileDialog> look([&](QFileDialog& dialog) {
        auto* model = dialog.findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        const QModelIndex folder = model->index(QString::fromStdString((scratch.Path() / "studies").string()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model->type(folder).isEmpty(); }, 5000));
        EXPECT_EQ(model->type(folder), QString::fromUtf8("Папка"));
        EXPECT_EQ(model->data(folder.siblingAtColumn(2)).toString(), QString::fromUtf8("Папка"));
    });
    EXPECT_FALSE(ExecuteFileDialog(window.get(), dkOpenStudy, Utf8ToCp1251(scratch.Path().string())));
}

// With a real X server and a window manager (QT_QPA_PLATFORM=xcb, see
// scripts/window-screenshots.sh) the screen is taken with the box in its
// frame, to see that the title bar shows the whole title.
TEST_F(DialogsTest, OnARealDisplayTheAboutBoxSitsFramedOnTheWindow) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
    TModalLook<QMessageBox> look(
        [&](QMessageBox& box) {
            QTest::qWait(700);  // framed and placed by the window manager
            ExpectCentredOn(box.frameGeometry(), WindowCentre(), "the framed about box");
            EXPECT_TRUE(box.screen()->grabWindow(0).save("x11-about-box-on-window.png"));
        },
        [](QMessageBox& box) { box.button(QMessageBox::Ok)->click(); });
    window->Menu.miAbout->trigger();
}

// Saving over a file asks first, in Russian; "Нет" leaves the dialog open.
TEST_F(DialogsTest, ReplacingAFileIsAskedInRussian) {
    TScratchFolder scratch;
    std::ofstream(scratch.Path() / "study.sfd") << "[System]\n";
    QString question;
    QStringList answers;
    TModalLook<QMessageBox> replace(
        [&](QMessageBox& box) {
            question = box.text();
            for (const QAbstractButton* button : box.buttons()) answers << button->text();
            EXPECT_TRUE(box.grab().save("dialog-replace-question.png"));
        },
        [](QMessageBox& box) { box.button(QMessageBox::No)->click(); });
    TModalLook<QFileDialog> save([](QFileDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText("study.sfd");
        QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
        EXPECT_TRUE(dialog.isVisible()) << "refusing to replace keeps the dialog";
    });
    EXPECT_FALSE(ExecuteFileDialog(window.get(), dkSaveStudy, Utf8ToCp1251(scratch.Path().string())));
    EXPECT_TRUE(question.contains(QString::fromUtf8("уже существует"))) << question.toStdString();
    answers.sort();
    EXPECT_EQ(answers, QStringList({"&Да", "&Нет"}));
}

}  // namespace
