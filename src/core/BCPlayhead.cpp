#include "BCPlayhead.h"

BCPlayhead::BCPlayhead(BCProcessor& owner) : processor(&owner) {}
