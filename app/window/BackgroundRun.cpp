#include "app/window/BackgroundRun.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <exception>
#include <thread>

#include "app/window/OverrideCursor.h"
#include "app/window/ProgressWindow.h"
#include "app/window/RunStages.h"

namespace {

// How long a run goes unwatched before the progress window shows.
constexpr int kProgressDelayMs = 500;

bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::Drop:
        case QEvent::InputMethod: return true;
        default: return false;
    }
}

// Swallows user input for every widget, action and shortcut outside the
// progress window while it lives (the input is dropped, not kept for later);
// Esc asks the run to stop. Window objects pass input on to their widgets,
// where it is judged.
class TInputGuard : public QObject {
public:
    TInputGuard(TRunControl& control, const QWidget& progress) : FControl(control), FProgress(progress) {
        qApp->installEventFilter(this);
    }
    ~TInputGuard() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (!IsUserInput(event->type()) || receiver->isWindowType()) return false;
        const auto* widget = qobject_cast<QWidget*>(receiver);
        if (widget && widget->window() == &FProgress) return false;
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            FControl.StopRequested = true;
        return true;
    }

private:
    TRunControl& FControl;
    const QWidget& FProgress;
};

}  // namespace

std::optional<TRunFailure> RunInBackground(const TStudyInput& input, const TSSList& constants,
                                           TModellingResults& results, TRunControl& control, QWidget* window) {
    std::optional<TRunFailure> failure;
    RunWorkInBackground([&] { failure = RunModelling(input, constants, results, control); }, RunStages(input), control,
                        window);
    return failure;
}

void RunWorkInBackground(const std::function<void()>& work, std::vector<const std::string*> stages,
                         TRunControl& control, QWidget* window) {
    TfmProgress progress(control, std::move(stages), window);
    const TInputGuard guard(control, progress);
    QTimer delay;
    delay.setSingleShot(true);
    delay.setTimerType(Qt::PreciseTimer);
    // While the progress window shows, the cursor says the run goes on but its button may be pressed.
    std::optional<TOverrideCursor> busy;
    QObject::connect(&delay, &QTimer::timeout, &progress, [&] {
        progress.show();
        busy.emplace(Qt::BusyCursor);
    });

    QEventLoop wait;
    std::exception_ptr escaped;
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            escaped = std::current_exception();
        }
        finished = true;
        QMetaObject::invokeMethod(&wait, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Whatever ends this call, the worker has ended before what it uses goes.
    struct TJoin {
        std::thread& Worker;
        TRunControl& Control;
        ~TJoin() {
            if (!Worker.joinable()) return;
            Control.StopRequested = true;
            Worker.join();
        }
    } join{worker, control};

    delay.start(kProgressDelayMs);
    wait.exec();
    // The wait also ends when the application quits: the run is then stopped.
    if (!finished) control.StopRequested = true;
    worker.join();
    if (escaped) std::rethrow_exception(escaped);
}
