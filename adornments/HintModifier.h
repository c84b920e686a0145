#pragma once
// While it exists, every hint of the application (a widget's tool tip) is
// shown in a TVelaHintWindow instead of the toolkit's own tooltip.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class TVelaHintWindow;

class TCustomModifyHint : public QObject {
    Q_OBJECT
public:
    explicit TCustomModifyHint(QObject* parent = nullptr);
    ~TCustomModifyHint() override;

    // The window the hints appear in (hidden between hints).
    TVelaHintWindow* HintWindow() const { return FWindow; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void HideHint();

    TVelaHintWindow* FWindow;
    QPointer<QWidget> FHintedWidget;
    QTimer FHidePause;
};

class TVelaModifyHint : public TCustomModifyHint {
    Q_OBJECT
public:
    using TCustomModifyHint::TCustomModifyHint;
};
