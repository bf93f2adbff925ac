#pragma once

#include <juce_graphics/juce_graphics.h>

// The interface font, made once from the embedded font file. Callers copy `font` and set the
// height they need; copies share the typeface.
class BCFonts
{
public:
    static BCFonts& fonts();

    juce::Font font;

private:
    BCFonts();

    JUCE_DECLARE_NON_COPYABLE(BCFonts)
};
