#pragma once
// The 16 x 16 pictures of the main menu's items, drawn on magenta, the key
// colour that the menu style replaces by the item's background.

#include <QImage>

QImage ClearPicture();  // a page with a circular symbol ("Очистить")
QImage LoadPicture();   // an open folder with a document ("Загрузить")
QImage SavePicture();   // a floppy disk ("Сохранить")
QImage AboutPicture();  // a gold star ("О программе")

// Magenta (255, 0, 255): the background of every picture above.
inline constexpr QRgb kMenuPictureKeyColour = 0xFFFF00FF;
