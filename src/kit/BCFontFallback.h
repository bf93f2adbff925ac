#pragma once

#include "kit/BCInstalledFonts.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <memory>
#include <vector>

// Names come in any script, the interface font has Latin letters only. The letters of a word that
// the interface font lacks are drawn in one font: the first of a list of installed fonts that has
// them all, else the installed font that the system's font configuration names for them all. Only
// where no font has them all does each letter take the first font that has it. A font has a
// character when its character map does, whether or not the glyph draws anything (an ideographic
// space does not). A fallback's em is the height of the font it stands in for, as a point size sets
// the em: faces that leave much room above and below their letters then draw them no smaller than
// others. Which font draws what is worked out once and kept. Message thread only.
class BCFontFallback
{
public:
    // A stretch of text and the font that draws it.
    struct Run
    {
        juce::String text;
        juce::Font font;
    };

    // How many faces are used at most, the interface font's among them: a character that would need
    // another is drawn as the interface font draws one it lacks.
    static constexpr int defaultMaxFaces = 32;

    // `interfaceFont` is made from the font file `interfaceFontData` holds, which must outlive this.
    // `families` are looked up by name among the installed fonts the first time a character needs
    // them; those not installed are left out. At most `maxFaces` faces are used, the interface
    // font's among them.
    BCFontFallback(const juce::Font& interfaceFont, const void* interfaceFontData, size_t interfaceFontSize,
                   juce::StringArray families, int maxFaces = defaultMaxFaces);
    ~BCFontFallback();

    // Whether any character of the text is drawn in a font other than the interface font.
    bool needsFallback(const juce::String& text);

    // The text in runs: characters of the interface font in `base` (the interface font at some size),
    // the others in their fallback, with its em at the height of `base` and its scale and spacing.
    // White space joins the run it is in; a character no font has stays with `base`.
    std::vector<Run> runs(const juce::String& text, const juce::Font& base);

    // `base` as one font that draws every character in the font of its run: text in it is measured,
    // laid out, edited and drawn by JUCE as text of a single font.
    juce::Font withFallback(const juce::Font& base);

    // One line of text, as juce::Graphics::drawText draws it. Text the interface font draws alone
    // is drawn in `base` itself.
    void drawText(juce::Graphics&, const juce::String& text, const juce::Font& base,
                  juce::Rectangle<float> area, juce::Justification, bool useEllipsis);

    // How many faces are loaded, the interface font's among them.
    int numFaces() const noexcept { return (int)faces.size(); }

private:
    class Typeface;

    static constexpr int interfaceFace = 0;
    // A word, or letters, that no face has.
    static constexpr int noFace = -1;

    struct Face
    {
        juce::Typeface::Ptr typeface;
        std::unique_ptr<BCInstalledFonts::CharacterMap> characters;
        // How much larger than JUCE's own size the face is drawn.
        float scale = 1.0f;
    };

    // The face of each character of the text, in order.
    std::vector<int> facesOf(const juce::String& text);
    // The first face that has every letter; noFace when none has them all.
    int faceForLetters(const juce::String& letters);
    int firstFallbackWith(const juce::String& letters) const;
    int installedFaceWith(const juce::String& letters);
    void findFallbacks();
    // The face of a font file, loaded once; noFace where the file gives none.
    int faceOfFile(const juce::String& file);
    juce::Font fontOfFace(int face, const juce::Font& base) const;

    // Calls `use(face, text)` for each run of the text, in order.
    template <typename Use>
    void forEachRun(const juce::String& text, Use&& use);

    const int maxFaces;
    // The interface font first, then the fallbacks as they are found.
    std::vector<Face> faces;
    juce::StringArray families;
    bool fallbacksFound = false;
    // The font files loaded, and the face each gave.
    std::map<juce::String, int> filesLoaded;
    std::map<juce::String, int> faceOfLetters;
    juce::ReferenceCountedObjectPtr<Typeface> typeface;

    JUCE_DECLARE_NON_COPYABLE(BCFontFallback)
};
