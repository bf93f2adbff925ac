#pragma once

#include "BCPannerView.h"
#include "BCPlayheadView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BCManager;

// The curve area, so far only the curve editor with the playhead line over it.
class BCSequencerPanel : public juce::Component
{
public:
    explicit BCSequencerPanel(BCManager& manager);
    ~BCSequencerPanel() override;

    // Points added, moved or locked in the curve editor reach the state tree on the release.
    void mouseUp(const juce::MouseEvent& e) override;
    void resized() override;

    // The MIDI output overlay takes the curve's place while it is open.
    void setCurveVisible(bool shouldBeVisible);

    BCManager& manager;
    std::unique_ptr<BCPannerView> pannerView;
    std::unique_ptr<BCPlayheadView> playheadView;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCSequencerPanel)
};
