#include "kit/BCDrawableButton.h"

#include <gtest/gtest.h>

namespace
{
struct ImageBoundsCase
{
    int w, h, margin;
    float offsetX, offsetY;
    float x, y, side;
};

void expectRectNear(juce::Rectangle<float> actual, float x, float y, float side)
{
    EXPECT_NEAR(actual.getX(), x, 1.0e-4f);
    EXPECT_NEAR(actual.getY(), y, 1.0e-4f);
    EXPECT_NEAR(actual.getWidth(), side, 1.0e-4f);
    EXPECT_NEAR(actual.getHeight(), side, 1.0e-4f);
}
} // namespace

TEST(BCDrawableButton, ConstructsWithDefaultsAndNoOwnOnFill)
{
    BCDrawableButton button("logo", juce::DrawableButton::ImageFitted);
    EXPECT_EQ(button.getName(), "logo");
    EXPECT_EQ(button.getStyle(), juce::DrawableButton::ImageFitted);
    EXPECT_EQ(button.imageMargin, 38);
    EXPECT_EQ(button.imageOffset, juce::Point<float>());
    EXPECT_EQ(button.findColour(juce::DrawableButton::backgroundOnColourId), juce::Colours::transparentBlack);
}

TEST(BCDrawableButton, ImageAreaIsASquareSizedByMarginAndMovedByOffset)
{
    const ImageBoundsCase cases[] = {
        {40, 20, 38, 0, 0, 17.6f, 7.6f, 4.8f},
        // offset in percent of the width and of the height
        {40, 20, 38, 5, 10, 19.6f, 9.6f, 4.8f},
        {40, 20, 38, -2.2f, -0.18f, 16.72f, 7.564f, 4.8f},
        // negative margin (the header logo): 2.12 times the height, beyond the button on every side
        {149, 61, -56, 0, 0, 44.0f - 34.16f, -34.16f, 129.32f},
        // narrower than high: (w - h) / 2 truncates toward zero, so the image starts left of the button
        {9, 40, 38, 0, 0, -15.0f + 15.2f, 15.2f, 9.6f},
        {10, 60, 38, 0, 0, -25.0f + 22.8f, 22.8f, 14.4f},
        // a margin of half the height or more leaves nothing
        {40, 20, 60, 0, 0, 22.0f, 12.0f, 0.0f},
        {0, 0, 38, 0, 0, 0.0f, 0.0f, 0.0f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.w) + "x" + juce::String(c.h) + " margin " + juce::String(c.margin));
        BCDrawableButton button({}, juce::DrawableButton::ImageFitted);
        button.imageMargin = c.margin;
        button.imageOffset = {c.offsetX, c.offsetY};
        button.setSize(c.w, c.h);
        expectRectNear(button.getImageBounds(), c.x, c.y, c.side);
    }
}

TEST(BCDrawableButton, JuceFitsTheImageIntoTheArea)
{
    juce::DrawablePath square;
    juce::Path p;
    p.addRectangle(0.0f, 0.0f, 10.0f, 10.0f);
    square.setPath(p);
    square.setFill(juce::Colours::white);

    BCDrawableButton button({}, juce::DrawableButton::ImageFitted);
    button.setImages(&square);
    button.setBounds(0, 0, 40, 20);

    auto* image = button.getCurrentImage();
    ASSERT_NE(image, nullptr);
    expectRectNear(image->getDrawableBounds().transformedBy(image->getTransform()), 17.6f, 7.6f, 4.8f);

    // Changing the margin takes effect at the next layout.
    button.imageMargin = 10;
    button.resized();
    expectRectNear(image->getDrawableBounds().transformedBy(image->getTransform()), 12.0f, 2.0f, 16.0f);
}
