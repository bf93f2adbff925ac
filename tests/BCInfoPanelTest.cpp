/*
 * Checks the information overlay BCInfoPanel and the window background BCBackground through layout
 * checks and pixel counts on component snapshots. The six link tiles are checked for order,
 * captions, images and bounds at 1024 x 768, and for staying inside the panel and in order at
 * other sizes. Tests built on EditorFixture check that clicks off the tiles close the panel
 * through the manager and that hovering a tile swaps in its hover image. Painting tests split a
 * snapshot into horizontal bands by percent of height and require bright pixels, or none, in each.
 */
#include "overlays/BCInfoPanel.h"

#include "EditorTestHelpers.h"
#include "kit/BCColours.h"
#include "kit/BCImages.h"
#include "widgets/BCBackground.h"

#include <gtest/gtest.h>

using testhelpers::countPixels;
using testhelpers::EditorFixture;
using testhelpers::Mouse;
using testhelpers::near;

namespace
{
// Text and light icon strokes: far brighter than any fill of the panel, the tiles or the background.
bool isBright(juce::Colour c)
{
    // Both red and green must be above 0xa0 (160 of 255); blue is not looked at.
    return c.getGreen() > 0xa0 && c.getRed() > 0xa0;
}

// The band between two heights given in percent of the image's height.
juce::Rectangle<int> band(const juce::Image& image, float fromPercent, float toPercent)
{
    const auto h = (float)image.getHeight();
    // Rounding the top up and the bottom down keeps the band inside the range. At height 768, 3%
    // to 10% gives rows 24 to 76. jmax keeps the height at zero or more when the range is inverted
    // or too thin.
    const int top = (int)std::ceil(h * fromPercent * 0.01f);
    const int bottom = (int)std::floor(h * toPercent * 0.01f);
    return {0, top, image.getWidth(), juce::jmax(0, bottom - top)};
}
} // namespace

TEST(BCInfoPanel, SixLinkTilesWithTheirCaptionsImagesAndBounds)
{
    BCInfoPanel panel;
    panel.setSize(1024, 768);

    struct Tile
    {
        const char* caption;
        const char* normal;
        const char* hover;
        int x;
    };
    // Expected x positions step by 153 (a 149-pixel tile plus a 4-pixel gap) from 53; every tile
    // is 149 x 140 at y 314.
    const Tile tiles[] = {
        {"Manual", "manual", "manualhover", 53},     {"Videos", "youtube", "youtubehover", 206},
        {"Support", "support", "supporthover", 359}, {"Website", "website", "websitehover", 512},
        {"Forum", "forum", "forumhover", 665},       {"Join Us", "email", "emailhover", 818}};

    ASSERT_EQ(panel.getNumChildComponents(), 6);
    for (int i = 0; i < 6; ++i)
    {
        const auto& tile = *panel.links[(size_t)i];
        SCOPED_TRACE(tiles[i].caption);
        // The panel's children are exactly the tiles, in the same order as links.
        EXPECT_EQ(panel.getChildComponent(i), &tile);
        EXPECT_TRUE(tile.isVisible());
        EXPECT_EQ(tile.caption, tiles[i].caption);
        EXPECT_EQ(tile.normalImage, BCImages::get(tiles[i].normal));
        EXPECT_EQ(tile.hoverImage, BCImages::get(tiles[i].hover));
        EXPECT_EQ(tile.getBounds(), juce::Rectangle<int>(tiles[i].x, 314, 149, 140));
        // Sorvani has no pages of its own yet.
        EXPECT_TRUE(tile.url.isEmpty());
    }
    // Compared as text: JUCE's URL comparison trips the sanitizer on empty post data.
    EXPECT_EQ(panel.links[0]->url.toString(true), panel.links[2]->url.toString(true))
        << "Manual and Support open the same page";

    // The cells shrink with the window, never overlap and never reach past it.
    for (const int w : {256, 640, 3072})
    {
        // Height stays at three quarters of the width; 256 gives 192, the smallest size the
        // snapshot test also uses.
        panel.setSize(w, w * 3 / 4);
        for (auto& tile : panel.links)
        {
            EXPECT_TRUE(panel.getLocalBounds().contains(tile->getBounds())) << w;
            EXPECT_FALSE(tile->getBounds().isEmpty()) << w;
        }
        // Each tile must end at or before the next one starts, so the tiles stay left to right
        // with no overlap.
        for (int i = 1; i < 6; ++i)
            EXPECT_LE(panel.links[(size_t)i - 1]->getRight(), panel.links[(size_t)i]->getX()) << w;
    }
}

