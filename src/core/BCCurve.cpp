#include "BCCurve.h"

BCCurve::BCCurve(BCManager& owner) : manager(owner) {}
