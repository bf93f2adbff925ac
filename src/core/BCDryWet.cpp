#include "BCDryWet.h"

#include <cmath>

BCDryWet::BCDryWet(BCManager& owner) : manager(&owner)
{
}

void BCDryWet::setDryWet(float amount)
{
    // Above 1 would boost, NaN would poison the output: keep the last good amount.
    if (std::isnan(amount))
        return;

    amount = juce::jlimit(0.0f, 1.0f, amount);

    const auto changing = change();
    if (amount == dryWetAmount)
        return;

    dryWetAmount = amount;
    notifier.raise(dryWetKind);
}

void BCDryWet::setByPassActive(bool active)
{
    const auto changing = change();
    if (active == byPassActive)
        return;

    byPassActive = active;
    notifier.raise(byPassKind);
}

void BCDryWet::setAcrossActive(bool active)
{
    const auto changing = change();
    if (active == acrossActive)
        return;

    acrossActive = active;
    notifier.raise(acrossKind);
}

BCDryWet::Snapshot BCDryWet::snapshot() const
{
    const juce::ScopedLock sl(lock);
    return {dryWetAmount, byPassActive, acrossActive};
}

void BCDryWet::deliver(BCNotifier::Bits bits)
{
    const auto now = snapshot();
    using N = BCNotifier;

    if (N::has(bits, dryWetKind))
        listeners.call([&now](Listener& l) { l.dryWetChanged(now.dryWetAmount); });
    if (N::has(bits, byPassKind))
        listeners.call([&now](Listener& l) { l.byPassActiveChanged(now.byPassActive); });
    if (N::has(bits, acrossKind))
        listeners.call([&now](Listener& l) { l.acrossStateChanged(now.acrossActive); });
}
