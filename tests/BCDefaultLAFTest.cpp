/*
 * Tests BCDefaultLAF by drawing buttons, progress bars and title bars into images and checking
 * pixel colours against BCColours, then checking its text-button font, tab sizes, which JUCE
 * LookAndFeel_V4 colours and fonts it keeps, and the lifetime of the instance from getShared. The
 * helpers in the anonymous namespace turn a drawn image into yes-or-no colour checks over a
 * rectangle. The last test draws a sheet of widgets and writes it as a PNG for a person to
 * inspect.
 */
#include "kit/BCDefaultLAF.h"
#include "EditorTestHelpers.h"
#include "kit/BCColours.h"
#include "kit/BCFonts.h"

#include <gtest/gtest.h>

namespace
{
// Compares two colours through testhelpers::near with a default tolerance of 3.
bool near(juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return testhelpers::near(a, b, tolerance, true);
}

bool containsColour(const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    // Passes as soon as one pixel in the area is within 2 of the colour, which suits antialiased
    // text where few pixels hit the exact colour.
    return testhelpers::countPixels(image, area, [&](juce::Colour c) { return near(c, colour, 2); }) > 0;
}

bool onlyColour(const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    // Tolerance 0: a single pixel that differs from the colour at all fails the check.
    return testhelpers::countPixels(image, area, [&](juce::Colour c) { return !near(c, colour, 0); }) == 0;
}

juce::Image snapshot(juce::Component& c)
{
    // Scale 1.0 keeps image pixels at the same coordinates as the component, so the tests can name
    // points like (20, 20) directly.
    return c.createComponentSnapshot(c.getLocalBounds(), true, 1.0f);
}
} // namespace

TEST(BCDefaultLAF, TextButtonIsAPillLitWhenToggledOn)
{
    struct Case
    {
        bool toggled;
        juce::Colour pill, text;
    };
    // On and off swap the roles: when toggled on, the pill takes activeButton and the label takes
    // normalButton; when off, the pill is normalButton with whiteText.
    for (const auto& c : {Case{true, BCColours::activeButton, BCColours::normalButton},
                          Case{false, BCColours::normalButton, BCColours::whiteText}})
    {
        SCOPED_TRACE(c.toggled ? "on" : "off");
        BCDefaultLAF laf;
        juce::TextButton button("MIDI OUT");
        button.setLookAndFeel(&laf);
        button.setBounds(0, 0, 200, 40);
        button.setToggleState(c.toggled, juce::dontSendNotification);

        const auto image = snapshot(button);
        EXPECT_TRUE(near(image.getPixelAt(20, 20), c.pill));
        // A transparent top-left pixel shows the pill does not fill the button's square corner.
        EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0) << "corners are round";
        // The area x 60 to 140, y 10 to 30 sits in the centre of the 200 by 40 button.
        EXPECT_TRUE(containsColour(image, {60, 10, 80, 20}, c.text)) << "text in the middle";
        // A strip from x 20 to 40 near the left end must be pure pill colour, so the label is
        // centred.
        EXPECT_TRUE(onlyColour(image, {20, 2, 20, 36}, c.pill)) << "no text near the ends";
        button.setLookAndFeel(nullptr);
    }
}

TEST(BCDefaultLAF, TextButtonFontIsTheInterfaceFontAtThirtyPercentOfTheButton)
{
    BCDefaultLAF laf;
    juce::TextButton button("x");
    button.setSize(100, 40);

    // The 999 height argument is ignored: 30 percent of the component's own height of 40 gives 12.
    const auto font = laf.getTextButtonFont(button, 999);
    EXPECT_FLOAT_EQ(font.getHeight(), 12.0f);
    EXPECT_FLOAT_EQ(font.getExtraKerningFactor(), 0.1f);
    EXPECT_EQ(font.getTypefacePtr(), BCFonts::fonts().font.getTypefacePtr());
}

