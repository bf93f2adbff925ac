/*
 * Drives the editor's control panel with simulated mouse and key input. It checks that each
 * control changes the model once and that the matching host parameter follows. It also checks that
 * changes from the interface thread, a worker thread, host parameters and a restored session show
 * in the controls with no echo back into the model. ModelLog counts model notifications by name,
 * which catches doubled or echoed changes. Menu choices go through the real pop-up window by
 * keyboard and are retried when the menu closes early.
 */
#include "strips/BCControlPanel.h"
#include "BCModelTestAccess.h"
#include "EditorTestHelpers.h"
#include "ProcessorTestHelpers.h"
#include "core/BCTreeIdentifiers.h"
#include "kit/BCColours.h"
#include "strips/BCSequencerPanel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>

namespace ids = BCTreeIdentifiers;
using testhelpers::Mouse;
using testhelpers::parameterValue;
using testhelpers::pumpMessages;
using testhelpers::pumpUntil;

namespace
{
// Counts every model notification the strip's controls could cause, by name.
struct ModelLog : BCDryWet::Listener,
                  BCPanner::Listener,
                  BCSequencer::Listener,
                  BCCurve::Listener,
                  BCPlayhead::Listener
{
    // Registers with each of the five model parts whose notifications the panel's controls can
    // cause.
    explicit ModelLog(BCManager& m)
    {
        connections += m.dryWet.listeners.connect(this);
        connections += m.panner.listeners.connect(this);
        connections += m.sequencer.listeners.connect(this);
        connections += m.curve.listeners.connect(this);
        connections += m.playhead.listeners.connect(this);
    }

    void dryWetChanged(float) override { ++counts["dryWet"]; }
    void byPassActiveChanged(bool) override { ++counts["byPass"]; }
    void acrossStateChanged(bool) override { ++counts["across"]; }
    void smoothChanged(float) override { ++counts["smooth"]; }
    void thresholdChanged(float) override { ++counts["threshold"]; }
    void gridQuantizationChanged(BCGridQuantization) override { ++counts["grid"]; }
    void gridQuantizationActiveChanged(bool) override { ++counts["snap"]; }
    void infintiyActiveChanged(bool) override { ++counts["infinity"]; }
    void infinityStepsChanged(unsigned char) override { ++counts["steps"]; }
    void selectedCurveChanged(BCCurve::Point::Type) override { ++counts["tool"]; }
    void complexityChanged(BCComplexity) override { ++counts["complexity"]; }
    void lockActiveChanged(bool) override { ++counts["lock"]; }
    void resetLockChanged() override { ++counts["resetLock"]; }
    void triggerCurveShapeChanged(BCShapes) override { ++counts["shape"]; }
    void loopLengthChanged(BCLoopLength) override { ++counts["loopLength"]; }

    int total() const
    {
        // The sum over every name, used where a test expects an exact number of changes in all.
        int n = 0;
        for (const auto& [name, count] : counts)
            n += count;
        return n;
    }

    std::map<std::string, int> counts;
    BCConnections connections;
};

// A press that stays down until released: the across button acts while held.
void sendToPeer(juce::Component& c, juce::Point<int> local, bool down)
{
    // Each event is stamped 1000 ms after the last, so no two presses are close enough to count as
    // a double-click and events stay in order.
    static juce::int64 time = juce::Time::currentTimeMillis();
    // Needs the component on the desktop, since getPeer is null otherwise. Sending through the
    // peer lets the button see a real press and a separate release.
    auto* peer = c.getPeer();
    peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse,
                           peer->globalToLocal(c.localPointToGlobal(local.toFloat())),
                           down ? juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
                           juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                           time += 1000);
}

// The window of the open pop-up menu, if any.
juce::Component* openMenu()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent(i);
            c->isShowing() && juce::String(typeid(*c).name()).contains("MenuWindow"))
            return c;
    return nullptr;
}

