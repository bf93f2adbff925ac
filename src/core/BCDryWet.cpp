/*
 * Setters clamp a value and hand it, with the kind that names it, to the notifier under `lock`;
 * the notifier calls deliver with the bits of the changed kinds. deliver reads one snapshot and
 * tells the listeners of each of those kinds.
 */
#include "core/BCDryWet.h"

#include "core/BCManager.h"

#include <cmath>

BCDryWet::BCDryWet(BCManager& owner)
    : manager(&owner)
    , listeners(owner.gate)
    , notifier([this](BCNotifier::Bits bits) { deliver(bits); }, BCNotifier::Delivery::atOnce, owner.gate)
{
}

void BCDryWet::setDryWet(float amount)
{
    // Above 1 would boost, NaN would poison the output: keep the last good amount.
    if (std::isnan(amount))
        return;

    // An amount of 1.5 is stored as 1, and one of -0.2 as 0.
    notifier.assign(lock, dryWetAmount, juce::jlimit(0.0f, 1.0f, amount), dryWetKind);
}

void BCDryWet::setByPassActive(bool active)
{
    notifier.assign(lock, byPassActive, active, byPassKind);
}

void BCDryWet::setAcrossActive(bool active)
{
    notifier.assign(lock, acrossActive, active, acrossKind);
}

BCDryWet::Snapshot BCDryWet::snapshot() const
{
    const juce::ScopedLock sl(lock);
    return {dryWetAmount, byPassActive, acrossActive};
}

void BCDryWet::deliver(BCNotifier::Bits bits)
{
    // snapshot() releases the lock before it returns, so every callback of one delivery runs
    // without it and sees the same values.
    BCNotifier::tell(listeners, bits, snapshot(),
                     {{dryWetKind, [](Listener& l, const Snapshot& s) { l.dryWetChanged(s.dryWetAmount); }},
                      {byPassKind, [](Listener& l, const Snapshot& s) { l.byPassActiveChanged(s.byPassActive); }},
                      {acrossKind, [](Listener& l, const Snapshot& s) { l.acrossStateChanged(s.acrossActive); }}});
}
