/*
 * Builds the information overlay: a row of link tiles, each a button holding a caption, an address
 * and two images, over a painted panel of title, text and credits. The constructor makes one tile
 * per entry of the link table, and resized lays the tiles out in one row. paintButton draws
 * everything else. It stacks rows from the top, each a share of the panel's height, and places the
 * notice and logo from the bottom.
 */
#include "overlays/BCInfoPanel.h"

#include "kit/BCColours.h"
#include "kit/BCImages.h"
#include "kit/BCLayout.h"

#include <cmath>

using BCLayout::interfaceFont;
using BCLayout::percentOf;

namespace
{
// Sorvani has no help centre, video channel, forum or newsletter page yet. A tile with an empty
// address does nothing when clicked.
const char* const helpCentreAddress = "";
const char* const videoChannelAddress = "";
const char* const websiteAddress = "";
const char* const forumAddress = "";
const char* const newsletterAddress = "";

struct Link
{
    const char* caption;
    const char* address;
    const char* normalImage;
    const char* hoverImage;
};

// Two entries share one address; their tiles differ only in caption and images.
const Link linkTable[BCInfoPanel::numLinks] = {
    {"Manual", helpCentreAddress, "manual", "manualhover"},
    {"Videos", videoChannelAddress, "youtube", "youtubehover"},
    {"Support", helpCentreAddress, "support", "supporthover"},
    {"Website", websiteAddress, "website", "websitehover"},
    {"Forum", forumAddress, "forum", "forumhover"},
    {"Join Us", newsletterAddress, "email", "emailhover"},
};

const char* const developers[] = {"Brindlecove Audio Engineering", "Brindlecove Interface Engineering"};
const char* const designer = "Brindlecove Design Studio";
const char* const assistant = "Brindlecove Studio Office";

const char* const noticeLeadingWord = "Copyright";
const char* const rightsReserved = ". All rights reserved.";

} // namespace

BCInfoPanel::BCHyperlinkButton::BCHyperlinkButton(const juce::String& captionText, const juce::URL& address,
                                                  const juce::Drawable* normal, const juce::Drawable* hover)
    : juce::Button({})
    , caption(captionText)
    , url(address)
    , normalImage(normal)
    , hoverImage(hover)
{
}

void BCInfoPanel::BCHyperlinkButton::clicked()
{
    if (url.toString(false).isNotEmpty())
        url.launchInDefaultBrowser();
}

void BCInfoPanel::BCHyperlinkButton::paintButton(juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                                                 bool shouldDrawButtonAsDown)
{
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();
    // h percent of h, about 2 pixels on a tile 140 high.
    const float corner = percentOf(h, percentOf(h, 1.0f));

    juce::Path upper;
    // The top four fifths, rounded only at the top, take the tile's own colour; the band below,
    // rounded only at the bottom, is in the active button colour and holds the caption.
    upper.addRoundedRectangle(0.0f, 0.0f, w, 0.8f * h, corner, corner, true, true, false, false);
    g.setColour(juce::Colour(0xff816bcf));
    g.fillPath(upper);

    juce::Path band;
    band.addRoundedRectangle(0.0f, 0.8f * h, w, 0.2f * h, corner, corner, false, false, true, true);
    g.setColour(BCColours::activeButton);
    g.fillPath(band);

    const auto* image = (shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown) ? hoverImage : normalImage;
    if (image != nullptr)
    {
        // The image keeps an inset of 23 % of the height on each side within the top part: on a
        // tile 140 high that is about 32 pixels, leaving about 48 for the image's height.
        const float m = percentOf(h, 23.0f);
        image->drawWithin(
            g, {m, m, juce::jmax(0.0f, w - 2.0f * m), juce::jmax(0.0f, juce::jmin(h, 0.8f * h) - 2.0f * m)},
            juce::RectanglePlacement::centred, 1.0f);
    }

    const auto b = (float)juce::jmin(getHeight(), percentOf(getHeight(), 20.0f));
    g.setColour(BCColours::whiteText);
    g.setFont(interfaceFont(percentOf(h, 7.0f)));
    g.drawText(caption, juce::Rectangle<float>(0.0f, h - b, w, b), juce::Justification::centred, true);
}

BCInfoPanel::BCInfoPanel() : juce::Button({})
{
    for (int i = 0; i < numLinks; ++i)
    {
        const auto& link = linkTable[i];
        // Each tile takes its images by key from the image store; the paint skips any image that
        // is null.
        links[(size_t)i] = std::make_unique<BCHyperlinkButton>(link.caption, juce::URL(link.address),
                                                               BCImages::get(link.normalImage),
                                                               BCImages::get(link.hoverImage));
        addAndMakeVisible(*links[(size_t)i]);
    }
}

void BCInfoPanel::resized()
{
    const int W = getWidth();
    const int H = getHeight();

    const int c = percentOf(W, 5.0f);
    const int y0 = percentOf(H, 41.0f);
    const int rowWidth = juce::jmax(0, W - 2 * c);
    // The row is split into six equal cells, and `left` keeps the last tile from running past the
    // row. With a width of 1000 the row starts at 50 and is 900 wide, so each cell is 150 and each
    // tile 2 narrower at each side.
    const int cell = (int)(rowWidth / 6.0);
    // Tiles start 41 % of the height from the top and end 41 % above the bottom, so they stay
    // centred vertically.
    const int tileHeight = juce::jmax(0, H - 2 * y0);
    const int inset = percentOf(W, 0.2f);

    int x = c;
    int left = rowWidth;
    for (auto& link : links)
    {
        const int width = juce::jmin(left, cell);
        link->setBounds(x + inset, y0, juce::jmax(0, width - 2 * inset), tileHeight);
        x += width;
        left -= width;
    }
}

