/*
 * Draws the save button as a pill with an outline 4 % of its height, filled only while held down,
 * and its text in white at 40 % of its height.
 */
#include "kit/BCPanelButtonLAF.h"

#include "kit/BCColours.h"
#include "kit/BCLayout.h"
#include "kit/BCPanelLook.h"

// A save button is never "on": its toggle state is not shown.
void BCPanelButtonLAF::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                            bool, bool shouldDrawButtonAsDown)
{
    BCPanelLook::drawPill(g, button, shouldDrawButtonAsDown, 4.0f);
}

void BCPanelButtonLAF::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    BCPanelLook::drawButtonText(g, button,
                                BCPanelLook::font(BCLayout::percentOf((float)button.getHeight(), 40.0f)),
                                BCColours::whiteText);
}
