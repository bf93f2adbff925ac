/*
 * Tests of the MIDI-learn overlay, which puts one box over each command's control in the editor.
 * The fixture puts the editor on the desktop so that simulated clicks and hit tests reach real
 * components, and each helper pumps the message loop after acting so that the overlay has updated
 * before it is checked. Controllers arrive as control changes through one block of the audio
 * callback, and what the overlay shows is read back as box texts, a list of mapped boxes and its
 * info line. The tests cover box geometry at several sizes, picking and retargeting, learning,
 * removing, clearing, and commands whose control is missing.
 */
#include "overlays/BCMidiMappingPanel.h"

#include "EditorTestHelpers.h"
#include "core/BCTreeIdentifiers.h"
#include "strips/BCControlPanel.h"
#include "strips/BCQuickPresetsPanel.h"
#include "strips/BCSequencerPanel.h"
#include "widgets/BCLearnTargets.h"

#include <gtest/gtest.h>

using testhelpers::EditorFixture;
using testhelpers::Mouse;

namespace
{
// Numbers of the command table ("Dry_Wet", "Smoother", "Global_Dice", "Tension").
constexpr int dryWet = 7;
constexpr int smoother = 8;
constexpr int dice = 0;
constexpr int tension = 9;

struct LearnFixture : EditorFixture
{
    LearnFixture()
    {
        // Without the desktop, hit tests and mouse clicks would not reach the editor's components.
        putOnDesktop();
        testhelpers::Keyboard::focusWindow(editor());
    }

    BCMidiMappingPanel& overlay() const { return *editor().midiMappingPanel; }
    // Boxes are indexed by command number, the same numbers as the constants above.
    BCMidiMappingBox& box(int command) const { return *overlay().boxes[(size_t)command]; }
    BCMidiLearn& learn() const { return manager().midiLearn; }

    // The header's MIDI-learn button opens the overlay and closes it again.
    void toggleOverlay() const
    {
        // Raises the window without taking keyboard focus, so the click lands on the header
        // button.
        editor().toFront(false);
        Mouse::clickCentre(*editor().header->midiLearnButton);
        testhelpers::pumpMessages();
    }

    void click(juce::Component& c) const
    {
        Mouse::clickCentre(c);
        testhelpers::pumpMessages();
    }

    // A control change on channel 1 through one block of the audio callback, as from a device.
    void sendControlChange(int controller, int value) const
    {
        // A cleared two-channel block of 64 samples; the event sits at sample 0, so it is handled
        // in this one block.
        juce::AudioBuffer<float> buffer(2, 64);
        buffer.clear();
        juce::MidiBuffer midi;
        midi.addEvent(juce::MidiMessage::controllerEvent(1, controller, value), 0);
        testhelpers::runBlock(*processor, buffer, midi);
        // The learn notifications from the block reach the overlay only through the message loop.
        testhelpers::pumpMessages();
    }

    // What box `command` shows: its number, or "-" when it is empty; '*' when it is picked.
    juce::String shown(int command) const
    {
        auto& b = box(command);
        // A mapped box must show both its number and its remove button, and an empty box neither.
        // For example, a picked smoother with no mapping shows "-*", and after learning CC 20 it
        // shows "20*".
        const bool labelShown = b.ccLabel->isVisible() && b.removeButton->isVisible();
        EXPECT_EQ(labelShown, b.mapped) << command;
        return (b.mapped ? b.ccLabel->getText() : juce::String("-")) + (b.getToggleState() ? "*" : "");
    }

    // The boxes that show a mapping, as "command=cc" texts.
    juce::StringArray mappedBoxes() const
    {
        juce::StringArray result;
        // Boxes are listed in command order, so dice (0) comes before smoother (8), as in "0=7
        // 8=5".
        for (int command = 0; command < BCGlobal::numMidiCommands; ++command)
            if (box(command).mapped)
                result.add(juce::String(command) + "=" + box(command).ccLabel->getText());
        return result;
    }

