#pragma once
// The font of every widget of the program, also of plots painted without a
// window, so that their labels come out the same.

#include <QFont>

QFont ApplicationFont();
// Makes ApplicationFont() the application's default font; needs a QApplication.
void SetApplicationFont();
