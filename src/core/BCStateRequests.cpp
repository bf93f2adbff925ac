/*
 * Each request only sets an atomic flag or bit and triggers the gated updater; handleRequests, run
 * later through that updater, clears each flag and makes the matching state call. Requests raised
 * again before they are handled merge into one.
 */
#include "core/BCStateRequests.h"

#include "core/BCManager.h"
#include "core/BCState.h"

BCStateRequests::BCStateRequests(BCState& owner)
    : state(owner)
    , updater(owner.manager.gate, [this] { handleRequests(); })
{
}

bool BCStateRequests::mayTouchTree()
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    // With no message manager yet, any thread counts as allowed to touch the tree.
    return mm == nullptr || mm->currentThreadHasLockedMessageManager();
}

void BCStateRequests::requestTransaction()
{
    transactionRequested = true;
    updater.trigger();
}

void BCStateRequests::requestSave()
{
    saveRequested = true;
    updater.trigger();
}

void BCStateRequests::requestQuickPreset(int slot)
{
    // One bit per slot, so two requests for the same slot before handling load it once.
    quickPresetRequests.fetch_or(1u << slot);
    updater.trigger();
}

void BCStateRequests::handleRequests()
{
    // The transaction opens before the save, so a save requested with it becomes the new undo
    // step.
    if (transactionRequested.exchange(false))
        state.beginNewTransaction();

    if (saveRequested.exchange(false))
        state.saveState();

    const auto slots = quickPresetRequests.exchange(0);
    // Slots load in ascending order, and only bits below numQuickPresets are read.
    for (int slot = 0; slot < BCGlobal::numQuickPresets; ++slot)
        if ((slots & (1u << slot)) != 0)
            state.loadQuickPreset(slot);
}
