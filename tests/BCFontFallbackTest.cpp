#include "kit/BCFontFallback.h"

#include "EditorTestHelpers.h"
#include "kit/BCFonts.h"
#include "kit/BCLayout.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

namespace
{
// A fallback of the interface font's own, with the families listed.
std::unique_ptr<BCFontFallback> fallbackTo(juce::StringArray families,
                                           int maxFaces = BCFontFallback::defaultMaxFaces)
{
    return std::make_unique<BCFontFallback>(BCFonts::fonts().font, BinaryData::LeagueSpartanBold_otf,
                                            (size_t)BinaryData::LeagueSpartanBold_otfSize,
                                            std::move(families), maxFaces);
}

juce::String utf8(const char* text)
{
    return juce::String(juce::CharPointer_UTF8(text));
}

// The runs of a text as "text:family|text:family".
juce::String describe(const std::vector<BCFontFallback::Run>& runs)
{
    juce::StringArray parts;
    for (const auto& run : runs)
        parts.add(run.text + ":" + run.font.getTypefacePtr()->getName());
    return parts.joinIntoString("|");
}

// White text drawn on the bar's purple into an image of its own.
template <typename Draw>
juce::Image drawn(Draw draw)
{
    juce::Image image(juce::Image::ARGB, 160, 30, true);
    juce::Graphics g(image);
    g.fillAll(juce::Colour(0xff816bd3));
    g.setColour(juce::Colour(0xffebebeb));
    draw(g, image.getBounds().toFloat());
    return image;
}

// Hangul, and a simplified Chinese letter the listed fallback lacks: both come from a font the
// system's font configuration names (fonts-noto-cjk, as scripts/setup.sh installs it).
const char* const korean = "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4";
const char* const chineseOnlyInstalled = "\xe8\xbf\x99\xe8\xbf\x99\xe8\xbf\x99";
} // namespace

// Needs the fallback fonts installed, as scripts/setup.sh installs them.
TEST(BCFontFallback, EachWordTakesTheInterfaceFontOrElseTheFirstFontWithAllItsLetters)
{
    auto& fallback = BCFonts::fonts().fallback;
    const auto base = BCLayout::interfaceFont(20.0f);
    struct Case
    {
        const char* text;
        const char* runs; // text:family of each run
        bool needsFallback;
    };
    const Case cases[] = {
        {"Caf\xc3\xa9_Cr\xc3\xa8me_\xc3\x91u", "Caf\xc3\xa9_Cr\xc3\xa8me_\xc3\x91u:League Spartan", false},
        {"\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82",
         "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82:VL PGothic", true},
        {"\xce\x9a\xce\xb1\xce\xbb\xce\xb7\xce\xbc\xce\xad\xcf\x81\xce\xb1",
         "\xce\x9a\xce\xb1\xce\xbb\xce\xb7\xce\xbc\xce\xad\xcf\x81\xce\xb1:VL PGothic", true},
        {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe9\x9f\xb3",
         "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe9\x9f\xb3:VL PGothic", true},
        // Mixed: the interface font keeps what it has.
        {"\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82_1",
         "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82:VL PGothic|_1:League Spartan", true},
        // White space stays in the run it is in.
        {"\xe6\x97\xa5\xe6\x9c\xac \xe8\xaa\x9e", "\xe6\x97\xa5\xe6\x9c\xac \xe8\xaa\x9e:VL PGothic", true},
        {" \xce\xb1", " :League Spartan|\xce\xb1:VL PGothic", true},
        // The listed fallback lacks the first letter, which is simplified: the whole word comes from
        // the one font that has all four, in one weight. The next word has a font of its own.
        {"\xe8\xbf\x99\xe6\x98\xaf\xe4\xb8\xad\xe6\x96\x87",
         "\xe8\xbf\x99\xe6\x98\xaf\xe4\xb8\xad\xe6\x96\x87:Noto Sans CJK JP", true},
        {"\xe6\x97\xa5\xe6\x9c\xac \xe8\xbf\x99",
         "\xe6\x97\xa5\xe6\x9c\xac :VL PGothic|\xe8\xbf\x99:Noto Sans CJK JP", true},
        // An ideographic space draws nothing, yet it is in the font and belongs with its ideographs.
        {"\xe6\x97\xa5\xe3\x80\x80\xe6\x9c\xac", "\xe6\x97\xa5\xe3\x80\x80\xe6\x9c\xac:VL PGothic", true},
        {"", "", false},
    };

    for (const auto& c : cases)
    {
        const auto text = utf8(c.text);
        SCOPED_TRACE(text);
        const auto runs = fallback.runs(text, base);
        EXPECT_EQ(describe(runs), utf8(c.runs));
        EXPECT_EQ(fallback.needsFallback(text), c.needsFallback);
        // Every run at the size asked for, or larger where its face leaves room above and below its
        // letters, and with the spacing asked for.
        for (const auto& run : runs)
        {
            EXPECT_GE(run.font.getHeight(), base.getHeight());
            EXPECT_FLOAT_EQ(run.font.getHeight() * run.font.getExtraKerningFactor(),
                            base.getHeight() * base.getExtraKerningFactor());
        }
    }
}

