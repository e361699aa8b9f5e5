/*
 * Constructs the common curve feel, 1 by 1 without a look.
 */
#include "CE_AbsCurve.h"

CE_AbsCurve::CE_AbsCurve() : UI_Feel(nullptr, 1, 1) {}

CE_AbsCurve::CE_AbsCurve(LO_Look *look, int width, int height) : UI_Feel(look, width, height) {}

CE_AbsCurve::~CE_AbsCurve() = default;
