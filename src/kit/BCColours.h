#pragma once

#include <juce_graphics/juce_graphics.h>

// The palette every view draws with.
namespace BCColours
{
inline const juce::Colour background{0xffa085e5};
inline const juce::Colour backgroundTop{0xff826cd4};
inline const juce::Colour backgroundBottom{0xff644bbc};
inline const juce::Colour diceRingSoftLines{0xff9b81e4};
inline const juce::Colour whiteText{0xffebebeb};
inline const juce::Colour grayText{0xffbaa5ee};
// Same value as background, kept apart because it names a different role.
inline const juce::Colour activeButton{0xffa085e5};
inline const juce::Colour normalButton{0xff816bd3};
inline const juce::Colour sliderInactive{0xff1b1c1f};
} // namespace BCColours
