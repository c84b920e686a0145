/*
 * Polls every 5 ms for a visible modal file dialog, which works because the timer keeps firing in
 * the dialog's own event loop while the caller waits. Each new dialog is recorded before it is
 * answered, and FAnswered marks it, so a dialog still open at the next poll counts as having
 * refused the name.
 */
#include "tests/window/FileDialogDriver.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>

TFileDialogDriver::TFileDialogDriver(QString name) : FName(std::move(name)) {
    FTimer.setInterval(5);
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Poll(); });
    FTimer.start();
}

void TFileDialogDriver::Poll() {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (dialog == FAnswered || !nameEdit) {
        // The dialog refused the name (or has no field for it): give up on it.
        dialog->reject();
        return;
    }
    FDialogs.push_back({dialog->windowTitle(), QDir::cleanPath(dialog->directory().absolutePath()), nameEdit->text(),
                        dialog->nameFilters(), dialog->defaultSuffix(), dialog->acceptMode(), dialog->fileMode(),
                        !dialog->testOption(QFileDialog::DontUseNativeDialog)});
    FAnswered = dialog;
    // The mark must go when the dialog closes, since a later dialog may get the same address and
    // would be rejected unanswered.
    QObject::connect(dialog, &QDialog::finished, &FTimer, [this] { FAnswered = nullptr; });
    if (FName.isEmpty()) {
        dialog->reject();
        return;
    }
    nameEdit->setText(FName);
    // As the accept button does.
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
}
