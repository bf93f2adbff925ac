#pragma once

#include "BCOverlay.h"

#include <juce_gui_basics/juce_gui_basics.h>

class BCManager;

// Placeholder for the preset browser overlay: no content yet.
class BCPresetsPanel : public juce::Component, public BCOverlay
{
public:
    explicit BCPresetsPanel(BCManager& owner) : manager(owner) {}

    BCManager& manager;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCPresetsPanel)
};
