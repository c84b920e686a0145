#include "app/study/ReportTexts.h"

#include "platform/Cp1251.h"

std::string CannotWriteFileText(const std::string& path) {
    return Cp1251("Невозможно записать файл ") + Utf8ToCp1251(path);
}

std::string BadPictureText() { return Cp1251("Неверный формат рисунка"); }
