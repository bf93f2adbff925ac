#pragma once

#include "BCGlobal.h"
#include "BCListenerList.h"

class BCManager;

// The mix of the panned signal with the input, the bypass and the momentary across switch.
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

    BCManager* manager;
    juce::CriticalSection lock;
    BCListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE(BCDryWet)
};
