#pragma once
// The report writer's own texts, in code page 1251.

#include <string>

// "Невозможно записать файл <path>"; the path is a file system (UTF-8) name.
std::string CannotWriteFileText(const std::string& path);
// The picture handed to the encoder has no pixels or a buffer of the wrong size.
std::string BadPictureText();