TEST(BCFontFallback, LatinIsDrawnAsBeforeAndOtherScriptsOnlyThroughTheFallback)
{
    auto& fallback = BCFonts::fonts().fallback;
    const auto base = BCLayout::interfaceFont(16.0f);
    const auto plain = [&base](const juce::String& text)
    {
        return drawn(
            [&](juce::Graphics& g, juce::Rectangle<float> area)
            {
                g.setFont(base);
                g.drawText(text, area, juce::Justification::centred, false);
            });
    };
    const auto withFallback = [&](const juce::String& text)
    {
        return drawn([&](juce::Graphics& g, juce::Rectangle<float> area)
                     { fallback.drawText(g, text, base, area, juce::Justification::centred, false); });
    };

    const auto latin = utf8("Caf\xc3\xa9_Cr\xc3\xa8me");
    const auto latinBefore = plain(latin);
    EXPECT_GT(testhelpers::countInk(latinBefore, latinBefore.getBounds()), 100);
    EXPECT_TRUE(testhelpers::sameInk(latinBefore, latinBefore.getBounds(), withFallback(latin), {0, 0}));

    // The interface font alone leaves these blank.
    for (const auto* name : {"\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82",
                             "\xce\x9a\xce\xb1\xce\xbb\xce\xb7\xce\xbc\xce\xad\xcf\x81\xce\xb1",
                             "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", korean, chineseOnlyInstalled})
    {
        SCOPED_TRACE(utf8(name));
        const auto before = plain(utf8(name));
        const auto after = withFallback(utf8(name));
        EXPECT_EQ(testhelpers::countInk(before, before.getBounds()), 0);
        EXPECT_GT(testhelpers::countInk(after, after.getBounds()), 100);
    }
}

TEST(BCFontFallback, FamiliesNotInstalledAreSkipped)
{
    const auto base = BCLayout::interfaceFont(16.0f);
    const auto text = utf8("\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82_1");

    auto next = fallbackTo({"No Such Family Anywhere", BCFonts::fallbackFamily});
    EXPECT_EQ(describe(next->runs(text, base)),
              utf8("\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82:VL PGothic|_1:League Spartan"));

    // With none of its families installed, the installed font the system names draws the letters.
    auto none = fallbackTo({"No Such Family Anywhere"});
    EXPECT_TRUE(none->needsFallback(text));
    const auto runs = none->runs(text, base);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NE(runs[0].font.getTypefacePtr()->getName(), "League Spartan");
    EXPECT_NE(runs[0].font.getTypefacePtr()->getName(), "No Such Family Anywhere");
}

TEST(BCFontFallback, ALineTooLongIsCutOrEndsInDotsAsJuceCutsOne)
{
    auto& fallback = BCFonts::fonts().fallback;
    const auto base = BCLayout::interfaceFont(16.0f);
    const auto longName =
        utf8("\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82_\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e_"
             "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82_\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e");
    const juce::Rectangle<float> area(20.0f, 0.0f, 80.0f, 30.0f);

    std::vector<juce::Image> images;
    for (const bool dots : {false, true})
    {
        SCOPED_TRACE(dots ? "with dots" : "cut");
        const auto image =
            drawn([&](juce::Graphics& g, juce::Rectangle<float>)
                  { fallback.drawText(g, longName, base, area, juce::Justification::left, dots); });
        // Nothing past the area, and the area filled to near its end.
        EXPECT_EQ(testhelpers::countInk(image, {0, 0, 20, 30}), 0);
        EXPECT_EQ(testhelpers::countInk(image, {102, 0, 58, 30}), 0);
        EXPECT_GT(testhelpers::countInk(image, {85, 0, 17, 30}), 0);
        images.push_back(image);
    }
    EXPECT_FALSE(testhelpers::sameInk(images[0], images[0].getBounds(), images[1], {0, 0}));
}

TEST(BCFontFallback, ACharacterNoListedFamilyHasComesFromAnInstalledFontThatHasIt)
{
    const auto base = BCLayout::interfaceFont(16.0f);
    // No family listed: every letter the interface font lacks is looked up among the installed fonts.
    auto fallback = fallbackTo({});
    for (const auto* name :
         {korean, chineseOnlyInstalled, "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"})
    {
        const auto text = utf8(name);
        SCOPED_TRACE(text);
        EXPECT_TRUE(fallback->needsFallback(text));
        const auto runs = fallback->runs(text, base);
        ASSERT_EQ(runs.size(), 1u) << "one installed font for the whole name";
        EXPECT_NE(runs[0].font.getTypefacePtr(), base.getTypefacePtr());
    }
    // The font found for one Hangul letter draws the next without a new search.
    EXPECT_EQ(fallback->runs(utf8("\xed\x95\x9c"), base)[0].font.getTypefacePtr(),
              fallback->runs(utf8("\xea\xb8\x80"), base)[0].font.getTypefacePtr());

    // A character no font has (an unassigned code point) stays with the interface font, blank.
    const auto unassigned = juce::String::charToString(0x0378) + "_1";
    EXPECT_FALSE(fallback->needsFallback(unassigned));
    EXPECT_EQ(describe(fallback->runs(unassigned, base)), unassigned + ":League Spartan");
}

