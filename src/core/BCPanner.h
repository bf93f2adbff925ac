#pragma once

#include "BCGlobal.h"
#include "BCListenerList.h"

class BCManager;

// Smoothing of the pan movement, the input-level threshold and the running pan ramp.
class BCPanner
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void smoothChanged(float) {}
        virtual void thresholdChanged(float) {}
        virtual void reversethresholdActiveChanged(bool) {}
    };

    explicit BCPanner(BCManager& owner);

    BCManager* manager;
    juce::CriticalSection lock;
    BCListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE(BCPanner)
};
