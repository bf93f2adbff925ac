#include "BCSequencer.h"

#include "BCManager.h"

namespace
{
// Notifications posted from another thread read the value at delivery, while a setter may be
// writing it: under the object's lock.
template <typename T>
T locked(const juce::CriticalSection& lock, const std::atomic<T>& field)
{
    const juce::ScopedLock sl(lock);
    return field.load();
}
} // namespace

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
                   { l.gridQuantizationChanged(locked(criticalSection, gridQuantization)); });
}

void BCSequencer::setGridQuantizationActive(bool active)
{
    if (active == gridQuantizationActive)
        return;

    const juce::ScopedLock sl(criticalSection);
    gridQuantizationActive = active;
    listeners.call([this](Listener& l)
                   { l.gridQuantizationActiveChanged(locked(criticalSection, gridQuantizationActive)); });
}

void BCSequencer::setInfinityActive(bool active)
{
    if (active == infinityActive)
        return;

    const juce::ScopedLock sl(criticalSection);
    infinityActive = active;
    if (active)
        infinityPassCount = 0;
    listeners.call([this](Listener& l) { l.infintiyActiveChanged(locked(criticalSection, infinityActive)); });
}

void BCSequencer::setInfinitySteps(unsigned char steps)
{
    const juce::ScopedLock sl(criticalSection);
    infinityPassCount = 0;
    infinitySteps = juce::jmax(steps, (unsigned char)1);
    listeners.call([this](Listener& l) { l.infinityStepsChanged(locked(criticalSection, infinitySteps)); });
}
