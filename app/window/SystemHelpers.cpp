#include "app/window/SystemHelpers.h"
#include "app/window/Texts.h"

#include <QApplication>
#include <QGridLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QSpacerItem>

#include <filesystem>
#include <system_error>

#include "app/window/WidgetText.h"
#include "platform/Cp1251.h"
#include "platform/Exceptions.h"

namespace {

// Room a window manager's title bar takes besides the title: the window's
// icon, its buttons and their padding; and the title font, commonly bold and
// larger than the box's own.
constexpr int kTitleBarButtonsWidth = 160;
constexpr double kTitleFontGrowth = 1.5;

// The window a box belongs to: the active one, or else the main window (a
// message before the window shows, or while another program is active).
QWidget* MessageOwner() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(window)) return window;
    return nullptr;
}

// The box is made as narrow as its text allows; a short text would leave its
// title cut by the title bar's buttons.
void WidenForTitle(QMessageBox& box) {
    const int titleWidth = qRound(box.fontMetrics().horizontalAdvance(box.windowTitle()) * kTitleFontGrowth);
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    grid->addItem(new QSpacerItem(titleWidth + kTitleBarButtonsWidth, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

int ShowAppMessage(const std::string& text, TMessageStyle style) {
    // Owned by a window, the box is centred on it rather than on the screen.
    QMessageBox box(MessageOwner());
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setText(Cp1251Text(text));
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    // By TMessageStyle.
    constexpr QMessageBox::Icon icons[] = {QMessageBox::Warning, QMessageBox::Information, QMessageBox::Question,
                                           QMessageBox::Critical};
    box.setIcon(icons[style]);
    box.setStandardButtons(style == msQuestion ? QMessageBox::Yes | QMessageBox::No
                                               : QMessageBox::StandardButtons(QMessageBox::Ok));
    WidenForTitle(box);
    switch (box.exec()) {
        case QMessageBox::Yes: return idYes;
        case QMessageBox::No: return idNo;
        default: return idOk;
    }
}

std::string CurrentDirectory() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::current_path(error);
    return error ? std::string() : Utf8ToCp1251(path.string());
}

bool DeleteFileIfExists(const std::string& fileName) {
    const std::filesystem::path path(Cp1251ToUtf8(fileName));
    std::error_code error;
    if (!std::filesystem::exists(path, error) || std::filesystem::is_directory(path, error)) return true;
    if (!std::filesystem::remove(path, error) || error)
        throw EInOutError(Cp1251(WindowText::kCannotDeleteFile) + fileName);
    return true;
}
