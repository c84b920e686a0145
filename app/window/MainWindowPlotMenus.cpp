// Part of TfmMain: the context menu of the four plots, the picture saved to a
// file or copied to the clipboard.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>

#include "adornments/MenuModifier.h"
#include "app/window/FileDialogs.h"
#include "app/window/MainWindow.h"
#include "app/window/PictureDialog.h"
#include "app/window/PlotPicture.h"
#include "app/window/Texts.h"
#include "app/window/WidgetText.h"
#include "plot/VelaGraphic.h"

// Gives each plot its own popup menu, whose two commands lead to the methods below: one asks for a
// file, format and size and then writes the picture, the other puts the plot's bitmap on the
// clipboard at once. The plots must already exist when the menus are set up.
void TfmMain::SetUpPlotMenus() {
    for (TVelaGraphic* plot :
         {Modeling.grDispersion, Modeling.grCriteria, Trajectories.grObject, Trajectories.grMeasure}) {
        auto* menu = new QMenu(plot);
        // Drawn as the main menu is.
        menu->setStyle(mmodMain.get());
        // The pointer is captured by value, since the loop variable is gone when the command
        // fires.
        connect(menu->addAction(Utf8Text(WindowText::kMenuSavePicture)), &QAction::triggered, this,
                [this, plot] { SavePictureOfPlot(*plot); });
        connect(menu->addAction(Utf8Text(WindowText::kMenuCopyPicture)), &QAction::triggered, this,
                [this, plot] { CopyPictureOfPlot(*plot); });
        plot->PopupMenu = menu;
    }
}

void TfmMain::SavePictureOfPlot(TVelaGraphic& plot) {
    const std::optional<TPictureChoice> choice =
        ExecutePictureDialog(this, PlotPictureSize(plot), FDialogFolders.SavePicture(FHomeDir));
    // No choice means the dialog was cancelled: neither the remembered folder nor the disk is
    // touched.
    if (!choice) return;
    FDialogFolders.PictureChosen(choice->File);
    SavePlotPicture(plot, choice->File, choice->Format, choice->Size);
    ShowSavedFile(WindowText::kPictureSaved, choice->File);
}

void TfmMain::CopyPictureOfPlot(TVelaGraphic& plot) { QApplication::clipboard()->setImage(plot.CreateBitmap()); }
