#include "BCSequencerPanel.h"

#include "BCManager.h"

BCSequencerPanel::BCSequencerPanel(BCManager& owner)
    : manager(owner)
    , pannerView(std::make_unique<BCPannerView>(owner))
    , playheadView(std::make_unique<BCPlayheadView>(&owner.playhead))
{
    addAndMakeVisible(*pannerView);
    addAndMakeVisible(*playheadView);
}

void BCSequencerPanel::setCurveVisible(bool shouldBeVisible)
{
    pannerView->setVisible(shouldBeVisible);
    playheadView->setVisible(shouldBeVisible);
}