// Opens the combo box's menu with a click and chooses the item with the id by keys, as a user may.
// (The menu follows a held mouse button on a timer of its own, which the test's instant events slip
// past.)
bool pickOnce(juce::ComboBox& combo, int itemId)
{
    Mouse::clickCentre(combo);
    if (!pumpUntil([] { return openMenu() != nullptr; }))
        return false;
    // Gives the freshly opened menu time to settle before keys are sent to it.
    pumpMessages(100);

    // The menu opens with the chosen item highlighted.
    constexpr int up = 0xff52, down = 0xff54;
    // Steps one item per key tap from the selected id to the target, counting on the ids being
    // consecutive rows. For example, going from 2 to 4 takes two taps down.
    for (int id = combo.getSelectedId(); id != itemId; id += id < itemId ? 1 : -1)
    {
        // The menu is looked up again before each tap, because it may have closed in between.
        auto* menu = openMenu();
        if (menu == nullptr)
            return false;
        testhelpers::Keyboard::tap(*menu, id < itemId ? down : up);
    }
    auto* menu = openMenu();
    if (menu == nullptr)
        return false;
    testhelpers::Keyboard::tap(*menu, testhelpers::Keyboard::returnKey);
    // Succeeds only if the menu closed and the box now holds the target id.
    return pumpUntil([] { return openMenu() == nullptr; }) && combo.getSelectedId() == itemId;
}

// A busy machine may take the keyboard from the menu, which then closes: the user opens it again.
bool pick(juce::ComboBox& combo, int itemId)
{
    // Up to three tries. Each try opens the menu afresh.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        if (pickOnce(combo, itemId))
            return true;
        // A menu left half-open is allowed to close before the next click.
        pumpUntil([] { return openMenu() == nullptr; });
    }
    return false;
}

struct BCControlPanelTest : testing::Test
{
    BCControlPanelTest()
    {
        // The editor is on the desktop with keyboard focus, so real menus and key taps reach it.
        fixture.putOnDesktop();
        testhelpers::Keyboard::focusWindow(fixture.editor());
        pumpMessages(50);
    }

    BCControlPanel& panel() { return *fixture.editor().controlPanel; }
    float parameter(const juce::String& id) { return parameterValue(*fixture.processor, id); }

    testhelpers::EditorFixture fixture;
    // Declared after fixture, so it binds to the manager once the fixture has built it.
    BCManager& m = fixture.manager();
};

// Tests that choose from pop-up menus run on their own: a menu closes when another test's window
// takes the keyboard.
using BCControlPanelMenus = BCControlPanelTest;
} // namespace

TEST_F(BCControlPanelMenus, EachClickChangesTheModelOnceAndItsParameterFollows)
{
    auto& p = panel();
    ModelLog log(m);

    // A click on a bar slider sets the value under the mouse.
    Mouse::click(*p.dryWetSlider, {p.dryWetSlider->getWidth() / 4, p.dryWetSlider->getHeight() / 2});
    // A click at a quarter of the width gives about 0.25, and the parameter must equal the model's
    // value exactly.
    EXPECT_NEAR(m.dryWet.snapshot().dryWetAmount, 0.25f, 0.02f);
    EXPECT_EQ(parameter(ids::dryWetAtt), m.dryWet.snapshot().dryWetAmount);

    Mouse::click(*p.smoothSlider, {p.smoothSlider->getWidth() * 3 / 4, p.smoothSlider->getHeight() / 2});
    EXPECT_NEAR(m.panner.snapshot().smooth, 0.75f, 0.02f);
    EXPECT_EQ(parameter(ids::smoothAtt), m.panner.snapshot().smooth);

    // Each button flips from its default. The expectations show bypass and snap start on, and lock
    // and infinity start off.
    Mouse::clickCentre(*p.byPassComponent->switchButton);
    EXPECT_FALSE(m.dryWet.snapshot().byPassActive);
    EXPECT_EQ(parameter(ids::byPassAtt), 0.0f);

    Mouse::clickCentre(*p.lockAndResetButtons->lockButton);
    EXPECT_TRUE(m.curve.settings().lockActive);
    EXPECT_EQ(parameter(ids::keyLockAtt), 1.0f);

    Mouse::clickCentre(*p.infinityComponent->infinityButton);
    EXPECT_TRUE(m.sequencer.snapshot().infinityActive);
    EXPECT_EQ(parameter(ids::InfinityButtonAtt), 1.0f);

    Mouse::clickCentre(*p.snapToGridButton);
    EXPECT_FALSE(m.sequencer.snapshot().gridQuantizationActive);
    EXPECT_EQ(parameter(ids::snapToGridButtonAtt), 0.0f);

    ASSERT_TRUE(pick(*p.gridCombo, 4));
    // The combo's item id is one more than the model's index, and the parameter takes the id.
    EXPECT_EQ(m.sequencer.snapshot().gridQuantization, 3);
    EXPECT_EQ(parameter(ids::gridQuantizationAtt), 4.0f);

    ASSERT_TRUE(pick(*p.loopLengthCombo, 7));
    EXPECT_EQ(m.playhead.snapshot().loopLength, 6);
    EXPECT_EQ(parameter(ids::loopLengthAtt), 7.0f);

    // Tool and complexity buttons use the same number for index, model value and parameter.
    Mouse::clickCentre(*p.editorToolsButtons->buttons[2]);
    EXPECT_EQ(m.curve.settings().selectedCurve, 2);
    EXPECT_EQ(parameter(ids::editorToolsAtt), 2.0f);
    EXPECT_TRUE(p.editorToolsButtons->buttons[2]->getToggleState());
    EXPECT_FALSE(p.editorToolsButtons->buttons[1]->getToggleState());

    Mouse::clickCentre(*p.complexityComponent->buttons[0]);
    EXPECT_EQ(m.curve.settings().complexity, 0);
    EXPECT_EQ(parameter(ids::complexModeAtt), 0.0f);
    EXPECT_TRUE(p.complexityComponent->buttons[0]->getToggleState());

    // Lets queued notifications arrive before counting, so a late echo would show as a second
    // count.
    pumpMessages(100);
    for (const auto* name : {"dryWet", "smooth", "byPass", "lock", "infinity", "snap", "grid", "loopLength",
                             "tool", "complexity"})
        EXPECT_EQ(log.counts[name], 1) << name << ": one change per click, no echo";

    // The lit tool clicked again stays lit and changes nothing.
    Mouse::clickCentre(*p.editorToolsButtons->buttons[2]);
    EXPECT_TRUE(p.editorToolsButtons->buttons[2]->getToggleState());
    EXPECT_EQ(log.counts["tool"], 1);
}

