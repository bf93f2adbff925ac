#pragma once

#include <juce_core/juce_core.h>

// The installed fonts as the desktop sees them. JUCE's own list of fonts knows only the families
// it scanned by file name, and skips font collections, so fonts are looked up in the system's font
// configuration (fontconfig), as every Linux desktop looks them up, and read with FreeType.
namespace BCInstalledFonts
{
// Up to `maxFiles` files of outline fonts that have a glyph for `c`, best first as the font
// configuration ranks them for a bold sans serif; none when no installed font has one.
juce::StringArray filesWith(juce::juce_wchar c, int maxFiles);

// The file of the family's bold face, or of the face nearest to it; empty when the family is not
// installed.
juce::String fileOf(const juce::String& family);

// The height of the em of the font file's first face in the units JUCE draws its glyphs in, where
// ascent plus descent is 1; 0 for data that is no font.
float emHeight(const void* data, size_t size);
} // namespace BCInstalledFonts
