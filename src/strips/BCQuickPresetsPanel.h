#pragma once

#include "core/BCGlobal.h"
#include "core/BCManager.h"
#include "kit/BCDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class BCLearnTargets;

// The row of 16 quick-preset slots. It is the look of its own buttons.
class BCBottomPresetSelector : public juce::Component, public juce::LookAndFeel_V4
{
public:
    // What an empty slot shows.
    static inline const juce::String emptyText{"+"};

    BCBottomPresetSelector();
    ~BCBottomPresetSelector() override;

    void resized() override;

    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText(juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                        bool shouldDrawButtonAsDown) override;

    // Index = quick slot.
    std::array<juce::TextButton, BCGlobal::numQuickPresets> buttons;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCBottomPresetSelector)
};

// The strip under the curve area: the value-range link toggle and the quick-preset slots. An empty
// slot stores the current settings as a new preset bound to it; a bound slot loads its preset.
class BCQuickPresetsPanel : public juce::Component,
                            public BCManager::Listener,
                            public BCCurve::Listener,
                            public BCState::Listener
{
public:
    // Registers the link toggle and the slots, the controls of MIDI-learnable commands, in
    // `learnTargets`.
    BCQuickPresetsPanel(BCManager& manager, BCLearnTargets& learnTargets);

    void resized() override;

    void linkRangeChanged(bool active) override;
    void quickPresetChanged(int slot, BCQuickPresetAction action) override;

    // What a click on slot `slot` does.
    void slotClicked(int slot);

    // The link toggle changes the model only through its host parameter (the editor attaches it), so
    // it has no handler of its own.
    std::unique_ptr<BCDrawableButton> linkRangeButton;
    std::unique_ptr<BCBottomPresetSelector> selector;
    BCManager& manager;

private:
    void setLit(juce::TextButton&, bool lit);

    BCConnections connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCQuickPresetsPanel)
};
