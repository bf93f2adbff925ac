/*
 * Draws the threshold readout: a box that moves up and down with the linear value, filled with a
 * gradient and bevelled, with the value in decibels centred in it; clicks pass through to what
 * lies beneath.
 */
#include "widgets/BCBubbleComponent.h"

#include "kit/BCColours.h"
#include "kit/BCLayout.h"
#include "kit/BCPaint.h"

#include <cmath>

using BCLayout::percentOf;

BCBubbleComponent::BCBubbleComponent()
{
    setInterceptsMouseClicks(false, false);
}

juce::String BCBubbleComponent::text(float v)
{
    // Written so that NaN reads as silence too.
    const float db = v > 0.0f ? juce::jmax(-100.0f, 20.0f * std::log10(v)) : -100.0f;
    return juce::String(db, 2) + " db";
}

juce::Rectangle<float> BCBubbleComponent::box() const
{
    const float w = (float)getWidth(), h = (float)getHeight();
    // NaN becomes -1, so it takes the silence position at the bottom.
    const float v = std::isnan(value) ? -1.0f : value;
    // Values 0 to 1 put the centre line from 95% up to 5% of the height; h=400 and v=0.5 give
    // (0.95 - 0.45)·400 = 200. Negative values stay at 95% and values above 1 stay at 5%.
    const float y0 = v < 0.0f ? 0.95f * h : (0.95f - 0.9f * juce::jmin(v, 1.0f)) * h;
    const float bh = juce::jmax(0.0f, percentOf(h, 8.0f));
    const float x = percentOf(w, 14.0f);
    // The box starts 4% of the height above that line and runs from 14% of the width to the right
    // edge.
    return {x, y0 - percentOf(h, 4.0f), juce::jmax(0.0f, w - x), bh};
}

void BCBubbleComponent::paint(juce::Graphics& g)
{
    const auto b = box();
    const float corner = percentOf(b.getHeight(), 20.0f);

    g.setGradientFill(juce::ColourGradient::vertical(juce::Colours::transparentBlack, b.getY(),
                                                     BCColours::sliderInactive.withAlpha((juce::uint8)0x29),
                                                     b.getBottom()));
    g.fillRoundedRectangle(b, corner);

    // Inset by a pixel at the sides and half a pixel at the top so the bevel sits just inside the
    // fill.
    const juce::Rectangle<float> bevelled(b.getX() + 1.0f, b.getY() + 0.5f,
                                          juce::jmax(0.0f, b.getWidth() - 2.0f),
                                          juce::jmax(0.0f, b.getHeight() - 2.0f));
    BCPaint::bevel(g, bevelled, true, 20.0f);

    g.setColour(BCColours::whiteText);
    // The font size follows the component height, not the box.
    g.setFont(BCLayout::interfaceFont(percentOf((float)getHeight(), 3.0f)));
    g.drawText(text(value), b, juce::Justification::centred, false);
}
