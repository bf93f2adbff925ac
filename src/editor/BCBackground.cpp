/*
 * Paints the window's backdrop: a flat fill, then a rounded panel inset by a margin proportional
 * to the width, with a soft drop shadow below it and a vertical gradient inside it.
 */
#include "BCBackground.h"

#include "BCColours.h"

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

    // That is 1.46 percent of the width, e.g. about 15 px at 1024 wide; jmax keeps the panel size
    // from going negative.
    const float margin = w * 1.46f * 0.01f;
    const juce::Rectangle<float> panel(margin, margin, juce::jmax(0.0f, w - 2.0f * margin),
                                       juce::jmax(0.0f, h - 2.0f * margin));

    juce::Path shape;
    shape.addRoundedRectangle(panel, h * 0.01f);

    // Drawn before the fill, so the panel covers the shadow except where it spills out below.
    juce::DropShadow(juce::Colours::black.withAlpha((juce::uint8)0x66), 20, {0, (int)(h * 0.01f)})
        .drawForPath(g, shape);

    g.setGradientFill(juce::ColourGradient(BCColours::backgroundTop, panel.getCentreX(), 0.0f,
                                           BCColours::backgroundBottom, panel.getCentreX(), h, false));
    g.fillPath(shape);
}
