#pragma once

#include "BCDrawableButton.h"
#include "BCImages.h"

#include <memory>

// An image-fitted button with images from BCImages: `normal` at rest, `down` while pressed and `on`
// while toggled on (each but the first may be null).
inline std::unique_ptr<BCDrawableButton> makeImageButton(const juce::String& name, const char* normal,
                                                         const char* down = nullptr, const char* on = nullptr)
{
    auto button = std::make_unique<BCDrawableButton>(name, juce::DrawableButton::ImageFitted);
    button->setImages(BCImages::get(normal), nullptr, down != nullptr ? BCImages::get(down) : nullptr, nullptr,
                      on != nullptr ? BCImages::get(on) : nullptr);
    return button;
}
