#include "app/window/TrackBar.h"

#include <QGroupBox>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>

TTrackBar::TTrackBar(QWidget* parent) : QSlider(Qt::Vertical, parent) {}

int TTrackBar::FrameClearance() const {
    // The style puts the box's contents below its title and frame line.
    const auto* box = qobject_cast<const QGroupBox*>(parentWidget());
    return box ? qMax(0, box->contentsRect().top() - y()) : 0;
}

QPointF TTrackBar::StyleSpace(const QPointF& position) const { return position - QPointF(0, FrameClearance()); }

// The styles place ticks from (0, 0) whatever the option's rectangle, so the
// bar's lower part is given to them as a bar of its own.
void TTrackBar::initStyleOption(QStyleOptionSlider* option) const {
    QSlider::initStyleOption(option);
    option->rect = QRect(0, 0, width(), height() - FrameClearance());
}

void TTrackBar::paintEvent(QPaintEvent*) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    if (tickPosition() != NoTicks) option.subControls |= QStyle::SC_SliderTickmarks;
    if (isSliderDown()) {
        option.activeSubControls = QStyle::SC_SliderHandle;
        option.state |= QStyle::State_Sunken;
    } else if (underMouse()) {
        const QPoint mouse = StyleSpace(mapFromGlobal(QCursor::pos())).toPoint();
        option.activeSubControls = style()->hitTestComplexControl(QStyle::CC_Slider, &option, mouse, this);
    }
    QPainter painter(this);
    painter.translate(0, FrameClearance());
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}

bool TTrackBar::event(QEvent* event) {
    const bool handled = QSlider::event(event);
    // The slider repaints only the part it takes for the hovered one, which
    // here lies lower.
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverMove ||
        event->type() == QEvent::HoverLeave)
        update();
    return handled;
}

QMouseEvent TTrackBar::InStyleSpace(const QMouseEvent& event) const {
    return QMouseEvent(event.type(), StyleSpace(event.position()), event.scenePosition(), event.globalPosition(),
                       event.button(), event.buttons(), event.modifiers(), event.pointingDevice());
}

void TTrackBar::mousePressEvent(QMouseEvent* event) {
    QMouseEvent moved = InStyleSpace(*event);
    QSlider::mousePressEvent(&moved);
    event->setAccepted(moved.isAccepted());
}

void TTrackBar::mouseMoveEvent(QMouseEvent* event) {
    QMouseEvent moved = InStyleSpace(*event);
    QSlider::mouseMoveEvent(&moved);
    event->setAccepted(moved.isAccepted());
}

void TTrackBar::mouseReleaseEvent(QMouseEvent* event) {
    QMouseEvent moved = InStyleSpace(*event);
    QSlider::mouseReleaseEvent(&moved);
    event->setAccepted(moved.isAccepted());
}
