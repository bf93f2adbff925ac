/*
 * Builds three toggle image buttons, one per stock curve shape, and keeps the lit one matching the
 * curve's shape. A click sets the shape on the curve through the manager. The curve's shape
 * notifications come back through triggerCurveShapeChanged, which sets the toggles without
 * notifying, so a click does not loop back into another click.
 */
#include "widgets/BCShapeButtons.h"

#include "core/BCManager.h"
#include "kit/BCDrawableButton.h"
#include "kit/BCLayout.h"

using BCLayout::percentOf;

BCShapeButtons::BCShapeButtons(BCManager& owner) : manager(owner)
{
    const std::array<std::pair<const char*, const char*>, 3> images{
        {{"SineWaveOff", "sineWaveOn"}, {"PulseWaveOff", "pulseWaveOn"}, {"sawtoothOff", "sawtoothOn"}}};
    const auto shape = manager.curve.settings().shape;

    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto& b = buttons[i];
        b = BCDrawableButton::withImages({}, images[i].first, nullptr, images[i].second);
        b->setLookAndFeel(&buttonLAF);
        b->imageMargin = 25;
        b->setClickingTogglesState(true);
        // Button i stands for shape i, so the image pairs must follow the order of BCShapes. A
        // shape outside 0 to 2 lights no button.
        b->setToggleState(shape == (BCShapes)i, juce::dontSendNotification);
        b->addListener(this);
        addAndMakeVisible(*b);
    }

    // From here on, shape changes made anywhere reach triggerCurveShapeChanged.
    curveConnection = manager.curve.listeners.connect(this);
}

BCShapeButtons::~BCShapeButtons()
{
    for (auto& b : buttons)
        b->setLookAndFeel(nullptr);
}

void BCShapeButtons::buttonClicked(juce::Button* button)
{
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].get() == button)
            manager.curve.setCurveShape((BCShapes)i);
}

void BCShapeButtons::triggerCurveShapeChanged(BCShapes shape)
{
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setToggleState(shape == (BCShapes)i, juce::dontSendNotification);
}

void BCShapeButtons::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Buttons start 36.5% of the width apart and are as wide as the component is tall. For
    // example, a width of 200 puts them at x 0, 73 and 146.
    const int step = percentOf(w, 36.5f);
    const int side = juce::jmax(0, percentOf(h, 100.0f));
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds((int)i * step, 0, side, h);
}
