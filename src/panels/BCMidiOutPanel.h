#pragma once

#include "BCOverlay.h"

#include <juce_gui_basics/juce_gui_basics.h>

class BCManager;

// Placeholder for the MIDI output overlay over the curve area: no content yet.
class BCMidiOutPanel : public juce::Component, public BCOverlay
{
public:
    explicit BCMidiOutPanel(BCManager& owner) : manager(owner) {}

    BCManager& manager;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCMidiOutPanel)
};
