#pragma once

#include "core/BCState.h"
#include "kit/BCDrawableButton.h"
#include "kit/BCHeaderButtonLAF.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BCManager;

// The preset bar in the header: the current preset's name between two arrows that step through
// the presets, then "Load" and "Save", which open the preset browser.
class BCPresetController : public juce::Component, public BCState::Listener
{
public:
    // Shows the current preset's name; its toggle state says the preset browser is open. The arrows
    // are its children, so they take the clicks over their ends.
    class PresetButton : public juce::Button
    {
    public:
        PresetButton();

        void resized() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

        std::unique_ptr<BCDrawableButton> previousButton;
        std::unique_ptr<BCDrawableButton> nextButton;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetButton)
    };

    explicit BCPresetController(BCManager& manager);

    void paint(juce::Graphics&) override;
    void resized() override;

    void presetLoaded(juce::String name, int row) override;

    // The arrows: step to the previous preset (stopping at the first) or the next one (wrapping to
    // the first) and load it. The selection moves only when the load succeeds.
    void loadPreviousPreset();
    void loadNextPreset();

    BCManager& manager;
    // "Load" and "Save": text alone on the bar's fill.
    BCHeaderButtonLAF textButtonLAF{BCHeaderButtonLAF::presetBar};
    std::unique_ptr<PresetButton> presetButton;
    std::unique_ptr<juce::TextButton> loadButton;
    std::unique_ptr<juce::TextButton> saveButton;

private:
    // Last: the callbacks use the widgets above.
    BCConnection stateConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCPresetController)
};
