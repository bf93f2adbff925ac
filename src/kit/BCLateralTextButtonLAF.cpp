/*
 * Draws the fixed value-range buttons' text turned a quarter turn about the button's centre. The
 * font comes from the header style inherited from the base class.
 */
#include "kit/BCLateralTextButtonLAF.h"

#include "kit/BCColours.h"
#include "kit/BCLayout.h"

void BCLateralTextButtonLAF::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool,
                                            bool shouldDrawButtonAsDown)
{
    const int w = button.getWidth();
    const int h = button.getHeight();

    // A positive half-pi turns clockwise on screen, so the text reads downward. The centre is
    // taken in whole pixels, so w / 2 truncates for odd sizes.
    g.addTransform(
        juce::AffineTransform::rotation(juce::MathConstants<float>::halfPi, (float)(w / 2), (float)(h / 2)));
    g.setFont(getTextButtonFont(button, h));
    g.setColour(shouldDrawButtonAsDown || button.getToggleState() ? BCColours::whiteText
                                                                  : BCColours::grayText);
    // The 8.9 percent shift is along the unrotated y axis. After the turn, that moves the text
    // toward the left on screen.
    g.drawFittedText(button.getButtonText(), 0, BCLayout::percentOf(h, 8.9f), w, h,
                     juce::Justification::centred, 1, 0.0f);
}
