#pragma once
// A custom windowed control with a border style and an update lock: the base
// of the plot control.
//
// Coordinates handed to Paint and to the mouse methods are client
// coordinates: with bsSingle the control keeps a 2-pixel sunken edge around
// its client area, as a window with a client edge does, and the client origin
// lies inside it.

#include <QColor>
#include <QWidget>

class QPainter;

enum TBorderStyle { bsNone, bsSingle };

class TCompleteControl : public QWidget {
    Q_OBJECT

public:
    explicit TCompleteControl(QWidget* parent = nullptr);

    TBorderStyle BorderStyle() const { return FBorderStyle; }
    // Changes the edge around the client area; repaints when it changes.
    void SetBorderStyle(TBorderStyle style);
    // Width of the client edge: 2 for bsSingle, 0 for bsNone.
    int EdgeWidth() const { return FBorderStyle == bsSingle ? 2 : 0; }

    QColor Color() const { return FColor; }
    // Changes the background colour; repaints.
    void SetColor(const QColor& color);

    // Painting is skipped while BeginUpdate calls outnumber EndUpdate calls;
    // the last EndUpdate repaints once.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // Schedules a repaint of the whole control.
    virtual void Repaint();

protected:
    // Draws the client area; the background is already filled with Color.
    virtual void Paint(QPainter& canvas) = 0;
    // Fills the client area with Color and runs Paint, client origin at (0, 0).
    void PaintClient(QPainter& canvas);
    // The client point under a point of the widget.
    QPoint ClientPoint(const QPoint& widgetPoint) const;

    void paintEvent(QPaintEvent* event) override;

private:
    TBorderStyle FBorderStyle = bsSingle;
    QColor FColor = Qt::white;
    int FUpdateCount = 0;
};
