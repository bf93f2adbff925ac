#pragma once

#include "kit/BCDrawableButton.h"
#include "kit/BCDrawableButtonLAF.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// Three image buttons of which one is lit, and a slider that is never shown. A host parameter is
// attached to the slider: a click moves the slider and so the parameter, which the model follows
// (BCParameterSync). The lit button is the model's choice, told by the model; it never writes into
// the slider, since the parameter follows the model on its own. The curve tools and the complexity
// buttons are such strips.
class BCRadioButtonStrip : public juce::Component, private juce::Button::Listener
{
public:
    struct ButtonImages
    {
        const char* name;
        const char* off;
        const char* on;
    };

    BCRadioButtonStrip(int radioGroup, const std::array<ButtonImages, 3>& images, int imageMargin);
    ~BCRadioButtonStrip() override;

    void resized() override;

    // Lights button i (the others go out), without notification; any other index changes nothing.
    void light(int index);

    BCDrawableButtonLAF drawableButtonLAF;
    std::array<std::unique_ptr<BCDrawableButton>, 3> buttons;
    juce::Slider hiddenSlider;

private:
    void buttonClicked(juce::Button*) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCRadioButtonStrip)
};
