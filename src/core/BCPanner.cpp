#include "BCPanner.h"

BCPanner::BCPanner(BCManager& owner) : manager(&owner) {}
