/*
 * Draws a text button as its text alone, with sizes and colours taken from a Style. The background
 * is never painted. The font height and the downward shift are percentages of the button's height,
 * and the colour depends on whether the button is pressed or toggled. Each instance keeps its own
 * copy of the style it was built with.
 */
#include "kit/BCHeaderButtonLAF.h"

#include "kit/BCColours.h"
#include "kit/BCLayout.h"

using BCLayout::percentOf;

// On a 40-pixel button, the header style gives a font about 7.5 pixels high and shifts the text
// down by 1 pixel: 2.9 percent of 40 is 1.16, truncated by the integer percentOf.
const BCHeaderButtonLAF::Style BCHeaderButtonLAF::header{18.8f, BCColours::grayText, BCColours::whiteText,
                                                         2.9f};
const BCHeaderButtonLAF::Style BCHeaderButtonLAF::presetBar{33.0f, BCColours::whiteText,
                                                            BCColours::normalButton, 0.0f};

BCHeaderButtonLAF::BCHeaderButtonLAF(const Style& s) : style(s)
{
}

// Paints nothing, so whatever lies behind the button shows through.
void BCHeaderButtonLAF::drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

juce::Font BCHeaderButtonLAF::getTextButtonFont(juce::TextButton&, int buttonHeight)
{
    return BCLayout::interfaceFont(percentOf((float)buttonHeight, style.fontPercent));
}

void BCHeaderButtonLAF::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool,
                                       bool shouldDrawButtonAsDown)
{
    const int w = button.getWidth();
    const int h = button.getHeight();

    g.setFont(getTextButtonFont(button, h));
    // Either pressing or the toggle state alone gives the lit colour.
    g.setColour(shouldDrawButtonAsDown || button.getToggleState() ? style.lit : style.rest);
    // The text box keeps the button's full height and is only moved down, so its bottom runs past
    // the button's edge by the offset. The text is fitted onto a single line.
    g.drawFittedText(button.getButtonText(), 0, percentOf(h, style.offsetPercent), w, h,
                     juce::Justification::centred, 1);
}