    juce::String info() const { return overlay().infoLabel->getText(); }
};

// Every box lies exactly over its control, and nothing else of the window lies over the box.
void expectBoxesOverTheirTargets(BCEditor& e)
{
    auto& overlay = *e.midiMappingPanel;
    // The overlay must cover the whole editor, so that its coordinates match the editor's.
    ASSERT_EQ(overlay.getBounds(), e.getLocalBounds());

    for (int command = 0; command < BCGlobal::numMidiCommands; ++command)
    {
        const auto& id = BCGlobal::midiCommands[command].id;
        auto& box = *overlay.boxes[(size_t)command];
        ASSERT_NE(box.target, nullptr) << id;
        EXPECT_EQ(box.target->getComponentID(), id);
        EXPECT_EQ(box.getTooltip(), id);

        // The target's bounds are converted into editor coordinates, and the box must match them
        // exactly.
        const auto over = e.getLocalArea(box.target.getComponent(), box.target->getLocalBounds());
        EXPECT_EQ(box.getBounds(), over) << id;

        // The tension slider is never shown (it has no size), and so neither is its box.
        if (command == tension)
            continue;

        EXPECT_FALSE(over.isEmpty()) << id;
        // Hit-testing the centre must find the box itself, so no other component lies above it.
        EXPECT_EQ(e.getComponentAt(over.getCentre()), &box) << id;
    }
}
} // namespace

TEST(BCMidiMappingPanel, TheFortyTwoBoxesLieOverTheirControlsAtEverySize)
{
    LearnFixture f;
    auto& e = f.editor();

    // A common size, the smallest width with a short height, and a large size.
    for (auto size : {juce::Point<int>(1024, 768), juce::Point<int>(BCEditor::minimumWidth, 192),
                      juce::Point<int>(1600, 1200)})
    {
        e.setSize(size.x, size.y);
        testhelpers::pumpMessages();
        // The overlay is opened after each resize and closed again at the end of the loop, so each
        // size lays the boxes out afresh.
        f.manager().setCurrenExtraPanel(BCExtraPanel::midiLearn);
        testhelpers::pumpMessages();
        ASSERT_TRUE(f.overlay().isShowing());

        SCOPED_TRACE(juce::String(size.x) + " x " + juce::String(size.y));
        expectBoxesOverTheirTargets(e);

        // Its own controls: the info line in the middle and the button under it.
        const int w = size.x, h = size.y;
        // The info line is 10% of the height, centred vertically: at 768 high it is 76 high at y
        // 346. The clear button starts at 65% of the height, which is 499 at 768 high.
        EXPECT_EQ(f.overlay().infoLabel->getBounds(),
                  juce::Rectangle<int>(0, (h - (int)(h * 0.1f)) / 2, w, (int)(h * 0.1f)));
        EXPECT_EQ(f.overlay().clearButton->getBounds().getY(), (int)((float)h * 65.0f * 0.01f));

        f.manager().setCurrenExtraPanel(BCExtraPanel::none);
    }

    e.setSize(BCEditor::minimumWidth, 192);
    f.manager().setCurrenExtraPanel(BCExtraPanel::midiLearn);
    testhelpers::pumpMessages();
    testhelpers::saveSnapshot(e, "BCMidiMappingPanel-smallest");
}

