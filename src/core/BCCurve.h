#pragma once

#include "BCGlobal.h"
#include "BCListenerList.h"

class BCManager;

// The pan curve: breakpoints over one pass of the loop.
class BCCurve
{
public:
    struct Point
    {
        using Type = juce::uint8; // 0 linear, 1 S-curve, 2 step

        float pos = 0.0f;
        float val = 0.0f;
        Type type = 0;
        bool lock = false;
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void valuesRangeChanged(juce::Range<float>) {}
        virtual void linkRangeChanged(bool) {}
        virtual void tensionChanged(float) {}
        virtual void selectedCurveChanged(BCCurve::Point::Type) {}
        virtual void complexityChanged(BCComplexity) {}
        virtual void resetLockChanged() {}
        virtual void lockActiveChanged(bool) {}
        virtual void triggerCurveShapeChanged(BCShapes) {}
        virtual void fixedRangePositionChanged(float) {}
    };

    explicit BCCurve(BCManager& owner);

    BCManager& manager;
    juce::CriticalSection criticalSection;
    BCListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE(BCCurve)
};
