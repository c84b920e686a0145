/*
 * Hands the parent to the base class and sets up nothing itself.
 */
#include "plot/VelaGraphic.h"

TVelaGraphic::TVelaGraphic(QWidget* parent) : TCustomGraphic(parent) {}
