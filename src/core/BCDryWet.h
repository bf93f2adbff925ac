#pragma once

#include "BCGlobal.h"
#include "BCListenerList.h"

class BCManager;

// The mix of the panned signal with the input, the bypass and the momentary across switch.
// The audio callback holds `lock` while it mixes.
class BCDryWet
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void dryWetChanged(float) {}
        virtual void byPassActiveChanged(bool) {}
        virtual void acrossStateChanged(bool) {}
    };

    explicit BCDryWet(BCManager& owner);

    void setDryWet(float amount);
    void setByPassActive(bool active);
    void setAcrossActive(bool active);

    // Gain of the panned signal: the amount while the effect is on (across inverts the
    // switch), nothing otherwise.
    float getWetGain() const noexcept { return byPassActive != acrossActive ? dryWetAmount : 0.0f; }

    BCManager* manager;
    float dryWetAmount = BCGlobal::dryWetDefault;
    float lastWet = -1.0f;
    bool byPassActive = true;
    bool acrossActive = false;
    juce::CriticalSection lock;
    BCListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE(BCDryWet)
};
