#include "app/window/PageControls.h"

#include <QApplication>
#include <QGroupBox>
#include <QStatusTipEvent>
#include <QLabel>
#include <QLineEdit>

QString Utf8Text(const char* utf8) { return QString::fromUtf8(utf8); }

QGroupBox* NewGroupBox(QWidget* parent, const char* caption, int left, int top, int width, int height) {
    auto* box = new QGroupBox(Utf8Text(caption), parent);
    box->setGeometry(left, top, width, height);
    return box;
}

QLabel* NewLabel(QWidget* parent, const char* caption, int left, int top) {
    auto* label = new QLabel(Utf8Text(caption), parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QLineEdit* NewEdit(QWidget* parent, const char* text, const char* hint, int left, int top, int width, int height) {
    auto* edit = new QLineEdit(Utf8Text(text), parent);
    edit->setGeometry(left, top, width, height);
    SetHint(edit, hint);
    return edit;
}

void SetHint(QWidget* control, const QString& hint) {
    const bool changed = control->statusTip() != hint;
    control->setToolTip(hint);
    control->setStatusTip(hint);
    if (changed && control->underMouse()) {
        QStatusTipEvent shown(hint);
        QApplication::sendEvent(control, &shown);
    }
}

void SetHint(QWidget* control, const char* hint) { SetHint(control, Utf8Text(hint)); }
