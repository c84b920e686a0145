#include "tests/window/MessageCatcher.h"

#include <QAbstractButton>
#include <QApplication>

TMessageCatcher::TMessageCatcher(QMessageBox::StandardButton answer) : FAnswer(answer) {
    FTimer.setInterval(5);
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Poll(); });
    FTimer.start();
}

void TMessageCatcher::Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    FMessages.push_back({box->windowTitle(), box->text(), box->icon()});
    QAbstractButton* button = box->button(FAnswer);
    if (!button) button = box->buttons().front();
    button->click();
}
