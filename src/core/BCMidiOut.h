#pragma once

#include "core/BCGlobal.h"
#include "core/BCListenerList.h"
#include "core/BCNotifier.h"

#include <juce_audio_basics/juce_audio_basics.h>

class BCManager;

// Whether and where the pan position is sent as a MIDI control change. Every notification is
// posted, also from the message thread. The audio callback reads under `lock`; everything else
// reads through snapshot().
class BCMidiOut
{
public:
    // Callbacks run on the message thread with no model lock held, the values as they are when the
    // callback runs. A callback updates its own component only and never calls a setter.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void activeOutChanged(bool) {}
        virtual void midiChannelOutChanged(unsigned char) {}
        virtual void ccOutChanged(unsigned char) {}
    };

    explicit BCMidiOut(BCManager& owner);

    struct Snapshot
    {
        bool outActive = false;
        juce::uint8 midiChannelOut = 0;
        juce::uint8 ccOut = 1;
        int rangeMin = 0;
        int rangeMax = 127;
    };

    Snapshot snapshot() const;

    void setOutActive(bool active);
    // 0 sends on all 16 channels; higher values than 16 are taken as 16.
    void setMidiChannelOut(unsigned char channel);
    // Controller numbers above 127 are taken as 127.
    void setCCOut(unsigned char cc);

    static constexpr juce::uint8 maxChannel = 16;
    static constexpr juce::uint8 maxController = 127;

    BCListenerList<Listener> listeners;

private:
    // The audio callback sends under the lock, into the buffer the processor reserves.
    friend class BCAudioCallback;
    friend class BCProcessor;

    bool outActive = false;
    juce::uint8 midiChannelOut = 0;
    juce::uint8 ccOut = 1;
    int rangeMin = 0;
    int rangeMax = 127;
    juce::CriticalSection lock;
    juce::MidiBuffer outBuffer;

    enum Kind
    {
        activeKind,
        channelKind,
        ccKind
    };

    void deliver(BCNotifier::Bits bits);

    // Last, so that it is gone (and its pending update cancelled) before what it reads.
    BCNotifier notifier;

    JUCE_DECLARE_NON_COPYABLE(BCMidiOut)
};
