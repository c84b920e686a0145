/*
 * Builds what the plot tests work on: a matrix filled from rows of numbers and a hidden plot laid
 * out at a given size. It also reads single pixels and saves pictures.
 */
#include "tests/plot/PlotFixture.h"

#include <QDir>

#include "platform/Cp1251.h"

std::unique_ptr<TMatrix> MakeMatrix(std::initializer_list<std::vector<double>> rows, const std::string& name) {
    // The first row sets the width, so the list must not be empty and no later row may be shorter;
    // extra values are ignored.
    const int columns = static_cast<int>(rows.begin()->size());
    auto matrix = std::make_unique<TMatrix>(static_cast<int>(rows.size()), columns, Cp1251(name));
    int r = 0;
    for (const auto& row : rows) {
        for (int c = 0; c < columns; ++c) matrix->SetElement(r, c, row[c]);
        ++r;
    }
    return matrix;
}

std::unique_ptr<TVelaGraphic> MakePlot(int width, int height) {
    auto plot = std::make_unique<TVelaGraphic>(nullptr);
    plot->resize(width, height);
    // A hidden widget gets its resize event only when shown; the grid must follow now.
    plot->UpdateGrid();
    return plot;
}

QColor PixelAt(const QImage& picture, int x, int y) { return picture.pixelColor(x, y); }

void SavePicture(const QImage& picture, const std::string& name) {
    // QImage::save does not create folders, and mkpath also succeeds when the folder is already
    // there.
    QDir().mkpath(QStringLiteral("pictures"));
    picture.save(QStringLiteral("pictures/%1.png").arg(QString::fromStdString(name)));
}
