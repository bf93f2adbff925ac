#pragma once

#include "BCGlobal.h"
#include "BCListenerList.h"

#include <juce_audio_basics/juce_audio_basics.h>

class BCManager;

// Whether and where the pan position is sent as a MIDI control change.
class BCMidiOut
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void activeOutChanged(bool) {}
        virtual void midiChannelOutChanged(unsigned char) {}
        virtual void ccOutChanged(unsigned char) {}
    };

    explicit BCMidiOut(BCManager& owner);

    juce::CriticalSection lock;
    BCListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE(BCMidiOut)
};
