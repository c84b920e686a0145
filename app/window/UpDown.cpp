/*
 * Keeps an integer in step with an edit field whose text comes first: the stored FPosition counts
 * only while the text is no valid integer. The arrow buttons and the field's Up and Down keys all
 * end in Step, which reads the field, works out a value in range, asks OnChangingEx, writes the
 * field and then calls OnClick.
 */
#include "app/window/UpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

#include "core/NumberText.h"
#include "platform/Cp1251.h"

TUpDown::TUpDown(QWidget* parent, QLineEdit* associate, int minimum, int maximum, int increment)
    : QWidget(parent),
      FAssociate(associate),
      FUp(new QToolButton(this)),
      FDown(new QToolButton(this)),
      FMinimum(minimum),
      FMaximum(maximum),
      FIncrement(increment),
      FPosition(minimum) {
    for (QToolButton* button : {FUp, FDown}) {
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
    }
    FUp->setArrowType(Qt::UpArrow);
    FDown->setArrowType(Qt::DownArrow);
    connect(FUp, &QToolButton::clicked, this, [this] { Step(udUp); });
    connect(FDown, &QToolButton::clicked, this, [this] { Step(udDown); });
    FAssociate->installEventFilter(this);
    SetPosition(minimum);
}

// std::clamp needs FMinimum <= FMaximum. The constructor's caller must see to it; SetMaximum lifts
// a smaller maximum to the minimum.
int TUpDown::Clamped(int value) const { return std::clamp(value, FMinimum, FMaximum); }

int TUpDown::Position() const {
    const std::string text = Utf8ToCp1251(FAssociate->text().toStdString());
    int32_t value = 0;
    return TextToInteger(text, value) ? Clamped(value) : FPosition;
}

void TUpDown::SetPosition(int position) {
    FPosition = Clamped(position);
    FAssociate->setText(QString::number(FPosition));
}

void TUpDown::SetMaximum(int maximum) {
    FMaximum = std::max(maximum, FMinimum);
    // Rereads the field under the new limit: a typed 80 becomes 50 when the maximum drops to 50.
    SetPosition(Position());
}

void TUpDown::Step(TUpDownDirection direction) {
    const int current = Position();
    // long long keeps the sum from overflowing before it is clamped: 95 with increment 10 and
    // maximum 100 gives 100. Any direction but udUp counts down.
    const long long delta = direction == udUp ? FIncrement : -static_cast<long long>(FIncrement);
    const int newValue = static_cast<int>(std::clamp<long long>(current + delta, FMinimum, FMaximum));
    bool allowChange = true;
    // newValue is already worked out, so an increment the hook sets counts from the next step.
    if (OnChangingEx) OnChangingEx(allowChange, newValue, direction);
    if (!allowChange) return;
    SetPosition(newValue);
    if (OnClick) OnClick(direction);
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
    // The arrow keys in the field step the spinner, as its arrows do.
    if (watched == FAssociate && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? udUp : udDown);
            // The key is consumed even if the hook refused the step.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TUpDown::resizeEvent(QResizeEvent*) {
    const int half = height() / 2;
    FUp->setGeometry(0, 0, width(), half);
    // The lower button takes the odd pixel: height 23 splits into 11 and 12.
    FDown->setGeometry(0, half, width(), height() - half);
}
