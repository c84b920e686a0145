#pragma once
// Draws a main menu in a flat style of its own: a picture column on the left,
// a light text area, a framed highlight for the selected item, underlined
// accelerators, right-aligned short-cuts and a tick picture for checked items.
//
// Attaching gives the menu bar and every submenu reachable from it this style;
// submenus added afterwards keep the application's style.

#include <QImage>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>

class QStyleOptionMenuItem;

class TCustomMenuModifier : public QProxyStyle {
    Q_OBJECT
public:
    TCustomMenuModifier();
    ~TCustomMenuModifier() override;

    QMenuBar* Menu() const { return FMenu; }
    // Attaches to the menu bar (or detaches with nullptr), replacing an earlier one.
    void SetMenu(QMenuBar* menu);

    // Draws one item: a bar item of the menu bar or an item of a drop-down menu.
    void DrawMenuItem(QPainter* canvas, const QStyleOptionMenuItem& item, bool barItem) const;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

private:
    QPointer<QMenuBar> FMenu;
    QImage CheckedGlyph;
};

class TVelaMenuModifier : public TCustomMenuModifier {
    Q_OBJECT
};

// The caption without its first '&' and the position of the accelerator
// character in it (-1 when there is none). "&&" gives one '&' as accelerator.
struct TAcceleratedText {
    QString Text;
    int Accelerator = -1;
};
TAcceleratedText SplitAccelerator(const QString& caption);

// The picture in 24 bits with every pixel of its key colour (the bottom-left
// pixel's) replaced by the background.
QImage KeyedGlyph(const QImage& picture, const QColor& background);
