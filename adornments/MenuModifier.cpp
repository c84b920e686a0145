/*
 * Paints and measures a menu through the style calls Qt makes for the bar and its drop-downs.
 * SetMenu puts the style on those widgets; sizeFromContents and pixelMetric then decide how much
 * room an item gets, and drawControl passes each item to DrawMenuItem. Measuring and drawing split
 * the item's text with the same helpers and rely on the same margins, so a change on one side
 * needs its match on the other. Elements that do not belong to a menu go on to QProxyStyle.
 */
#include "adornments/MenuModifier.h"

#include <functional>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include "adornments/CheckedGlyph.h"
#include "adornments/MenuColours.h"

namespace {

const QColor kFrameGrey(128, 128, 128);

// Room of an item beside its caption: the picture column and the left gap of
// the text, the short-cut's gap and right margin.
constexpr int kTextLeft = 26;
constexpr int kShortCutGap = 16;
constexpr int kRightMargin = 7;
constexpr int kItemHeight = 20;  // a 16 x 16 picture at T + 2 with two pixels below
constexpr int kSeparatorHeight = 7;

// Applies the function to the bar first, then depth first to each drop-down before its own
// submenus. The inner function is a std::function held by reference because it has to call itself.
void ForEachMenu(QMenuBar* bar, const std::function<void(QWidget*)>& apply) {
    std::function<void(const QList<QAction*>&)> descend = [&](const QList<QAction*>& actions) {
        for (QAction* action : actions)
            if (QMenu* menu = action->menu<QMenu*>()) {
                apply(menu);
                descend(menu->actions());
            }
    };
    apply(bar);
    descend(bar->actions());
}

// The pen outlines (L, T, R, B) with R and B exclusive; the brush fills inside.
void FramedRect(QPainter* canvas, const QRect& r, const QColor& pen, const QColor& brush) {
    // The second fill covers all but a rim one pixel wide, which stays in the pen colour.
    canvas->fillRect(r, pen);
    canvas->fillRect(r.adjusted(1, 1, -1, -1), brush);
}

// Writes the caption at (x, y) as its top-left corner, grey when grayed, with
// the accelerator character underlined in place.
void DrawItemText(QPainter* canvas, const QFont& font, const QString& caption, int x, int y, bool grayed) {
    const TAcceleratedText text = SplitAccelerator(caption);
    QFont plain = font;
    plain.setUnderline(false);
    canvas->setFont(plain);
    canvas->setPen(grayed ? kFrameGrey : QColor(0, 0, 0));
    const QFontMetrics metrics(plain);
    // There is no mnemonic flag, since SplitAccelerator has already taken out the marker; an '&'
    // still in the text is drawn as a plain character.
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    canvas->drawText(QRect(x, y, metrics.horizontalAdvance(text.Text) + 1, metrics.height()), flags, text.Text);
    if (text.Accelerator < 0) return;
    QFont underlined = plain;
    underlined.setUnderline(true);
    canvas->setFont(underlined);
    const QString accelerator = text.Text.mid(text.Accelerator, 1);
    // The character is drawn a second time exactly over itself, now underlined. For "E&xit" the
    // text is "Exit" with accelerator 1, so the "x" goes at x plus the width of "E".
    const int ax = x + metrics.horizontalAdvance(text.Text.left(text.Accelerator));
    canvas->drawText(QRect(ax, y, metrics.horizontalAdvance(accelerator) + 1, metrics.height()), flags, accelerator);
}

void DrawItemGlyph(QPainter* canvas, const QImage& picture, int x, int y, const QColor& background) {
    // An item without an icon ends up here with a null picture, and KeyedGlyph needs at least one
    // pixel to read its key from.
    if (picture.isNull()) return;
    canvas->drawImage(QPoint(x, y), KeyedGlyph(picture, background));
}

struct TItemTexts {
    QString Caption;
    QString ShortCut;
};

// Qt hands the short-cut's display text after a tab.
TItemTexts SplitShortCut(const QString& text) {
    // "Open\tCtrl+O" gives "Open" and "Ctrl+O"; without a tab the whole text is the caption and
    // the short-cut stays empty.
    const int tab = text.indexOf(QLatin1Char('\t'));
    if (tab < 0) return {text, {}};
    return {text.left(tab), text.mid(tab + 1)};
}

}  // namespace

