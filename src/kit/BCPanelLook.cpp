/*
 * Holds the shape and text helpers that the look-and-feel classes call from their drawing and
 * layout callbacks. Buttons and combo boxes share drawPill, which builds its pill from the
 * component's local bounds, and drawButtonText. The overlay panels call layOutOverlayHeading from
 * their layout to place the close button and title. They then call paintOverlayBody when painting,
 * which reads the close button's bounds that the layout set.
 */
#include "kit/BCPanelLook.h"

#include "kit/BCColours.h"
#include "kit/BCLayout.h"
#include "kit/BCPaint.h"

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

// The clip stays on g after this returns, so whatever the caller draws next in the same state is
// also cut to the pill. The stroke width is a share of the height: a 30-pixel button at 10 % gets
// a 3-pixel stroke, of which 1.5 pixels show.
void drawPill(juce::Graphics& g, juce::Component& c, bool lit, float outlinePercentOfHeight)
{
    const auto pill = pillOf(c);
    g.reduceClipRegion(pill);
    g.setColour(BCColours::activeButton);
    if (lit)
        g.fillPath(pill);
    g.strokePath(pill,
                 juce::PathStrokeType(BCLayout::percentOf((float)c.getHeight(), outlinePercentOfHeight)));
}

bool isLit(const juce::Button& button, bool shouldDrawButtonAsDown)
{
    return shouldDrawButtonAsDown || button.getToggleState();
}

void drawButtonText(juce::Graphics& g, juce::Button& button, const juce::Font& textFont, juce::Colour colour)
{
    g.setFont(textFont);
    g.setColour(colour);
    g.drawFittedText(button.getButtonText(), 0, 0, button.getWidth(), button.getHeight(),
                     juce::Justification::centred, 1);
}

void paintOverlayBody(juce::Graphics& g, const juce::Component& panel, const juce::Component& closeButton)
{
    using BCLayout::percentOf;
    const auto w = (float)panel.getWidth();
    const auto h = (float)panel.getHeight();

    const float m = percentOf(w, 1.46f);
    const juce::Rectangle<float> body(m, m, juce::jmax(0.0f, w - 2.0f * m), juce::jmax(0.0f, h - 2.0f * m));
    g.setGradientFill(juce::ColourGradient(BCColours::backgroundTop, body.getCentreX(), 0.0f,
                                           BCColours::backgroundBottom, body.getCentreX(), h, false));
    g.fillRoundedRectangle(body, percentOf(h, 1.0f));

    g.setColour(BCColours::activeButton);
    // The close button's bounds are used as they are, so it must be a child of the panel for the
    // backdrop to sit under it.
    g.fillEllipse(closeButton.getBounds().toFloat());
}

void layOutOverlayHeading(const juce::Component& panel, juce::Component& closeButton, juce::Label& title,
                          float titleFontPercent)
{
    using BCLayout::percentOf;
    const int w = panel.getWidth();
    const int h = panel.getHeight();

    const int s = juce::jmax(0, percentOf(h, 4.0f));
    closeButton.setBounds(percentOf(w, 76.7f), percentOf(h, 18.1f), s, s);

    const int titleWidth = percentOf(w, 11.0f);
    title.setBounds((w - titleWidth) / 2, percentOf(h, 10.7f), titleWidth, percentOf(h, 21.4f));
    title.setFont(font(percentOf((float)h, titleFontPercent)));
}
} // namespace BCPanelLook
