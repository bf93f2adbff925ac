/*
 * Builds the lock toggle and the reset button inside one pill. The lock starts from the curve
 * settings and then follows the curve through `lockActiveChanged`, without notification. The reset
 * button calls `releaseAllLocks` on the curve. `paint` draws the pill's outline and a divider, and
 * `resized` splits the width between the two buttons.
 */
#include "widgets/BCLockAndResetStepsButtons.h"

#include "core/BCManager.h"
#include "kit/BCColours.h"
#include "kit/BCDrawableButton.h"
#include "kit/BCLayout.h"

using BCLayout::percentOf;

BCLockAndResetStepsButtons::BCLockAndResetStepsButtons(BCManager& owner) : manager(owner)
{
    auto& curve = manager.curve;

    lockButton = BCDrawableButton::withImages({}, "lockInactive", nullptr, "lockActive");
    lockButton->setClickingTogglesState(true);
    // Setting the start state without notification keeps it from counting as a click.
    lockButton->setToggleState(curve.settings().lockActive, juce::dontSendNotification);
    lockButton->imageMargin = 28;
    lockButton->imageOffset = {5.0f, 0.0f};
    lockButton->setLookAndFeel(&lockButtonLAF);
    addAndMakeVisible(*lockButton);

    resetButton = BCDrawableButton::withImages({}, "undoOff", "undoOn");
    resetButton->imageMargin = 26;
    addAndMakeVisible(*resetButton);
    resetButton->onClick = [this] { manager.curve.releaseAllLocks(); };

    curveConnection = curve.listeners.connect(this);
}

BCLockAndResetStepsButtons::~BCLockAndResetStepsButtons()
{
    // Detaches the look-and-feel that the button borrows from this component, before the members
    // are destroyed.
    lockButton->setLookAndFeel(nullptr);
}

void BCLockAndResetStepsButtons::paint(juce::Graphics& g)
{
    const float w = (float)getWidth();
    const float h = (float)getHeight();

    juce::Path pill;
    pill.addRoundedRectangle(0.0f, 0.0f, w, h, h * 0.5f);
    // The clip keeps only the inner half of the stroke, which is centred on the pill's edge, and
    // trims the divider to the rounded ends.
    g.reduceClipRegion(pill);

    // The line thickness is 4.2% of the height. For example, a height of 50 gives a 2.1-wide
    // stroke, of which about 1.05 shows inside the pill.
    const float t = BCLayout::percentOf(h, 4.2f);
    g.setColour(BCColours::activeButton);
    g.strokePath(pill, juce::PathStrokeType(t));
    // The divider has the stroke's thickness and is centred at half the width.
    g.fillRect((w - t) / 2.0f, 0.0f, t, h);
}

void BCLockAndResetStepsButtons::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The lock button takes half the width; for a width of 100 it covers 0 to 50. The reset button
    // takes `w - a`, so any rounding remainder goes to it.
    const int a = juce::jmin(w, percentOf(w, 50.0f));
    lockButton->setBounds(0, 0, a, h);
    resetButton->setBounds(a, 0, w - a, h);
}

void BCLockAndResetStepsButtons::lockActiveChanged(bool on)
{
    lockButton->setToggleState(on, juce::dontSendNotification);
}
