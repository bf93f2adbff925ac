/*
 * Checks the embedded-image table behind BCImages against the hand-kept imageKeys list. The
 * table's keys must match the list exactly, and each key must decode and paint visible pixels. An
 * unknown name must give one shared empty drawable without growing the table. Every BCImages::get
 * call with a string literal found in the source tree must use a listed key. The last test draws
 * every image at its shown sizes and backgrounds, plus the header buttons at rest and lit, into a
 * PNG beside the test program for a person to look at.
 */
#include "kit/BCImages.h"
#include "EditorTestHelpers.h"
#include "kit/BCColours.h"
#include "kit/BCDrawableButton.h"
#include "kit/BCFonts.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace
{
// Every image key the program looks up, by where it is shown. New lookups in src/ must be added
// here; ImageLookupsInTheSourcesAreListed below catches a forgotten one.
const std::vector<const char*> imageKeys{
    // header
    "SorvaniLogo", "settings", "settingsdown", "collapseinactive", "collapseactive", "midiLearn",
    "midiLearnClicked", "info", "infoActive", "undoOff", "undoOn", "redoOff", "redoOn",
    // transport
    "transport_play", "transport_stop",
    // preset controller, infinity steps
    "LeftArrow_OFF", "LeftArrow_ON", "RightArrow_OFF", "RightArrow_ON",
    // control panel and its widgets
    "curveOff", "curveOn", "stepOff", "stepOn", "triOff", "triOn", "sineWaveOn", "SineWaveOff", "pulseWaveOn",
    "PulseWaveOff", "sawtoothOn", "sawtoothOff", "lockInactive", "lockActive", "Infinity_Off", "Infinity_On",
    "complexityOne", "complexityOneOff", "complexityTwo", "complexityTwoOff", "complexityThree",
    "complexityThreeOff", "AcrossByPassOff", "AcrossByPassOn", "byPassSwitchOFF", "byPassSwitchON",
    "diceBack", "diceCenter", "ArrowDown", "ArrowUp", "scissorOn", "scissorOff", "Wet", "smoothIcon",
    // quick-preset strip
    "LinkRangeOff", "LinkRangeOn",
    // information panel
    BCImages::makerLogoKey, "manual", "manualhover", "youtube", "youtubehover", "support", "supporthover",
    "website", "websitehover", "forum", "forumhover", "email", "emailhover",
    // overlay close buttons, MIDI-learn boxes
    "close", "closeDown",
    // preset browser rows
    "pencil_On", "pencil_Off", "remove", "removedown"};

// Counts pixels with any non-zero alpha over the whole image, on a canvas cleared to transparent.
// The same measure checks that a real image paints something and that the empty fallback paints
// nothing.
int countDrawnPixels(const juce::Image& image)
{
    return testhelpers::countPixels(image, image.getBounds(),
                                    [](juce::Colour c) { return c.getAlpha() > 0; });
}

// Climbs from the executable's folder until one holds src/kit/BCImages.h, then returns its src
// child. At the filesystem root, which is its own parent, the loop ends and an invalid File comes
// back, which the caller treats as "not found".
juce::File findSourceFolder()
{
    auto dir = juce::File::getSpecialLocation(juce::File::currentExecutableFile).getParentDirectory();
    for (; dir != dir.getParentDirectory(); dir = dir.getParentDirectory())
        if (dir.getChildFile("src/kit/BCImages.h").existsAsFile())
            return dir.getChildFile("src");
    return {};
}
} // namespace

TEST(BCImages, EveryKeyTheProgramUsesIsAnEmbeddedImageThatDraws)
{
    // The map is the table's own storage, reached by reference, so the entries found below are the
    // ones get() hands out.
    const auto& map = BCImages::images().map;

    for (const auto* key : imageKeys)
    {
        SCOPED_TRACE(key);
        const auto found = map.find(key);
        // Keys are stored without the resource suffix, so the message adds _svg to name the
        // resource that is missing.
        ASSERT_NE(found, map.end()) << "no resource " << key << "_svg";
        ASSERT_NE(found->second, nullptr) << "does not decode";
        // get() must return the very drawable held in the table, so pointer identity is compared
        // rather than content.
        EXPECT_EQ(BCImages::get(key), found->second.get());

        // The true argument clears the canvas to transparent, so only pixels the drawable paints
        // are counted.
        juce::Image image(juce::Image::ARGB, 48, 48, true);
        juce::Graphics g(image);
        BCImages::get(key)->drawWithin(g, image.getBounds().toFloat(), juce::RectanglePlacement::centred,
                                       1.0f);
        // 40 pixels is under 2% of the 48 x 48 = 2304 canvas, so this only rejects artwork that
        // decodes yet leaves the canvas nearly blank.
        EXPECT_GT(countDrawnPixels(image), 40) << "draws next to nothing";
    }
}

