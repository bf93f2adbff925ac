#pragma once

#include "BCDrawableButton.h"
#include "BCPresetController.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BCManager;

// The strip across the top of the editor. The overlay buttons' toggle states show which overlay
// is open; the editor turns them off when another overlay opens.
class BCHeaderPanel : public juce::Component
{
public:
    explicit BCHeaderPanel(BCManager& manager);

    std::unique_ptr<BCDrawableButton> logoButton;
    std::unique_ptr<BCDrawableButton> settingsButton;
    std::unique_ptr<BCDrawableButton> midiLearnButton;
    std::unique_ptr<BCPresetController> presetController;
    std::unique_ptr<juce::TextButton> midiOutButton;
    BCManager& manager;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCHeaderPanel)
};
