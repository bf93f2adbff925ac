#pragma once

#include "core/BCCurve.h"
#include "core/BCDryWet.h"
#include "core/BCGlobal.h"
#include "core/BCListenerList.h"
#include "core/BCMidiLearn.h"
#include "core/BCMidiOut.h"
#include "core/BCPanner.h"
#include "core/BCPlayhead.h"
#include "core/BCSequencer.h"
#include "core/BCState.h"

class BCProcessor;

// Owns the model objects, chooses the overlay shown over the editor and relays the header's
// request to return the window to its default size. Message thread only.
class BCManager
{
public:
    // Callbacks run on the message thread. A callback updates its own component only and never
    // calls a setter.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void currentExtraPanelChanged(BCExtraPanel) {}
        virtual void collapsedChanged() {}
    };

    explicit BCManager(BCProcessor& owner);

    struct Snapshot
    {
        BCExtraPanel currentExtraPanel = BCExtraPanel::none;
    };

    Snapshot snapshot() const { return {currentExtraPanel}; }

    // Choosing the MIDI-learn overlay switches MIDI learn on; leaving it switches it off.
    void setCurrenExtraPanel(BCExtraPanel panel);
    // Closes the overlay (the window's resize would) and asks the editor for its default size.
    void setCollapseWindow();

    BCProcessor& processor;
    // The processor's, through which every object here reaches the message thread.
    const std::shared_ptr<BCMessageGate> gate;
    BCPlayhead playhead;
    BCPanner panner;
    BCDryWet dryWet;
    BCSequencer sequencer;
    BCCurve curve;
    BCMidiOut midiOut;
    BCState state;
    BCMidiLearn midiLearn;
    BCListenerList<Listener> listeners;

private:
    BCExtraPanel currentExtraPanel = BCExtraPanel::none;

    JUCE_DECLARE_NON_COPYABLE(BCManager)
};
