/*
 * A 5 ms timer keeps firing inside a modal box's own event loop, so Poll can record and answer the
 * box while the code that opened it is still blocked.
 */
#include "tests/window/MessageCatcher.h"

#include <QAbstractButton>
#include <QApplication>

#include <algorithm>

TMessageCatcher::TMessageCatcher(QMessageBox::StandardButton answer) : FAnswer(answer) {
    FTimer.setInterval(5);
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Poll(); });
    FTimer.start();
}

void TMessageCatcher::Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    QList<QAbstractButton*> buttons = box->buttons();
    std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
    QStringList captions;
    for (const QAbstractButton* button : buttons) captions << button->text();
    // Recorded before the click, which closes the box.
    FMessages.push_back({box->windowTitle(), box->text(), box->icon(), captions, box->frameGeometry()});
    QAbstractButton* button = box->button(FAnswer);
    // A box without the wanted button still gets an answer; otherwise its caller would stay
    // blocked.
    if (!button) button = box->buttons().front();
    button->click();
}
