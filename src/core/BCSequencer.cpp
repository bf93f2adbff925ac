#include "BCSequencer.h"

BCSequencer::BCSequencer(BCManager& owner) : manager(owner) {}
