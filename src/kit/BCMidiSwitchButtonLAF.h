#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The MIDI output panel's on/off switch: a track with a round knob, on the left when on.
class BCMidiSwitchButtonLAF : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