TEST(BCDefaultLAF, ProgressBarFillsAGreyPillUpToTheProgress)
{
    BCDefaultLAF laf;
    double progress = 0.0;
    juce::ProgressBar bar(progress);
    bar.setSize(200, 20);

    const auto draw = [&](double value)
    {
        juce::Image image(juce::Image::ARGB, 200, 20, true);
        juce::Graphics g(image);
        // Width and height are passed as 1, yet the fill reaches x 50 of the 200-wide image, so
        // the drawing follows the bar's own size.
        laf.drawProgressBar(g, bar, 1, 1, value, "50%");
        return image;
    };

    const auto half = draw(0.5);
    // x 50 is a quarter of 200, and the fill there is activeButton blended 25 percent toward
    // normalButton.
    EXPECT_TRUE(near(half.getPixelAt(50, 10),
                     BCColours::activeButton.interpolatedWith(BCColours::normalButton, 0.25f)));
    // Past the 0.5 progress at x 100, the area from 110 to 180 shows only the grey track, and the
    // "50%" text is not drawn.
    EXPECT_TRUE(onlyColour(half, {110, 3, 70, 14}, BCColours::grayText))
        << "no text, no fill past the progress";
    EXPECT_EQ(half.getPixelAt(0, 0).getAlpha(), 0);

    // Both a negative value and NaN count as unknown progress and give an unfilled grey track.
    for (const double unknown : {-1.0, std::nan("")})
    {
        const auto busy = draw(unknown);
        EXPECT_TRUE(onlyColour(busy, {10, 3, 180, 14}, BCColours::grayText));
    }
}

TEST(BCDefaultLAF, TitleBarKeepsTheNameInsideTheTitleSpace)
{
    BCDefaultLAF laf;
    juce::DocumentWindow window("A window name far too long for its title space", juce::Colours::black,
                                juce::DocumentWindow::allButtons, false);

    juce::Image image(juce::Image::ARGB, 300, 24, true);
    {
        juce::Graphics g(image);
        // The title space runs from x 100 for 60 pixels. The long name must be clipped to it, and
        // since the window is not active it is drawn grey.
        laf.drawDocumentWindowTitleBar(window, g, 300, 24, 100, 60, nullptr, false);
    }
    EXPECT_TRUE(onlyColour(image, {0, 0, 100, 24}, BCColours::normalButton));
    EXPECT_TRUE(onlyColour(image, {160, 0, 140, 24}, BCColours::normalButton));
    EXPECT_TRUE(containsColour(image, {100, 0, 60, 24}, BCColours::grayText)) << "inactive window: grey name";

    juce::Image empty(juce::Image::ARGB, 300, 24, true);
    {
        juce::Graphics g(empty);
        // A height of 0 must draw nothing, leaving the image fully transparent.
        laf.drawDocumentWindowTitleBar(window, g, 300, 0, 100, 60, nullptr, false);
    }
    EXPECT_TRUE(onlyColour(empty, empty.getBounds(), juce::Colours::transparentBlack));
}

TEST(BCDefaultLAF, TabMetricsFollowTheTabDepth)
{
    BCDefaultLAF laf;
    juce::TabbedButtonBar bar(juce::TabbedButtonBar::TabsAtTop);
    juce::TabBarButton tab("tab", bar);

    EXPECT_EQ(laf.getTabButtonOverlap(10), -2);
    EXPECT_EQ(laf.getTabButtonOverlap(4), 0);
    EXPECT_EQ(laf.getTabButtonBestWidth(tab, 10), 30);
}

TEST(BCDefaultLAF, LeavesJuceDefaultsForWhatItDoesNotDraw)
{
    BCDefaultLAF laf;
    juce::LookAndFeel_V4 plain;

    // Each listed colour ID must match plain LookAndFeel_V4; the failure message names the ID in
    // hex.
    for (const int id : std::initializer_list<int>{
             juce::TextButton::buttonColourId, juce::Label::textColourId, juce::PopupMenu::backgroundColourId,
             juce::ResizableWindow::backgroundColourId, juce::Slider::thumbColourId,
             juce::TextEditor::backgroundColourId})
        EXPECT_EQ(laf.findColour(id), plain.findColour(id)) << juce::String::toHexString(id);

    juce::Label label;
    EXPECT_EQ(laf.getLabelFont(label), plain.getLabelFont(label));
    EXPECT_EQ(laf.getPopupMenuFont(), plain.getPopupMenuFont());
}

