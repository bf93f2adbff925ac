#pragma once

#include "core/BCGlobal.h"
#include "core/BCListenerList.h"
#include "core/BCMidiLearn.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

// Which component stands for each of the 42 learnable commands, so that the MIDI-learn overlay can
// lay a box over it. The editor owns it and hands it to the panels, which register their controls
// as they build them, and to the overlay, which reads it.
class BCLearnTargets : private BCMidiLearn::Listener
{
public:
    explicit BCLearnTargets(BCMidiLearn& learn);

    // `control` stands for the command with ID `commandId`, which it also takes as component ID.
    // An ID that names no command registers nothing.
    void add(const juce::String& commandId, juce::Component& control);

    // For a command whose control lies inside another widget: an empty child of `panel`
    // registered for the command, which the panel places over that control. It is shown only
    // while MIDI learn is on, so that it never takes a click from the control otherwise.
    std::unique_ptr<juce::Component> addMarker(juce::Component& panel, const juce::String& commandId);

    // The component registered for `command`, or null.
    juce::Component* find(int command) const;

private:
    void midiLearnActiveChanged(bool active) override;

    BCMidiLearn& learn;
    std::array<juce::Component::SafePointer<juce::Component>, BCGlobal::numMidiCommands> targets;
    std::vector<juce::Component::SafePointer<juce::Component>> markers;
    // Last: the callback uses the markers.
    BCConnection learnConnection;

    JUCE_DECLARE_NON_COPYABLE(BCLearnTargets)
};
