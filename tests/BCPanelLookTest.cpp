/*
 * Tests the panel look-and-feel classes by drawing JUCE buttons, combo boxes, labels, tick boxes
 * and a level meter, then sampling pixels and fonts. Helpers compare colours with a tolerance,
 * count matching pixels in an area and take component snapshots. Wherever a look is set on a
 * component, it is cleared with setLookAndFeel(nullptr) before the look goes out of scope. The
 * last test checks nothing: it composes every look on one background and writes the image.
 */
#include "EditorTestHelpers.h"
#include "kit/BCButtonLAF.h"
#include "kit/BCColours.h"
#include "kit/BCFonts.h"
#include "kit/BCMidiOutComboLAF.h"
#include "kit/BCMidiSwitchButtonLAF.h"
#include "kit/BCPanelButtonLAF.h"
#include "kit/BCSettingsPanelLAF.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
bool near(juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return testhelpers::near(a, b, tolerance, true);
}

bool containsColour(const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    return testhelpers::countPixels(image, area, [&](juce::Colour c) { return near(c, colour, 2); }) > 0;
}

// Anti-aliased outlines: the colour, at whatever coverage.
bool outlined(juce::Colour c)
{
    // Edge pixels are only partly covered, so the outline colour is accepted at any alpha above 60
    // rather than full opacity.
    return testhelpers::near(c, BCColours::activeButton, 3) && c.getAlpha() > 60;
}

juce::Image snapshot(juce::Component& c)
{
    // Takes the whole component, children included, at scale 1, so image coordinates equal
    // component coordinates.
    return c.createComponentSnapshot(c.getLocalBounds(), true, 1.0f);
}

const juce::Colour transparent = juce::Colours::transparentBlack;
} // namespace

TEST(BCPanelLook, TextButtonsAreOutlinedPillsFilledAsEachLookSays)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<juce::LookAndFeel>()> make;
        bool toggled, down;
        bool filled;
        juce::Colour text;
    };
    const auto settings = [] { return std::make_unique<BCSettingsPanelLAF>(); };
    const auto control = [] { return std::make_unique<BCButtonLAF>(); };
    const auto save = [] { return std::make_unique<BCPanelButtonLAF>(); };

    // The save look stays unfilled when merely toggled and fills only while pressed; the settings
    // and control looks fill when toggled.
    for (const auto& c : {
             Case{"settings, on", settings, true, false, true, BCColours::whiteText},
             Case{"settings, off", settings, false, false, false, BCColours::grayText},
             Case{"settings, pressed", settings, false, true, true, BCColours::whiteText},
             Case{"control, on", control, true, false, true, BCColours::whiteText},
             Case{"control, off", control, false, false, false, BCColours::grayText},
             Case{"save, on", save, true, false, false, BCColours::whiteText},
             Case{"save, pressed", save, false, true, true, BCColours::whiteText},
         })
    {
        SCOPED_TRACE(c.name);
        const auto laf = c.make();
        juce::TextButton button("SAVE");
        button.setLookAndFeel(laf.get());
        button.setBounds(0, 0, 200, 40);
        button.setToggleState(c.toggled, juce::dontSendNotification);
        if (c.down)
            button.setState(juce::Button::buttonDown);

        const auto image = snapshot(button);
        // x 30 lies inside the pill but clear of the centred text.
        EXPECT_TRUE(near(image.getPixelAt(30, 20), c.filled ? BCColours::activeButton : transparent));
        EXPECT_TRUE(outlined(image.getPixelAt(100, 0))) << "outline along the top";
        // (1, 1) lies outside the rounded corner of a 40-pixel-high pill.
        EXPECT_EQ(image.getPixelAt(1, 1).getAlpha(), 0) << "corners are round";
        EXPECT_TRUE(containsColour(image, {60, 8, 80, 24}, c.text)) << "text in the middle";
        button.setLookAndFeel(nullptr);
    }
}

TEST(BCPanelLook, TextFontsFollowTheButtonHeight)
{
    juce::TextButton button("x");
    button.setSize(100, 50);
    BCSettingsPanelLAF settings;
    BCButtonLAF control;

    // The height argument is 999, yet the font is 20 (40 % of the 50-pixel button) for settings
    // and 13.5 (27 %) for control. The looks therefore size the font from the button's own height.
    const auto settingsFont = settings.getTextButtonFont(button, 999);
    EXPECT_FLOAT_EQ(settingsFont.getHeight(), 20.0f);
    EXPECT_FLOAT_EQ(settingsFont.getExtraKerningFactor(), 0.1f);
    EXPECT_EQ(settingsFont.getTypefacePtr(), BCFonts::fonts().font.getTypefacePtr());
    EXPECT_FLOAT_EQ(control.getTextButtonFont(button, 999).getHeight(), 13.5f);
}

