/*
 * Checks the settings overlay in the plugin and in the standalone program: it opens from the
 * header's settings button, closes with its close button, and keeps the manager's current extra
 * panel in step. It also checks where the heading, device section and mapping list are placed.
 * Device controls appear only when the editor sits inside a standalone window whose plugin holder
 * owns a device manager; otherwise the mapping list is centred on its own. The standalone cases
 * build real windows kept away from the machine's devices, and they pump messages so that layout
 * and visibility settle before checks.
 */
#include "overlays/BCSettingsPanel.h"

#include "EditorTestHelpers.h"
#include "StandaloneTestHelpers.h"
#include "standalone/BCAudioDeviceComponent.h"
#include "standalone/BCStandaloneFilterApp.h"
#include "standalone/BCStandaloneFilterWindow.h"

#include <gtest/gtest.h>

using testhelpers::EditorFixture;
using testhelpers::Mouse;

namespace
{
// Every window-sized overlay has its close button and title here (1024 x 768).
void expectHeading(const BCSettingsPanel& p)
{
    EXPECT_EQ(p.getBounds(), juce::Rectangle<int>(0, 0, 1024, 768));
    EXPECT_EQ(p.closeButton->getBounds(), juce::Rectangle<int>(785, 139, 30, 30));
    EXPECT_EQ(p.title->getBounds(), juce::Rectangle<int>(456, 82, 112, 164));
    EXPECT_EQ(p.title->getText(), "SETTINGS");
}

// The standalone program's window, kept away from the machine's devices.
struct StandaloneWindow
{
    StandaloneWindow()
    {
        // Isolation is set before the window is constructed, so the window is built already cut
        // off from the devices.
        standalonetest::isolateFromAudioDevices();
        window = std::make_unique<BCStandaloneFilterWindow>("Sorvani", juce::Colours::black, settings.get());
        window->setVisible(true);
        // Pumping lets the window's pending layout and messages run before a test inspects it.
        testhelpers::pumpMessages();
    }

    BCEditor& editor() const
    {
        // The editor is reached through the window's main content component, which holds it.
        auto* content =
            dynamic_cast<BCStandaloneFilterWindow::MainContentComponent*>(window->getContentComponent());
        return *dynamic_cast<BCEditor*>(content->editor.get());
    }

    // The settings are declared before the window, so they are built first and passed to it, and
    // they are destroyed after it.
    std::unique_ptr<juce::PropertiesFile> settings =
        std::make_unique<juce::PropertiesFile>(BCStandaloneFilterApp::getSettingsOptions());
    std::unique_ptr<BCStandaloneFilterWindow> window;
};
} // namespace

TEST(BCSettingsPanel, InThePluginTheMappingListStandsAloneAndTheCloseButtonCloses)
{
    EditorFixture f;
    f.putOnDesktop();
    auto& e = f.editor();
    auto& p = *e.settingsPanel;

    Mouse::clickCentre(*e.header->settingsButton);
    testhelpers::pumpMessages();
    ASSERT_TRUE(p.isShowing());
    EXPECT_EQ(f.manager().snapshot().currentExtraPanel, BCExtraPanel::settings);

    // The plugin has no device manager, so both device members stay null.
    EXPECT_EQ(p.devices, nullptr);
    EXPECT_EQ(p.deviceSection, nullptr);
    expectHeading(p);
    // The list is centred: (1024 - 370) / 2 = 327.
    EXPECT_EQ(p.mappingList->getBounds(), juce::Rectangle<int>(327, 184, 370, 519)) << "centred";
    testhelpers::saveSnapshot(e, "BCSettingsPanel-plugin");

    Mouse::clickCentre(*p.closeButton);
    testhelpers::pumpMessages();
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(f.manager().snapshot().currentExtraPanel, BCExtraPanel::none);
}

TEST(BCSettingsPanel, AStandaloneEditorWithoutItsWindowShowsNoDevices)
{
    // The wrapper type reads as standalone only while this object lives.
    testhelpers::ScopedWrapperType standalone(juce::AudioProcessor::wrapperType_Standalone);

    // Another processor's window on the desktop holds devices that are not this editor's.
    StandaloneWindow other;
    EditorFixture f;
    auto& p = *f.editor().settingsPanel;

    EXPECT_EQ(p.devices, nullptr);
    EXPECT_EQ(p.deviceSection, nullptr);
    // The mapping list is still centred at 327, because this editor has no window devices beside
    // it.
    EXPECT_EQ(p.mappingList->getX(), 327);

    f.manager().setCurrenExtraPanel(BCExtraPanel::settings);
    EXPECT_TRUE(p.isVisible());
}

TEST(BCSettingsPanel, InTheStandaloneProgramItShowsItsWindowsDevicesBesideTheList)
{
    testhelpers::ScopedWrapperType standalone(juce::AudioProcessor::wrapperType_Standalone);
    // Two windows make each panel find its own window's device manager and not the other one's.
    StandaloneWindow first, second;

    for (auto* w : {&first, &second})
    {
        auto& p = *w->editor().settingsPanel;
        ASSERT_EQ(p.devices, &w->window->getPluginHolder()->deviceManager);
        ASSERT_NE(p.deviceSection, nullptr);
        EXPECT_EQ(&p.deviceSection->getDeviceManager(), &w->window->getPluginHolder()->deviceManager);
        EXPECT_EQ(&p.deviceSection->getLookAndFeel(), &p.look);
    }

    // The first window is brought to the front so the click reaches its editor.
    first.window->toFront(true);
    auto& e = first.editor();
    auto& p = *e.settingsPanel;
    Mouse::clickCentre(*e.header->settingsButton);
    testhelpers::pumpMessages();
    ASSERT_TRUE(p.isShowing());

    expectHeading(p);
    EXPECT_EQ(p.deviceSection->getPosition(), juce::Point<int>(65, 197));
    EXPECT_EQ(p.deviceSection->getWidth(), 419);
    // With devices on the left, the list moves right of centre, to 568.
    EXPECT_EQ(p.mappingList->getBounds(), juce::Rectangle<int>(568, 184, 370, 519));
    testhelpers::saveSnapshot(*first.window, "BCSettingsPanel-standalone");
}
