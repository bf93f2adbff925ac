/*
 * Pill-shaped drawing helpers. Each pill is a rounded rectangle whose corner radius is half its
 * height. recessedPill fills one with a faint vertical gradient and then calls bevel, declared in
 * BCPaint.h.
 */
#include "kit/BCPaint.h"

namespace BCPaint
{
juce::Path pill(const juce::Rectangle<float>& box)
{
    juce::Path outline;
    outline.addRoundedRectangle(box, BCLayout::percentOf(box.getHeight(), 50.0f));
    return outline;
}

void fillPill(juce::Graphics& g, const juce::Rectangle<float>& box)
{
    g.fillPath(pill(box));
}

void recessedPill(juce::Graphics& g, const juce::Rectangle<float>& box, bool active)
{
    const float x = box.getX(), y = box.getY(), bw = box.getWidth(), bh = box.getHeight();

    // The gradient is vertical only, since both points have x 0. It runs from transparent at the
    // top to sliderInactive at low alpha at the bottom.
    g.setGradientFill(juce::ColourGradient(juce::Colours::transparentBlack, 0.0f, y,
                                           BCColours::sliderInactive.withAlpha((juce::uint8)0x29), 0.0f,
                                           y + bh, false));
    fillPill(g, box);

    // The bevel box is 1 pixel in at the left and right, half a pixel in at the top and 1.5 pixels
    // up from the bottom. Its size is clamped at zero for tiny boxes.
    bevel(
        g,
        juce::Rectangle<float>(x + 1.0f, y + 0.5f, juce::jmax(0.0f, bw - 2.0f), juce::jmax(0.0f, bh - 2.0f)),
        active, 50.0f);
}
} // namespace BCPaint
