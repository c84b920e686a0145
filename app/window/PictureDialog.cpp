/*
 * Adds a choice of picture size to Qt's file dialog and turns the accepted state into a file, a
 * format and a size. ExecutePictureDialog runs the dialog and asks for Choice only after
 * acceptance. The constructor fills the size list from OfferedSizes and stores each QSize as item
 * data, which Choice reads back, so the wording of an item never matters.
 */
#include "app/window/PictureDialog.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

#include "app/window/FileDialogs.h"
#include "app/window/Texts.h"
#include "app/window/WidgetText.h"

namespace {

// Multiples of the plot's size: larger pictures keep the plot's proportions.
constexpr int kLargestFactor = 4;

QString SizeText(QSize size, bool own) {
    return Utf8Text(own ? WindowText::kPictureOwnSize : WindowText::kPictureSize).arg(size.width()).arg(size.height());
}

}  // namespace

TPictureDialog::TPictureDialog(QWidget* parent, QSize plotSize, const std::string& folder)
    : QFileDialog(parent, Utf8Text(WindowText::kSavePictureTitle), Cp1251Text(folder)) {
    // The size row below needs a layout made of Qt widgets, which a native dialog does not have.
    setOption(QFileDialog::DontUseNativeDialog);
    UseRussianFileTypes(*this);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setNameFilters({Utf8Text(WindowText::kPngFilter), Utf8Text(WindowText::kSvgFilter)});
    setDefaultSuffix(QStringLiteral("png"));
    // The suffix follows the filter, so "plot" typed under the SVG filter is returned as
    // "plot.svg".
    connect(this, &QFileDialog::filterSelected, this, [this](const QString& filter) {
        setDefaultSuffix(filter == Utf8Text(WindowText::kSvgFilter) ? QStringLiteral("svg") : QStringLiteral("png"));
    });

    cbSize = new QComboBox(this);
    cbSize->setObjectName("cbSize");
    const std::vector<QSize> sizes = OfferedSizes(plotSize);
    for (std::size_t i = 0; i < sizes.size(); ++i) cbSize->addItem(SizeText(sizes[i], i == 0), sizes[i]);
    // The toolkit's dialog is a grid: the size goes in a row of its own below the file type.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        // The row count is read once, before anything is added, so that label and list land in the
        // same new row.
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(Utf8Text(WindowText::kPictureSizeLabel), this), row, 0);
        grid->addWidget(cbSize, row, 1);
    }
}

std::vector<QSize> TPictureDialog::OfferedSizes(QSize plotSize) {
    std::vector<QSize> sizes;
    // A plot of 400 x 170 gives 400 x 170, 800 x 340, 1200 x 510 and 1600 x 680.
    for (int factor = 1; factor <= kLargestFactor; ++factor) sizes.push_back(plotSize * factor);
    return sizes;
}

TPictureChoice TPictureDialog::Choice() const {
    const QString file = selectedFiles().value(0);
    // A typed extension decides, else the filter.
    const QString suffix = QFileInfo(file).suffix().toLower();
    // "a.SVG" is SVG under either filter and "a.png" is PNG even under the SVG filter, while
    // "a.dat" follows the filter.
    const bool svg = suffix == QLatin1String("svg") ||
                     (suffix != QLatin1String("png") && selectedNameFilter() == Utf8Text(WindowText::kSvgFilter));
    return {QFile::encodeName(file).toStdString(), svg ? pfSvg : pfPng, cbSize->currentData().toSize()};
}

std::optional<TPictureChoice> ExecutePictureDialog(QWidget* parent, QSize plotSize, const std::string& folder) {
    TPictureDialog dialog(parent, plotSize, folder);
    // An accepted dialog without a file counts as cancelled, so Choice has a name to work with
    // here.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.Choice();
}
