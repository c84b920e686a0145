#pragma once
// The plot control as the window places it: TCustomGraphic with its settings
// published as Qt properties.

#include <QMenu>

#include "plot/CustomGraphic.h"

class TVelaGraphic : public TCustomGraphic {
    Q_OBJECT
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool AutoReal MEMBER AutoReal)
    Q_PROPERTY(bool AutoGrid MEMBER AutoGrid)
    Q_PROPERTY(QMenu* PopupMenu MEMBER PopupMenu)
    Q_PROPERTY(bool ShowValues MEMBER ShowValues)

public:
    explicit TVelaGraphic(QWidget* parent = nullptr);
};
