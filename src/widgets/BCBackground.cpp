/*
 * Paints the editor backdrop once per size: the window colour, then a rounded panel inset by the
 * window margin, with a drop shadow beneath it and a vertical gradient fill.
 */
#include "widgets/BCBackground.h"

#include "kit/BCColours.h"
#include "kit/BCLayout.h"

using BCLayout::percentOf;

BCBackground::BCBackground()
{
    // Cached, so the gradient and the shadow are drawn again only when the window is resized.
    setOpaque(true);
    setBufferedToImage(true);
    setRepaintsOnMouseActivity(false);
}

void BCBackground::paint(juce::Graphics& g)
{
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();

    g.fillAll(BCColours::background);

    // One margin, taken from the width, on all four sides; the clamps make a window smaller than
    // two margins give an empty panel, not a negative one.
    const float margin = percentOf(w, BCLayout::windowMarginPercent);
    const juce::Rectangle<float> panel(margin, margin, juce::jmax(0.0f, w - 2.0f * margin),
                                       juce::jmax(0.0f, h - 2.0f * margin));

    juce::Path shape;
    // The corner radius and the shadow's downward offset are both 1% of the height.
    shape.addRoundedRectangle(panel, percentOf(h, 1.0f));

    // Shadow first, so the panel fill then covers its inner part and only the edge below shows.
    juce::DropShadow(juce::Colours::black.withAlpha((juce::uint8)0x66), 20, {0, (int)percentOf(h, 1.0f)})
        .drawForPath(g, shape);

    // The gradient spans the whole window height, not the panel, so the panel begins and ends
    // partway through it.
    g.setGradientFill(juce::ColourGradient(BCColours::backgroundTop, panel.getCentreX(), 0.0f,
                                           BCColours::backgroundBottom, panel.getCentreX(), h, false));
    g.fillPath(shape);
}