TEST(BCInfoPanel, ClickBetweenTilesClosesItAndAClickOnATileDoesNot)
{
    EditorFixture f;
    f.putOnDesktop();
    auto& e = f.editor();
    auto& manager = f.manager();

    // The panel is opened through the manager, and the editor shows infoPanel in response.
    manager.setCurrenExtraPanel(BCExtraPanel::information);
    ASSERT_TRUE(e.infoPanel->isShowing());

    // A tile with no address does nothing, and the panel stays open.
    for (auto& tile : e.infoPanel->links)
    {
        // Tiles carry empty addresses, so clicking one must neither open anything nor close the
        // panel.
        Mouse::clickCentre(*tile);
        EXPECT_EQ(manager.snapshot().currentExtraPanel, BCExtraPanel::information) << tile->caption;
    }

    // Between the first two tiles.
    Mouse::click(e, {204, 380});
    // At 1024 x 768 the first tile ends at x 202 and the second starts at 206. A click at x 204,
    // within the tiles' height of 314 to 454, therefore lands in the gap.
    EXPECT_EQ(manager.snapshot().currentExtraPanel, BCExtraPanel::none);
    EXPECT_FALSE(e.infoPanel->isVisible());

    // Anywhere else on the panel, also over the header it covers.
    for (const auto where : {juce::Point<int>(512, 60), juce::Point<int>(512, 700), juce::Point<int>(3, 3)})
    {
        manager.setCurrenExtraPanel(BCExtraPanel::information);
        // The logo button is lit by hand so the test can see that closing the panel also clears
        // it.
        e.header->logoButton->setToggleState(true, juce::dontSendNotification);
        Mouse::click(e, where);
        EXPECT_EQ(manager.snapshot().currentExtraPanel, BCExtraPanel::none);
        EXPECT_FALSE(e.header->logoButton->getToggleState());
    }
}

TEST(BCInfoPanel, TileShowsItsHoverImageWhileTheMouseIsOverIt)
{
    EditorFixture f;
    f.putOnDesktop();
    auto& e = f.editor();
    f.manager().setCurrenExtraPanel(BCExtraPanel::information);

    auto& tile = *e.infoPanel->links[0];
    const auto icon = juce::Rectangle<int>(32, 32, 85, 48); // the image area at 149 x 140
    const auto lightPixels = [&]
    {
        const auto image = tile.createComponentSnapshot(tile.getLocalBounds());
        // A light pixel lies within 8 of whiteText, counted only inside the icon area.
        return countPixels(image, icon, [](juce::Colour c) { return near(c, BCColours::whiteText, 8); });
    };

    // The mouse rests on the editor first so the normal count is taken with no hover.
    Mouse::moveTo(e, {10, 10});
    const int normal = lightPixels();

    Mouse::moveTo(tile, {20, 20});
    EXPECT_TRUE(tile.isOver());
    const int hovered = lightPixels();
    // Hovering must add more than 300 near-white pixels to the 85 x 48 = 4080-pixel icon area.
    EXPECT_GT(hovered, normal + 300) << "the hover image is filled in white";

    Mouse::moveTo(e, {10, 10});
    EXPECT_FALSE(tile.isOver());
    // The exact resting count must come back once the mouse leaves.
    EXPECT_EQ(lightPixels(), normal);
}