TEST(BCPanelLook, ImageButtonOfTheControlPanelIsAPillWithoutText)
{
    BCButtonLAF laf;
    for (const bool on : {true, false})
    {
        juce::DrawableButton button("LOCK", juce::DrawableButton::ImageFitted);
        button.setLookAndFeel(&laf);
        button.setBounds(0, 0, 120, 40);
        button.setToggleState(on, juce::dontSendNotification);

        const auto image = snapshot(button);
        EXPECT_TRUE(near(image.getPixelAt(60, 20), on ? BCColours::activeButton : transparent)) << on;
        EXPECT_TRUE(outlined(image.getPixelAt(60, 0)));
        button.setLookAndFeel(nullptr);
    }
}

TEST(BCPanelLook, MidiSwitchShowsItsKnobLeftWhenOnAndRightWhenOff)
{
    BCMidiSwitchButtonLAF laf;
    for (const bool on : {true, false})
    {
        SCOPED_TRACE(on ? "on" : "off");
        juce::TextButton button;
        button.setLookAndFeel(&laf);
        button.setBounds(0, 0, 100, 50);
        button.setToggleState(on, juce::dontSendNotification);

        const auto image = snapshot(button);
        // The knob's centre sits half a track height in from either end.
        const juce::Point<int> left{25, 25}, right{75, 25};
        const auto knob = on ? BCColours::activeButton : BCColours::grayText;
        EXPECT_TRUE(near(image.getPixelAt((on ? left : right).x, 25), knob));
        EXPECT_TRUE(near(image.getPixelAt((on ? right : left).x, 25), transparent));
        EXPECT_TRUE(outlined(image.getPixelAt(50, 3))) << "track outline";
        button.setLookAndFeel(nullptr);
    }
}

TEST(BCPanelLook, LevelMeterLightsSevenBlocksWithTheLastRed)
{
    BCSettingsPanelLAF laf;
    struct Case
    {
        float level;
        int lit;
    };
    // Level 1 lights all seven blocks, 0.5 lights four, 2.5/7 lights two, and 0 lights none.
    for (const auto& c : {Case{1.0f, 7}, Case{0.5f, 4}, Case{2.5f / 7.0f, 2}, Case{0.0f, 0}})
    {
        SCOPED_TRACE(c.level);
        juce::Image image(juce::Image::ARGB, 146, 20, true);
        {
            juce::Graphics g(image);
            laf.drawLevelMeter(g, 146, 20, c.level);
        }
        // The blocks span 140 of the 146 pixels, 20 each, starting at x 3. Each is sampled at its
        // middle; for example, block 2 is sampled at 3 + 40 + 10 = 53.
        const auto blockWidth = 140 / 7;
        for (int i = 0; i < 7; ++i)
        {
            // Unlit blocks are the active button colour at alpha 0x66. Lit blocks are the active
            // button colour, except the seventh, which is red.
            const auto expected = i >= c.lit ? BCColours::activeButton.withAlpha((juce::uint8)0x66)
                                  : i == 6   ? juce::Colours::red
                                             : BCColours::activeButton;
            EXPECT_TRUE(near(image.getPixelAt(3 + i * blockWidth + blockWidth / 2, 10), expected)) << i;
        }
        EXPECT_TRUE(outlined(image.getPixelAt(70, 1))) << "outline";
    }
}

