/*
 * Shows a table whose cell contents come from the owner's callbacks, not from a model. The model
 * supplies only sizes and flags; the delegate and the heading row paint a background, set pen and
 * font, then hand the cell to OnDrawCell, while typed text leaves through OnSetEditText. Grid row
 * 0 is the view's header, so grid row r is model row r - 1, and each crossing between the two
 * shifts by one. Layout and scrolling both end in KeepTopRowWhole, and painting is clipped to
 * whole rows.
 */
#include "app/window/DrawGrid.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPaintEvent>
#include <QScrollBar>
#include <QPainter>
#include <QStyledItemDelegate>

#include "platform/Cp1251.h"

// The view's rows are the grid's rows below row 0, which the heading row draws.
class TDrawGrid::TModel : public QAbstractTableModel {
public:
    TModel(TDrawGrid* grid, int colCount, int rowCount)
        : QAbstractTableModel(grid), FGrid(grid), FColCount(colCount), FRowCount(rowCount) {}

    int GridRows() const { return FRowCount; }
    // FRowCount includes the heading row, hence the minus one. A valid parent gets 0 because cells
    // in a table have no children.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : FRowCount - 1; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : FColCount; }
    QVariant data(const QModelIndex&, int) const override { return {}; }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // Fixed cells stay enabled but can be neither selected nor edited. For the others
        // editability follows the grid's edit triggers, so a grid built as not editable offers no
        // editor.
        if (!index.isValid() || FGrid->IsFixed(index.column(), index.row() + 1)) return Qt::ItemIsEnabled;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (FGrid->editTriggers() != QAbstractItemView::NoEditTriggers) flags |= Qt::ItemIsEditable;
        return flags;
    }

    void SetRowCount(int rowCount) {
        // Row 0 cannot be removed: a request for 0 or fewer rows leaves the heading alone.
        rowCount = std::max(rowCount, 1);
        if (rowCount > FRowCount) {
            // The range is in model rows, first and last inclusive: growing from 3 to 5 grid rows
            // inserts model rows 2 to 3. The count must change between the begin and end calls, as
            // the view reads it when notified.
            beginInsertRows({}, FRowCount - 1, rowCount - 2);
            FRowCount = rowCount;
            endInsertRows();
        } else if (rowCount < FRowCount) {
            // Shrinking from 5 to 3 grid rows removes model rows 2 to 3.
            beginRemoveRows({}, rowCount - 1, FRowCount - 2);
            FRowCount = rowCount;
            endRemoveRows();
        }
    }

    void SetColCount(int colCount) {
        colCount = std::max(colCount, 1);
        if (colCount > FColCount) {
            // Columns have no heading offset: growing from 3 to 5 inserts columns 3 to 4.
            beginInsertColumns({}, FColCount, colCount - 1);
            FColCount = colCount;
            endInsertColumns();
        } else if (colCount < FColCount) {
            beginRemoveColumns({}, colCount, FColCount - 1);
            FColCount = colCount;
            endRemoveColumns();
        }
    }

private:
    TDrawGrid* FGrid;
    int FColCount;
    int FRowCount;
};

class TDrawGrid::TDelegate : public QStyledItemDelegate {
public:
    explicit TDelegate(TDrawGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int col = index.column();
        const int row = index.row() + 1;
        const QPalette& palette = FGrid->palette();
        const bool selected = !FGrid->IsFixed(col, row) && (option.state & QStyle::State_Selected);
        const QColor background = FGrid->IsFixed(col, row) ? palette.color(QPalette::Button)
                                  : selected               ? palette.color(QPalette::Highlight)
                                                           : palette.color(QPalette::Base);
        // Saving and restoring the painter keeps whatever pen, font or clip the owner sets from
        // leaking into the next cell.
        painter->save();
        painter->fillRect(option.rect, background);
        painter->setPen(selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text));
        painter->setFont(FGrid->font());
        if (FGrid->OnDrawCell) FGrid->OnDrawCell(col, row, option.rect, *painter);
        painter->restore();
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        const int col = index.column();
        const int row = index.row() + 1;
        // textEdited fires for the user's changes only, not for text set by the program. The cell
        // numbers are captured when the editor is made; they stay right while rows and columns are
        // added or removed only at the end.
        connect(editor, &QLineEdit::textEdited, FGrid, [grid = FGrid, col, row](const QString& text) {
            if (grid->OnSetEditText) grid->OnSetEditText(col, row, Utf8ToCp1251(text.toStdString()));
        });
        return editor;
    }

    // The grid keeps no texts: the editor starts empty and its text goes nowhere at the end.
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

private:
    TDrawGrid* FGrid;
};

