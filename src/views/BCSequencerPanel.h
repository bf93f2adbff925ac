#pragma once

#include "BCPannerView.h"
#include "BCPlayheadView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BCManager;

// Placeholder for the curve area: holds only the curve editor and the playhead line.
class BCSequencerPanel : public juce::Component
{
public:
    explicit BCSequencerPanel(BCManager& manager);

    // The MIDI output overlay takes the curve's place while it is open.
    void setCurveVisible(bool shouldBeVisible);

    BCManager& manager;
    std::unique_ptr<BCPannerView> pannerView;
    std::unique_ptr<BCPlayheadView> playheadView;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCSequencerPanel)
};
