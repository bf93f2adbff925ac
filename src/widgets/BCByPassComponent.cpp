/*
 * Builds the bypass panel: a toggle switch that starts on, and a momentary across button whose
 * pressed state goes to the dry/wet model on every state change. It paints a recessed pill with a
 * round light behind the across button and lays both buttons out by percentages of its size.
 */
#include "widgets/BCByPassComponent.h"

#include "core/BCManager.h"
#include "kit/BCColours.h"
#include "kit/BCDrawableButton.h"
#include "kit/BCLayout.h"
#include "kit/BCPaint.h"

using BCLayout::percentOf;

BCByPassComponent::BCByPassComponent(BCManager& owner) : manager(owner)
{
    setBufferedToImage(true);

    switchButton = BCDrawableButton::withImages("switchButton", "byPassSwitchOFF", nullptr, "byPassSwitchON");
    switchButton->setClickingTogglesState(true);
    // Set silently, so building the panel sends no change.
    switchButton->setToggleState(true, juce::dontSendNotification);
    switchButton->imageMargin = -8;
    addAndMakeVisible(*switchButton);

    acrossButton = BCDrawableButton::withImages("acrossButton", "AcrossByPassOff", "AcrossByPassOn");
    acrossButton->imageMargin = 32;
    addAndMakeVisible(*acrossButton);
    // onStateChange also fires on hover changes, so the model sees the across function active only
    // while the button is held down and inactive as soon as it is let go.
    acrossButton->onStateChange = [this]
    { manager.dryWet.setAcrossActive(acrossButton->getState() == juce::Button::buttonDown); };
}

void BCByPassComponent::paint(juce::Graphics& g)
{
    BCPaint::recessedPill(g, getLocalBounds().toFloat());

    const float h = (float)getHeight();
    // A circle 68% of the height across, centred on the across button; the parent paints before
    // its children, so it lies under the button's image.
    const float d = 0.68f * h;
    const auto across = acrossButton->getBounds().toFloat();
    g.setColour(BCColours::activeButton);
    g.fillRoundedRectangle(juce::Rectangle<float>(d, d).withCentre(across.getCentre()), d * 0.5f);
}

void BCByPassComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Margin and switch width are clamped to the width; the negative percentages lift both buttons
    // and move the switch left, and the across button starts 7.8% of the width right of the
    // switch's slot.
    const int m = juce::jmin(w, percentOf(w, 3.0f));
    const int s = juce::jmin(w - m, percentOf(w, 51.0f));
    const int y1 = percentOf(h, -4.8f);
    switchButton->setBounds(m + percentOf(w, -2.0f), y1 + percentOf(h, 2.0f), s, h);
    acrossButton->setBounds(percentOf(w, 7.8f) + m + s, y1, w - m - s, h);
}
