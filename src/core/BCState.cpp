#include "BCState.h"

#include "BCManager.h"
#include "BCProcessor.h"

BCState::BCState(BCManager& owner) : manager(owner), undoManager(owner.processor.undoManager) {}

void BCState::saveState() {}

void BCState::loadState() {}
