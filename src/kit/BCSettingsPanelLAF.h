#pragma once

#include "kit/BCPillComboLAF.h"

// The settings panel's look, also worn by the MIDI-learn overlay's button and the standalone device
// settings: outlined pills for buttons and combo boxes, round ticks, a flat level meter.
class BCSettingsPanelLAF : public BCPillComboLAF
{
public:
    BCSettingsPanelLAF();

    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont(juce::TextButton&, int buttonHeight) override;
    void drawButtonText(juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                        bool shouldDrawButtonAsDown) override;
    void drawTickBox(juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                     bool isEnabled, bool shouldDrawButtonAsHighlighted,
                     bool shouldDrawButtonAsDown) override;
    juce::Font getLabelFont(juce::Label&) override;
    void drawLevelMeter(juce::Graphics&, int width, int height, float level) override;
};