TAcceleratedText SplitAccelerator(const QString& caption) {
    TAcceleratedText result{caption, -1};
    const int amp = caption.indexOf(QLatin1Char('&'));
    if (amp < 0) return result;
    result.Text.remove(amp, 1);
    // After the removal the marked character stands where the '&' was: "E&xit" gives 1. In "Save&"
    // nothing follows, as 4 is not below the new length 4, so the result stays -1.
    if (amp < result.Text.size()) result.Accelerator = amp;
    return result;
}

QImage KeyedGlyph(const QImage& picture, const QColor& background) {
    QImage glyph = picture.convertToFormat(QImage::Format_RGB888);
    // The key is copied before the loop because the loop overwrites the bottom-left pixel too,
    // while the rest of the last row has still to be compared with it.
    const QRgb key = glyph.pixel(0, glyph.height() - 1);
    const QRgb replacement = background.rgb();
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x)
            if (glyph.pixel(x, y) == key) glyph.setPixel(x, y, replacement);
    return glyph;
}

// The member of the same name hides the function inside the class, hence the leading "::".
TCustomMenuModifier::TCustomMenuModifier() : CheckedGlyph(::CheckedGlyph()) {}

// Widgets do not own the style set on them, so they must let go of this one before it is
// destroyed.
TCustomMenuModifier::~TCustomMenuModifier() { SetMenu(nullptr); }

void TCustomMenuModifier::SetMenu(QMenuBar* menu) {
    // A null style returns a widget to the application's style. The old bar is released before the
    // new one is styled, so setting the same bar again leaves it styled. FMenu is a QPointer and
    // reads as null once the bar has been destroyed.
    if (FMenu) ForEachMenu(FMenu, [](QWidget* w) { w->setStyle(nullptr); });
    FMenu = menu;
    if (FMenu) ForEachMenu(FMenu, [this](QWidget* w) { w->setStyle(this); });
}

void TCustomMenuModifier::DrawMenuItem(QPainter* canvas, const QStyleOptionMenuItem& item, bool barItem) const {
    ApplyScreenColorDepth(ScreenColorDepth());
    const TMenuColours& colours = MenuColours();
    const QRect& r = item.rect;
    // R and B are exclusive, one more than QRect's own right() and bottom(). The rectangles below
    // that are built from two corner points include both corners, hence their "- 1".
    const int L = r.left(), T = r.top(), R = r.left() + r.width(), B = r.top() + r.height();
    const bool selected = item.state & State_Selected;
    const bool grayed = !(item.state & State_Enabled);
    const TItemTexts texts = SplitShortCut(item.text);
    // Drawing text changes the painter's font and pen, so each way out of this method needs its
    // own restore().
    canvas->save();

    if (barItem) {
        if (selected)
            FramedRect(canvas, r, kFrameGrey, colours.MenuLightColor);
        else
            canvas->fillRect(r, colours.MenuFaceColor);
        DrawItemText(canvas, item.font, texts.Caption, L + 6, T + 2, grayed);
        canvas->restore();
        return;
    }

    QColor pictureBackground;
    if (selected) {
        FramedRect(canvas, r, kFrameGrey, colours.MenuHighlightColor);
        pictureBackground = colours.MenuHighlightColor;
    } else {
        // The picture column covers L to L + 20. The picture takes L + 2 to L + 17 of it, and the
        // caption starts at L + 26, five pixels into the text area.
        canvas->fillRect(QRect(QPoint(L, T), QPoint(L + 21 - 1, B - 1)), colours.MenuFaceColor);
        canvas->fillRect(QRect(QPoint(L + 21, T), QPoint(R - 1, B - 1)), colours.MenuLightColor);
        pictureBackground = colours.MenuFaceColor;
    }

    if (item.menuItemType == QStyleOptionMenuItem::Separator) {
        // The end point of the line is not drawn.
        canvas->fillRect(QRect(QPoint(L + 24, T + 3), QPoint(R - 3, T + 3)), colours.MenuFaceColor);
    } else {
        DrawItemText(canvas, item.font, texts.Caption, L + kTextLeft, T + 3, grayed);
    }

    // The tick takes the place of the item's icon; the two are not shown together.
    const bool checked = item.checkType != QStyleOptionMenuItem::NotCheckable && item.checked;
    const QImage picture = checked ? CheckedGlyph : item.icon.pixmap(16, 16).toImage();
    DrawItemGlyph(canvas, picture, L + 2, T + 2, pictureBackground);

    if (!texts.ShortCut.isEmpty()) {
        const int w = QFontMetrics(item.font).horizontalAdvance(texts.ShortCut);
        DrawItemText(canvas, item.font, texts.ShortCut, R - w - kRightMargin, T + 3, grayed);
    }
    canvas->restore();
}

