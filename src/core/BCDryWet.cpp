#include "BCDryWet.h"

#include <cmath>

namespace
{
// Notifications posted from another thread read the value at delivery, while a setter may be
// writing it: under the object's lock.
template <typename T>
T locked(const juce::CriticalSection& lock, const T& field)
{
    const juce::ScopedLock sl(lock);
    return field;
}
} // namespace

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
    listeners.call([this](Listener& l) { l.dryWetChanged(locked(lock, dryWetAmount)); });
}

void BCDryWet::setByPassActive(bool active)
{
    const juce::ScopedLock sl(lock);
    if (active == byPassActive)
        return;

    byPassActive = active;
    listeners.call([this](Listener& l) { l.byPassActiveChanged(locked(lock, byPassActive)); });
}

void BCDryWet::setAcrossActive(bool active)
{
    const juce::ScopedLock sl(lock);
    if (active == acrossActive)
        return;

    acrossActive = active;
    listeners.call([this](Listener& l) { l.acrossStateChanged(locked(lock, acrossActive)); });
}
