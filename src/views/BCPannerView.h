#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class BCManager;

// Placeholder for the curve editor: no content yet.
class BCPannerView : public juce::Component
{
public:
    explicit BCPannerView(BCManager& owner) : manager(owner) {}

    BCManager& manager;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCPannerView)
};
