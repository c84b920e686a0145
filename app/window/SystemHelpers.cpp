#include "app/window/SystemHelpers.h"
#include "app/window/Texts.h"

#include <QGuiApplication>
#include <QMessageBox>

#include <filesystem>
#include <system_error>

#include "platform/Cp1251.h"
#include "platform/Exceptions.h"

int ShowAppMessage(const std::string& text, TMessageStyle style) {
    QMessageBox box;
    box.setWindowTitle(QGuiApplication::applicationDisplayName());
    box.setText(QString::fromStdString(Cp1251ToUtf8(text)));
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    switch (style) {
        case TMessageStyle::Warning:
            box.setIcon(QMessageBox::Warning);
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case TMessageStyle::Information:
            box.setIcon(QMessageBox::Information);
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case TMessageStyle::Error:
            box.setIcon(QMessageBox::Critical);
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case TMessageStyle::Question:
            box.setIcon(QMessageBox::Question);
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
    }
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
        throw EInOutError(Cp1251(WindowText::CannotDeleteFile) + fileName);
    return true;
}