TEST(BCPanelLook, TickBoxIsADotOnlyWhenTicked)
{
    BCSettingsPanelLAF laf;
    juce::ToggleButton owner;
    struct Case
    {
        bool ticked, enabled;
        juce::Colour centre;
    };
    for (const auto& c : {Case{true, true, BCColours::activeButton},
                          Case{true, false, BCColours::normalButton}, Case{false, true, transparent}})
    {
        juce::Image image(juce::Image::ARGB, 40, 40, true);
        {
            juce::Graphics g(image);
            // Arguments: box at (4, 10), 20 × 20, then ticked and enabled from the case, neither
            // highlighted nor pressed.
            laf.drawTickBox(g, owner, 4.0f, 10.0f, 20.0f, 20.0f, c.ticked, c.enabled, false, false);
        }
        // A circle of diameter 16 from (4.1, 15).
        EXPECT_TRUE(near(image.getPixelAt(12, 23), c.centre)) << c.ticked << c.enabled;
    }
    // The settings look also makes list boxes' background and outline transparent.
    EXPECT_EQ(laf.findColour(juce::ListBox::backgroundColourId), transparent);
    EXPECT_EQ(laf.findColour(juce::ListBox::outlineColourId), transparent);
}

TEST(BCPanelLook, EveryLabelGetsTheFontOfItsHeightOrOfTheControlItIsBeside)
{
    BCSettingsPanelLAF laf;
    juce::Label label;
    label.setSize(200, 100);

    for (auto* text : {"MIDI inputs:", "Output:"})
    {
        label.setText(text, juce::dontSendNotification);
        // A 100-high label with no control gets a 45-point font, 45 % of its height, whatever its
        // text.
        EXPECT_FLOAT_EQ(laf.getLabelFont(label).getHeight(), 45.0f) << text;
    }

    // JUCE measures a new label beside its control with this font before the label has the
    // control's height: it must come out wide enough for its text.
    juce::Component parent;
    parent.setLookAndFeel(&laf);
    juce::ComboBox box;
    parent.addAndMakeVisible(box);
    juce::Label caption({}, "Sample rate:");
    caption.attachToComponent(&box, true);
    box.setBounds(300, 0, 100, 40);
    const auto font = laf.getLabelFont(caption);
    // 18 is 45 % of the 40-high box beside the caption, not of the caption's own height.
    EXPECT_FLOAT_EQ(font.getHeight(), 18.0f);
    // The width equals the text width rounded after adding 0.5, plus the left and right border.
    // That only holds if the label was measured with this same font.
    EXPECT_EQ(caption.getWidth(), juce::roundToInt(font.getStringWidthFloat(caption.getText()) + 0.5f) +
                                      caption.getBorderSize().getLeftAndRight());
    parent.setLookAndFeel(nullptr);
}

TEST(BCPanelLook, PopupMenusFollowTheComboBoxDrawnLast)
{
    BCMidiOutComboLAF midiOut;
    BCSettingsPanelLAF settings;
    struct Case
    {
        juce::LookAndFeel& laf;
        float percent;
    };
    for (const auto& c : {Case{midiOut, 39.0f}, Case{settings, 42.0f}})
    {
        SCOPED_TRACE(c.percent);
        // Below 1 before any box is drawn: the popup font depends on a box's height.
        EXPECT_LT(c.laf.getPopupMenuFont().getHeight(), 1.0f) << "no box drawn yet";

        juce::ComboBox box;
        box.setLookAndFeel(&c.laf);
        box.setBounds(0, 0, 120, 30);
        box.addItem("1", 1);
        box.setSelectedId(1, juce::dontSendNotification);
        const auto image = snapshot(box);

        // The popup font is the last drawn box's height times the look's percentage: 30 × 39 % =
        // 11.7 for MIDI out, and 30 × 42 % = 12.6 for settings.
        const auto expected = 30.0f * c.percent * 0.01f;
        EXPECT_FLOAT_EQ(c.laf.getPopupMenuFont().getHeight(), expected);
        EXPECT_TRUE(outlined(image.getPixelAt(60, 0))) << "pill outline";
        EXPECT_TRUE(near(image.getPixelAt(10, 15), transparent)) << "no fill, no arrow";
        EXPECT_TRUE(near(image.getPixelAt(110, 15), transparent)) << "no fill, no arrow";

        int width = 0, height = 0;
        // A standard height of 24 is kept as given. With 0, the height is 1.3 times the font
        // height; for MIDI out, 11.7 × 1.3 = 15.21, which rounds to 15.
        c.laf.getIdealPopupMenuItemSize("Channel 16", false, 24, width, height);
        EXPECT_EQ(height, 24);
        c.laf.getIdealPopupMenuItemSize("Channel 16", false, 0, width, height);
        EXPECT_EQ(height, juce::roundToInt(expected * 1.3f));
        EXPECT_GT(width, height);
        box.setLookAndFeel(nullptr);
    }
}

