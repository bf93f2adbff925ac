#include "BCDryWet.h"

BCDryWet::BCDryWet(BCManager& owner) : manager(&owner) {}