TEST(BCDefaultLAF, SharedInstanceOutlivesEveryHolderButNoLonger)
{
    // While any holder is alive, getShared hands out the same instance.
    auto first = BCDefaultLAF::getShared();
    auto second = BCDefaultLAF::getShared();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);

    juce::LookAndFeel::setDefaultLookAndFeel(first.get());

    // One of two editors closes: the other keeps its look.
    first.reset();
    // Releasing one holder keeps the instance installed as JUCE's default.
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), second.get());

    // The last one closes: JUCE's own look takes over; nothing points at a deleted look.
    second.reset();
    // Passes only if releasing the last holder also cleared JUCE's default look.
    EXPECT_EQ(dynamic_cast<BCDefaultLAF*>(&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    juce::TextButton button("after");
    button.setBounds(0, 0, 80, 30);
    // Painting a button afterwards must work with JUCE's own look; the image is thrown away.
    snapshot(button);

    // A later editor gets a fresh instance.
    auto next = BCDefaultLAF::getShared();
    ASSERT_NE(next, nullptr);
    // A count of 1 shows a fresh instance with no leftover holder.
    EXPECT_EQ(next.use_count(), 1);
}

// Standard widgets drawn with the default look, into default-look-sheet.png next to the test
// program, for a person to look at.
TEST(BCDefaultLAF, WidgetSheet)
{
    auto laf = BCDefaultLAF::getShared();
    // Installed as the default so every widget added below draws with it without its own
    // setLookAndFeel call.
    juce::LookAndFeel::setDefaultLookAndFeel(laf.get());

    juce::Component root;
    root.setSize(640, 420);

    struct Background : juce::Component
    {
        void paint(juce::Graphics& g) override
        {
            g.setGradientFill(juce::ColourGradient(BCColours::backgroundTop, 0.0f, 0.0f,
                                                   BCColours::backgroundBottom, 0.0f, (float)getHeight(),
                                                   false));
            g.fillAll();
        }
    } background;
    background.setBounds(root.getLocalBounds());
    root.addAndMakeVisible(background);

    juce::TextButton off("RESET"), on("SNAP TO GRID");
    on.setToggleState(true, juce::dontSendNotification);
    off.setBounds(20, 50, 140, 36);
    on.setBounds(180, 50, 160, 36);

    juce::TextEditor editor;
    editor.setText("My preset");
    editor.setBounds(20, 110, 200, 30);

    juce::Label label({}, "A label");
    label.setBounds(240, 110, 120, 30);

    juce::Slider slider;
    slider.setRange(0.0, 1.0);
    slider.setValue(0.4);
    slider.setBounds(20, 160, 300, 30);

    juce::ComboBox combo;
    combo.addItemList({"1/16", "1/8", "1/4"}, 1);
    combo.setSelectedId(2);
    combo.setBounds(340, 160, 120, 30);

    juce::ToggleButton toggle("Any channel");
    toggle.setBounds(480, 160, 140, 30);

    juce::TabbedComponent tabs(juce::TabbedButtonBar::TabsAtTop);
    tabs.addTab("Audio", BCColours::activeButton, new juce::Component(), true);
    tabs.addTab("MIDI", BCColours::activeButton, new juce::Component(), true);
    tabs.setTabBarDepth(28);
    tabs.setBounds(20, 210, 320, 90);

    juce::ResizableCornerComponent corner(&root, nullptr);
    corner.setBounds(root.getWidth() - 24, root.getHeight() - 24, 24, 24);

    for (juce::Component* c : std::initializer_list<juce::Component*>{&off, &on, &editor, &label, &slider,
                                                                      &combo, &toggle, &tabs, &corner})
        root.addAndMakeVisible(c);

    // The title bar and progress bars are not children of root, so they are drawn straight onto
    // the snapshot afterwards.
    auto image = root.createComponentSnapshot(root.getLocalBounds(), true, 1.0f);
    {
        juce::Graphics g(image);
        juce::DocumentWindow window("Sorvani", juce::Colours::black, juce::DocumentWindow::allButtons, false);
        laf->drawDocumentWindowTitleBar(window, g, root.getWidth(), 30, 0, root.getWidth() - 90, nullptr,
                                        false);

        double progress = 0.0;
        juce::ProgressBar bar(progress);
        bar.setSize(260, 18);
        for (const double value : {0.65, -1.0})
        {
            juce::Graphics::ScopedSaveState state(g);
            // The 0.65 bar goes at y 220 and the unknown bar at y 250. ScopedSaveState restores
            // the origin after each one.
            g.setOrigin(360, value < 0 ? 250 : 220);
            laf->drawProgressBar(g, bar, 260, 18, value, {});
        }
    }

    // Cleared before laf goes out of scope, so the default does not outlive the last holder.
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);

    const auto file = juce::File::getSpecialLocation(juce::File::currentExecutableFile)
                          .getSiblingFile("default-look-sheet.png");
    // FileOutputStream appends to an existing file, so the old sheet is deleted first.
    file.deleteFile();
    juce::FileOutputStream out(file);
    ASSERT_TRUE(out.openedOk());
    EXPECT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
}
