#pragma once

#include "kit/BCFonts.h"

// Every size in the interface is a percentage of the component it sits in, so the window scales
// as a whole. Integer sizes are truncated, as the layout was drawn up.
namespace BCLayout
{
// The window's rounded panel, and the content on it, sit this far in from every edge of the window,
// in percent of the window's width.
constexpr float windowMarginPercent = 1.46f;

inline int percentOf(int size, float percent)
{
    return (int)((float)size * percent * 0.01f);
}

inline float percentOf(float size, float percent)
{
    return size * percent * 0.01f;
}

// The interface font at a height, with the extra letter spacing every view uses.
inline juce::Font interfaceFont(float height)
{
    return BCFonts::fonts().font.withHeight(height).withExtraKerningFactor(0.1f);
}
} // namespace BCLayout
