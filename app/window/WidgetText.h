#pragma once
// Texts for widgets: the window's own texts are UTF-8, the system's are in code page 1251.

#include <QString>

#include <string>

QString Utf8Text(const char* utf8);
QString Cp1251Text(const std::string& cp1251);
