/*
 * Keeps the grid, snapping and endless-mode settings as atomics and tells listeners when they
 * change. Each setter clamps or compares against the current atomic, then hands the value, the
 * lock and its kind to the notifier's assign, or stores it itself and calls raise. The notifier,
 * built with deliver as its callback, passes deliver the raised kinds; deliver reads one snapshot
 * and calls the matching listener method for each kind.
 */
#include "core/BCSequencer.h"

#include "core/BCManager.h"

BCSequencer::BCSequencer(BCManager& owner)
    : manager(owner)
    , playhead(&owner.playhead)
    , curve(&owner.curve)
    , listeners(owner.gate)
    , notifier([this](BCNotifier::Bits bits) { deliver(bits); }, BCNotifier::Delivery::atOnce, owner.gate)
{
}

void BCSequencer::setGridQuantization(BCGridQuantization grid)
{
    // A grid past either end becomes that end: -3 gives 0, and 14 gives count - 1.
    grid = juce::jlimit(0, BCGridQuantizations::count - 1, grid);
    // Compared before locking too, as the other setters: an equal value never waits for the lock.
    if (grid != gridQuantization)
        notifier.assign(criticalSection, gridQuantization, grid, gridKind);
}

void BCSequencer::chooseGridQuantization(BCGridQuantization grid)
{
    grid = juce::jlimit(0, BCGridQuantizations::count - 1, grid);
    // Compared after clamping, so an out-of-range value that clamps to the current grid changes
    // nothing and leaves the loop range where it is.
    if (grid == gridQuantization)
        return;

    setGridQuantization(grid);
    playhead->snapLoopRangeTo(grid);
}

void BCSequencer::setGridQuantizationActive(bool active)
{
    if (active != gridQuantizationActive)
        notifier.assign(criticalSection, gridQuantizationActive, active, gridActiveKind);
}

void BCSequencer::setInfinityActive(bool active)
{
    if (active == infinityActive)
        return;

    const auto changing = change();
    // The pass count is reset only when assign returns true and the mode is turning on; the change
    // held above keeps that reset inside the same locked step.
    if (notifier.assign(criticalSection, infinityActive, active, infinityActiveKind) && active)
        infinityPassCount = 0;
}

void BCSequencer::setInfinitySteps(unsigned char steps)
{
    const auto changing = change();
    infinityPassCount = 0;
    infinitySteps = juce::jmax(steps, (unsigned char)1);
    notifier.raise(infinityStepsKind);
}

BCSequencer::Snapshot BCSequencer::snapshot() const
{
    return {gridQuantization.load(), gridQuantizationActive.load(), infinityActive.load(), infinitySteps.load(),
            infinityPassCount.load()};
}

void BCSequencer::deliver(BCNotifier::Bits bits)
{
    BCNotifier::tell(
        listeners, bits, snapshot(),
        {{gridKind, [](Listener& l, const Snapshot& s) { l.gridQuantizationChanged(s.gridQuantization); }},
         {gridActiveKind,
          [](Listener& l, const Snapshot& s) { l.gridQuantizationActiveChanged(s.gridQuantizationActive); }},
         {infinityActiveKind, [](Listener& l, const Snapshot& s) { l.infintiyActiveChanged(s.infinityActive); }},
         {infinityStepsKind, [](Listener& l, const Snapshot& s) { l.infinityStepsChanged(s.infinitySteps); }}});
}
