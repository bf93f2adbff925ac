#include "kit/BCFonts.h"

#include <BinaryData.h>

BCFonts::BCFonts()
    : font(juce::Typeface::createSystemTypefaceFor(BinaryData::LeagueSpartanBold_otf,
                                                   (size_t)BinaryData::LeagueSpartanBold_otfSize))
    , fallback(font, BinaryData::LeagueSpartanBold_otf, (size_t)BinaryData::LeagueSpartanBold_otfSize,
               {fallbackFamily})
{
    // Loading one glyph now sets up JUCE's glyph bookkeeping before this instance is
    // complete, so that at exit it is torn down after the glyphs this font caches, not before.
    font.getStringWidthFloat("0");
}

BCFonts& BCFonts::fonts()
{
    static BCFonts instance;
    return instance;
}
