/*
 * Sets the button's "on" background and computes where its image sits: a square as tall as the
 * button minus margins, centred across the width and nudged by a percentage offset.
 */
#include "BCDrawableButton.h"

BCDrawableButton::BCDrawableButton(const juce::String& name, juce::DrawableButton::ButtonStyle buttonStyle)
    : juce::DrawableButton(name, buttonStyle)
{
    // A toggled-on button shows its "on" image (or its look-and-feel's fill), never the toolkit's.
    setColour(juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
}

juce::Rectangle<float> BCDrawableButton::getImageBounds() const
{
    const int w = getWidth();
    const int h = getHeight();

    // imageMargin is a percentage of the height; e.g. height 40 and margin 10 give 4 px each side
    // and a 32 px square.
    const float margin = (float)(h * imageMargin) * 0.01f;
    const float side = juce::jmax(0.0f, (float)h - 2.0f * margin);
    // Integer division, so an odd width leaves the square half a pixel left of centre.
    const float x = (float)((w - h) / 2) + margin + imageOffset.x * (float)w * 0.01f;
    const float y = margin + imageOffset.y * (float)h * 0.01f;

    return {x, y, side, side};
}
