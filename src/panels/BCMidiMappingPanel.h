#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class BCEditor;
class BCManager;

// The MIDI-learn overlay. It finds its targets among the editor's other panels, so the editor
// builds it after them.
class BCMidiMappingPanel : public juce::Component
{
public:
    BCMidiMappingPanel(BCManager& owner, BCEditor& parentEditor) : manager(owner), editor(parentEditor) {}

    BCManager& manager;
    BCEditor& editor;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCMidiMappingPanel)
};
