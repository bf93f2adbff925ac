#include "BCStateRequests.h"

#include "BCState.h"

BCStateRequests::BCStateRequests(BCState& owner) : state(owner)
{
}

BCStateRequests::~BCStateRequests()
{
    cancelPendingUpdate();
}

bool BCStateRequests::mayTouchTree()
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    return mm == nullptr || mm->currentThreadHasLockedMessageManager();
}

void BCStateRequests::requestTransaction()
{
    transactionRequested = true;
    triggerAsyncUpdate();
}

void BCStateRequests::requestSave()
{
    saveRequested = true;
    triggerAsyncUpdate();
}

void BCStateRequests::requestQuickPreset(int slot)
{
    quickPresetRequests.fetch_or(1u << slot);
    triggerAsyncUpdate();
}

void BCStateRequests::handleAsyncUpdate()
{
    if (transactionRequested.exchange(false))
        state.beginNewTransaction();

    if (saveRequested.exchange(false))
        state.saveState();

    const auto slots = quickPresetRequests.exchange(0);
    for (int slot = 0; slot < BCGlobal::numQuickPresets; ++slot)
        if ((slots & (1u << slot)) != 0)
            state.loadQuickPreset(slot);
}
