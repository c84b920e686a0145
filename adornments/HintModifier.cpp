/*
 * Watches the events of the whole application and answers tool-tip requests with a window of its
 * own. A request shows the window at the cursor and restarts a single-shot timer; the timer, the
 * mouse leaving the hinted widget, or a click, key, wheel turn or deactivation hides it through
 * HideHint.
 */
#include "adornments/HintModifier.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

#include "adornments/HintWindow.h"

namespace {

// The toolkit's hide pause of a tooltip and the offset below the mouse cursor.
constexpr int kHidePauseMs = 10000;
const QPoint kBelowCursor(0, 20);

}  // namespace

TCustomModifyHint::TCustomModifyHint(QObject* parent) : QObject(parent), FWindow(new TVelaHintWindow) {
    FHidePause.setSingleShot(true);
    FHidePause.setInterval(kHidePauseMs);
    connect(&FHidePause, &QTimer::timeout, this, &TCustomModifyHint::HideHint);
    // A toolkit tooltip already on show came before the filter, so it is taken down here.
    QToolTip::hideText();
    qApp->installEventFilter(this);
}

TCustomModifyHint::~TCustomModifyHint() {
    qApp->removeEventFilter(this);
    delete FWindow;
}

void TCustomModifyHint::HideHint() {
    FHidePause.stop();
    FWindow->hide();
    FHintedWidget = nullptr;
}

bool TCustomModifyHint::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ToolTip: {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (!widget) break;
            const QString text = widget->toolTip();
            if (text.isEmpty()) {
                HideHint();
                return false;  // the event travels on to the parent, which may have a hint of its own
            }
            FWindow->ActivateHint(static_cast<QHelpEvent*>(event)->globalPos() + kBelowCursor, text);
            FHintedWidget = widget;
            FHidePause.start();
            // Ends the event here; passed on, it would let the widget open the toolkit's tooltip
            // as well.
            return true;
        }
        case QEvent::Leave:
            // The filter sees the Leave events of other widgets too, and those must not close this
            // hint.
            if (watched == FHintedWidget) HideHint();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Wheel:
        case QEvent::WindowDeactivate:
            if (FWindow->isVisible()) HideHint();
            break;
        default: break;
    }
    return false;
}
