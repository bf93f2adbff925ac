#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A text button drawn as its text alone, on whatever lies behind it: the header's "MIDI OUT", the
// preset bar's "Load" and "Save", and (built on it) the sequencer panel's side buttons. A style
// gives the text's size and place and its colours at rest and while pressed or toggled on.
class BCHeaderButtonLAF : public juce::LookAndFeel_V4
{
public:
    struct Style
    {
        // Font height in percent of the button's height.
        float fontPercent;
        juce::Colour rest;
        juce::Colour lit;
        // How far the text is moved down, in percent of the button's height.
        float offsetPercent;
    };

    // Grey, white while lit, a little below the middle where it lines up with the icons beside it.
    static const Style header;
    // White on the preset bar's fill, darker while lit.
    static const Style presetBar;

    explicit BCHeaderButtonLAF(const Style& style = header);

    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont(juce::TextButton&, int buttonHeight) override;
    void drawButtonText(juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                        bool shouldDrawButtonAsDown) override;

    const Style style;
};
