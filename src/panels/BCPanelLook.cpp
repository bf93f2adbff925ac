/*
 * Gathers drawing helpers shared by the panels' looks: one interface font, and pill shapes sized
 * from a component's local bounds that can be outlined or filled, plus centred button text.
 */
#include "BCPanelLook.h"

#include "BCColours.h"
#include "BCLayout.h"
#include "BCPaint.h"

namespace BCPanelLook
{
juce::Font font(float height)
{
    return BCLayout::interfaceFont(height);
}

namespace
{
juce::Path pillOf(const juce::Component& c)
{
    return BCPaint::pill(c.getLocalBounds().toFloat());
}
} // namespace

void drawPill(juce::Graphics& g, juce::Component& c, bool lit, float outlinePercentOfHeight)
{
    const auto pill = pillOf(c);
    // Clipping to the pill before stroking its edge leaves only the inner half of the outline
    // visible, so the visible line is half the computed stroke width.
    g.reduceClipRegion(pill);
    g.setColour(BCColours::activeButton);
    if (lit)
        g.fillPath(pill);
    g.strokePath(pill,
                 juce::PathStrokeType(BCLayout::percentOf((float)c.getHeight(), outlinePercentOfHeight)));
}

bool isLit(const juce::Button& button, bool shouldDrawButtonAsDown)
{
    // A button counts as lit while it is held down or while its toggle state is on.
    return shouldDrawButtonAsDown || button.getToggleState();
}

void drawButtonText(juce::Graphics& g, juce::Button& button, const juce::Font& textFont, juce::Colour colour)
{
    g.setFont(textFont);
    g.setColour(colour);
    // The text is fitted on a single line, centred over the whole button.
    g.drawFittedText(button.getButtonText(), 0, 0, button.getWidth(), button.getHeight(),
                     juce::Justification::centred, 1);
}

} // namespace BCPanelLook
