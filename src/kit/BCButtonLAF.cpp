/*
 * Draws the control panel's text and image buttons as the same pill through BCPanelLook, so both
 * kinds match. The lit state decides the fill and the text colour: white when lit, gray otherwise.
 * The colour and highlight arguments that JUCE passes are ignored.
 */
#include "kit/BCButtonLAF.h"

#include "kit/BCColours.h"
#include "kit/BCLayout.h"
#include "kit/BCPanelLook.h"

namespace
{
// One outline thickness is used for text and image buttons alike, so the two kinds of pill match
// side by side.
constexpr float outlinePercent = 4.2f;
} // namespace

void BCButtonLAF::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&, bool,
                                       bool shouldDrawButtonAsDown)
{
    BCPanelLook::drawPill(g, button, BCPanelLook::isLit(button, shouldDrawButtonAsDown), outlinePercent);
}

juce::Font BCButtonLAF::getTextButtonFont(juce::TextButton& button, int)
{
    // The font height is 27 percent of the button height: a 40 px button gets a 10.8 px font.
    return BCPanelLook::font(BCLayout::percentOf((float)button.getHeight(), 27.0f));
}

void BCButtonLAF::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool,
                                 bool shouldDrawButtonAsDown)
{
    // The font comes from getTextButtonFont, so a size change made there reaches the drawn text as
    // well.
    BCPanelLook::drawButtonText(g, button, getTextButtonFont(button, button.getHeight()),
                                BCPanelLook::isLit(button, shouldDrawButtonAsDown) ? BCColours::whiteText
                                                                                   : BCColours::grayText);
}

// The button draws its own images over this; an image button shows no text.
void BCButtonLAF::drawDrawableButton(juce::Graphics& g, juce::DrawableButton& button, bool,
                                     bool shouldDrawButtonAsDown)
{
    BCPanelLook::drawPill(g, button, BCPanelLook::isLit(button, shouldDrawButtonAsDown), outlinePercent);
}