TEST(BCMidiMappingPanel, LearnsFromTheAudioCallbackAndTheLearnedCommandWorks)
{
    // Dry/wet was learned on CC 5 in an earlier session.
    LearnFixture f;
    // Teaches directly and then disarms with `noMapping`, so the overlay opens with one mapping
    // and nothing picked.
    f.learn().armLearning((unsigned char)dryWet);
    f.learn().learnController(5);
    f.learn().armLearning(BCGlobal::noMapping);
    testhelpers::pumpMessages();

    f.toggleOverlay();
    ASSERT_TRUE(f.overlay().isShowing());
    ASSERT_TRUE(f.learn().snapshot().active);
    EXPECT_EQ(f.mappedBoxes(), juce::StringArray(juce::String(dryWet) + "=5"));
    EXPECT_EQ(f.info(), BCMidiMappingPanel::pickAControlText);

    // Nothing is picked yet: a controller teaches nothing.
    f.sendControlChange(20, 64);
    EXPECT_EQ(f.mappedBoxes(), juce::StringArray(juce::String(dryWet) + "=5"));

    f.click(f.box(smoother));
    EXPECT_EQ(f.shown(smoother), "-*");
    EXPECT_EQ(f.learn().snapshot().mappingComponent, smoother);
    EXPECT_EQ(f.info(), BCMidiMappingPanel::moveAControllerText);
    testhelpers::saveSnapshot(f.editor(), "BCMidiMappingPanel-learning");

    f.sendControlChange(20, 64);
    EXPECT_EQ(f.shown(smoother), "20*");
    // A controller taken by learning is not also applied to the command, so the smoothing stays at
    // its default.
    EXPECT_EQ(f.manager().panner.snapshot().smooth, BCGlobal::smoothDefault) << "learning runs nothing";
    // The learned controller is stored in the tree under the command's id.
    EXPECT_EQ((int)f.processor->parameters.state.getChildWithName(BCTreeIdentifiers::noAutoParent)
                  [juce::Identifier("Smoother")],
              20)
        << "saved";

    // A controller that another command had moves over to the one under learn.
    f.sendControlChange(5, 64);
    EXPECT_EQ(f.shown(dryWet), "-");
    EXPECT_EQ(f.shown(smoother), "5*");

    // Picking another box retargets the learning; a second click on it keeps it picked.
    f.click(f.box(dice));
    f.click(f.box(dice));
    // Picking dice takes the pick from smoother, which keeps its mapping.
    EXPECT_EQ(f.shown(smoother), "5");
    EXPECT_EQ(f.shown(dice), "-*");
    f.sendControlChange(7, 127);
    EXPECT_EQ(f.mappedBoxes().joinIntoString(" "), juce::String(dice) + "=7 " + juce::String(smoother) + "=5");

    // Closing the overlay switches learn off, so controllers drive their commands again.
    f.toggleOverlay();
    ASSERT_FALSE(f.overlay().isVisible());
    ASSERT_FALSE(f.learn().snapshot().active);

    // Value 0 on CC 5, now smoother's, sets the smoothing to 0.
    f.sendControlChange(5, 0);
    EXPECT_EQ(f.manager().panner.snapshot().smooth, 0.0f) << "the learned controller drives its command";
    const auto before = testhelpers::pointsOf(f.manager().curve);
    f.sendControlChange(7, 127);
    EXPECT_NE(testhelpers::pointsOf(f.manager().curve), before) << "and the dice throws";

    f.toggleOverlay();
    testhelpers::saveSnapshot(f.editor(), "BCMidiMappingPanel");
}

TEST(BCMidiMappingPanel, ClosingDisarmsTheBoxAndReopeningTeachesNothingUntilOneIsPicked)
{
    LearnFixture f;
    f.toggleOverlay();
    f.click(f.box(smoother));
    ASSERT_EQ(f.learn().snapshot().mappingComponent, smoother);

    // Closing the overlay clears the armed command, so reopening starts with nothing picked.
    f.toggleOverlay();
    EXPECT_EQ(f.learn().snapshot().mappingComponent, BCGlobal::noMapping);

    f.toggleOverlay();
    ASSERT_TRUE(f.overlay().isShowing());
    EXPECT_EQ(f.shown(smoother), "-") << "not picked";
    EXPECT_EQ(f.info(), BCMidiMappingPanel::pickAControlText);

    f.sendControlChange(20, 64);
    EXPECT_TRUE(f.mappedBoxes().isEmpty());
    EXPECT_EQ(f.learn().getMappings()[(size_t)smoother], BCGlobal::noMapping);
}

