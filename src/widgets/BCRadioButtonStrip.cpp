#include "widgets/BCRadioButtonStrip.h"

#include "kit/BCDrawableButton.h"
#include "kit/BCLayout.h"

using BCLayout::percentOf;

BCRadioButtonStrip::BCRadioButtonStrip(int radioGroup, const std::array<ButtonImages, 3>& images,
                                       int imageMargin)
{
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto& b = buttons[i];
        b = BCDrawableButton::withImages(images[i].name, images[i].off, nullptr, images[i].on);
        b->setLookAndFeel(&drawableButtonLAF);
        b->setRadioGroupId(radioGroup, juce::dontSendNotification);
        b->imageMargin = imageMargin;
        b->addListener(this);
        addAndMakeVisible(*b);
    }
}

BCRadioButtonStrip::~BCRadioButtonStrip()
{
    for (auto& b : buttons)
        b->setLookAndFeel(nullptr);
}

void BCRadioButtonStrip::light(int index)
{
    // Radio buttons turn the others off as one comes on.
    if (juce::isPositiveAndBelow(index, (int)buttons.size()))
        buttons[(size_t)index]->setToggleState(true, juce::dontSendNotification);
}

void BCRadioButtonStrip::buttonClicked(juce::Button* button)
{
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        if (buttons[i].get() != button)
            continue;

        // Through the attached parameter to the model, whose news lights the button; the lit
        // button clicked again leaves the slider where it is and sends nothing.
        hiddenSlider.setValue((double)i, juce::sendNotificationSync);
        return;
    }
}

void BCRadioButtonStrip::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int side = percentOf(h, 96.9f);
    const int height = percentOf(h, 96.6f);
    const int step = percentOf(w, 35.9f);
    int x = percentOf(w, 0.5f);
    const int y = percentOf(h, 5.1f);

    for (auto& b : buttons)
    {
        b->setBounds(x, y, side, height);
        x += step;
    }
}
