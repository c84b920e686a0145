// Part of TfmMain: the menu drawn in the window's own flat style, the pictures
// of its items and the rounded hint window for every hint of the application.
#include <QAction>
#include <QIcon>
#include <QMenuBar>
#include <QPixmap>

#include "adornments/HintModifier.h"
#include "adornments/MenuModifier.h"
#include "adornments/MenuPictures.h"
#include "app/window/MainWindow.h"

void TfmMain::SetUpAdornments() {
    const auto picture = [](const QImage& image) { return QIcon(QPixmap::fromImage(image)); };
    Menu.miClear->setIcon(picture(ClearPicture()));
    Menu.miLoad->setIcon(picture(LoadPicture()));
    Menu.miSave->setIcon(picture(SavePicture()));
    Menu.miAbout->setIcon(picture(AboutPicture()));
    mmodMain = std::make_unique<TVelaMenuModifier>();
    mmodMain->SetMenu(menuBar());
    mhMain = new TVelaModifyHint(this);
}