TEST(BCImages, TableHoldsEveryEmbeddedImageUnderItsKeyAndNothingElse)
{
    std::set<juce::String> expected(imageKeys.begin(), imageKeys.end());
    std::set<juce::String> actual;
    for (const auto& entry : BCImages::images().map)
        actual.insert(entry.first);

    // Keeps the list above and the artwork in step: no missing image and no stray one.
    EXPECT_EQ(actual, expected);

    // The font is a resource but not an image.
    bool hasFont = false;
    // Proves a font is embedded next to the images. The exact set comparison above therefore shows
    // that non-image resources are left out of the table rather than absent from the binary.
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        hasFont = hasFont || juce::String(BinaryData::namedResourceList[i]).endsWith("_otf");
    EXPECT_TRUE(hasFont);
    // A resource name with its suffix, and the font's name, must not appear as keys.
    EXPECT_EQ(actual.count("Wet_svg"), 0u);
    EXPECT_EQ(actual.count("LeagueSpartanBold"), 0u);
}

TEST(BCImages, UnknownNameGivesOneHarmlessEmptyDrawable)
{
    auto& map = BCImages::images().map;
    // Recorded so the end of the test can show that failed lookups never insert an entry.
    const auto sizeBefore = map.size();

    ASSERT_NE(BCImages::get("LeftArrow_ON"), nullptr);
    // A known key must come back non-empty, so the empty bounds seen below come from the fallback
    // and not from broken artwork.
    EXPECT_FALSE(BCImages::get("LeftArrow_ON")->getDrawableBounds().isEmpty());

    // Case matters, and neither the resource name nor an empty name is a key.
    for (const auto* unknown : {"LeftArrow_On", "leftarrow_on", "LeftArrow_ON_svg", "", "noSuchImage"})
    {
        SCOPED_TRACE(unknown);
        auto* drawable = BCImages::get(unknown);
        ASSERT_NE(drawable, nullptr);
        EXPECT_TRUE(drawable->getDrawableBounds().isEmpty());
        // Every miss returns the same object as "noSuchImage": there is one shared empty drawable,
        // not one per unknown name.
        EXPECT_EQ(drawable, BCImages::get("noSuchImage"));

        // It can be drawn and handed to a button like any other image.
        juce::Image image(juce::Image::ARGB, 20, 20, true);
        juce::Graphics g(image);
        drawable->drawWithin(g, image.getBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
        EXPECT_EQ(countDrawnPixels(image), 0);

        // Used as both normal and down image of a 30 x 30 button, the empty drawable must paint
        // nothing, so a mistyped key shows a blank button instead of failing.
        juce::DrawableButton button("b", juce::DrawableButton::ImageFitted);
        button.setImages(drawable, nullptr, drawable);
        button.setBounds(0, 0, 30, 30);
        EXPECT_EQ(countDrawnPixels(button.createComponentSnapshot(button.getLocalBounds())), 0);
    }

    EXPECT_EQ(map.size(), sizeBefore) << "a lookup must not create an entry";
}

TEST(BCImages, ImageLookupsInTheSourcesAreListed)
{
    // Outside a source checkout the test is skipped rather than failed.
    const auto src = findSourceFolder();
    if (!src.isDirectory())
        GTEST_SKIP() << "sources not found above the test executable";

    const std::set<std::string> listed(imageKeys.begin(), imageKeys.end());
    // Captures the literal inside BCImages::get("...") with optional spaces around it. Lookups
    // that pass a variable or a constant such as makerLogoKey do not match, so those keys rest on
    // the list alone.
    const std::regex lookup(R"(BCImages::get\s*\(\s*"([^"]*)\"\s*\))");

    // The true argument searches subfolders, so every .cpp and .h file under src is read.
    for (const auto& file : src.findChildFiles(juce::File::findFiles, true, "*.cpp;*.h"))
    {
        const auto text = file.loadFileAsString().toStdString();
        for (std::sregex_iterator it(text.begin(), text.end(), lookup), end; it != end; ++it)
        {
            EXPECT_EQ(listed.count((*it)[1].str()), 1u)
                << file.getFileName() << " looks up \"" << (*it)[1].str() << "\", which is not in the list";
        }
    }
}

// Draws every image at the sizes it is shown at, on the backgrounds it sits on, into
// image-contact-sheet.png next to the test program, for a person to look at.
TEST(BCImages, ContactSheet)
{
    // Grid of 330 x 78 cells, three per row, then two 150-pixel logo bands and two 61-pixel header
    // rows. Rows round up: with the 74 listed keys, (74 + 2) / 3 = 25 rows, so headerTop = 25 * 78
    // + 300 = 2250 and the sheet is 990 x 2372.
    const int columns = 3, cellW = 330, cellH = 78, logoH = 150;
    const int rows = ((int)imageKeys.size() + columns - 1) / columns;
    const int headerH = 61, headerTop = rows * cellH + 2 * logoH;
    juce::Image sheet(juce::Image::RGB, columns * cellW, headerTop + 2 * headerH, true);
    juce::Graphics g(sheet);
    g.fillAll(BCColours::background);

    const juce::Colour backs[] = {BCColours::backgroundTop, BCColours::activeButton,
                                  BCColours::sliderInactive};

    for (size_t i = 0; i < imageKeys.size(); ++i)
    {
        // Key i goes to column i % 3 and row i / 3; for example, i = 7 lands at (330, 156).
        const int x0 = (int)(i % columns) * cellW, y0 = (int)(i / columns) * cellH;
        g.setColour(BCColours::whiteText);
        g.setFont(BCFonts::fonts().font.withHeight(14.0f));
        g.drawText(imageKeys[i], x0 + 6, y0 + 2, cellW - 12, 16, juce::Justification::centredLeft);

        int x = x0 + 6;
        // Three 104 x 54 swatches, one per background, 108 apart from x0 + 6. The last one ends at
        // x0 + 326, inside the cell.
        for (const auto& back : backs)
        {
            g.setColour(back);
            g.fillRect(x, y0 + 20, 104, 54);
            int ix = x + 3;
            // The sizes sit side by side from x + 3, each bottom-aligned on y0 + 71. Their widths
            // plus gaps, 16 + 4 + 24 + 4 + 48, end at x + 99, inside the 104-pixel swatch.
            for (const int size : {16, 24, 48})
            {
                BCImages::get(imageKeys[i])
                    ->drawWithin(g,
                                 juce::Rectangle<float>((float)ix, (float)(y0 + 23 + 48 - size), (float)size,
                                                        (float)size),
                                 juce::RectanglePlacement::centred, 1.0f);
                ix += size + 4;
            }
            x += 108;
        }
    }

    // Band under the grid, filled with the window's top-to-bottom gradient. Its upper half holds
    // the product logo inset by 20 pixels; its lower half holds the maker logo inset by 30 pixels
    // across and 50 down.
    const auto logos = juce::Rectangle<int>(0, rows * cellH, sheet.getWidth(), 2 * logoH);
    g.setGradientFill(juce::ColourGradient(BCColours::backgroundTop, 0.0f, (float)logos.getY(),
                                           BCColours::backgroundBottom, 0.0f, (float)logos.getBottom(),
                                           false));
    g.fillRect(logos);
    BCImages::get("SorvaniLogo")
        ->drawWithin(g, logos.withHeight(logoH).reduced(20).toFloat(), juce::RectanglePlacement::centred,
                     1.0f);
    BCImages::get(BCImages::makerLogoKey)
        ->drawWithin(g, logos.withTrimmedTop(logoH).reduced(30, 50).toFloat(),
                     juce::RectanglePlacement::centred, 1.0f);

    // The header's image buttons at their size in a default-sized window, at rest and then lit.
    struct HeaderButton
    {
        const char *normal, *lit;
        int width, margin;
    };
    const HeaderButton header[] = {{"SorvaniLogo", "SorvaniLogo", 149, -56},
                                   {"transport_play", "transport_stop", 61, 27},
                                   {"LeftArrow_OFF", "LeftArrow_ON", 30, 35},
                                   {"RightArrow_OFF", "RightArrow_ON", 30, 35},
                                   {"undoOff", "undoOn", 61, 38},
                                   {"redoOff", "redoOn", 61, 38},
                                   {"midiLearn", "midiLearnClicked", 16, 38},
                                   {"settings", "settingsdown", 66, 38},
                                   {"info", "infoActive", 11, 38},
                                   {"collapseinactive", "collapseactive", 61, 38}};
    // Row 0 shows each button's normal image and row 1 its lit one. Buttons start at x = 10 and
    // are spaced 20 pixels apart.
    for (int lit = 0; lit < 2; ++lit)
    {
        const int top = headerTop + lit * headerH;
        g.setColour(BCColours::backgroundTop);
        g.fillRect(0, top, sheet.getWidth(), headerH);
        int x = 10;
        for (const auto& b : header)
        {
            // Each button is a fresh, unparented component sized to its width and the header
            // height. Only its snapshot is copied onto the sheet.
            BCDrawableButton button({}, juce::DrawableButton::ImageFitted);
            button.imageMargin = b.margin;
            button.setImages(BCImages::get(lit ? b.lit : b.normal));
            button.setSize(b.width, headerH);
            g.drawImageAt(button.createComponentSnapshot(button.getLocalBounds()), x, top);
            x += b.width + 20;
        }
    }

    const auto file = juce::File::getSpecialLocation(juce::File::currentExecutableFile)
                          .getSiblingFile("image-contact-sheet.png");
    // JUCE's FileOutputStream writes at the end of an existing file, so the old sheet is deleted
    // first to avoid appending to it.
    file.deleteFile();
    juce::FileOutputStream out(file);
    ASSERT_TRUE(out.openedOk());
    EXPECT_TRUE(juce::PNGImageFormat().writeImageToStream(sheet, out));
}
