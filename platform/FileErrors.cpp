#include "platform/FileErrors.h"

#include <cerrno>

#include "platform/Cp1251.h"
#include "platform/Exceptions.h"

namespace {

std::string QuotedName(const std::filesystem::path& file) {
    return Cp1251("«") + Utf8ToCp1251(file.string()) + Cp1251("»");
}

}  // namespace

std::string FileErrorReason(int error) {
    switch (error) {
        case EACCES:
        case EPERM: return Cp1251("нет доступа");
        case ENOENT: return Cp1251("нет такого файла или папки");
        case ENOTDIR: return Cp1251("путь проходит через файл, а не папку");
        case EISDIR: return Cp1251("это папка, а не файл");
        case ENOSPC: return Cp1251("на диске нет места");
        case EROFS: return Cp1251("носитель только для чтения");
        case ENAMETOOLONG: return Cp1251("слишком длинное имя");
        default: return Cp1251("системная ошибка ") + std::to_string(error);
    }
}

void ThrowFileReadError(const std::filesystem::path& file, const std::string& reason) {
    throw EInOutError(Cp1251("Не удалось прочитать файл ") + QuotedName(file) + ": " + reason + ".");
}

void ThrowFileWriteError(const std::filesystem::path& file, const std::string& reason) {
    throw EWriteError(Cp1251("Не удалось сохранить файл ") + QuotedName(file) + ": " + reason + ".");
}
