#pragma once
// The pop-up hint: a tooltip-coloured frameless window with a rounded outline
// and a rounded shape, whose text wraps at HintWrapWidth pixels.

#include <QWidget>

inline constexpr int HintWrapWidth = 240;

class TCustomHintWindow : public QWidget {
    Q_OBJECT
public:
    explicit TCustomHintWindow(QWidget* parent = nullptr);

    // The rectangle (at 0, 0) the window needs for the text, measured with its
    // font; also gives the window that size and its rounded shape.
    QRect CalcHintRect(const QString& text);
    // Shows the text with the window's top-left corner at the global position,
    // moved as far as needed to keep the window on the screen.
    void ActivateHint(const QPoint& topLeft, const QString& text);
    const QString& Text() const { return FText; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString FText;
};

class TVelaHintWindow : public TCustomHintWindow {
    Q_OBJECT
public:
    using TCustomHintWindow::TCustomHintWindow;
};
