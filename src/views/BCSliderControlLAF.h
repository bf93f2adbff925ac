/*
 * Adds nothing to LookAndFeel_V4, so whatever uses it draws in the stock V4 style.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class BCSliderControlLAF : public juce::LookAndFeel_V4
{
};
