#pragma once

#include "BCOverlay.h"

#include <juce_gui_basics/juce_gui_basics.h>

class BCEditor;
class BCManager;

// Placeholder for the MIDI-learn overlay: no content yet. The editor builds it after the panels
// whose controls it will learn.
class BCMidiMappingPanel : public juce::Component, public BCOverlay
{
public:
    BCMidiMappingPanel(BCManager& owner, BCEditor& parentEditor) : manager(owner), editor(parentEditor) {}

    BCManager& manager;
    BCEditor& editor;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCMidiMappingPanel)
};
