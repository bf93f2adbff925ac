#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BCManager;

// The preset bar in the header: the current preset's name between two arrows, "Load" and "Save".
class BCPresetController : public juce::Component
{
public:
    // Shows the current preset's name; its toggle state says the preset browser is open.
    class PresetButton : public juce::Button
    {
    public:
        PresetButton() : juce::Button({}) {}

        void paintButton(juce::Graphics&, bool, bool) override {}
    };

    explicit BCPresetController(BCManager& manager);

    BCManager& manager;
    std::unique_ptr<PresetButton> presetButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCPresetController)
};
