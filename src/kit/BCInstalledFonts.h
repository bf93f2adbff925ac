#pragma once

#include <juce_core/juce_core.h>

struct FT_LibraryRec_;
struct FT_FaceRec_;

// The installed fonts as the desktop sees them. JUCE's own list of fonts knows only the families
// it scanned by file name, and skips font collections, so fonts are looked up in the system's font
// configuration (fontconfig), as every Linux desktop looks them up, and read with FreeType.
//
// JUCE makes a face from a font file's data only from the file's first face, so only fonts that are
// the first face of their file are named; and a file is named by its real path, so that a link to
// it is the same file.
namespace BCInstalledFonts
{
// Up to `maxFiles` files of outline fonts that have a glyph for every one of `characters`, best
// first as the font configuration ranks them for a bold sans serif; none when no font has them all.
juce::StringArray filesWith(const juce::String& characters, int maxFiles);

// The file of the family's bold face, or of the face nearest to it; empty when the family is not
// installed, or is not its file's first face.
juce::String fileOf(const juce::String& family);

// A face's character map, read with FreeType: which characters the face has, whether or not their
// glyphs draw anything (a space has no outline but is in the font all the same).
class CharacterMap
{
public:
    // The first face of a font file.
    explicit CharacterMap(const juce::String& file);
    // The first face of font data, which must outlive the map.
    CharacterMap(const void* data, size_t size);
    ~CharacterMap();

    // False for a file or data that holds no font.
    bool isValid() const noexcept { return face != nullptr; }
    bool has(juce::juce_wchar) const;
    // The height of the em in the units JUCE draws the face's glyphs in, where ascent plus descent
    // is 1; 0 for a face that gives no metrics.
    float emHeight() const;

private:
    void open(const juce::String& file, const void* data, size_t size);

    ::FT_LibraryRec_* library = nullptr;
    ::FT_FaceRec_* face = nullptr;

    JUCE_DECLARE_NON_COPYABLE(CharacterMap)
};
} // namespace BCInstalledFonts
