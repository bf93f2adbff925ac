#pragma once

#include <juce_graphics/juce_graphics.h>

#include <unordered_map>
#include <vector>

// Names come in any script, the interface font has Latin letters only. A character it has no glyph
// for is drawn with the first of a list of installed fonts that has one, so the text falls into
// runs of characters that share a font. Which font draws a character is worked out once and kept.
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

    // `interfaceFont` gives the face whose glyphs come first. `families` are looked up by name the
    // first time a character needs them; those not installed are left out.
    BCFontFallback(const juce::Font& interfaceFont, juce::StringArray families);

    // Whether any character of the text is one the interface font has no glyph for.
    bool needsFallback(const juce::String& text);

    // The text in runs: characters of the interface font in `base` (the interface font at some size),
    // the others in the first fallback that has them, at the size, scale and spacing of `base`.
    // White space joins the run it is in; a character no font has stays with `base`.
    std::vector<Run> runs(const juce::String& text, const juce::Font& base);

    // One line of text in its runs, as juce::Graphics::drawText lays it out: justified in the area and
    // cut after the last character that fits, or before three dots when `useEllipsis`. Text the
    // interface font draws alone goes to juce::Graphics::drawText itself.
    void drawText(juce::Graphics&, const juce::String& text, const juce::Font& base,
                  juce::Rectangle<float> area, juce::Justification, bool useEllipsis);

private:
    static constexpr int interfaceFace = 0;

    // 0 for the interface font, i + 1 for fallback i.
    int faceFor(juce::juce_wchar);
    void findFallbacks();
    juce::Font fontOfFace(int face, const juce::Font& base) const;

    juce::Typeface::Ptr interfaceTypeface;
    juce::Path interfaceMissingGlyph;
    juce::StringArray families;
    bool fallbacksFound = false;
    struct Fallback
    {
        juce::Font font;
        juce::Path missingGlyph;
    };
    std::vector<Fallback> fallbacks;
    std::unordered_map<juce::juce_wchar, int> faceOfCharacter;

    JUCE_DECLARE_NON_COPYABLE(BCFontFallback)
};
