#pragma once
// The messages of failed file reads and writes: the file and the reason.

#include <filesystem>
#include <string>

// The reason for a system error number, in the system's words: the one table
// of them, for every file and stream the system reads or writes.
std::string FileErrorReason(int error);

// EInOutError "Не удалось прочитать файл «…»: reason."
[[noreturn]] void ThrowFileReadError(const std::filesystem::path& file, const std::string& reason);
// EWriteError "Не удалось сохранить файл «…»: reason."
[[noreturn]] void ThrowFileWriteError(const std::filesystem::path& file, const std::string& reason);
