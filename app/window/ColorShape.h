#pragma once
// A colour mark: a rounded rectangle filled with one colour, outlined in black.

#include <QColor>
#include <QWidget>

class TColorShape : public QWidget {
    Q_OBJECT
public:
    TColorShape(QWidget* parent, QRect place);

    QColor Color() const { return FColor; }
    // Sets the fill colour and repaints.
    void SetColor(QColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor FColor = Qt::white;
};
