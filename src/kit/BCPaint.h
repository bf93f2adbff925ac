#pragma once

#include "kit/BCColours.h"
#include "kit/BCLayout.h"

#include <juce_graphics/juce_graphics.h>

// Painting shared by the panels: the pill, the bevelled box and the recessed pill drawn around it.
namespace BCPaint
{
// The outline of a pill over the box: a rounded rectangle whose corners are half its height.
juce::Path pill(const juce::Rectangle<float>& box);

// Fills a pill over the box with the current colour or gradient.
void fillPill(juce::Graphics& g, const juce::Rectangle<float>& box);

// A box in the button colour with a faint white highlight along its top edge and a sliver on its
// left, all inside a rounded outline whose corner is a percentage of the box's height. The
// graphics state is left as it was found.
template <typename ValueType>
void bevel(juce::Graphics& g, const juce::Rectangle<ValueType>& area, bool active, float cornerPercent)
{
    const auto box = area.toFloat();
    const float x = box.getX(), y = box.getY(), bw = box.getWidth(), bh = box.getHeight();
    const float r = BCLayout::percentOf(bh, cornerPercent);

    juce::Graphics::ScopedSaveState saved(g);

    juce::Path outline;
    outline.addRoundedRectangle(box, r);
    g.reduceClipRegion(outline);

    const auto base = active ? BCColours::activeButton : BCColours::normalButton;
    g.setColour(base);
    g.fillRoundedRectangle(box, r);

    // The base colour drawn over the highlight again, shifted down and right, leaves only its
    // top and left edges showing.
    const float highlightHeight = juce::jmax(0.0f, bh - BCLayout::percentOf(bh, 11.0f));
    g.setColour(BCColours::whiteText.withAlpha((juce::uint8)0x24));
    g.fillRoundedRectangle(x, y, bw, highlightHeight, r);
    g.setColour(base);
    g.fillRoundedRectangle(x + 0.17f, y + 1.3f, bw, highlightHeight, r);
}

// A pill sunk into the panel: a dark shade growing toward the bottom, with a bevelled pill just
// inside it.
void recessedPill(juce::Graphics& g, const juce::Rectangle<float>& box, bool active = false);
} // namespace BCPaint