TEST_F(BCControlPanelTest, StepArrowsResetThePassCounterOncePerClickAndStopAtTheEnds)
{
    auto& inf = *panel().infinityComponent;
    ModelLog log(m);
    ASSERT_EQ(m.sequencer.snapshot().infinitySteps, 1);

    // The pass count is set through test access to see whether a step change resets it.
    BCModelTestAccess::infinityPassCount(m.sequencer) = 3;
    Mouse::clickCentre(*inf.previousButton);
    EXPECT_EQ(m.sequencer.snapshot().infinitySteps, 1);
    // No change happens at the lower end, so there is no reset either.
    EXPECT_EQ(m.sequencer.snapshot().infinityPassCount, 3) << "nothing below 1";

    Mouse::clickCentre(*inf.nextButton);
    Mouse::clickCentre(*inf.nextButton);
    EXPECT_EQ(m.sequencer.snapshot().infinitySteps, 3);
    EXPECT_EQ(m.sequencer.snapshot().infinityPassCount, 0);
    EXPECT_EQ(parameter(ids::InfinityCounterAtt), 3.0f);
    EXPECT_EQ(inf.stepsSlider->getValue(), 3.0);
    pumpMessages(100);
    EXPECT_EQ(log.counts["steps"], 2);

    // Setting the value directly is the third notification, and the click at 64 adds none.
    m.sequencer.setInfinitySteps(64);
    pumpMessages(100);
    Mouse::clickCentre(*inf.nextButton);
    EXPECT_EQ(m.sequencer.snapshot().infinitySteps, 64);
    EXPECT_EQ(log.counts["steps"], 3) << "nothing above 64";

    // A drag on the count moves it by the distance dragged, not to where the mouse went down.
    const auto centre = inf.stepsSlider->getLocalBounds().getCentre();
    // Dragging 40 pixels down from the centre must lower the count, whatever value lies under the
    // centre.
    Mouse::drag(*inf.stepsSlider, centre, centre + juce::Point<int>(0, 40));
    EXPECT_LT(m.sequencer.snapshot().infinitySteps, 64);
    EXPECT_EQ(parameter(ids::InfinityCounterAtt), (float)m.sequencer.snapshot().infinitySteps);
}