TEST(BCFontFallback, EveryFallbackHasItsEmAtTheFontsHeight)
{
    // An ideograph is one em wide, whichever font draws it and however much room that font leaves
    // above and below its letters: here the listed fallback and an installed font that leaves a lot.
    const auto font = BCFonts::fonts().fallback.withFallback(BCFonts::fonts().font.withHeight(20.0f));
    for (const auto* letter : {"\xe6\x97\xa5", "\xe8\xbf\x99"})
    {
        SCOPED_TRACE(utf8(letter));
        EXPECT_NEAR(font.getStringWidthFloat(utf8(letter)), 20.0f, 0.2f);
    }
}

TEST(BCFontFallback, TheOneFontLaysOutAndDrawsEachRunAsTheRunsOwnFontDoes)
{
    auto& fallback = BCFonts::fonts().fallback;
    const auto base = BCLayout::interfaceFont(18.0f);
    const auto one = fallback.withFallback(base);
    EXPECT_FLOAT_EQ(one.getHeight(), base.getHeight());
    EXPECT_FLOAT_EQ(one.getAscent(), base.getAscent());
    EXPECT_NE(one, base) << "JUCE keeps laid-out text by font: the two must not share it";

    for (const auto* name :
         {"Caf\xc3\xa9 Cr\xc3\xa8me_1", "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82_1 \xce\xb1",
          "\xe8\xbf\x99\xe6\x98\xaf\xe4\xb8\xad\xe6\x96\x87", korean})
    {
        const auto text = utf8(name);
        SCOPED_TRACE(text);
        // The runs, each in its own font, one after the other.
        juce::GlyphArrangement runs;
        float x = 0.0f;
        for (const auto& run : fallback.runs(text, base))
        {
            runs.addLineOfText(run.font, run.text, x, 20.0f);
            x = runs.getGlyph(runs.getNumGlyphs() - 1).getRight();
        }
        juce::GlyphArrangement whole;
        whole.addLineOfText(one, text, 0.0f, 20.0f);

        ASSERT_EQ(whole.getNumGlyphs(), text.length()) << "a glyph for every character";
        ASSERT_EQ(whole.getNumGlyphs(), runs.getNumGlyphs());
        for (int i = 0; i < whole.getNumGlyphs(); ++i)
            EXPECT_NEAR(whole.getGlyph(i).getLeft(), runs.getGlyph(i).getLeft(), 1e-3f) << i;
        EXPECT_NEAR(one.getStringWidthFloat(text), x, 1e-3f);

        const auto drawnIn = [](const juce::GlyphArrangement& glyphs)
        { return drawn([&](juce::Graphics& g, juce::Rectangle<float>) { glyphs.draw(g); }); };
        const auto expected = drawnIn(runs);
        EXPECT_GT(testhelpers::countInk(expected, expected.getBounds()), 100);
        EXPECT_TRUE(testhelpers::sameInk(expected, expected.getBounds(), drawnIn(whole), {0, 0}));
    }
}

TEST(BCFontFallback, ACharacterInAFontThatDrawsNothingIsNoMissingCharacter)
{
    // An ideographic space has no outline, but the font of the ideographs around it has it: it is
    // one em wide, and no other font is looked for.
    auto fallback = fallbackTo({BCFonts::fallbackFamily});
    const auto font = fallback->withFallback(BCFonts::fonts().font.withHeight(20.0f));
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    font.getGlyphPositions(utf8("\xe6\x97\xa5\xe3\x80\x80\xe6\x9c\xac"), glyphs, offsets);
    ASSERT_EQ(glyphs.size(), 3);
    EXPECT_NEAR(offsets[2] - offsets[1], 20.0f, 0.2f);
    EXPECT_EQ(fallback->numFaces(), 2) << "the interface font and the listed fallback alone";
}

TEST(BCFontFallback, WhatNeedsAFaceBeyondTheLastAllowedIsDrawnAsAMissingCharacter)
{
    // Room for the interface font and the listed fallback only.
    auto fallback = fallbackTo({BCFonts::fallbackFamily}, 2);
    const auto base = BCLayout::interfaceFont(20.0f);
    const auto text = utf8(korean) + "_" + utf8("\xe6\x97\xa5\xe6\x9c\xac");
    EXPECT_EQ(describe(fallback->runs(text, base)),
              utf8(korean) + "_:League Spartan|" + utf8("\xe6\x97\xa5\xe6\x9c\xac:VL PGothic"));
    EXPECT_EQ(fallback->numFaces(), 2);

    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    fallback->withFallback(base).getGlyphPositions(text, glyphs, offsets);
    ASSERT_EQ(glyphs.size(), text.length());
    for (const int glyph : glyphs)
        EXPECT_GE(glyph, 0);
}
