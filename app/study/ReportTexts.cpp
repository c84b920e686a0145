/*
 * Converts the text for a rejected picture to code page 1251.
 */
#include "app/study/ReportTexts.h"

#include "platform/Cp1251.h"

std::string BadPictureText() { return Cp1251("Неверный формат рисунка"); }
