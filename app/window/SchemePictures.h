#pragma once
// The pictures of the window, drawn in code: the block diagram of the system
// and the Greek letters in front of the prediction functions.

#include <QString>
#include <QWidget>

// Three boxes in a row: X0 enters "Объект" (V_k from above), X_k enters
// "Измеритель" (W_k from above), Y_k enters "Фильтр", whose output is the estimate.
class TBlockDiagram : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPictureWidth = 513;
    static constexpr int kPictureHeight = 113;

    explicit TBlockDiagram(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One letter drawn at the left edge of a fixed box (tau, theta).
class TLetterPicture : public QWidget {
    Q_OBJECT
public:
    TLetterPicture(QWidget* parent, QChar letter, QPoint place);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QChar FLetter;
};
