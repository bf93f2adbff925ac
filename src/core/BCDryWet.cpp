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

    const juce::ScopedLock sl(lock);
    if (amount == dryWetAmount)
        return;

    dryWetAmount = amount;
    listeners.call([this](Listener& l) { l.dryWetChanged(readLocked(lock, dryWetAmount)); });
}

void BCDryWet::setByPassActive(bool active)
{
    const juce::ScopedLock sl(lock);
    if (active == byPassActive)
        return;

    byPassActive = active;
    listeners.call([this](Listener& l) { l.byPassActiveChanged(readLocked(lock, byPassActive)); });
}

void BCDryWet::setAcrossActive(bool active)
{
    const juce::ScopedLock sl(lock);
    if (active == acrossActive)
        return;

    acrossActive = active;
    listeners.call([this](Listener& l) { l.acrossStateChanged(readLocked(lock, acrossActive)); });
}
