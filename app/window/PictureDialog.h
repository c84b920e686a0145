#pragma once
// The dialog "Сохранить рисунок": the file, its format (PNG or SVG, by the
// filter chosen or the extension typed) and the picture's size, the plot's own
// or a multiple of it for print.

#include <QFileDialog>
#include <QSize>

#include <optional>
#include <vector>
#include <string>

#include "app/window/PlotPicture.h"

class QComboBox;

struct TPictureChoice {
    std::string File;  // as the file system takes it
    TPictureFormat Format;
    QSize Size;
};

class TPictureDialog : public QFileDialog {
    Q_OBJECT
public:
    // Starts in `folder` (code page 1251), offering the sizes of `plotSize`.
    TPictureDialog(QWidget* parent, QSize plotSize, const std::string& folder);

    // The picture's sizes offered: the plot's own first, then larger ones.
    static std::vector<QSize> OfferedSizes(QSize plotSize);

    QComboBox* cbSize;
    // The choice once accepted.
    TPictureChoice Choice() const;
};

// Shows the dialog; nothing when the user cancels.
std::optional<TPictureChoice> ExecutePictureDialog(QWidget* parent, QSize plotSize, const std::string& folder);