TEST_F(BCControlPanelTest, DiceResetAndShapesActOnTheCurve)
{
    auto& p = panel();
    // Starts from no stock shape and a single point that the reset later keeps as locked.
    m.curve.setCurveShape(BCShapes::none);
    m.curve.addPoint(0.5f, 0.9f, 0, true, true);
    pumpMessages(50);

    Mouse::clickCentre(*p.diceButton);
    EXPECT_GT(m.curve.snapshot().points.size(), 1u);

    Mouse::clickCentre(*p.resetButton);
    ASSERT_EQ(m.curve.snapshot().points.size(), 1u) << "RESET keeps the locked point";
    EXPECT_TRUE(m.curve.snapshot().points.front().lock);

    // The lock-reset button unlocks every point and switches the lock off.
    m.curve.setLockActive(true);
    pumpMessages(50);
    Mouse::clickCentre(*p.lockAndResetButtons->resetButton);
    EXPECT_FALSE(m.curve.snapshot().points.front().lock);
    EXPECT_FALSE(m.curve.settings().lockActive);
    // The parameter follows asynchronously, so the test waits for it.
    EXPECT_TRUE(pumpUntil([&] { return parameter(ids::keyLockAtt) == 0.0f; }));
    EXPECT_FALSE(p.lockAndResetButtons->lockButton->getToggleState());

    for (int i = 0; i < 3; ++i)
    {
        // Each click lights its own button and unlights the other two.
        Mouse::clickCentre(*p.shapeButtons->buttons[(size_t)i]);
        EXPECT_EQ(m.curve.settings().shape, (BCShapes)i);
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(p.shapeButtons->buttons[(size_t)j]->getToggleState(), i == j);
    }

    // Editing the curve leaves the stock shapes.
    m.curve.removeUnlockedPoints(true);
    pumpMessages(50);
    for (auto& b : p.shapeButtons->buttons)
        EXPECT_FALSE(b->getToggleState());
}

TEST_F(BCControlPanelTest, AcrossActsWhileHeldAndTheCaptionShowsTheRealStateAfterwards)
{
    auto& p = panel();
    auto& across = *p.byPassComponent->acrossButton;
    const auto caption = [&] { return p.byPassCaption->findColour(juce::Label::textColourId); };
    const auto centre = across.getLocalBounds().getCentre();

    for (const bool effectOn : {true, false})
    {
        SCOPED_TRACE(effectOn);
        m.dryWet.setByPassActive(effectOn);
        pumpMessages(50);
        // The caption is grey while bypass is active and white otherwise.
        EXPECT_EQ(caption(), effectOn ? BCColours::grayText : BCColours::whiteText);

        // The mouse is moved over the button before the press, as a real user's would be.
        Mouse::moveTo(across, centre);
        sendToPeer(across, centre, true);
        EXPECT_TRUE(m.dryWet.snapshot().acrossActive);
        // While the button is held the caption is white, whatever the bypass state.
        EXPECT_EQ(caption(), BCColours::whiteText);

        sendToPeer(across, centre, false);
        EXPECT_FALSE(m.dryWet.snapshot().acrossActive);
        // On release, the caption goes back to reflecting the bypass state.
        EXPECT_EQ(caption(), effectOn ? BCColours::grayText : BCColours::whiteText);
    }
}

