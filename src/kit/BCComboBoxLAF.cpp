/*
 * Draws the combo boxes as a recessed pill with an up or down arrow image on the right, and fits
 * the text label into the space left of the arrow. drawComboBox also stores the text area in
 * lastComboBounds on each paint.
 */
#include "kit/BCComboBoxLAF.h"

#include "kit/BCColours.h"
#include "kit/BCImages.h"
#include "kit/BCLayout.h"
#include "kit/BCPaint.h"

// The 39 here is the same percentage that positionComboBoxText uses for the label's font height.
BCComboBoxLAF::BCComboBoxLAF() : BCPillComboLAF(39.0f)
{
}

void BCComboBoxLAF::drawPopupMenuBackground(juce::Graphics& g, int, int)
{
    g.fillAll(BCColours::backgroundTop);
}

void BCComboBoxLAF::drawComboBox(juce::Graphics& g, int, int, bool, int, int, int, int, juce::ComboBox& box)
{
    const float w = (float)box.getWidth(), h = (float)box.getHeight();
    BCPaint::recessedPill(g, {0.0f, 0.0f, w, h});

    // The arrow zone is 40 percent of the width, with a 41.5 percent-of-height margin around the
    // image. For a 200 by 40 box: aw = 80, m = 16.6, and the image area starts at x = 136.6 and is
    // 46.8 by 6.8. The jmax calls keep small boxes from getting a negative size.
    const float aw = juce::jmin(w, BCLayout::percentOf(w, 40.0f));
    const float m = BCLayout::percentOf(h, 41.5f);
    BCImages::get(box.isPopupActive() ? "ArrowUp" : "ArrowDown")
        ->drawWithin(g, {w - aw + m, m, juce::jmax(0.0f, aw - 2.0f * m), juce::jmax(0.0f, h - 2.0f * m)},
                     juce::RectanglePlacement::centred, 1.0f);

    // The menu's font follows the text area, which is as high as the box.
    lastComboBounds = {0.0f, 0.0f, w - aw, h};
}

void BCComboBoxLAF::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    const int w = box.getWidth(), h = box.getHeight();
    label.setColour(juce::Label::textColourId, BCColours::whiteText);
    label.setFont(BCLayout::interfaceFont(BCLayout::percentOf((float)h, 39.0f)));

    // For w = 200: lm = 50 and rm = 40 percent of 150 = 60. The label starts at 50 - 10 = 40 and
    // is 90 wide. The width is clamped at zero.
    const int lm = juce::jmin(w, BCLayout::percentOf(w, 25.0f));
    const int rm = BCLayout::percentOf(w - lm, 40.0f);
    label.setJustificationType(juce::Justification::centred);
    label.setBounds(lm + BCLayout::percentOf(w, -5.0f), 0, juce::jmax(0, w - lm - rm), h);
}
