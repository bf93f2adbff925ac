#pragma once

#include "kit/BCFontFallback.h"

#include <juce_graphics/juce_graphics.h>

// The interface font, made once from the embedded font file. Callers copy `font` and set the
// height they need; copies share the typeface.
class BCFonts
{
public:
    static BCFonts& fonts();

    // Draws what the interface font lacks, such as preset names in other scripts, with a font
    // installed beside it.
    static inline const juce::String fallbackFamily{"VL PGothic"};

    juce::Font font;
    // The fallback family first, then whichever installed font the system names for a character.
    BCFontFallback fallback;

private:
    BCFonts();

    JUCE_DECLARE_NON_COPYABLE(BCFonts)
};