TEST(BCInfoPanel, RowsScaleWithTheHeightAndKeepTheirPlaces)
{
    // Tiles are children; the panel's own painting is checked without them.
    for (const int w : {1024, 512, 2048})
    {
        SCOPED_TRACE(w);
        BCInfoPanel panel;
        panel.setSize(w, w * 3 / 4);
        // Hiding the tiles leaves only the panel's own painting in the snapshot.
        for (auto& tile : panel.links)
            tile->setVisible(false);
        const auto image = panel.createComponentSnapshot(panel.getLocalBounds());

        const auto bright = [&](float from, float to)
        { return countPixels(image, band(image, from, to), isBright); };

        // Half-percent gaps between adjacent bands leave room for antialiased text edges. At width
        // 512 (height 384), the empty band from 37.5% to 63.5% covers rows 144 to 243.
        EXPECT_GT(bright(3.0f, 10.0f), 0) << "title";
        EXPECT_EQ(bright(10.5f, 26.5f), 0) << "space under the title";
        EXPECT_GT(bright(27.0f, 32.0f), 0) << "invitation";
        EXPECT_GT(bright(32.0f, 37.0f), 0) << "two lines on the links";
        EXPECT_EQ(bright(37.5f, 63.5f), 0) << "room for the tiles";
        EXPECT_GT(bright(64.0f, 83.5f), 0) << "credits";
        EXPECT_EQ(bright(84.0f, 88.0f), 0) << "space above the logo";
        EXPECT_GT(bright(88.0f, 93.0f), 0) << "logo";
        EXPECT_GT(bright(93.0f, 97.0f), 0) << "rights notice";
        EXPECT_EQ(bright(97.5f, 100.0f), 0) << "nothing below the notice";

        // Inset panel only: the corners stay clear so the window's background shows there.
        EXPECT_EQ(image.getPixelAt(1, 1).getAlpha(), 0);
        // w * 3 / 8 is half of the height w * 3 / 4, so this samples the panel's middle, which
        // must hold the midpoint of its gradient within 3.
        EXPECT_TRUE(near(image.getPixelAt(w / 2, w * 3 / 8),
                         BCColours::backgroundTop.interpolatedWith(BCColours::backgroundBottom, 0.5f), 3));
    }
}

TEST(BCBackground, PanelWithShadowOnTheWindowColour)
{
    BCBackground background;
    background.setSize(1024, 768);
    const auto image = background.createComponentSnapshot(background.getLocalBounds());

    // A tolerance of 0: outside the panel the window colour must be exact.
    EXPECT_TRUE(near(image.getPixelAt(2, 2), BCColours::background, 0)) << "window colour outside the panel";
    EXPECT_TRUE(near(image.getPixelAt(512, 15), BCColours::backgroundTop, 3)) << "gradient top";
    EXPECT_TRUE(near(image.getPixelAt(512, 752), BCColours::backgroundBottom, 3)) << "gradient bottom";

    // The shadow falls below the panel, darker than the window colour.
    const auto belowPanel = image.getPixelAt(512, 760);
    // Below the panel the shadow must be at least 0.05 darker than the window colour.
    EXPECT_LT(belowPanel.getBrightness(), BCColours::background.getBrightness() - 0.05f);
    // By the last row the shadow has nearly faded, coming within 40 of the window colour.
    EXPECT_TRUE(near(image.getPixelAt(512, 767), BCColours::background, 40));
}

TEST(BCEditorSnapshot, EditorAndInformationPanelAtTheDefaultAndTheSmallestSize)
{
    EditorFixture f;
    auto& e = f.editor();

    for (const auto& size : {juce::Point<int>(1024, 768), juce::Point<int>(256, 192)})
    {
        const auto name = juce::String(size.x) + "x" + juce::String(size.y);
        e.setSize(size.x, size.y);
        // Snapshots are taken with no panel and then with the information panel, for each size.
        f.manager().setCurrenExtraPanel(BCExtraPanel::none);
        const auto window = testhelpers::saveSnapshot(e, "editor-" + name);
        EXPECT_EQ(window.getWidth(), size.x);

        f.manager().setCurrenExtraPanel(BCExtraPanel::information);
        const auto info = testhelpers::saveSnapshot(e, "editor-info-" + name);
        // At 256 x 192 the title band is rows 6 to 19, so the title must still draw at the
        // smallest size.
        EXPECT_GT(countPixels(info, band(info, 3.0f, 10.0f), isBright), 0) << name;
    }
}