TEST_F(BCControlPanelTest, ModelChangesShowInTheControlsWithoutEcho)
{
    auto& p = panel();
    ModelLog log(m);

    // From the interface's thread (a preset, undo) and from the audio thread (learned commands).
    const auto changeModel = [this](bool second)
    {
        m.dryWet.setDryWet(second ? 0.6f : 0.3f);
        m.panner.setSmooth(second ? 0.8f : 0.4f);
        m.dryWet.setByPassActive(second);
        m.sequencer.setGridQuantization(second ? 5 : 3);
        m.sequencer.setGridQuantizationActive(second);
        m.playhead.setLoopLength(second ? 8 : 2);
        m.curve.setLockActive(!second);
        m.sequencer.setInfinityActive(!second);
        m.sequencer.setInfinitySteps(second ? 40 : 9);
        m.curve.setComplexity(second ? 1 : 2);
        m.curve.setSelectedCurve(second ? 1 : 0);
    };

    for (const bool fromAudioThread : {false, true})
    {
        SCOPED_TRACE(fromAudioThread);
        log.counts.clear();
        if (fromAudioThread)
            testhelpers::runOnWorkerThread([&] { changeModel(true); });
        else
            changeModel(false);

        const bool s = fromAudioThread;
        // The test waits until the step count shows the new value, then pumps more so the other
        // controls catch up too.
        EXPECT_TRUE(pumpUntil([&] { return p.infinityComponent->stepsSlider->getValue() == (s ? 40.0 : 9.0); }));
        pumpMessages(150);

        EXPECT_FLOAT_EQ((float)p.dryWetSlider->getValue(), s ? 0.6f : 0.3f);
        EXPECT_FLOAT_EQ((float)p.smoothSlider->getValue(), s ? 0.8f : 0.4f);
        EXPECT_EQ(p.byPassComponent->switchButton->getToggleState(), s);
        // Combo ids for grid and loop length are one more than the model values: 5 shows as 6 and
        // 8 as 9.
        EXPECT_EQ(p.gridCombo->getSelectedId(), s ? 6 : 4);
        EXPECT_EQ(p.snapToGridButton->getToggleState(), s);
        EXPECT_EQ(p.loopLengthCombo->getSelectedId(), s ? 9 : 3);
        EXPECT_EQ(p.lockAndResetButtons->lockButton->getToggleState(), !s);
        EXPECT_EQ(p.infinityComponent->infinityButton->getToggleState(), !s);
        EXPECT_TRUE(p.complexityComponent->buttons[s ? 1u : 2u]->getToggleState());
        EXPECT_TRUE(p.editorToolsButtons->buttons[s ? 1u : 0u]->getToggleState());

        // The parameters follow the model, and nothing comes back into it.
        EXPECT_FLOAT_EQ(parameter(ids::dryWetAtt), s ? 0.6f : 0.3f);
        EXPECT_EQ(parameter(ids::gridQuantizationAtt), s ? 6.0f : 4.0f);
        EXPECT_EQ(parameter(ids::InfinityCounterAtt), s ? 40.0f : 9.0f);
        EXPECT_EQ(parameter(ids::complexModeAtt), s ? 1.0f : 2.0f);
        EXPECT_EQ(parameter(ids::editorToolsAtt), s ? 1.0f : 0.0f);
        // Eleven setters and eleven notifications mean no control wrote its new value back into
        // the model.
        EXPECT_EQ(log.total(), 11) << "one notification per change";
    }
}

TEST_F(BCControlPanelTest, HostParametersMoveControlsAndModelOnce)
{
    auto& p = panel();
    ModelLog log(m);

    // As a host automates during playback.
    std::thread audio(
        [&]
        {
            // Runs on a thread of its own, and the join below means the model is read only after
            // every set has returned.
            auto& processor = *fixture.processor;
            testhelpers::setParameter(processor, ids::dryWetAtt, 0.2f);
            // Parameter 12 is combo id 12, which is model index 11.
            testhelpers::setParameter(processor, ids::gridQuantizationAtt, 12.0f);
            testhelpers::setParameter(processor, ids::InfinityCounterAtt, 17.0f);
            testhelpers::setParameter(processor, ids::byPassAtt, 0.0f);
            // Tension has no listener in ModelLog, so seven parameter sets give six counts.
            testhelpers::setParameter(processor, ids::tensionAtt, 0.4f);
            testhelpers::setParameter(processor, ids::editorToolsAtt, 0.0f);
            testhelpers::setParameter(processor, ids::complexModeAtt, 0.0f);
        });
    audio.join();

    EXPECT_EQ(m.dryWet.snapshot().dryWetAmount, 0.2f);
    EXPECT_EQ(m.sequencer.snapshot().gridQuantization, 11);
    EXPECT_EQ(m.sequencer.snapshot().infinitySteps, 17);
    EXPECT_FALSE(m.dryWet.snapshot().byPassActive);
    EXPECT_EQ(m.curve.settings().selectedCurve, 0);
    EXPECT_EQ(m.curve.settings().complexity, 0);

    // The controls update after the model, so the test waits for the last one.
    EXPECT_TRUE(pumpUntil([&] { return p.gridCombo->getSelectedId() == 12; }));
    pumpMessages(150);
    EXPECT_FLOAT_EQ((float)p.dryWetSlider->getValue(), 0.2f);
    EXPECT_EQ(p.infinityComponent->stepsSlider->getValue(), 17.0);
    EXPECT_FALSE(p.byPassComponent->switchButton->getToggleState());
    EXPECT_FLOAT_EQ((float)p.tensionSlider->getValue(), 0.4f);
    EXPECT_TRUE(p.editorToolsButtons->buttons[0]->getToggleState());
    EXPECT_TRUE(p.complexityComponent->buttons[0]->getToggleState());
    EXPECT_EQ(log.total(), 6) << "tension reaches nothing; the rest once each";
    EXPECT_EQ(log.counts["steps"], 1);
}

