#pragma once

#include "BCDrawableButton.h"
#include "BCState.h"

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

    // "Load" and "Save": text alone on the bar's fill.
    class TextButtonLAF : public juce::LookAndFeel_V4
    {
    public:
        void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                                  bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        juce::Font getTextButtonFont(juce::TextButton&, int buttonHeight) override;
        void drawButtonText(juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                            bool shouldDrawButtonAsDown) override;
    };

    explicit BCPresetController(BCManager& manager);

    void paint(juce::Graphics&) override;
    void resized() override;

    void presetLoaded(juce::String name, int row) override;

    // The arrows: step to the previous preset (stopping at the first) or the next one (wrapping to
    // the first) and load it.
    void loadPreviousPreset();
    void loadNextPreset();

    BCManager& manager;
    TextButtonLAF textButtonLAF;
    std::unique_ptr<PresetButton> presetButton;
    std::unique_ptr<juce::TextButton> loadButton;
    std::unique_ptr<juce::TextButton> saveButton;

private:
    // Last: the callbacks use the widgets above.
    BCConnection stateConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCPresetController)
};
