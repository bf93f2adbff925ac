#pragma once

#include "BCDrawableButton.h"
#include "BCDrawableButtonLAF.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

// Three image buttons of which one is lit, and a slider that is never shown: a host parameter is
// attached to the slider, and moving it lights the matching button. The curve tools and the
// complexity buttons are such strips.
class BCRadioButtonStrip : public juce::Component, private juce::Button::Listener
{
public:
    struct ButtonImages
    {
        const char* name;
        const char* off;
        const char* on;
    };

    // `choose` passes a clicked button's index to the model.
    BCRadioButtonStrip(int radioGroup, const std::array<ButtonImages, 3>& images, int imageMargin,
                       std::function<void(int)> choose);
    ~BCRadioButtonStrip() override;

    void resized() override;

    // Lights button i (the others go out), without notification.
    void light(int index);

    // The model chose button i elsewhere (a learned command, a preset): it lights, and the host
    // parameter follows through the slider, so that it does not hold a stale choice.
    void follow(int index);

    BCDrawableButtonLAF drawableButtonLAF;
    std::array<std::unique_ptr<BCDrawableButton>, 3> buttons;
    juce::Slider hiddenSlider;

private:
    void buttonClicked(juce::Button*) override;

    std::function<void(int)> choose;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCRadioButtonStrip)
};