void BCInfoPanel::paintButton(juce::Graphics& g, bool, bool)
{
    const auto W = (float)getWidth();
    const auto H = (float)getHeight();

    // Only the inset panel is painted, so the window's own background shows around it.
    const float m = percentOf(W, BCLayout::windowMarginPercent);
    g.setGradientFill(juce::ColourGradient(BCColours::backgroundTop, 0.0f, 0.0f, BCColours::backgroundBottom,
                                           0.0f, H, false));
    g.fillRoundedRectangle({m, m, juce::jmax(0.0f, W - 2.0f * m), juce::jmax(0.0f, H - 2.0f * m)},
                           percentOf(H, 1.0f));

    auto column = juce::Rectangle<float>(0.0f, 0.03f * H, W, H - 0.06f * H);
    const auto takeRow = [&](float percent)
    { return column.removeFromTop(juce::jmin(column.getHeight(), percentOf(H, percent))); };
    const auto fontAt = [&](float percent) { return interfaceFont(percentOf(H, percent)); };
    const auto textRow = [&](float percent, const juce::String& line, float fontPercent)
    {
        const auto row = takeRow(percent);
        g.setFont(fontAt(fontPercent));
        g.drawText(line, row, juce::Justification::centred, true);
    };

    g.setColour(BCColours::whiteText);

    {
        juce::AttributedString title;
        title.setJustification(juce::Justification::centred);
        title.setWordWrap(juce::AttributedString::byWord);
        title.append(juce::String(JucePlugin_Name).toUpperCase() + ": ", fontAt(1.8f), BCColours::whiteText);
        title.append("VERSION " JucePlugin_VersionString, fontAt(1.8f), BCColours::whiteText);
        title.draw(g, takeRow(7.0f));
    }

    takeRow(7.0f);
    takeRow(10.0f);
    textRow(5.0f, "Want to learn how to make the most out of our software?", 1.5f);

    {
        const auto row = takeRow(5.0f);
        g.setFont(fontAt(1.3f));
        // The run of spaces and the line break shape where the text wraps; at most two lines are
        // drawn, and they are never squashed sideways.
        g.drawFittedText(
            "Below you will find links to user manuals, video tutorials, guides, access to our support," +
                juce::String::repeatedString(" ", 26) + "\r\n" +
                "or you can connect with our team and other users to suggest new features on our "
                "community forum.",
            row.toNearestInt(), juce::Justification::centred, 2, 1.0f);
    }

    // The tiles are placed in resized, not here, so this gap has to stay in step with their top
    // and height there.
    takeRow(27.0f); // the link tiles
    textRow(2.0f, "Developers", 1.3f);
    textRow(1.5f, developers[0], 1.2f);
    textRow(1.5f, developers[1], 1.2f);
    takeRow(2.0f);
    textRow(2.0f, "UI + Visual Design", 1.3f);
    textRow(1.5f, designer, 1.2f);
    takeRow(2.0f);
    textRow(2.0f, "Administrative Assistant", 1.3f);
    textRow(1.5f, assistant, 1.2f);
    takeRow(2.0f);
    textRow(1.5f, "Special thanks to all Beta testers!", 1.2f);

    {
        // Rows are taken from the bottom: the notice first, so it sits lowest, then the logo just
        // above it.
        const auto row = column.removeFromBottom(juce::jmin(column.getHeight(), percentOf(H, 4.0f)));
        const auto font = fontAt(1.2f);
        const juce::String leading(noticeLeadingWord);
        // The seven spaces after the leading word leave the gap where the sign is drawn; the year
        // is the one in which the code was built.
        const auto notice = leading + juce::String::repeatedString(" ", 7) +
                            juce::String(juce::Time::getCompilationDate().getYear()) + " " +
                            JucePlugin_Manufacturer + rightsReserved;

        g.setFont(font);
        g.drawText(notice, row, juce::Justification::centred, true);

        // The copyright sign is not in the interface font; it goes into the gap left for it.
        const float left = juce::jmin(W, (W - font.getStringWidthFloat(notice)) / 2.0f);
        const float x = left + std::ceil(font.getStringWidthFloat(leading + " "));
        g.setFont(juce::Font(percentOf(H, 2.0f)));
        g.drawText(juce::String::charToString((juce::juce_wchar)0x00a9),
                   juce::Rectangle<float>(x, row.getY(), juce::jmax(0.0f, W - x), row.getHeight()),
                   juce::Justification::centredLeft, false);
    }

    {
        const auto row = column.removeFromBottom(juce::jmin(column.getHeight(), percentOf(H, 5.0f)))
                             .reduced(percentOf(H, 0.6f));
        BCImages::get(BCImages::makerLogoKey)->drawWithin(g, row, juce::RectanglePlacement::centred, 1.0f);
    }
}
