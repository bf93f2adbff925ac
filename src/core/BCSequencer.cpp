#include "BCSequencer.h"

#include "BCManager.h"

BCSequencer::BCSequencer(BCManager& owner) : manager(owner), playhead(&owner.playhead), curve(&owner.curve)
{
}

void BCSequencer::setGridQuantization(BCGridQuantization grid)
{
    grid = juce::jlimit(0, BCGridQuantizations::count - 1, grid);
    if (grid == gridQuantization)
        return;

    const juce::ScopedLock sl(criticalSection);
    gridQuantization = grid;
    listeners.call([this](Listener& l)
                   { l.gridQuantizationChanged(readLocked(criticalSection, gridQuantization)); });
}

void BCSequencer::setGridQuantizationActive(bool active)
{
    if (active == gridQuantizationActive)
        return;

    const juce::ScopedLock sl(criticalSection);
    gridQuantizationActive = active;
    listeners.call([this](Listener& l)
                   { l.gridQuantizationActiveChanged(readLocked(criticalSection, gridQuantizationActive)); });
}

void BCSequencer::setInfinityActive(bool active)
{
    if (active == infinityActive)
        return;

    const juce::ScopedLock sl(criticalSection);
    infinityActive = active;
    if (active)
        infinityPassCount = 0;
    listeners.call([this](Listener& l)
                   { l.infintiyActiveChanged(readLocked(criticalSection, infinityActive)); });
}

void BCSequencer::setInfinitySteps(unsigned char steps)
{
    const juce::ScopedLock sl(criticalSection);
    infinityPassCount = 0;
    infinitySteps = juce::jmax(steps, (unsigned char)1);
    listeners.call([this](Listener& l)
                   { l.infinityStepsChanged(readLocked(criticalSection, infinitySteps)); });
}
