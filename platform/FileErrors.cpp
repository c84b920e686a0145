/*
 * Turns a failed file read or write into an exception whose message names the file and the reason.
 * A caller with a system error number gets its wording from FileErrorReason, then passes that text
 * to one of the two throwing functions.
 */
#include "platform/FileErrors.h"

#include <cerrno>

#include "platform/Cp1251.h"
#include "platform/Exceptions.h"

namespace {

// The path is taken as UTF-8 and converted like the literals, so the whole message is in code page
// 1251.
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
        case ENOSPC: return Cp1251("нет места на диске");
        case EDQUOT: return Cp1251("исчерпана дисковая квота");
        case EFBIG: return Cp1251("слишком большой файл");
        case EROFS: return Cp1251("носитель только для чтения");
        case ENAMETOOLONG: return Cp1251("слишком длинное имя");
        case ELOOP: return Cp1251("слишком много символических ссылок подряд");
        case EIO: return Cp1251("ошибка ввода-вывода");
        case EMFILE:
        case ENFILE: return Cp1251("открыто слишком много файлов");
        case ENOMEM: return Cp1251("не хватает памяти");
        case EBUSY:
        case ETXTBSY: return Cp1251("файл занят");
        case EBADF: return Cp1251("поток закрыт или не открыт для записи");
        case EPIPE: return Cp1251("получатель закрыл канал");
        case ENXIO: return Cp1251("устройство недоступно или канал никто не читает");
        case EEXIST: return Cp1251("файл уже существует");
        case EXDEV: return Cp1251("файлы на разных носителях");
        // The number stays in the text: EINVAL, 22 on Linux, gives "системная ошибка 22".
        default: return Cp1251("системная ошибка ") + std::to_string(error);
    }
}

// The reason must come without a closing period, as one is added here.
void ThrowFileReadError(const std::filesystem::path& file, const std::string& reason) {
    throw EInOutError(Cp1251("Не удалось прочитать файл ") + QuotedName(file) + ": " + reason + ".");
}

// EWriteError is an EStreamError and EInOutError is not, so a handler for stream errors catches
// this failure but not the read one.
void ThrowFileWriteError(const std::filesystem::path& file, const std::string& reason) {
    throw EWriteError(Cp1251("Не удалось сохранить файл ") + QuotedName(file) + ": " + reason + ".");
}
