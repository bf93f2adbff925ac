#pragma once

#include "BCGlobal.h"
#include "BCListenerList.h"

class BCProcessor;

// The model's clock: tempo, transport, position in samples, loop length and loop range.
class BCPlayhead
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void syncToHostChanged(bool) {}
        virtual void transportChanged(bool) {}
        virtual void tempoChanged(double) {}
        virtual void loopLengthChanged(BCLoopLength) {}
        virtual void loopRangeChanged(juce::Range<double> const&) {}
    };

    explicit BCPlayhead(BCProcessor& owner);

    BCProcessor* processor;
    BCListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE(BCPlayhead)
};