TEST(BCPanelLook, PopupItemsLightTheHighlightAndWhitenTheTickedItem)
{
    BCMidiOutComboLAF laf;
    const auto draw = [&](bool highlighted, bool ticked)
    {
        juce::Image image(juce::Image::ARGB, 100, 30, true);
        juce::Graphics g(image);
        // Drawn as an active item that is not a separator, with no sub-menu, shortcut text, icon
        // or text colour.
        laf.drawPopupMenuItem(g, {0, 0, 100, 30}, false, true, highlighted, ticked, false, "Channel 1", {},
                              nullptr, nullptr);
        return image;
    };

    const auto highlighted = draw(true, false);
    EXPECT_TRUE(near(highlighted.getPixelAt(3, 15), BCColours::activeButton));
    EXPECT_TRUE(near(highlighted.getPixelAt(0, 0), transparent)) << "one pixel of room around the fill";
    // Highlighted text stays grey; only a ticked item is drawn in white, and it gets no fill.
    EXPECT_TRUE(containsColour(highlighted, {20, 5, 60, 20}, BCColours::grayText));

    const auto ticked = draw(false, true);
    EXPECT_TRUE(near(ticked.getPixelAt(3, 15), transparent));
    EXPECT_TRUE(containsColour(ticked, {20, 5, 60, 20}, BCColours::whiteText));
}

// Not a check: writes every look side by side for a person to look at.
TEST(BCPanelLook, Snapshot)
{
    BCSettingsPanelLAF settings;
    BCButtonLAF control;
    BCPanelButtonLAF save;
    BCMidiSwitchButtonLAF midiSwitch;
    BCMidiOutComboLAF midiCombo;

    // A bare component that draws its look's level meter at a fixed level of 0.8.
    struct Meter : juce::Component
    {
        void paint(juce::Graphics& g) override
        {
            getLookAndFeel().drawLevelMeter(g, getWidth(), getHeight(), 0.8f);
        }
    };

    juce::Component panel;
    panel.setSize(620, 260);
    juce::TextButton settingsOn("CLEAR MAPPINGS"), settingsOff("RESET"), controlOn("RESET"), saveOn("SAVE");
    juce::TextButton switchOn, switchOff;
    juce::ToggleButton tick("Output 1"), untick("Output 2");
    juce::ComboBox combo;
    juce::Label midiLabel({}, "MIDI inputs:");
    Meter meter;

    const auto place = [&](juce::Component& c, juce::LookAndFeel& laf, juce::Rectangle<int> bounds)
    {
        c.setLookAndFeel(&laf);
        c.setBounds(bounds);
        panel.addAndMakeVisible(c);
    };
    place(settingsOn, settings, {10, 10, 180, 40});
    place(settingsOff, settings, {200, 10, 120, 40});
    place(controlOn, control, {330, 10, 120, 40});
    place(saveOn, save, {460, 10, 120, 40});
    place(switchOn, midiSwitch, {10, 70, 80, 40});
    place(switchOff, midiSwitch, {100, 70, 80, 40});
    place(combo, midiCombo, {200, 70, 140, 30});
    place(tick, settings, {360, 70, 120, 24});
    place(untick, settings, {360, 100, 120, 24});
    place(midiLabel, settings, {10, 120, 200, 24});
    place(meter, settings, {230, 150, 200, 20});
    settingsOn.setToggleState(true, juce::dontSendNotification);
    controlOn.setToggleState(true, juce::dontSendNotification);
    saveOn.setToggleState(true, juce::dontSendNotification);
    switchOn.setToggleState(true, juce::dontSendNotification);
    tick.setToggleState(true, juce::dontSendNotification);
    combo.addItem("Channel 1", 1);
    combo.setSelectedId(1, juce::dontSendNotification);

    // Added and sent to the back so the pills are drawn over the panel colour rather than over
    // transparency.
    struct Background : juce::Component
    {
        void paint(juce::Graphics& g) override { g.fillAll(BCColours::backgroundBottom); }
    } background;
    background.setBounds(panel.getLocalBounds());
    panel.addAndMakeVisible(background);
    background.toBack();

    const auto image = testhelpers::saveSnapshot(panel, "BCPanelLook");
    EXPECT_TRUE(image.isValid());

    // Clears each child's look before the components and looks go out of scope.
    for (auto* c : panel.getChildren())
        c->setLookAndFeel(nullptr);
}
