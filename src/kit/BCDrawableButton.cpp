/*
 * An image button whose image area is a square as tall as the button less a margin. The square is
 * centred across the width and then moved by imageOffset. withImages builds an image-fitted button
 * from BCImages keys.
 */
#include "kit/BCDrawableButton.h"

#include "kit/BCImages.h"
#include "kit/BCLayout.h"

using BCLayout::percentOf;

BCDrawableButton::BCDrawableButton(const juce::String& name, juce::DrawableButton::ButtonStyle buttonStyle)
    : juce::DrawableButton(name, buttonStyle)
{
    // A toggled-on button shows its "on" image (or its look-and-feel's fill), never JUCE's.
    setColour(juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
}

std::unique_ptr<BCDrawableButton> BCDrawableButton::withImages(const juce::String& name, const char* normal,
                                                               const char* down, const char* on)
{
    // A null key gives a null image, so a state without a key simply has no image of its own.
    const auto image = [](const char* key) { return key != nullptr ? BCImages::get(key) : nullptr; };

    auto button = std::make_unique<BCDrawableButton>(name, juce::DrawableButton::ImageFitted);
    // The hover and disabled images are left null.
    button->setImages(image(normal), nullptr, image(down), nullptr, image(on));
    return button;
}

juce::Rectangle<float> BCDrawableButton::getImageBounds() const
{
    const int w = getWidth();
    const int h = getHeight();

    // For h = 40 and margin 38: margin = 15.2 and side = 9.6. With w = 100, x = 30 + 15.2 = 45.2
    // before the offset. (w - h) / 2 uses integer division.
    const float margin = percentOf((float)h, (float)imageMargin);
    const float side = juce::jmax(0.0f, (float)h - 2.0f * margin);
    const float x = (float)((w - h) / 2) + margin + percentOf((float)w, imageOffset.x);
    const float y = margin + percentOf((float)h, imageOffset.y);

    return {x, y, side, side};
}
