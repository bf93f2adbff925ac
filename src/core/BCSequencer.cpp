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

    const auto changing = change();
    gridQuantization = grid;
    notifier.raise(gridKind);
}

void BCSequencer::setGridQuantizationActive(bool active)
{
    if (active == gridQuantizationActive)
        return;

    const auto changing = change();
    gridQuantizationActive = active;
    notifier.raise(gridActiveKind);
}

void BCSequencer::setInfinityActive(bool active)
{
    if (active == infinityActive)
        return;

    const auto changing = change();
    infinityActive = active;
    if (active)
        infinityPassCount = 0;
    notifier.raise(infinityActiveKind);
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
    const auto now = snapshot();
    using N = BCNotifier;

    if (N::has(bits, gridKind))
        listeners.call([&now](Listener& l) { l.gridQuantizationChanged(now.gridQuantization); });
    if (N::has(bits, gridActiveKind))
        listeners.call([&now](Listener& l) { l.gridQuantizationActiveChanged(now.gridQuantizationActive); });
    if (N::has(bits, infinityActiveKind))
        listeners.call([&now](Listener& l) { l.infintiyActiveChanged(now.infinityActive); });
    if (N::has(bits, infinityStepsKind))
        listeners.call([&now](Listener& l) { l.infinityStepsChanged(now.infinitySteps); });
}
