/*
 * Paints a widget in two layers: a sunken panel edge from the palette, then a client area that is
 * filled with the background colour and handed to the derived Paint. The setters schedule painting
 * through the virtual Repaint, so a derived class can hook in there. The update lock is only
 * counted here: PaintClient fills the background regardless, and Paint has to test the count
 * itself.
 */
#include "plot/CompleteControl.h"

#include <QFont>
#include <QPaintEvent>
#include <QPainter>
#include <qdrawutil.h>

TCompleteControl::TCompleteControl(QWidget* parent) : QWidget(parent) {
    // The control paints every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Full hinting keeps the small labels crisp: stems land on whole pixels.
    QFont face(QStringLiteral("DejaVu Sans"), 8);
    face.setHintingPreference(QFont::PreferFullHinting);
    setFont(face);
    resize(100, 100);
}

void TCompleteControl::SetBorderStyle(TBorderStyle style) {
    if (style == FBorderStyle) return;
    FBorderStyle = style;
    Repaint();
}

void TCompleteControl::SetColor(const QColor& color) {
    FColor = color;
    Repaint();
}

void TCompleteControl::BeginUpdate() { ++FUpdateCount; }

void TCompleteControl::EndUpdate() {
    // An unbalanced call must not lock painting for good.
    if (FUpdateCount == 0) return;
    if (--FUpdateCount == 0) Repaint();
}

void TCompleteControl::Repaint() { update(); }

void TCompleteControl::PaintClient(QPainter& canvas) {
    const int edge = EdgeWidth();
    canvas.fillRect(0, 0, width() - 2 * edge, height() - 2 * edge, FColor);
    Paint(canvas);
}

QPoint TCompleteControl::ClientPoint(const QPoint& widgetPoint) const {
    return widgetPoint - QPoint(EdgeWidth(), EdgeWidth());
}

void TCompleteControl::paintEvent(QPaintEvent*) {
    QPainter canvas(this);
    const int edge = EdgeWidth();
    if (edge > 0) qDrawWinPanel(&canvas, rect(), palette(), true);
    // Moves the origin before clipping, because the clip rectangle is given in the moved
    // coordinates; Paint then cannot draw over the edge.
    canvas.translate(edge, edge);
    canvas.setClipRect(0, 0, width() - 2 * edge, height() - 2 * edge);
    PaintClient(canvas);
}
