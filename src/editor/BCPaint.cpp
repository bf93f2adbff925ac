/*
 * Paints a pill-shaped inset: a gradient from clear at the top to a faint dark tint at the bottom,
 * then a bevel inset from the left, right and top edges.
 */
#include "BCPaint.h"

namespace BCPaint
{
void recessedPill(juce::Graphics& g, const juce::Rectangle<float>& box, bool active)
{
    const float x = box.getX(), y = box.getY(), bw = box.getWidth(), bh = box.getHeight();

    g.setGradientFill(juce::ColourGradient(juce::Colours::transparentBlack, 0.0f, y,
                                           BCColours::sliderInactive.withAlpha((juce::uint8)0x29), 0.0f, y + bh,
                                           false));
    // A radius of half the height rounds the ends fully.
    g.fillRoundedRectangle(box, bh * 50.0f * 0.01f);

    bevel(g, juce::Rectangle<float>(x + 1.0f, y + 0.5f, juce::jmax(0.0f, bw - 2.0f), juce::jmax(0.0f, bh - 2.0f)),
          active, 50.0f);
}
} // namespace BCPaint