TEST_F(BCControlPanelTest, ReopeningTheEditorLeavesParametersModelAndControlsAgreeing)
{
    // While the editor is closed, automation and learned commands move the model.
    fixture.close();
    testhelpers::setParameter(*fixture.processor, ids::smoothAtt, 0.55f);
    testhelpers::setParameter(*fixture.processor, ids::InfinityCounterAtt, 12.0f);
    m.sequencer.setGridQuantization(1);
    m.curve.setComplexity(0);
    pumpMessages(100);
    // The pass count is set by hand to see whether reopening resets it.
    BCModelTestAccess::infinityPassCount(m.sequencer) = 5;

    // The log starts after those changes, so it counts only what reopening itself causes.
    ModelLog log(m);
    fixture.open();
    fixture.putOnDesktop();
    pumpMessages(150);
    auto& p = panel();

    EXPECT_EQ(m.panner.snapshot().smooth, 0.55f);
    EXPECT_EQ(m.sequencer.snapshot().infinitySteps, 12);
    EXPECT_EQ(m.sequencer.snapshot().gridQuantization, 1);
    EXPECT_EQ(m.sequencer.snapshot().infinityPassCount, 5) << "opening the editor restarts no endless count";
    EXPECT_FLOAT_EQ((float)p.smoothSlider->getValue(), 0.55f);
    EXPECT_EQ(p.infinityComponent->stepsSlider->getValue(), 12.0);
    // Model index 1 shows as combo id 2, and the parameter agrees.
    EXPECT_EQ(p.gridCombo->getSelectedId(), 2);
    EXPECT_EQ(parameter(ids::gridQuantizationAtt), 2.0f);
    // Reopening reads the model into the controls without sending any value back.
    EXPECT_EQ(log.counts["smooth"], 0);
    EXPECT_EQ(log.counts["grid"], 0);
    EXPECT_EQ(log.counts["steps"], 0);
}

// The step tool and complex dice chosen with the mouse, the session saved and restored into a new
// instance, as after quitting and starting again: the buttons lit are the ones in effect, and a
// click in the curve and the dice use them.
TEST_F(BCControlPanelTest, RestoredSessionLightsTheCurveToolAndComplexityInEffect)
{
    auto& p = panel();
    juce::MemoryBlock defaults;
    // The untouched state is kept so it can be reloaded at the end.
    fixture.processor->getStateInformation(defaults);
    Mouse::clickCentre(*p.editorToolsButtons->buttons[2]);
    Mouse::clickCentre(*p.complexityComponent->buttons[2]);
    EXPECT_EQ(m.curve.settings().selectedCurve, 2);
    EXPECT_EQ(m.curve.settings().complexity, 2);
    EXPECT_EQ(parameter(ids::editorToolsAtt), 2.0f);
    EXPECT_EQ(parameter(ids::complexModeAtt), 2.0f);

    juce::MemoryBlock session;
    fixture.processor->getStateInformation(session);
    fixture.close();
    // The session goes into a new processor, so the manager is fetched again from the fixture.
    fixture.processor = std::make_unique<BCProcessor>();
    testhelpers::restore(*fixture.processor, session);
    auto& restored = fixture.manager();
    EXPECT_EQ(restored.curve.settings().selectedCurve, 2);
    EXPECT_EQ(restored.curve.settings().complexity, 2);

    fixture.open();
    fixture.putOnDesktop();
    pumpMessages(100);
    auto& q = panel();
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(q.editorToolsButtons->buttons[i]->getToggleState(), i == 2) << i;
        EXPECT_EQ(q.complexityComponent->buttons[i]->getToggleState(), i == 2) << i;
    }

    // Clears the curve so the click below leaves a single point whose type can be read.
    restored.curve.removeUnlockedPoints(true);
    pumpMessages(50);
    auto& curveView = *fixture.editor().sequencerPanel->pannerView;
    Mouse::click(curveView, {curveView.getWidth() * 2 / 5, curveView.getHeight() / 2});
    auto points = testhelpers::pointsOf(restored.curve);
    ASSERT_EQ(points.size(), 1u);
    // The third element of each point is its type, and 2 matches the step tool chosen before
    // saving.
    EXPECT_EQ(std::get<2>(points[0]), 2) << "a step point";

    // Snapping to the 16 cells caps the complex dice's 30 points; normal would throw 10.
    Mouse::clickCentre(*q.diceButton);
    points = testhelpers::pointsOf(restored.curve);
    EXPECT_EQ(points.size(), 16u);
    for (const auto& point : points)
        EXPECT_EQ(std::get<2>(point), 2);

    // A host reloading another session while the window is open.
    testhelpers::restore(*fixture.processor, defaults);
    pumpMessages(100);
    EXPECT_EQ(restored.curve.settings().selectedCurve, 1);
    EXPECT_EQ(restored.curve.settings().complexity, 1);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(q.editorToolsButtons->buttons[i]->getToggleState(), i == 1) << i;
        EXPECT_EQ(q.complexityComponent->buttons[i]->getToggleState(), i == 1) << i;
    }
}

