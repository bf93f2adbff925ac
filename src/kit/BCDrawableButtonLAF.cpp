/*
 * Holds two backgrounds for image buttons. The first is a recessed pill lit by the toggle state.
 * The second is the lock button's left half, filled only while on.
 */
#include "kit/BCDrawableButtonLAF.h"

#include "kit/BCColours.h"
#include "kit/BCLayout.h"
#include "kit/BCPaint.h"

void BCDrawableButtonLAF::drawDrawableButton(juce::Graphics& g, juce::DrawableButton& button, bool, bool)
{
    BCPaint::recessedPill(g, button.getLocalBounds().toFloat(), button.getToggleState());
}

void BCLockButtonLAF::drawDrawableButton(juce::Graphics& g, juce::DrawableButton& button, bool, bool)
{
    const float w = (float)button.getWidth(), h = (float)button.getHeight();
    // A corner of half the height makes the left end a full semicircle; the right corners stay
    // square.
    const float corner = BCLayout::percentOf(h, 50.0f);
    juce::Path leftHalf;
    leftHalf.addRoundedRectangle(0.0f, 0.0f, w, h, corner, corner, true, false, true, false);

    // The saved state restores the clip on return, so later drawing is not limited to the
    // half-pill.
    juce::Graphics::ScopedSaveState saved(g);
    g.reduceClipRegion(leftHalf);
    if (button.getToggleState())
        g.fillAll(BCColours::activeButton);
}
