#include "kit/BCInstalledFonts.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
juce::String utf8(const char* text)
{
    return juce::String(juce::CharPointer_UTF8(text));
}

// A path with no link along it.
bool isRealPath(const juce::String& file)
{
    std::error_code error;
    const auto real = std::filesystem::canonical(file.toStdString(), error);
    return !error && real.string() == file.toStdString();
}
} // namespace

// Needs the fonts scripts/setup.sh installs: VL Gothic (also reached through a link that the
// Japanese font alternatives make) and Noto Sans CJK, a collection of faces in one file.
TEST(BCInstalledFonts, AFamilyIsFoundAtItsRealPathAndOnlyAsItsFilesFirstFace)
{
    struct Case
    {
        const char* family;
        const char* fileName; // empty: not found
    };
    const Case cases[] = {
        {"VL PGothic", "VL-PGothic-Regular.ttf"},
        {"VL Gothic", "VL-Gothic-Regular.ttf"},
        {"Noto Sans CJK JP", "NotoSansCJK-Bold.ttc"},
        // The second face of the same collection: JUCE could only make the first of it.
        {"Noto Sans CJK KR", ""},
        {"No Such Family Anywhere", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.family);
        const auto file = BCInstalledFonts::fileOf(c.family);
        EXPECT_EQ(juce::File(file).getFileName(), juce::String(c.fileName));
        if (file.isNotEmpty())
        {
            EXPECT_TRUE(isRealPath(file)) << file;
        }
    }
}

TEST(BCInstalledFonts, TheFilesNamedForSomeLettersHaveThemAllAndEachIsNamedOnce)
{
    for (const auto* letters : {"\xe3\x80\x80", "\xe8\xbf\x99\xe6\x98\xaf", "\xed\x95\x9c\xea\xb5\xad"})
    {
        const auto text = utf8(letters);
        SCOPED_TRACE(text);
        const auto files = BCInstalledFonts::filesWith(text, 8);
        ASSERT_FALSE(files.isEmpty());
        juce::StringArray once(files);
        once.removeDuplicates(false);
        EXPECT_EQ(once.size(), files.size()) << files.joinIntoString(", ");
        for (const auto& file : files)
        {
            SCOPED_TRACE(file);
            EXPECT_TRUE(isRealPath(file));
            const BCInstalledFonts::CharacterMap map(file);
            ASSERT_TRUE(map.isValid());
            for (auto p = text.getCharPointer(); !p.isEmpty();)
                EXPECT_TRUE(map.has(p.getAndAdvance()));
        }
    }
    // No font has an unassigned code point.
    EXPECT_TRUE(BCInstalledFonts::filesWith(juce::String::charToString(0x0378), 8).isEmpty());
}

TEST(BCInstalledFonts, ACharacterMapTellsWhatTheFaceHasWhetherItDrawsOrNot)
{
    const BCInstalledFonts::CharacterMap map(BCInstalledFonts::fileOf("VL PGothic"));
    ASSERT_TRUE(map.isValid());
    EXPECT_TRUE(map.has(0x65e5));  // an ideograph
    EXPECT_TRUE(map.has(0x3000));  // the ideographic space: in the font, no outline
    EXPECT_FALSE(map.has(0x0378)); // unassigned
    EXPECT_NEAR(map.emHeight(), 1.0f, 0.01f) << "its em is its height";

    // A file that is no font.
    const auto notAFont = juce::File::createTempFile(".ttf");
    ASSERT_TRUE(notAFont.replaceWithText("not a font"));
    const BCInstalledFonts::CharacterMap none(notAFont.getFullPathName());
    EXPECT_FALSE(none.isValid());
    EXPECT_FALSE(none.has('a'));
    EXPECT_EQ(none.emHeight(), 0.0f);
    notAFont.deleteFile();
}
