/*
 * Creates the strip's one child, the link-range toggle, and places it near the right edge as a
 * square whose side comes from the strip's height.
 */
#include "BCQuickPresetsPanel.h"

#include "BCLayout.h"

using BCLayout::percentOf;

BCQuickPresetsPanel::BCQuickPresetsPanel(BCManager& owner)
    : linkRangeButton(std::make_unique<BCDrawableButton>(juce::String(), juce::DrawableButton::ImageFitted))
    , manager(owner)
{
    // The strip is cached as an image, so repaints reuse the cached picture until a child changes.
    setBufferedToImage(true);
    addAndMakeVisible(*linkRangeButton);
}

void BCQuickPresetsPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // jmax keeps the side at zero or above.
    const int side = juce::jmax(0, percentOf(h, 47.0f));

    // The editor sizes its "RANGE" caption after this toggle.
    linkRangeButton->setBounds(percentOf(w, 95.7f), percentOf(h, 32.1f), side, side);
}