// Row 0: the headings, drawn by the owner on the face colour, kept in view.
class TDrawGrid::THeadingRow : public QHeaderView {
public:
    explicit THeadingRow(TDrawGrid* grid) : QHeaderView(Qt::Horizontal, grid), FGrid(grid) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int col) const override {
        painter->save();
        painter->fillRect(rect, FGrid->palette().color(QPalette::Button));
        painter->setPen(FGrid->palette().color(QPalette::Mid));
        // Each section draws just its right and bottom edges, so neighbours share one line.
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->setPen(FGrid->palette().color(QPalette::ButtonText));
        painter->setFont(FGrid->font());
        if (FGrid->OnDrawCell) FGrid->OnDrawCell(col, 0, rect, *painter);
        painter->restore();
    }

private:
    TDrawGrid* FGrid;
};

TDrawGrid::TDrawGrid(QWidget* parent, int colCount, int rowCount, int fixedCols, int defaultColWidth,
                     int defaultRowHeight, bool editable)
    : QTableView(parent),
      FModel(new TModel(this, colCount, rowCount)),
      FFixedCols(fixedCols),
      FDefaultColWidth(defaultColWidth),
      FDefaultRowHeight(defaultRowHeight) {
    setModel(FModel);
    setItemDelegate(new TDelegate(this));
    auto* headings = new THeadingRow(this);
    setHorizontalHeader(headings);
    // The toolkit's own minimum depends on style and font; 1 lets the owner ask for narrower
    // columns, and the same holds for rows below.
    headings->setMinimumSectionSize(1);
    headings->setDefaultSectionSize(defaultColWidth);
    // Fixed stops the user dragging the borders, while SetColWidth can still resize from code.
    headings->setSectionResizeMode(QHeaderView::Fixed);
    headings->setFixedHeight(defaultRowHeight);
    headings->setHighlightSections(false);
    headings->setSectionsClickable(false);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(defaultRowHeight);
    setShowGrid(true);
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Whole rows: the first row in view starts at the top, and a row the
    // viewport cannot hold whole is left out (see paintEvent).
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setEditTriggers(editable ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                                   QAbstractItemView::EditKeyPressed
                             : QAbstractItemView::NoEditTriggers);
}

int TDrawGrid::WholeRowsHeight() const {
    const int rowHeight = verticalHeader()->defaultSectionSize();
    // Integer division drops the partial row: a viewport 105 high with rows of 20 gives 100. This
    // relies on all rows having the default height; a height of 0 would divide by zero, so the
    // whole viewport is used.
    return rowHeight > 0 ? viewport()->height() / rowHeight * rowHeight : viewport()->height();
}

void TDrawGrid::KeepTopRowWhole() {
    // Scrolled to the end, the toolkit lines the last row up with the bottom
    // and cuts the first one; here the first row shown starts at the top.
    QHeaderView* rows = verticalHeader();
    // With per-item scrolling the bar's value is the index of the top row, not a pixel distance.
    const int top = verticalScrollBar()->value();
    // Leaves when there is no such row, as in a grid with headings only, or when the row is
    // already aligned, which also spares a needless repaint.
    if (top >= rows->count() || rows->offset() == rows->sectionPosition(top)) return;
    rows->setOffsetToSectionPosition(top);
    viewport()->update();
}

void TDrawGrid::updateGeometries() {
    // The base class sets the scroll range and may move the rows, so the alignment has to come
    // after it.
    QTableView::updateGeometries();
    KeepTopRowWhole();
}

void TDrawGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    KeepTopRowWhole();
}

void TDrawGrid::paintEvent(QPaintEvent* event) {
    // The view draws every row the region touches, whole; a region that ends
    // where the last whole row ends keeps a row the viewport cuts off out of
    // the picture, and the viewport's background shows there.
    const QRect wholeRows(0, 0, viewport()->width(), WholeRowsHeight());
    // For whole rows 100 high the region ends at y = 99, so a row starting at y = 100 is not
    // touched.
    QPaintEvent clipped(event->region() & wholeRows);
    QTableView::paintEvent(&clipped);
}

int TDrawGrid::RowCount() const { return FModel->GridRows(); }
// Grid row 1 maps to model row 0. Row 0 gives model row -1 and so an invalid index, since the
// header is not part of the model.
QModelIndex TDrawGrid::CellIndex(int col, int row) const { return FModel->index(row - 1, col); }
int TDrawGrid::ColCount() const { return FModel->columnCount({}); }
void TDrawGrid::SetRowCount(int rowCount) { FModel->SetRowCount(rowCount); }
void TDrawGrid::SetColCount(int colCount) { FModel->SetColCount(colCount); }
void TDrawGrid::SetColWidth(int col, int width) { horizontalHeader()->resizeSection(col, width); }
// The cells are painted on the viewport, so the update goes there; it queues a repaint rather than
// painting at once.
void TDrawGrid::Invalidate() { viewport()->update(); }
