#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <unordered_map>
#include <vector>

// Names come in any script, the interface font has Latin letters only. A character it has no glyph
// for is drawn with the first of a list of installed fonts that has one, and where none of them
// has, with the installed font that the system's font configuration names for it; so the text falls
// into runs of characters that share a font. Which font draws a character is worked out once and
// kept. A fallback's em is the height of the font it stands in for, as a point size sets the em:
// faces that leave much room above and below their letters then draw them no smaller than others.
// Message thread only.
class BCFontFallback
{
public:
    // A stretch of text and the font that draws it.
    struct Run
    {
        juce::String text;
        juce::Font font;
    };

    // `interfaceFont` gives the face whose glyphs come first. `families` are looked up by name among
    // the installed fonts the first time a character needs them; those not installed are left out.
    BCFontFallback(const juce::Font& interfaceFont, juce::StringArray families);
    ~BCFontFallback();

    // Whether any character of the text is one the interface font has no glyph for.
    bool needsFallback(const juce::String& text);

    // The text in runs: characters of the interface font in `base` (the interface font at some size),
    // the others in the first fallback that has them, with their em at the height of `base` and its
    // scale and spacing. White space joins the run it is in; a character no font has stays with `base`.
    std::vector<Run> runs(const juce::String& text, const juce::Font& base);

    // `base` as one font that draws every character in the font of its run: text in it is measured,
    // laid out, edited and drawn by JUCE as text of a single font.
    juce::Font withFallback(const juce::Font& base);

    // One line of text, as juce::Graphics::drawText draws it. Text the interface font draws alone
    // is drawn in `base` itself.
    void drawText(juce::Graphics&, const juce::String& text, const juce::Font& base,
                  juce::Rectangle<float> area, juce::Justification, bool useEllipsis);

private:
    class Typeface;

    static constexpr int interfaceFace = 0;

    struct Face
    {
        juce::Typeface::Ptr typeface;
        juce::Path missingGlyph;
        // How much larger than JUCE's own size the face is drawn.
        float scale = 1.0f;
    };

    // 0 for the interface font, the index of its face in `faces` for a fallback.
    int faceFor(juce::juce_wchar);
    void findFallbacks();
    int firstFallbackWith(juce::juce_wchar);
    int installedFaceWith(juce::juce_wchar);
    int addFace(juce::Typeface::Ptr, float scale);
    // The face of a font file, loaded once; -1 where the file gives none.
    int faceOfFile(const juce::String& file);
    juce::Font fontOfFace(int face, const juce::Font& base) const;

    // Calls `use(face, text)` for each run of the text, in order.
    template <typename Use>
    void forEachRun(const juce::String& text, Use&& use);

    // The interface font first, then the fallbacks as they are found.
    std::vector<Face> faces;
    juce::StringArray families;
    bool fallbacksFound = false;
    // The font files loaded, and the face each gave (-1: none).
    std::map<juce::String, int> filesLoaded;
    std::unordered_map<juce::juce_wchar, int> faceOfCharacter;
    juce::ReferenceCountedObjectPtr<Typeface> typeface;

    JUCE_DECLARE_NON_COPYABLE(BCFontFallback)
};
