/*
 * Opaque ARGB colours shared by the editor's painting code.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

// The program's palette.
namespace BCColours
{
static const juce::Colour background{0xffa085e5};
static const juce::Colour backgroundTop{0xff826cd4};
static const juce::Colour backgroundBottom{0xff644bbc};
static const juce::Colour diceRingSoftLines{0xff9b81e4};
static const juce::Colour whiteText{0xffebebeb};
static const juce::Colour grayText{0xffbaa5ee};
// The same value as background, so an active button blends into the window fill.
static const juce::Colour activeButton{0xffa085e5};
static const juce::Colour normalButton{0xff816bd3};
static const juce::Colour sliderInactive{0xff1b1c1f};
} // namespace BCColours
