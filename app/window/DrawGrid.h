#pragma once
// A grid that keeps no cell texts: its owner draws every cell, and its in-place
// editor reports the editor's text on every change. Row 0 (and as many first
// columns as asked) are fixed: drawn as headings, never selected or edited;
// row 0 stays in view while the rows below it scroll, by whole rows: no row
// shows cut at the top or the bottom. The editor starts empty whenever a cell
// is edited.

#include <QTableView>

#include <functional>
#include <string>

class QPainter;

class TDrawGrid : public QTableView {
    Q_OBJECT
public:
    TDrawGrid(QWidget* parent, int colCount, int rowCount, int fixedCols, int defaultColWidth, int defaultRowHeight,
              bool editable);

    int RowCount() const;
    // Adds or removes rows at the end; an open editor stays open.
    void SetRowCount(int rowCount);
    int ColCount() const;
    // Adds or removes columns at the end; added ones have the default width.
    void SetColCount(int colCount);
    void SetColWidth(int col, int width);
    int FixedCols() const { return FFixedCols; }
    int DefaultColWidth() const { return FDefaultColWidth; }
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    bool IsFixed(int col, int row) const { return row == 0 || col < FFixedCols; }
    // The view's index of a cell below row 0.
    QModelIndex CellIndex(int col, int row) const;

    // Repaints every cell.
    void Invalidate();
    // The height of the rows below row 0 the viewport shows whole.
    int WholeRowsHeight() const;

    // Draws one cell after the grid has painted its background; the painter's pen
    // and font are the grid's.
    std::function<void(int col, int row, const QRect& rect, QPainter& painter)> OnDrawCell;
    // The editor's text (code page 1251) after every change the user makes.
    std::function<void(int col, int row, const std::string& text)> OnSetEditText;

protected:
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class TModel;
    class TDelegate;
    class THeadingRow;

    void KeepTopRowWhole();

    TModel* FModel;
    int FFixedCols;
    int FDefaultColWidth;
    int FDefaultRowHeight;
};
