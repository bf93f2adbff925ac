#pragma once

#include "BCGlobal.h"
#include "BCListenerList.h"

class BCManager;

// The step grid over the curve, snapping, and the endless mode.
class BCSequencer
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void gridQuantizationChanged(BCGridQuantization) {}
        virtual void gridQuantizationActiveChanged(bool) {}
        virtual void infintiyActiveChanged(bool) {}
        virtual void infinityStepsChanged(unsigned char) {}
    };

    explicit BCSequencer(BCManager& owner);

    BCManager& manager;
    BCGridQuantization gridQuantization = BCGridQuantizations::sixteenth;
    bool gridQuantizationActive = true;
    juce::CriticalSection criticalSection;
    BCListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE(BCSequencer)
};