TEST(BCMidiMappingPanel, ControllerZeroIsAControllerAfterReopeningToo)
{
    LearnFixture f;
    f.toggleOverlay();
    f.click(f.box(dryWet));
    // Controller 0 must be learned as a controller, not taken for "none": the box shows "0*".
    f.sendControlChange(0, 64);
    EXPECT_EQ(f.shown(dryWet), "0*");

    f.toggleOverlay();
    // With the overlay closed, value 0 on controller 0 drives dry/wet to 0.
    f.sendControlChange(0, 0);
    EXPECT_EQ(f.manager().dryWet.snapshot().dryWetAmount, 0.0f);

    // Also from a new editor on the state saved with it.
    f.open();
    // The new editor is put on the desktop again before clicks are sent to it.
    f.putOnDesktop();
    f.toggleOverlay();
    EXPECT_EQ(f.shown(dryWet), "0");
}

TEST(BCMidiMappingPanel, RemoveButtonAndClearMappingsEmptyTheBoxes)
{
    LearnFixture f;
    // Mappings include the last command, 41, on the highest controller, 127.
    for (auto [command, cc] : {std::pair{dice, 3}, std::pair{dryWet, 4}, std::pair{41, 127}})
    {
        f.learn().armLearning((unsigned char)command);
        f.learn().learnController((unsigned char)cc);
    }

    f.toggleOverlay();
    EXPECT_EQ(f.mappedBoxes().size(), 3);

    f.click(f.box(dice));
    // Dice stays picked while dry/wet's remove button is clicked, to show that removing one box
    // leaves the pick alone.
    f.click(*f.box(dryWet).removeButton);
    EXPECT_EQ(f.learn().getMappings()[(size_t)dryWet], BCGlobal::noMapping);
    EXPECT_EQ(f.shown(dryWet), "-");
    EXPECT_EQ(f.shown(dice), "3*") << "the picked box stays picked";
    EXPECT_EQ(f.learn().snapshot().mappingComponent, dice);
    EXPECT_EQ(f.info(), BCMidiMappingPanel::pickAControlText);

    f.click(*f.overlay().clearButton);
    EXPECT_TRUE(f.mappedBoxes().isEmpty());
    for (int cc : f.learn().getMappings())
        EXPECT_EQ(cc, BCGlobal::noMapping);

    // Clicks beside the boxes reach nothing underneath.
    const auto before = f.manager().snapshot().currentExtraPanel;
    // A click 5 px in from the overlay's bottom-left corner lies beside every box; the extra panel
    // staying unchanged shows the click reached nothing underneath.
    Mouse::click(f.overlay(), {5, f.overlay().getHeight() - 5});
    testhelpers::pumpMessages();
    EXPECT_EQ(f.manager().snapshot().currentExtraPanel, before);
}

TEST(BCMidiMappingPanel, ACommandWithoutItsControlGetsAnEmptyBoxAndNoTooltip)
{
    // The editor stays off the desktop here; the overlay under test is built on its own targets,
    // not the editor's.
    EditorFixture f;
    auto& e = f.editor();

    // Only dry/wet is registered; the dice's control went away after it registered.
    BCLearnTargets targets(f.manager().midiLearn);
    targets.add(BCGlobal::drywetID, *e.controlPanel->dryWetSlider);
    {
        // The component is destroyed at the end of this block, after it registered, so the dice
        // box must find no target.
        juce::Component gone;
        targets.add(BCGlobal::globalDiceID, gone);
    }

    // Laid out over the whole editor, so registered targets get real bounds.
    BCMidiMappingPanel overlay(f.manager(), targets);
    overlay.setBounds(e.getLocalBounds());

    // Dice's control is gone and smoother's was never registered; each gets a box with no target,
    // no tooltip and empty bounds.
    for (int command : {dice, smoother})
    {
        auto& box = *overlay.boxes[(size_t)command];
        EXPECT_EQ(box.target, nullptr) << command;
        EXPECT_TRUE(box.getTooltip().isEmpty()) << command;
        EXPECT_TRUE(box.getBounds().isEmpty()) << command;
    }
    EXPECT_EQ(overlay.boxes[(size_t)dryWet]->target, e.controlPanel->dryWetSlider.get()) << "the others are found";
}
