#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class BCManager;

// The MIDI output settings, shown over the curve area.
class BCMidiOutPanel : public juce::Component
{
public:
    explicit BCMidiOutPanel(BCManager& owner) : manager(owner) {}

    BCManager& manager;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCMidiOutPanel)
};
