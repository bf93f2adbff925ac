/*
 * Lays out the curve editor with the playhead line over it, saves the state on every mouse release
 * inside the panel, and shows or hides both views together.
 */
#include "BCSequencerPanel.h"

#include "BCLayout.h"
#include "BCManager.h"

BCSequencerPanel::BCSequencerPanel(BCManager& owner)
    : manager(owner)
    , pannerView(std::make_unique<BCPannerView>(owner))
    , playheadView(std::make_unique<BCPlayheadView>(&owner.playhead))
{
    addAndMakeVisible(*pannerView);
    addAndMakeVisible(*playheadView);
    // The panel listens to itself with its children included, so a release over the curve editor
    // also reaches mouseUp.
    addMouseListener(this, true);
}

BCSequencerPanel::~BCSequencerPanel()
{
    // Undoes the self-registration made in the constructor.
    removeMouseListener(this);
}

void BCSequencerPanel::mouseUp(const juce::MouseEvent&)
{
    manager.state.saveState();
}

void BCSequencerPanel::resized()
{
    using BCLayout::percentOf;
    const int w = getWidth(), h = getHeight();

    // Margins are percentages of the panel size; each one is clamped, so a tiny panel gives
    // zero-sized views instead of negative ones.
    const int sideMargin = percentOf(w, 5.6f);
    const int x = juce::jmin(w, sideMargin);
    const int y = juce::jmin(h, (int)((double)h * 9.6 * 0.01));
    const int width = juce::jmax(0, w - x - sideMargin);
    const int height = juce::jmax(0, h - y - percentOf(h, 2.5f));
    pannerView->setBounds(x, y, width, height);

    // The playhead line is inset by 1% of the width on each side within the editor's bounds.
    const int k = percentOf(w, 1.0f);
    playheadView->setBounds(x + k, y, juce::jmax(0, width - 2 * k), height);
}

void BCSequencerPanel::setCurveVisible(bool shouldBeVisible)
{
    pannerView->setVisible(shouldBeVisible);
    playheadView->setVisible(shouldBeVisible);
}
