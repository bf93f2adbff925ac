#pragma once

#include "BCDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BCManager;

// Placeholder for the strip under the curve area: holds only the value-range link toggle.
class BCQuickPresetsPanel : public juce::Component
{
public:
    explicit BCQuickPresetsPanel(BCManager& manager);

    void resized() override;

    std::unique_ptr<BCDrawableButton> linkRangeButton;
    BCManager& manager;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCQuickPresetsPanel)
};
