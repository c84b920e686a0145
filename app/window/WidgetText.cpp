/*
 * Makes QStrings for widgets; code page 1251 text goes through UTF-8.
 */
#include "app/window/WidgetText.h"

#include "platform/Cp1251.h"

QString Utf8Text(const char* utf8) { return QString::fromUtf8(utf8); }

QString Cp1251Text(const std::string& cp1251) { return QString::fromStdString(Cp1251ToUtf8(cp1251)); }
