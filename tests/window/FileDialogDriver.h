#pragma once
// Answers the application's file dialogs while it lives, as a user would: types
// a name and presses the accept button, or cancels. Keeps what each dialog
// showed.

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <vector>

struct TShownFileDialog {
    QString Title;
    QString Folder;    // the folder it started in, absolute and clean
    QString FileName;  // the name it offered
    QStringList Filters;
    QString DefaultSuffix;
    QFileDialog::AcceptMode AcceptMode;
    QFileDialog::FileMode FileMode;
    bool Native;
};

class TFileDialogDriver {
public:
    // `name` is typed into every dialog (a name or a path); empty cancels.
    explicit TFileDialogDriver(QString name);

    const std::vector<TShownFileDialog>& Dialogs() const { return FDialogs; }

private:
    void Poll();

    QTimer FTimer;
    QString FName;
    std::vector<TShownFileDialog> FDialogs;
    QFileDialog* FAnswered = nullptr;
};
