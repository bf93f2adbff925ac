/*
 * Draws the header's text buttons with no background. The font is 18.8 percent of the button's
 * height, e.g. about 7.5 at 40 px, and the text is drawn on one line.
 */
#include "BCHeaderButtonLAF.h"

#include "BCColours.h"
#include "BCLayout.h"

// Left empty, so no background colour shows behind the text.
void BCHeaderButtonLAF::drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

juce::Font BCHeaderButtonLAF::getTextButtonFont(juce::TextButton&, int buttonHeight)
{
    return BCLayout::interfaceFont((float)buttonHeight * 18.8f * 0.01f);
}

void BCHeaderButtonLAF::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool,
                                       bool shouldDrawButtonAsDown)
{
    const int w = button.getWidth();
    const int h = button.getHeight();

    // Goes through the virtual getTextButtonFont, so a look that overrides it changes the drawn
    // text too.
    g.setFont(getTextButtonFont(button, h));
    g.setColour(shouldDrawButtonAsDown || button.getToggleState() ? BCColours::whiteText
                                                                  : BCColours::grayText);

    // A little below the middle, where it lines up with the icons beside it.
    g.drawFittedText(button.getButtonText(), 0, (int)((float)h * 2.9f * 0.01f), w, h,
                     juce::Justification::centred, 1);
}
