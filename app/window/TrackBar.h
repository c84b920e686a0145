#pragma once
// The vertical track bar of the trajectory view. It sits at its design place
// near the top of its group box, where this toolkit's style draws the box's
// frame line lower than the design assumed; so the bar draws its groove,
// thumb and ticks, and takes the mouse, only below the box's frame.

#include <QMouseEvent>
#include <QSlider>

class TTrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TTrackBar(QWidget* parent);

    // The rows at the top of the bar that lie on or above the group box's
    // frame line and are left empty; 0 outside a group box.
    int FrameClearance() const;

protected:
    // The style's view of the bar: the part below the clearance, at (0, 0).
    void initStyleOption(QStyleOptionSlider* option) const override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointF StyleSpace(const QPointF& position) const;
    // The event with its position in the style's view, for the slider's own handling.
    QMouseEvent InStyleSpace(const QMouseEvent& event) const;
};
