#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// An image button whose square image area is sized by a margin and moved by an offset, both in
// percent of the button's size, so that icons scale with the window.
class BCDrawableButton : public juce::DrawableButton
{
public:
    BCDrawableButton(const juce::String& name, juce::DrawableButton::ButtonStyle buttonStyle);

    // An image-fitted button with images from BCImages: `normal` at rest, `down` while pressed and
    // `on` while toggled on (each but the first may be null).
    static std::unique_ptr<BCDrawableButton> withImages(const juce::String& name, const char* normal,
                                                        const char* down = nullptr, const char* on = nullptr);

    juce::Rectangle<float> getImageBounds() const override;

    // Percent of the button height around the image; negative values let the image outgrow the button.
    int imageMargin = 38;
    // x in percent of the button width, y in percent of its height.
    juce::Point<float> imageOffset;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCDrawableButton)
};