TEST_F(BCControlPanelTest, NineLearnTargetsShowOnlyWhileLearningAndCoverTheirControls)
{
    auto& p = panel();
    // The panel's own controls, which stay visible whether or not learning is on.
    const juce::StringArray own{"Global_Dice", "Reset_Sequence", "Tension",  "Dry_Wet",     "Smoother",
                                "Sequencer_Lenght", "Quantization", "Curve_Selector", "Snap_To_Grid", "Complexity"};
    // Nine overlays that show only while the learn panel is current.
    const juce::StringArray targets{"ByPass_Toggle", "ByPass_Across", "Infinity_Toggle", "Infinity_Counter", "key_Lock",
                                    "keyLock_Reset", "Draw_Sine",     "Draw_Rect",       "Draw_Tri"};

    const auto child = [&p](const juce::String& id) -> juce::Component*
    {
        // Looks up the panel's direct children by component ID.
        for (auto* c : p.getChildren())
            if (c->getComponentID() == id)
                return c;
        return nullptr;
    };

    for (const bool learning : {true, false})
    {
        m.setCurrenExtraPanel(learning ? BCExtraPanel::midiLearn : BCExtraPanel::none);
        // Visibility changes asynchronously, so the test waits for one target before checking them
        // all.
        EXPECT_TRUE(pumpUntil([&] { return child("Draw_Tri")->isVisible() == learning; }));
        for (const auto& id : targets)
            EXPECT_EQ(child(id)->isVisible(), learning) << id;
        for (const auto& id : own)
            EXPECT_TRUE(child(id) != nullptr && child(id)->isVisible()) << id;
    }

    // At another size, each overlay must still match the bounds of the control it covers, in panel
    // coordinates.
    fixture.editor().setSize(640, 480);
    const auto area = [&p](juce::Component& c) { return p.getLocalArea(&c, c.getLocalBounds()); };
    EXPECT_EQ(child("ByPass_Across")->getBounds(), area(*p.byPassComponent->acrossButton));
    EXPECT_EQ(child("Infinity_Counter")->getBounds(), area(*p.infinityComponent->stepsSlider));
    EXPECT_EQ(child("Draw_Rect")->getBounds(), area(*p.shapeButtons->buttons[1]));
    EXPECT_EQ(child("keyLock_Reset")->getBounds(), area(*p.lockAndResetButtons->resetButton));
}

TEST_F(BCControlPanelTest, Screenshots)
{
    auto& editor = fixture.editor();
    m.curve.setCurveShape(BCShapes::sine);
    pumpMessages(100);
    testhelpers::saveSnapshot(editor, "editor-1024");
    const auto strip = testhelpers::saveSnapshot(panel(), "control-panel-1024");
    // At the default editor size, the strip is 996 pixels wide.
    EXPECT_EQ(strip.getWidth(), 996);

    // The smallest editor width at a 4:3 ratio, where the panel must keep some height.
    editor.setSize(BCEditor::minimumWidth, BCEditor::minimumWidth * 3 / 4);
    pumpMessages(100);
    testhelpers::saveSnapshot(editor, "editor-smallest");
    EXPECT_GT(panel().getHeight(), 0);
}
