#pragma once
// Answers the application's modal message boxes while it lives, and keeps what
// they showed: caption, text (UTF-8), icon, button texts and place.

#include <QMessageBox>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <vector>

struct TShownMessage {
    QString Title;
    QString Text;
    QMessageBox::Icon Icon;
    QStringList Buttons;  // as the buttons read, left to right
    QRect Geometry;       // on the screen
};

class TMessageCatcher {
public:
    // `answer` is the button pressed: OK for warnings, Yes or No for questions.
    explicit TMessageCatcher(QMessageBox::StandardButton answer = QMessageBox::Ok);

    const std::vector<TShownMessage>& Messages() const { return FMessages; }

private:
    void Poll();

    QTimer FTimer;
    QMessageBox::StandardButton FAnswer;
    std::vector<TShownMessage> FMessages;
};
