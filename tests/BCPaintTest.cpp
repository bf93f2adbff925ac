/*
 * Tests the bevel and recessed-pill drawing helpers by painting into transparent ARGB images and
 * sampling pixels. The checks cover the button colour in the middle, transparent rounded corners,
 * a lighter top edge and a zero-height call that draws nothing. They also check that the graphics
 * state is left as found and that the recessed pill has a dark translucent shade under it.
 */
#include "kit/BCPaint.h"
#include "EditorTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
template <typename Draw>
juce::Image paint(int w, int h, Draw draw)
{
    // Cleared to transparent, so any pixel with alpha was drawn.
    juce::Image image(juce::Image::ARGB, w, h, true);
    juce::Graphics g(image);
    draw(g);
    return image;
}

bool transparent(juce::Colour c) { return c.getAlpha() == 0; }
} // namespace

TEST(BCPaint, BevelIsAPillInTheButtonColourWithATopHighlight)
{
    for (const bool active : {false, true})
    {
        SCOPED_TRACE(active ? "active" : "not active");
        const auto base = active ? BCColours::activeButton : BCColours::normalButton;
        const auto image =
            paint(100, 20, [&](juce::Graphics& g) { BCPaint::bevel(g, juce::Rectangle<float>(0, 0, 100, 20), active, 50); });

        // A tolerance of 1 allows for rounding in the fill.
        EXPECT_TRUE(testhelpers::near(image.getPixelAt(50, 10), base, 1));
        // Corner 50 % of the height rounds the ends into half discs.
        EXPECT_TRUE(transparent(image.getPixelAt(0, 0)));
        EXPECT_TRUE(transparent(image.getPixelAt(99, 19)));
        EXPECT_FALSE(transparent(image.getPixelAt(1, 10)));
        // The first row is the highlight: the base colour lightened by the faint white.
        const auto top = image.getPixelAt(50, 0);
        EXPECT_GT(top.getRed(), base.getRed());
        EXPECT_TRUE(testhelpers::near(top, base.overlaidWith(BCColours::whiteText.withAlpha((juce::uint8)0x24)), 3));
        // By row 2 the colour is back to base, so the highlight covers at most rows 0 and 1.
        EXPECT_TRUE(testhelpers::near(image.getPixelAt(50, 2), base, 1));
    }
}

TEST(BCPaint, BevelOfNoHeightDrawsNothingAndLeavesTheGraphicsAsFound)
{
    const auto image = paint(40, 20, [](juce::Graphics& g) {
        BCPaint::bevel(g, juce::Rectangle<float>(0, 10, 40, 0), true, 50);
        // Checked inside the draw, right after the zero-height call: the clip is still the whole
        // image.
        EXPECT_EQ(g.getClipBounds(), juce::Rectangle<int>(0, 0, 40, 20));
    });
    EXPECT_EQ(testhelpers::countPixels(image, image.getBounds(), [](juce::Colour c) { return !transparent(c); }), 0);

    // The clip and colour are restored: a fill afterwards covers the whole image.
    const auto after = paint(40, 20, [](juce::Graphics& g) {
        g.setColour(juce::Colours::red);
        BCPaint::bevel(g, juce::Rectangle<float>(5, 5, 10, 10), false, 50);
        // If bevel left a smaller clip or another colour behind, this fill would not turn all 800
        // pixels red.
        g.fillAll();
    });
    EXPECT_EQ(testhelpers::countPixels(after, after.getBounds(),
                                       [](juce::Colour c) { return c == juce::Colours::red; }),
              40 * 20);
}

TEST(BCPaint, RecessedPillIsABevelInsideADarkShade)
{
    const auto image =
        paint(100, 20, [](juce::Graphics& g) { BCPaint::recessedPill(g, juce::Rectangle<float>(0, 0, 100, 20)); });

    EXPECT_TRUE(testhelpers::near(image.getPixelAt(50, 10), BCColours::normalButton, 1));
    EXPECT_TRUE(transparent(image.getPixelAt(0, 0)));
    // Below the bevel the shade shows: dark and translucent, darker toward the bottom.
    const auto bottom = image.getPixelAt(50, 19);
    // The alpha must be above 0 but no more than 0x29: something is drawn there, but only faintly.
    EXPECT_GT(bottom.getAlpha(), 0);
    EXPECT_LE(bottom.getAlpha(), 0x29);
    EXPECT_LT(bottom.getBrightness(), 0.2f);

    const auto active = paint(100, 20, [](juce::Graphics& g) {
        BCPaint::recessedPill(g, juce::Rectangle<float>(0, 0, 100, 20), true);
    });
    // Passing true switches the middle to the active button colour.
    EXPECT_TRUE(testhelpers::near(active.getPixelAt(50, 10), BCColours::activeButton, 1));
}