void TCustomMenuModifier::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const {
    // The cast gives null when the option is not a menu item's; such a call falls through to the
    // base style.
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    switch (element) {
        case CE_MenuBarItem:
            if (item) return DrawMenuItem(painter, *item, true);
            break;
        case CE_MenuItem:
            if (item) return DrawMenuItem(painter, *item, false);
            break;
        case CE_MenuBarEmptyArea:
        case CE_MenuEmptyArea:
        case CE_MenuHMargin:
        case CE_MenuVMargin: return painter->fillRect(option->rect, MenuColours().MenuFaceColor);
        default: break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void TCustomMenuModifier::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                        const QWidget* widget) const {
    switch (element) {
        case PE_PanelMenuBar:
        case PE_PanelMenu: return painter->fillRect(option->rect, MenuColours().MenuFaceColor);
        case PE_FrameMenu: {
            const QRect& r = option->rect;
            painter->save();
            painter->setPen(kFrameGrey);
            painter->setBrush(Qt::NoBrush);
            // With a one-pixel pen drawRect covers one pixel more than the width and height it is
            // given, so the rectangle is shrunk to keep the right and bottom lines inside.
            painter->drawRect(r.adjusted(0, 0, -1, -1));
            painter->restore();
            return;
        }
        default: QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

QSize TCustomMenuModifier::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                            const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!item) return QProxyStyle::sizeFromContents(type, option, size, widget);
    const QFontMetrics metrics(item->font);
    const TItemTexts texts = SplitShortCut(item->text);
    const int captionWidth = metrics.horizontalAdvance(SplitAccelerator(texts.Caption).Text);
    // Leaves 6 pixels on either side of the caption, which DrawMenuItem starts at L + 6.
    if (type == CT_MenuBarItem) return QSize(captionWidth + 12, metrics.height() + 6);
    if (type != CT_MenuItem) return QProxyStyle::sizeFromContents(type, option, size, widget);
    if (item->menuItemType == QStyleOptionMenuItem::Separator) return QSize(kTextLeft + kRightMargin, kSeparatorHeight);
    const int shortCutWidth = texts.ShortCut.isEmpty() ? 0 : kShortCutGap + metrics.horizontalAdvance(texts.ShortCut);
    // A caption of 60 and a short-cut of 40 pixels give 26 + 60 + 16 + 40 + 7 = 149. At that width
    // the short-cut starts at 149 - 40 - 7 = 102, which is 16 past the caption's end at 86.
    return QSize(kTextLeft + captionWidth + shortCutWidth + kRightMargin, qMax(kItemHeight, metrics.height() + 6));
}

int TCustomMenuModifier::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
        // Room for the one-pixel frame that PE_FrameMenu draws.
        case PM_MenuPanelWidth: return 1;
        case PM_MenuHMargin:
        case PM_MenuVMargin:
        case PM_MenuBarPanelWidth:
        case PM_MenuBarItemSpacing:
        case PM_MenuBarHMargin:
        case PM_MenuBarVMargin: return 0;
        default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int TCustomMenuModifier::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                   QStyleHintReturn* returnData) const {
    // As in the system's own menus, a disabled item is highlighted under the mouse too.
    if (hint == SH_Menu_AllowActiveAndDisabled) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
