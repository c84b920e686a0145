#pragma once
// An up-down spinner tied to an edit field. Before every step it raises the
// "changing" hook, which may refuse the step and change the increment; after
// every step it allowed (also one held at a limit) it raises the click hook. The position follows a valid integer
// typed into the field, and every step writes the new position back into it.

#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

enum TUpDownDirection { udNone, udUp, udDown };

class TUpDown : public QWidget {
    Q_OBJECT
public:
    // Starts at the minimum.
    TUpDown(QWidget* parent, QLineEdit* associate, int minimum, int maximum, int increment);

    // The position, read from the field when it holds a valid integer (kept in range).
    int Position() const;
    // Stores the position (kept in range) and writes it into the field.
    void SetPosition(int position);
    int Minimum() const { return FMinimum; }
    int Maximum() const { return FMaximum; }
    // Lowers or raises the maximum; the position is kept in range.
    void SetMaximum(int maximum);
    int Increment() const { return FIncrement; }
    void SetIncrement(int increment) { FIncrement = increment; }

    // One step as an arrow click makes it: the changing hook, then, when allowed, the step and the click hook.
    void Step(TUpDownDirection direction);

    std::function<void(bool& allowChange, int newValue, TUpDownDirection direction)> OnChangingEx;
    std::function<void(TUpDownDirection direction)> OnClick;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int Clamped(int value) const;

    QLineEdit* FAssociate;
    QToolButton* FUp;
    QToolButton* FDown;
    int FMinimum;
    int FMaximum;
    int FIncrement;
    int FPosition;
};
