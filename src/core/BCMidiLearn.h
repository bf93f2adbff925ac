#pragma once

#include "BCGlobal.h"
#include "BCListenerList.h"

class BCManager;

// The controller numbers learned for the 42 MIDI commands.
class BCMidiLearn
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void midiLearnActiveChanged(bool) {}
        virtual void mappedComponentChanged(unsigned char /*cc*/, unsigned char /*command*/) {}
        virtual void removeMappingChanged(unsigned char /*command*/) {}
    };

    explicit BCMidiLearn(BCManager& owner);

    // Switched on exactly while the MIDI-learn overlay is open.
    void setActive(bool shouldBeActive);

    // Number of the command whose ID is exactly `id`, or 42 when there is none.
    static unsigned char getIndexForId(juce::String const& id);

    BCManager& manager;
    bool active = false;
    juce::CriticalSection criticalSection;
    BCListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE(BCMidiLearn)
};
