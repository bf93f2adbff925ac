/*
 * Checks how the plugin's model is written into and read from the processor's state tree, which
 * edits form undo steps, and how edits made on another thread reach the tree only on the message
 * thread. Most of the file covers presets: saving, loading, renaming, removing and quick slots
 * against the preset file on disk, including damaged, mutated and oversized files. The fixture
 * holds one processor and reaches its manager and state, while a Recorder logs the state's
 * notifications as text for comparison. Further processor instances share the same preset file, so
 * tests also check how instances see each other's saves and deletes. Helpers replace the curve
 * points, reload the model after undo or redo, and read the file back as a tree.
 */
#include "ProcessorTestHelpers.h"
#include "core/BCProcessor.h"
#include "core/BCStorage.h"
#include "core/BCTreeIdentifiers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace ids = BCTreeIdentifiers;

namespace
{
using testhelpers::PointRow;
using testhelpers::pointsOf;
using testhelpers::Texts;

// A quick-preset and a preset-loaded notification as the recorder writes them.
std::string quick(int slot, int action)
{
    // Slot 2 with action 0 gives "2 0".
    return std::to_string(slot) + " " + std::to_string(action);
}

std::string loaded(const std::string& name, int row)
{
    // The name, a space and the row: "First" with row -1 gives "First -1".
    return name + " " + std::to_string(row);
}

struct BCStateTest : testing::Test
{
    // An invalid tree once a test has removed the child.
    juce::ValueTree child() { return processor.parameters.state.getChildWithName(ids::noAutoParent); }

    void setPoints(const std::vector<PointRow>& rows)
    {
        // Clearing first makes the rows the whole curve rather than points added to it.
        BCCurveTestAccess::clearPoints(manager.curve);
        for (const auto& [pos, val, type, lock] : rows)
            manager.curve.addPoint(pos, val, (BCCurve::Point::Type)type, lock, false);
    }

    // The state listeners' view after undo or redo: the header reloads the model from the tree.
    void undo()
    {
        // An ASSERT inside a helper returns only from the helper, so a failed undo or redo still
        // lets the test go on.
        ASSERT_TRUE(processor.undoManager.undo());
        state.loadState();
    }
    void redo()
    {
        ASSERT_TRUE(processor.undoManager.redo());
        state.loadState();
    }

    // The loaded preset's name and quick slot as a restored state sets them.
    void setLoadedPreset(const juce::String& name, int slot)
    {
        // saveState first makes the child match the model, so these two properties are the only
        // difference loadState then reads.
        state.saveState();
        child().setProperty(ids::currentPresetName, name, nullptr);
        child().setProperty(ids::quickPresetCurrentLoaded, slot, nullptr);
        state.loadState();
    }

    juce::ValueTree fileRoot()
    {
        auto xml = juce::parseXML(state.getPresetFile());
        // A missing or unparseable file gives an invalid tree instead of a null dereference.
        return xml != nullptr ? juce::ValueTree::fromXml(*xml) : juce::ValueTree();
    }

    std::vector<juce::String> propertyNames(const juce::ValueTree& tree)
    {
        std::vector<juce::String> result;
        for (int i = 0; i < tree.getNumProperties(); ++i)
            result.push_back(tree.getPropertyName(i).toString());
        return result;
    }

    std::vector<juce::String> tags(const juce::ValueTree& parent)
    {
        std::vector<juce::String> result;
        for (const auto& c : parent)
            result.push_back(c.getType().toString());
        return result;
    }

    BCProcessor processor;
    BCManager& manager = processor.manager;
    BCState& state = manager.state;
    // Members are initialised in declaration order, so the recorder is built after the state it
    // listens to.
    testhelpers::Recorder log{state};
};

// Sets the C library's character classes, the part of the locale JUCE's XML reader asks, for a scope.
class CharacterLocale
{
public:
    // The previous name is copied into a string because the pointer setlocale returns may be
    // overwritten by the next call.
    explicit CharacterLocale(const char* name) : previous(std::setlocale(LC_CTYPE, nullptr))
    {
        std::setlocale(LC_CTYPE, name);
    }
    // Restores the saved character classes when the scope ends.
    ~CharacterLocale() { std::setlocale(LC_CTYPE, previous.c_str()); }

private:
    std::string previous;
};

// A preset's settings away from their defaults, with the dry/wet that tells one preset from another.
void setPresetModel(BCProcessor& processor, float dryWet)
{
    // Only dry/wet differs from the helper's away-from-default settings and points.
    auto settings = testhelpers::awayFromDefaults;
    settings.dryWet = dryWet;
    testhelpers::applySettings(processor, settings, testhelpers::awayFromDefaultsPoints);
}
} // namespace

// ---- storage and the state tree ---------------------------------------------------------------

TEST_F(BCStateTest, PresetsLiveInTheBrindlecoveSorvaniFolderOfTheUserConfig)
{
    // Storage is expected under the folder that XDG_CONFIG_HOME names for the test run.
    const juce::File config(std::getenv("XDG_CONFIG_HOME"));
    EXPECT_EQ(BCStorage::storage(), config.getChildFile("Brindlecove").getChildFile("Sorvani"));
    EXPECT_EQ(state.getPresetFile(), BCStorage::storage().getChildFile("Sor_Presets.xml"));
    EXPECT_FALSE(BCStorage::storage().exists()) << "only writing a file creates the folder";

    // A new instance shows the name "Default" and -1 for both the selected row and the quick
    // preset.
    EXPECT_EQ(state.snapshot().currentPresetName, "Default");
    EXPECT_EQ(state.snapshot().selectedPresetRow, -1);
    EXPECT_EQ(state.snapshot().currentQuickPreset, -1);
    EXPECT_TRUE(child().isValid()) << "a new instance holds its model's fallbacks";
}

TEST_F(BCStateTest, SaveWritesEveryPropertyInOrderAndOnlyPointsAndRangesThroughUndo)
{
    // Written into a state without the child, as the first save of a tree from elsewhere.
    processor.parameters.state.removeChild(child(), nullptr);
    // Two points make four point properties each, numbered 0 and 1.
    setPoints({{0.25f, 0.5f, 1, false}, {0.75f, 0.1f, 2, true}});
    state.saveState();

    // The expected order: the MIDI output settings, one property per MIDI command id, the input
    // channel, the point count, four properties per point, the value and loop ranges, then the
    // loaded quick slot and preset name.
    std::vector<juce::String> expected{"midiOutActive", "midiOutChannel", "midiCcOut", "midiRangeValuesMin",
                                       "midiRangeValuesMax"};
    for (const auto& command : BCGlobal::midiCommands)
        expected.push_back(command.id);
    for (auto name : {"midiInputChannel", "numOfPoints", "pointPos0", "pointVal0", "pointType0", "pointLock0",
                      "pointPos1", "pointVal1", "pointType1", "pointLock1", "valueRangeMin", "valueRangeMax",
                      "loopRangeMin", "loopRangeMax", "quickPresetCurrentLoaded", "presetNameCurrentLoaded"})
        expected.push_back(name);

    auto c = child();
    EXPECT_EQ(propertyNames(c), expected);
    // Read back: controller 1, 255 for an unlearned command, the second point as set, and the
    // default loop end of 64.
    EXPECT_EQ((int)c["midiCcOut"], 1);
    EXPECT_EQ((int)c["Global_Dice"], 255);
    EXPECT_EQ((double)c["pointPos1"], 0.75);
    EXPECT_EQ((int)c["pointType1"], 2);
    EXPECT_TRUE((bool)c["pointLock1"]);
    EXPECT_EQ((double)c["loopRangeMax"], 64.0);
    EXPECT_EQ((int)c["quickPresetCurrentLoaded"], -1);
    EXPECT_EQ(c["presetNameCurrentLoaded"].toString(), "Default");

    // One transaction changing both kinds: undo takes back the curve and the ranges only.
    state.beginNewTransaction();
    setPoints({{0.5f, 0.9f, 0, false}});
    manager.curve.setValuesRange({0.2f, 0.6f});
    manager.playhead.setLoopRange({16.0, 32.0});
    manager.midiOut.setCCOut(33);
    manager.midiLearn.setMapping(4, 12);
    // Saving a preset between the edits changes the current name outside the undo history.
    state.savePreset("Other", 0);
    state.saveState();

    // After one undo, the points and both ranges are back, while the controller, the learned
    // mapping and the preset name keep their new values.
    undo();
    EXPECT_EQ(pointsOf(manager.curve),
              (std::vector<PointRow>{{0.25f, 0.5f, 1, false}, {0.75f, 0.1f, 2, true}}));
    EXPECT_EQ(manager.curve.settings().valuesRange, juce::Range<float>(0.0f, 1.0f));
    EXPECT_EQ(manager.playhead.snapshot().loopRange, juce::Range<double>(0.0, 64.0));
    EXPECT_EQ(manager.midiOut.snapshot().ccOut, 33);
    EXPECT_EQ(manager.midiLearn.snapshot().mappings[4], 12);
    EXPECT_EQ(state.snapshot().currentPresetName, "Other");
    EXPECT_TRUE(child().isValid()) << "undo never takes the model child away";
}

// A tree without the child (a host's state from elsewhere): the load takes the fallbacks, as a new
// instance does.
TEST_F(BCStateTest, LoadWithoutTheChildCreatesItAndDrawsTheSine)
{
    // With the child and the unlocked points gone, loadState has nothing to read and builds the
    // child from the fallbacks.
    processor.parameters.state.removeChild(child(), nullptr);
    manager.curve.removeUnlockedPoints(false);
    state.loadState();

    EXPECT_TRUE(child().isValid());
    // The fallback curve has five points, all of type 1.
    ASSERT_EQ(manager.curve.snapshot().points.size(), 5u);
    for (const auto& p : manager.curve.snapshot().points)
        EXPECT_EQ(p.type, 1);
    EXPECT_EQ(manager.curve.settings().valuesRange, juce::Range<float>(0.0f, 1.0f));
    EXPECT_EQ(manager.playhead.snapshot().loopRange, juce::Range<double>(0.0, 64.0));
    EXPECT_FALSE(manager.midiOut.snapshot().outActive);
    EXPECT_EQ(manager.midiOut.snapshot().midiChannelOut, 0);
    EXPECT_EQ(manager.midiOut.snapshot().ccOut, 1);
    for (int cc : manager.midiLearn.snapshot().mappings)
        EXPECT_EQ(cc, 255);
    EXPECT_EQ(manager.midiLearn.snapshot().midiInputChannel, 0);
    EXPECT_EQ(state.snapshot().currentPresetName, "Default");
    EXPECT_EQ(state.snapshot().currentQuickPreset, -1);
    // The load announces a reset of all quick slots once, as slot 0.
    EXPECT_EQ(log.of("quickPresetChanged"), Texts{quick(0, (int)BCQuickPresetAction::allReset)});

    // The stock sine is no edit: nothing to undo, so undo can never step back to an empty curve.
    EXPECT_FALSE(processor.undoManager.canUndo());
}

TEST_F(BCStateTest, SaveThenLoadGivesTheSameModel)
{
    setLoadedPreset("Live set", 15);
    // 7 % 3 is 1, so the last point has type 1; points 1 and 2 share position 0.3.
    const std::vector<PointRow> rows{
        {0.0f, 0.3f, 0, false}, {0.3f, 0.3f, 1, true}, {0.3f, 0.9f, 2, false}, {0.99f, 0.6f, 7 % 3, true}};
    setPoints(rows);
    manager.curve.setValuesRange({0.05f, 0.95f});
    manager.playhead.setLoopRange({3.0, 17.0});
    manager.midiOut.setOutActive(true);
    manager.midiOut.setMidiChannelOut(16);
    manager.midiOut.setCCOut(127);
    manager.midiLearn.setMapping(41, 0);
    manager.midiLearn.setMidiInputChannel(9);
    const auto before = pointsOf(manager.curve);
    state.saveState();

    // Every saved value is then changed, mapping 41 goes back to 255 and purge sets the quick slot
    // to -1, so the load has to restore each one.
    setPoints({{0.5f, 0.5f, 0, false}});
    manager.curve.setValuesRange({0.4f, 0.6f});
    manager.playhead.setLoopRange({0.0, 64.0});
    manager.midiOut.setOutActive(false);
    manager.midiOut.setCCOut(5);
    testhelpers::restoreStored(manager, {{BCGlobal::midiCommands[41].id, 255}});
    state.purge();
    ASSERT_EQ(state.snapshot().currentQuickPreset, -1);
    // Clearing the log means the last quick-preset notification can only come from the load.
    log.clear();

    state.loadState();
    EXPECT_EQ(pointsOf(manager.curve), before);
    EXPECT_EQ(manager.curve.settings().valuesRange, juce::Range<float>(0.05f, 0.95f));
    EXPECT_EQ(manager.playhead.snapshot().loopRange, juce::Range<double>(3.0, 17.0));
    EXPECT_TRUE(manager.midiOut.snapshot().outActive);
    EXPECT_EQ(manager.midiOut.snapshot().midiChannelOut, 16);
    EXPECT_EQ(manager.midiOut.snapshot().ccOut, 127);
    EXPECT_EQ(manager.midiLearn.snapshot().mappings[41], 0);
    EXPECT_EQ(manager.midiLearn.snapshot().midiInputChannel, 9);
    EXPECT_EQ(state.snapshot().currentQuickPreset, 15);
    EXPECT_EQ(state.snapshot().currentPresetName, "Live set");
    // The restored quick slot 15 is announced as loaded.
    EXPECT_EQ(log.of("quickPresetChanged").back(), quick(15, (int)BCQuickPresetAction::loaded));
}

TEST_F(BCStateTest, LoadReadsStoredFallbacksAsTheModelExpects)
{
    // Each row edits a freshly saved child, loads it and checks what the model made of it.
    struct Row
    {
        const char* what;
        std::function<void(juce::ValueTree&)> edit;
        std::function<void()> check;
    };
    // A stored controller 0 is read as controller 1.
    const Row rows[] = {
        {"three points counted, six stored",
         [](juce::ValueTree& c)
         {
             // Only the first numOfPoints stored points are read, however many the child holds: 3
             // of 6 here.
             c.setProperty(ids::numOfPoints, 3, nullptr);
             for (int i = 0; i < 6; ++i)
             {
                 c.setProperty(ids::indexed(ids::pointPos, i), 0.1 * i, nullptr);
                 c.setProperty(ids::indexed(ids::pointVal, i), 0.5, nullptr);
             }
         },
         [&] { EXPECT_EQ(manager.curve.snapshot().points.size(), 3u); }},
        {"controller 0 is controller 1",
         [](juce::ValueTree& c) { c.setProperty(ids::midiCcOut, 0, nullptr); },
         [&] { EXPECT_EQ(manager.midiOut.snapshot().ccOut, 1); }},
        {"range ends reversed",
         [](juce::ValueTree& c)
         {
             // Reversed ends 0.6 and 0.4 load as a range that keeps the start 0.6 and ends 0.05
             // above it, at 0.65.
             c.setProperty(ids::valueRangeMin, 0.6, nullptr);
             c.setProperty(ids::valueRangeMax, 0.4, nullptr);
         },
         [&]
         {
             EXPECT_EQ(manager.curve.settings().valuesRange.getStart(), 0.6f);
             EXPECT_FLOAT_EQ(manager.curve.settings().valuesRange.getEnd(), 0.65f);
         }},
        {"no range end: the sine, locked points kept",
         [](juce::ValueTree& c)
         {
             // A range end of 0 makes the load draw the sine; six points are expected, the sine's
             // five plus the locked point kept.
             c.setProperty(ids::valueRangeMax, 0, nullptr);
             c.setProperty(ids::numOfPoints, 2, nullptr);
             c.setProperty(ids::indexed(ids::pointPos, 0), 0.1, nullptr);
             c.setProperty(ids::indexed(ids::pointVal, 0), 0.5, nullptr);
             c.setProperty(ids::indexed(ids::pointPos, 1), 0.6, nullptr);
             c.setProperty(ids::indexed(ids::pointVal, 1), 0.5, nullptr);
             c.setProperty(ids::indexed(ids::pointLock, 1), true, nullptr);
         },
         [&]
         {
             EXPECT_EQ(manager.curve.snapshot().points.size(), 6u);
             EXPECT_EQ(manager.curve.settings().valuesRange, juce::Range<float>(0.0f, 1.0f));
             EXPECT_EQ(manager.curve.settings().shape, BCShapes::sine);
         }},
        {"another input channel keeps the stored name and quick preset",
         [](juce::ValueTree& c)
         {
             // A stored input channel differing from the model's is still taken, along with the
             // stored name and quick slot.
             c.setProperty(ids::midiInputChannel, 5, nullptr);
             c.setProperty(ids::currentPresetName, "Stored", nullptr);
             c.setProperty(ids::quickPresetCurrentLoaded, 3, nullptr);
         },
         [&]
         {
             EXPECT_EQ(manager.midiLearn.snapshot().midiInputChannel, 5);
             EXPECT_EQ(state.snapshot().currentPresetName, "Stored");
             EXPECT_EQ(state.snapshot().currentQuickPreset, 3);
             EXPECT_EQ((int)child()[ids::midiInputChannel], 5);
             EXPECT_EQ(child()[ids::currentPresetName].toString(), "Stored");
         }},
        {"no quick preset saved",
         [](juce::ValueTree& c) { c.removeProperty(ids::quickPresetCurrentLoaded, nullptr); },
         [&] { EXPECT_EQ(state.snapshot().currentQuickPreset, -1); }},
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Each row starts from one point, the full value range and input channel 0, saved, so an
        // earlier row's edit cannot carry over.
        manager.midiLearn.setMidiInputChannel(0);
        setPoints({{0.5f, 0.5f, 0, false}});
        manager.curve.setValuesRange({0.0f, 1.0f});
        state.saveState();

        auto c = child();
        row.edit(c);
        state.loadState();
        row.check();
    }
}

TEST_F(BCStateTest, LinkedRangeLoadsTheSavedCurveExactly)
{
    // With the range linked, loading through either path must still give back the saved points and
    // range unchanged.
    manager.curve.setLinkRangeValuesActive(true);
    manager.curve.setValuesRange({0.2f, 0.8f});
    setPoints({{0.1f, 0.3f, 0, false}, {0.5f, 0.75f, 1, false}, {0.9f, 0.05f, 2, true}});
    const auto saved = pointsOf(manager.curve);
    state.saveState();
    state.savePreset("Linked", 0);

    // Both loading paths are checked the same way: the state tree and preset row 0.
    for (const auto& load : {std::function<void()>([&] { state.loadState(); }),
                             std::function<void()>([&] { state.loadPreset(0); })})
    {
        // Each pass starts from a different curve and the full range, so a load that changed
        // nothing would fail.
        setPoints({{0.4f, 0.4f, 0, false}});
        manager.curve.setValuesRange({0.0f, 1.0f});
        load();
        EXPECT_EQ(pointsOf(manager.curve), saved);
        EXPECT_EQ(manager.curve.settings().valuesRange, juce::Range<float>(0.2f, 0.8f));
    }
}

// ---- undo -------------------------------------------------------------------------------------

TEST_F(BCStateTest, OneUndoRestoresThePointsBeforeARandomCurveAndRedoBringsItBack)
{
    // As when the editor first opens.
    state.loadState();
    manager.sequencer.setGridQuantizationActive(false);

    // Complexity is seed % 3, so seeds 1 to 5 give 1, 2, 0, 1, 2 and cover every value.
    for (int seed = 1; seed <= 5; ++seed)
    {
        SCOPED_TRACE(seed);
        manager.curve.setRandomSeed(seed);
        manager.curve.setComplexity((BCComplexity)(seed % 3));
        const auto before = pointsOf(manager.curve);
        const auto rangeBefore = manager.curve.settings().valuesRange;

        manager.curve.generateRandomCurve();
        const auto after = pointsOf(manager.curve);
        // A random curve equal to the old one would leave the undo check proving nothing.
        ASSERT_NE(after, before);

        // Learned between the curve and the undo: not part of undo.
        manager.midiLearn.armLearning(0);
        // Each seed learns a different controller, seed + 10, so the check below can only pass for
        // this pass's mapping.
        manager.midiLearn.learnController((unsigned char)(seed + 10));

        undo();
        EXPECT_EQ(pointsOf(manager.curve), before);
        EXPECT_EQ(manager.curve.settings().valuesRange, rangeBefore);
        // The mapping learned after the curve survives the undo.
        EXPECT_EQ(manager.midiLearn.snapshot().mappings[0], seed + 10);

        redo();
        EXPECT_EQ(pointsOf(manager.curve), after);
    }
    // Messages still queued from the curve edits are run before the test ends.
    testhelpers::pumpMessages();
}

TEST_F(BCStateTest, UndoAndRedoOfRangeEdits)
{
    state.loadState();

    // As the sequencer panel does at the end of a drag.
    state.beginNewTransaction();
    // Two transactions, each ended by saveState, give two undo steps: the value range first, the
    // loop range second.
    manager.curve.setValuesRange({0.3f, 0.7f});
    state.saveState();
    state.beginNewTransaction();
    manager.playhead.setLoopRange({8.0, 24.0});
    state.saveState();

    undo();
    EXPECT_EQ(manager.playhead.snapshot().loopRange, juce::Range<double>(0.0, 64.0));
    EXPECT_EQ(manager.curve.settings().valuesRange, juce::Range<float>(0.3f, 0.7f));
    // The second undo goes back to the full range and the five-point curve that loadState gave at
    // the start.
    undo();
    EXPECT_EQ(manager.curve.settings().valuesRange, juce::Range<float>(0.0f, 1.0f));
    EXPECT_EQ(manager.curve.snapshot().points.size(), 5u);
    redo();
    EXPECT_EQ(manager.curve.settings().valuesRange, juce::Range<float>(0.3f, 0.7f));
    redo();
    EXPECT_EQ(manager.playhead.snapshot().loopRange, juce::Range<double>(8.0, 24.0));
    EXPECT_FALSE(processor.undoManager.canRedo());
}

// ---- other threads ----------------------------------------------------------------------------

TEST_F(BCStateTest, CurveAndLearnOperationsOnTheAudioThreadLeaveTheTreeToTheMessageThread)
{
    state.loadState();
    const auto before = pointsOf(manager.curve);

    // Counts every property change in the tree, and separately those made off the message thread.
    struct TreeWatch : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&) override
        {
            ++changes;
            if (!juce::MessageManager::getInstance()->isThisTheMessageThread())
                ++elsewhere;
        }
        std::atomic<int> changes{0}, elsewhere{0};
    } watch;
    processor.parameters.state.addListener(&watch);

    // Learning is armed for command 3 on this thread, so the other thread's learn call fills that
    // slot.
    manager.midiLearn.armLearning(3);
    // Both model changes run on another thread, as the audio thread would make them.
    std::thread audio(
        [&]
        {
            manager.curve.generateRandomCurve();
            manager.midiLearn.learnController(70);
        });
    audio.join();

    EXPECT_EQ(watch.changes, 0) << "nothing is written until the message thread runs";
    // Command 3's controller is written under ByPass_Toggle; the test waits until it holds 70.
    EXPECT_TRUE(testhelpers::pumpUntil([&] { return (int)child()["ByPass_Toggle"] == 70; }));
    EXPECT_EQ(watch.elsewhere, 0);
    // The point count written matches the curve made on the other thread.
    EXPECT_EQ((int)child()[ids::numOfPoints], (int)manager.curve.snapshot().points.size());

    // The curve is one undo step.
    const auto after = pointsOf(manager.curve);
    undo();
    EXPECT_EQ(pointsOf(manager.curve), before);
    EXPECT_EQ(manager.midiLearn.snapshot().mappings[3], 70);
    redo();
    EXPECT_EQ(pointsOf(manager.curve), after);

    processor.parameters.state.removeListener(&watch);
}

TEST_F(BCStateTest, QuickPresetFromTheAudioThreadIsLoadedOnTheMessageThread)
{
    setPresetModel(processor, 0.3f);
    // Choice 4 binds slot 2, since a slot's choice is the slot plus 2, as fromSlot(5) giving 7
    // shows further down.
    state.savePreset("QuickPreset_3", 4);
    manager.dryWet.setDryWet(0.9f);
    log.clear();

    // Called on another thread, loadQuickPreset only queues the load, so dry/wet is still 0.9
    // until the message loop runs.
    std::thread audio([&] { state.loadQuickPreset(2); });
    audio.join();
    EXPECT_EQ(manager.dryWet.snapshot().dryWetAmount, 0.9f) << "the file is read on the message thread";

    EXPECT_TRUE(testhelpers::pumpUntil([&] { return manager.dryWet.snapshot().dryWetAmount == 0.3f; }));
    EXPECT_EQ(state.snapshot().currentQuickPreset, 2);
    EXPECT_EQ(log.of("quickPresetChanged").back(), quick(2, (int)BCQuickPresetAction::loaded));
}

// ---- presets ----------------------------------------------------------------------------------

TEST_F(BCStateTest, SavedPresetFileHasTheDeclarationTheRootAndWrappedCrlfLines)
{
    setPresetModel(processor, 0.3f);
    state.savePreset("First", 0);

    const auto text = state.getPresetFile().loadFileAsString();
    // Once every CR LF pair is taken out, no lone CR or LF is left, so every line ends in CR LF.
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text;
    EXPECT_FALSE(text.replace("\r\n", "").containsChar('\n'));
    EXPECT_FALSE(text.replace("\r\n", "").containsChar('\r'));

    juce::StringArray lines;
    // Splitting on both CR and LF leaves empty tokens between them, removed next.
    lines.addTokens(text, "\r\n", "");
    lines.removeEmptyStrings();
    EXPECT_GT(lines.size(), 5);
    for (const auto& line : lines)
    {
        // Wrapped before an attribute once the attributes on a line pass 60 characters.
        const auto withoutLast = line.trimStart().upToLastOccurrenceOf(" ", false, false);
        EXPECT_LE(withoutLast.length(), 70) << line;
    }

    auto root = fileRoot();
    EXPECT_TRUE(root.hasType(ids::presetsParent));
    EXPECT_EQ(tags(root), std::vector<juce::String>{"First"});

    // The preset's properties in the order written: global settings, loop range, sync and tempo,
    // point count, four per point, then value range, grid and infinity settings.
    std::vector<juce::String> expected{"quickPresetComboSelected",
                                       "dryWetAtt",
                                       "byPassAtt",
                                       "smoothAtt",
                                       "thresholdSliderAtt",
                                       "thresholdReverseButtonAtt",
                                       "loopLengthAtt",
                                       "loopRangeMin",
                                       "loopRangeMax",
                                       "synchToHostAtt",
                                       "bpm",
                                       "numOfPoints"};
    // The expected list holds two points, four properties each.
    for (int i = 0; i < 2; ++i)
        for (auto prefix : {"pointPos", "pointVal", "pointType", "pointLock"})
            expected.push_back(prefix + juce::String(i));
    for (auto name : {"valueRangeMin", "valueRangeMax", "gridQunatizationAtt", "snapToGridButtonAtt",
                      "InfinityButtonAtt", "InfinityCounterAtt"})
        expected.push_back(name);

    const auto preset = root.getChild(0);
    EXPECT_EQ(propertyNames(preset), expected);
    // A save with choice 0 stores 1 for the quick choice.
    EXPECT_EQ((int)preset["quickPresetComboSelected"], 1);
    EXPECT_EQ((int)preset["loopLengthAtt"], 2);
    EXPECT_EQ((int)preset["gridQunatizationAtt"], 3);
    EXPECT_EQ((int)preset["InfinityCounterAtt"], 12);
    EXPECT_DOUBLE_EQ((double)preset["bpm"], 120.0);

    EXPECT_EQ(state.snapshot().currentPresetName, "First");
    EXPECT_EQ(state.snapshot().selectedPresetRow, 0);
    EXPECT_EQ(log.of("presetLoaded"), Texts{loaded("First", -1)});
}

TEST_F(BCStateTest, SavingUnderAnExistingNameUpdatesItsRowAndAnEmptyNameSavesNothing)
{
    // An empty name writes no file, adds no row and announces nothing.
    state.savePreset("", 3);
    EXPECT_FALSE(state.getPresetFile().exists());
    EXPECT_EQ(testhelpers::presetsParent(processor).getNumChildren(), 0);
    EXPECT_TRUE(log.of("presetLoaded").empty());

    state.savePreset("A", 0);
    state.savePreset("B", 0);
    manager.dryWet.setDryWet(0.5f);
    // Saving "A" again updates row 0 in place with the new dry/wet and choice 5, and B stays
    // second.
    state.savePreset("A", 5);

    EXPECT_EQ(tags(testhelpers::presetsParent(processor)), (std::vector<juce::String>{"A", "B"}));
    EXPECT_EQ(tags(fileRoot()), (std::vector<juce::String>{"A", "B"}));
    EXPECT_EQ(state.getAssignedQuickPresetForPreset(0), 5);
    EXPECT_EQ((double)fileRoot().getChild(0)["dryWetAtt"], 0.5);
    EXPECT_EQ(state.snapshot().selectedPresetRow, 0);

    // Choice 0 stores 1 here too, the same value a first save with 0 gives.
    state.savePreset("A", 0);
    EXPECT_EQ(state.getAssignedQuickPresetForPreset(0), 1);
}

TEST_F(BCStateTest, NamesInAnyScriptComeBackFromTheFileWhateverTheLocale)
{
    struct Row
    {
        const char* name;
        const char* shown;
    };
    // Each row pairs a name as typed with the name shown after saving: punctuation and spaces
    // become underscores and a leading digit gets an underscore in front, while non-ASCII rows
    // come back unchanged apart from spaces.
    const Row rows[] = {
        {"Plain_Name-2.0", "Plain_Name_2_0"},
        {"My preset!", "My_preset_"},
        {"1st", "_1st"},
        {"a<b>&\"c'd:e/f\\g h", "a_b___c_d_e_f_g_h"},
        {"\xc3\x96l\xc3\xa7\xc3\xbc", "\xc3\x96l\xc3\xa7\xc3\xbc"},
        {"Caf\xc3\xa9 \xd0\x9f\xd1\x80 2", "Caf\xc3\xa9_\xd0\x9f\xd1\x80_2"},
        {"\xce\x95\xce\xbb\xce\xbb\xce\xb7\xce\xbd\xce\xb9\xce\xba\xce\xac",
         "\xce\x95\xce\xbb\xce\xbb\xce\xb7\xce\xbd\xce\xb9\xce\xba\xce\xac"},
        {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe9\x9f\xb3",
         "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe9\x9f\xb3"},
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
    };
    // The rows hold UTF-8 bytes, so they are read as UTF-8 into JUCE strings.
    const auto text = [](const char* utf8) { return juce::String(juce::CharPointer_UTF8(utf8)); };
    // Row i stores dry/wet 0.01 × (i + 1), e.g. 0.06 for row 5, so each load can be told apart.
    const auto dryWetOf = [](int i) { return 0.01f * (float)(i + 1); };

    // The locale a host may leave its process in, where JUCE's reader takes no letter beyond ASCII
    // in an element name.
    const CharacterLocale cLocale("C");

    for (int i = 0; i < (int)std::size(rows); ++i)
    {
        SCOPED_TRACE(rows[i].name);
        setPresetModel(processor, dryWetOf(i));
        state.savePreset(text(rows[i].name), 0);
        EXPECT_EQ(state.snapshot().currentPresetName, text(rows[i].shown));
    }

    // Saving under a name again overwrites its preset.
    setPresetModel(processor, 0.5f);
    // Row 5 is saved again at 0.5, so the file still holds nine rows and only row 5 loads 0.5.
    state.savePreset(text(rows[5].name), 0);
    ASSERT_EQ(testhelpers::presetsParent(processor).getNumChildren(), (int)std::size(rows));

    // Any JUCE reader, this build's or an older one's, reads the file in this locale.
    const auto root = fileRoot();
    ASSERT_EQ(root.getNumChildren(), (int)std::size(rows));
    // Every element name in the file is ASCII, so non-ASCII display names can come back only from
    // other data that displayName reads.
    for (const auto& tag : tags(root))
        EXPECT_TRUE(juce::CharPointer_ASCII::isValidString(tag.toRawUTF8(), (int)tag.getNumBytesAsUTF8()))
            << tag;

    // A fresh instance reads the file written under the C locale.
    BCProcessor fresh;
    auto& s = fresh.manager.state;
    ASSERT_EQ(testhelpers::presetsParent(fresh).getNumChildren(), (int)std::size(rows));
    for (int i = 0; i < (int)std::size(rows); ++i)
    {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(BCState::displayName(testhelpers::presetsParent(fresh).getChild(i)), text(rows[i].shown));

        // Dry/wet is reset before each load so the check sees the preset's own value.
        fresh.manager.dryWet.setDryWet(1.0f);
        s.loadPreset(i);
        EXPECT_EQ(fresh.manager.dryWet.snapshot().dryWetAmount, i == 5 ? 0.5f : dryWetOf(i));
        EXPECT_EQ(s.snapshot().currentPresetName, text(rows[i].shown));
    }
}

TEST_F(BCStateTest, LoadingAPresetAppliesItsSettingsAndTheParametersFollow)
{
    setPresetModel(processor, 0.3f);
    const auto points = pointsOf(manager.curve);
    state.savePreset("Groove", 0);

    // Everything elsewhere, partly through the host's parameters.
    manager.dryWet.setDryWet(1.0f);
    // Some settings are changed on the model and others through the host's parameters, so the load
    // must override both routes.
    manager.dryWet.setByPassActive(true);
    testhelpers::setParameter(processor, ids::smoothAtt, 0.1f);
    testhelpers::setParameter(processor, ids::loopLengthAtt, 9.0f);
    testhelpers::setParameter(processor, ids::gridQuantizationAtt, 12.0f);
    manager.panner.setThreshold(1.0f);
    manager.panner.setReverseThresholdActive(false);
    manager.playhead.setLoopRange({0.0, 64.0});
    manager.playhead.setBpm(90.0);
    manager.playhead.setSyncToHost(false, true);
    setPoints({});
    manager.sequencer.setGridQuantizationActive(true);
    manager.sequencer.setInfinityActive(false);
    manager.sequencer.setInfinitySteps(1);
    // Parameter changes settle before the log is cleared, so only the load's notifications remain.
    testhelpers::pumpMessages();
    log.clear();

    state.loadPreset(0);

    EXPECT_EQ(manager.dryWet.snapshot().dryWetAmount, 0.3f);
    EXPECT_FALSE(manager.dryWet.snapshot().byPassActive);
    EXPECT_EQ(manager.panner.snapshot().smooth, 0.6f);
    EXPECT_EQ(manager.panner.snapshot().threshold, 0.3f);
    EXPECT_TRUE(manager.panner.snapshot().reverseThresholdActive);
    // Loop length 2 and range 4 to 20 come from the preset.
    EXPECT_EQ(manager.playhead.snapshot().loopLength, 2);
    EXPECT_EQ(manager.playhead.snapshot().loopRange, juce::Range<double>(4.0, 20.0));
    EXPECT_TRUE(manager.playhead.snapshot().syncToHost);
    EXPECT_EQ(manager.playhead.snapshot().bpm, 90.0) << "the stored tempo is not applied";
    EXPECT_EQ(pointsOf(manager.curve), points);
    EXPECT_EQ(manager.curve.settings().valuesRange, juce::Range<float>(0.1f, 0.9f));
    EXPECT_EQ(manager.curve.settings().shape, BCShapes::none);
    EXPECT_EQ(manager.sequencer.snapshot().gridQuantization, 3);
    EXPECT_FALSE(manager.sequencer.snapshot().gridQuantizationActive);
    EXPECT_TRUE(manager.sequencer.snapshot().infinityActive);
    EXPECT_EQ(manager.sequencer.snapshot().infinitySteps, 12);
    EXPECT_EQ(state.snapshot().selectedPresetRow, 0);
    // A plain preset load leaves no quick slot marked.
    EXPECT_EQ(state.snapshot().currentQuickPreset, -1);
    EXPECT_EQ(log.of("presetLoaded"), Texts{loaded("Groove", 0)});
    EXPECT_EQ((int)child()[ids::numOfPoints], 2) << "the load is saved into the state";

    testhelpers::pumpMessages();
    // The parameter values run one above the model's for loop length and grid: model loop length 2
    // reads 3, grid 3 reads 4.
    const std::pair<const char*, float> expected[] = {{"dryWetAtt", 0.3f},
                                                      {"byPassAtt", 0.0f},
                                                      {"smoothAtt", 0.6f},
                                                      {"thresholdSliderAtt", 0.3f},
                                                      {"thresholdReverseButtonAtt", 1.0f},
                                                      {"loopLengthAtt", 3.0f},
                                                      {"gridQunatizationAtt", 4.0f},
                                                      {"snapToGridButtonAtt", 0.0f},
                                                      {"InfinityButtonAtt", 1.0f},
                                                      {"InfinityCounterAtt", 12.0f}};
    for (const auto& [id, value] : expected)
        EXPECT_EQ(testhelpers::parameterValue(processor, id), value) << id;
}

TEST(BCStateStandaloneTest, PresetsLeaveTheStandaloneProgramUnsynchronised)
{
    // Instances made in this scope report the standalone wrapper type.
    testhelpers::ScopedWrapperType standalone(juce::AudioProcessor::wrapperType_Standalone);
    BCProcessor processor;
    auto& state = processor.manager.state;
    testhelpers::presetsParent(processor); // no file yet
    // A preset asking for host sync is written to the file by hand and then read.
    juce::ValueTree preset("Synced");
    preset.setProperty(ids::syncToHostAtt, true, nullptr);
    juce::ValueTree root(ids::presetsParent);
    root.appendChild(preset, nullptr);
    state.getPresetFile().getParentDirectory().createDirectory();
    root.createXml()->writeTo(state.getPresetFile());
    state.loadXmlPresets();

    state.loadPreset(0);
    EXPECT_EQ(state.snapshot().selectedPresetRow, 0);
    // Loading it selects the row but leaves sync off in the standalone program.
    EXPECT_FALSE(processor.manager.playhead.snapshot().syncToHost);
}

TEST_F(BCStateTest, ALoadOfARowTheFileDoesNotHoldChangesNothing)
{
    setPresetModel(processor, 0.3f);
    state.savePreset("Kept", 0);
    state.savePreset("Gone", 0);
    manager.dryWet.setDryWet(0.8f);
    // The whole saved tree is compared afterwards, so any change made by the failed loads shows.
    const auto before = testhelpers::savedTree(processor);
    log.clear();

    // Out of range, then removed from the file by another instance, then no file at all.
    state.loadPreset(5);
    state.loadPreset(-1);
    {
        // Another instance removes row 1 from the shared file, while this instance still lists it.
        BCProcessor other;
        other.manager.state.removePreset(1);
    }
    state.loadPreset(1);
    state.getPresetFile().deleteFile();
    state.loadPreset(0);

    EXPECT_EQ(manager.dryWet.snapshot().dryWetAmount, 0.8f);
    EXPECT_TRUE(log.of("presetLoaded").empty());
    EXPECT_TRUE(log.of("quickPresetChanged").empty());
    // The last save selected row 1, and none of the failed loads moved the selection.
    EXPECT_EQ(state.snapshot().selectedPresetRow, 1);
    EXPECT_TRUE(before.isEquivalentTo(testhelpers::savedTree(processor)));
}

TEST_F(BCStateTest, QuickPresetsAreBoundLoadedAndAnnounced)
{
    // The strip's empty third slot: save, then mark it.
    setPresetModel(processor, 0.3f);
    // Clicking the empty slot 2 saves the current model as a new preset bound to that slot and
    // marks it loaded.
    state.clickQuickSlot(2);
    EXPECT_EQ(state.snapshot().currentQuickPreset, 2);
    EXPECT_EQ(log.of("quickPresetChanged").back(), quick(2, (int)BCQuickPresetAction::assigned));

    // Row 0 already holds slot 2 from the click; Other's choice 4 binds slot 2 again, so two rows
    // hold it.
    state.savePreset("Plain", 0);
    state.savePreset("Other", 4);
    EXPECT_EQ(state.getRowByQuickPresetAssigned(2), 2) << "the last row holding the slot";
    EXPECT_EQ(state.getRowByQuickPresetAssigned(0), -1);
    // Row 1 was saved with choice 0 and reads 1; row 9 does not exist and reads 0.
    EXPECT_EQ(state.getAssignedQuickPresetForPreset(1), 1);
    EXPECT_EQ(state.getAssignedQuickPresetForPreset(9), 0);

    // Nothing bound to slot 5: no load, no notification.
    log.clear();
    // Slot 5 has no row, so nothing is loaded or announced.
    state.loadQuickPreset(5);
    EXPECT_TRUE(log.of("quickPresetChanged").empty() && log.of("presetLoaded").empty());

    manager.dryWet.setDryWet(0.9f);
    state.loadQuickPreset(2);
    EXPECT_EQ(manager.dryWet.snapshot().dryWetAmount, 0.3f);
    EXPECT_EQ(state.snapshot().currentQuickPreset, 2);
    EXPECT_EQ(state.snapshot().selectedPresetRow, 2);
    // The log holds every quick-preset notification since the fixture was built, in order; the
    // last two come from loading slot 2.
    const Texts announced{quick(0, 3), quick(2, 0), quick(-1, 0), quick(2, 0), quick(2, 2), quick(2, 2)};
    EXPECT_EQ(log.of("quickPresetChanged"), announced);

    // A plain preset clears the mark; the state keeps whichever was loaded last.
    state.loadPreset(1);
    EXPECT_EQ(state.snapshot().currentQuickPreset, -1);
    state.loadQuickPreset(2);
    // The state is restored into a new instance with its own recorder, which must mark and
    // announce slot 2 as loaded.
    BCProcessor restored;
    juce::MemoryBlock block;
    processor.getStateInformation(block);
    testhelpers::Recorder restoredLog{restored.manager.state};
    testhelpers::restore(restored, block);
    EXPECT_EQ(restored.manager.state.snapshot().currentQuickPreset, 2);
    EXPECT_EQ(restoredLog.of("quickPresetChanged").back(), quick(2, (int)BCQuickPresetAction::loaded));

    log.clear();
    // Removing row 2, whose slot is loaded, announces the removal once; row 1 holds no slot, so
    // removing it announces nothing.
    state.removePreset(2);
    state.removePreset(1);
    EXPECT_EQ(log.of("quickPresetChanged"), Texts{quick(2, (int)BCQuickPresetAction::removed)});
    EXPECT_EQ(state.snapshot().currentQuickPreset, -1) << "its slot was the loaded one";
}

TEST_F(BCStateTest, DeletingRowsRenamesAndTheCurrentName)
{
    state.savePreset("A", 0);
    state.savePreset("B", 0);
    state.savePreset("C", 0);
    // Each save makes its preset the current one.
    EXPECT_EQ(state.snapshot().currentPresetName, "C");

    // A row renamed in the browser shows its new name once loaded.
    ASSERT_TRUE(state.renamePreset(0, "Alpha"));
    state.loadPreset(0);
    EXPECT_EQ(state.snapshot().currentPresetName, "Alpha");
    log.clear();

    // Removing row 1, which is not the loaded preset, keeps the current name and announces
    // nothing.
    state.removePreset(1);
    EXPECT_EQ(state.snapshot().currentPresetName, "Alpha");
    EXPECT_TRUE(log.of("presetLoaded").empty());

    // Alpha is now row 0; removing it, the loaded row, switches to "No Preset Loaded" and
    // announces it with row -1.
    state.removePreset(0);
    EXPECT_EQ(state.snapshot().currentPresetName, "No Preset Loaded");
    EXPECT_EQ(log.of("presetLoaded"), Texts{loaded("No Preset Loaded", -1)});
    EXPECT_EQ(tags(fileRoot()), std::vector<juce::String>{"C"});
    EXPECT_EQ(tags(testhelpers::presetsParent(processor)), std::vector<juce::String>{"C"});

    // A rename names the current preset only for the selected row.
    ASSERT_EQ(state.snapshot().selectedPresetRow, 0);
    // Row 3 does not exist, so the rename changes nothing shown.
    state.renamePreset(3, "Gone");
    EXPECT_EQ(state.snapshot().currentPresetName, "No Preset Loaded");
    state.renamePreset(0, "Gamma");
    EXPECT_EQ(state.snapshot().currentPresetName, "Gamma");
}

// The browser's and the strip's operations: what each changes, that the preset file holds it, and
// that none of them is an undo step (presets are kept outside the undo history).
TEST_F(BCStateTest, PresetOperationsChangeTheRowsAndTheFileOutsideTheUndoHistory)
{
    using Choice = BCQuickPresetChoice;
    // The rows as the state lists them and as the file holds them through displayName, so every
    // check compares memory and disk.
    const auto rowNames = [this]
    {
        std::vector<juce::String> names;
        for (const auto& row : state.snapshot().presets)
            names.push_back(row.name);
        return names;
    };
    const auto fileNames = [this]
    {
        std::vector<juce::String> names;
        for (const auto& preset : fileRoot())
            names.push_back(BCState::displayName(preset));
        return names;
    };
    // Quick choices are stored values: none is 1 and a slot is its number plus 2, so A on slot 0
    // is 2 and B on slot 1 is 3.
    const auto choices = [this]
    {
        std::vector<int> result;
        for (const auto& row : state.snapshot().presets)
            result.push_back(row.quickChoice);
        return result;
    };
    const auto fileChoices = [this]
    {
        std::vector<int> result;
        for (const auto& preset : fileRoot())
            result.push_back(preset[ids::quickPresetComboSelected]);
        return result;
    };
    using Names = std::vector<juce::String>;
    using Choices = std::vector<int>;

    // Each case acts once on the same starting point and lists the rows, quick choices, current
    // name and loaded slot it expects.
    struct Case
    {
        const char* what;
        std::function<void()> act;
        Names names;
        Choices quickChoices;
        const char* currentName;
        int currentSlot;
    };
    // Renaming turns spaces into underscores and refuses a name without a letter; slot 5 is choice
    // 7; taking B's slot 1 for A leaves B with none but slot 1 still marked; slot 16 is refused;
    // clicking empty slot 4 saves and loads QuickPreset_5 with choice 6.
    const Case cases[] = {
        {"rename the loaded preset",
         [&] { EXPECT_TRUE(state.renamePreset(1, "Bee 2")); },
         {"A", "Bee_2"},
         {2, 3},
         "Bee_2",
         1},
        {"rename another", [&] { EXPECT_TRUE(state.renamePreset(0, "Ay")); }, {"Ay", "B"}, {2, 3}, "B", 1},
        {"a name without a letter is refused",
         [&] { EXPECT_FALSE(state.renamePreset(0, "!?")); },
         {"A", "B"},
         {2, 3},
         "B",
         1},
        {"rename a row that does not exist", [&] { state.renamePreset(7, "C"); }, {"A", "B"}, {2, 3}, "B", 1},
        {"a free slot for the loaded preset",
         [&] { state.assignQuickSlot(1, Choice::fromSlot(5)); },
         {"A", "B"},
         {2, 7},
         "B",
         5},
        {"the loaded preset's slot taken by another",
         [&] { state.assignQuickSlot(0, Choice::fromSlot(1)); },
         {"A", "B"},
         {3, 1},
         "B",
         1},
        {"no slot for the loaded preset",
         [&] { state.assignQuickSlot(1, Choice::none); },
         {"A", "B"},
         {2, 1},
         "B",
         -1},
        {"a choice no slot has",
         [&] { state.assignQuickSlot(0, Choice::fromSlot(16)); },
         {"A", "B"},
         {2, 3},
         "B",
         1},
        {"remove the loaded preset", [&] { state.removePreset(1); }, {"A"}, {2}, "No Preset Loaded", -1},
        {"remove another", [&] { state.removePreset(0); }, {"B"}, {3}, "B", 1},
        {"remove a row that does not exist", [&] { state.removePreset(2); }, {"A", "B"}, {2, 3}, "B", 1},
        {"click an empty slot",
         [&] { state.clickQuickSlot(4); },
         {"A", "B", "QuickPreset_5"},
         {2, 3, 6},
         "QuickPreset_5",
         4},
        {"click a bound slot", [&] { state.clickQuickSlot(0); }, {"A", "B"}, {2, 3}, "A", 0},
        {"click outside the strip", [&] { state.clickQuickSlot(16); }, {"A", "B"}, {2, 3}, "B", 1},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case starts from no file, A on slot 0, B on slot 1, B loaded as quick preset 1 and
        // an empty undo history.
        state.purge();
        state.savePreset("A", Choice::fromSlot(0));
        state.savePreset("B", Choice::fromSlot(1));
        state.loadQuickPreset(1);
        processor.undoManager.clearUndoHistory();

        c.act();
        // The snapshot is taken once, right after the act, and the file is read again for each
        // comparison.
        const auto now = state.snapshot();
        EXPECT_EQ(rowNames(), c.names);
        EXPECT_EQ(choices(), c.quickChoices);
        EXPECT_EQ(now.currentPresetName, c.currentName);
        EXPECT_EQ(now.currentQuickPreset, c.currentSlot);
        EXPECT_EQ(fileNames(), c.names) << "saved";
        EXPECT_EQ(fileChoices(), c.quickChoices) << "saved";
        // None of these operations adds an undo step.
        EXPECT_FALSE(processor.undoManager.canUndo());
    }
}

TEST_F(BCStateTest, PurgeDeletesTheFileAndEveryPreset)
{
    state.savePreset("A", 3);
    state.savePreset("B", 0);
    log.clear();

    // Purging deletes the file, empties the rows, resets every quick slot and announces "No Preset
    // Loaded".
    state.purge();
    EXPECT_FALSE(state.getPresetFile().exists());
    EXPECT_EQ(testhelpers::presetsParent(processor).getNumChildren(), 0);
    EXPECT_EQ(state.snapshot().currentPresetName, "No Preset Loaded");
    EXPECT_EQ(log.of("quickPresetChanged"), Texts{quick(0, (int)BCQuickPresetAction::allReset)});
    EXPECT_EQ(log.of("presetLoaded"), Texts{loaded("No Preset Loaded", -1)});

    // Without a file it still announces.
    log.clear();
    // A second purge with no file still announces the preset change exactly once.
    state.purge();
    EXPECT_EQ(log.count("presetLoaded"), 1);
}

TEST_F(BCStateTest, TwoInstancesSavingInTurnKeepEveryPreset)
{
    BCProcessor second;
    auto& other = second.manager.state;

    // Saves from the two instances merge, so the file and this instance's rows both hold A, B and
    // C.
    state.savePreset("A", 0);
    other.savePreset("B", 0);
    state.savePreset("C", 0);
    EXPECT_EQ(tags(fileRoot()), (std::vector<juce::String>{"A", "B", "C"}));
    EXPECT_EQ(tags(testhelpers::presetsParent(processor)), (std::vector<juce::String>{"A", "B", "C"}));

    // A delete in one instance is not undone by the other's next save, nor is a rename.
    other.removePreset(0);
    ASSERT_TRUE(other.renamePreset(1, "Renamed"));
    state.savePreset("D", 0);
    EXPECT_EQ(tags(fileRoot()), (std::vector<juce::String>{"B", "C", "D"}));
    // The rename is kept as a newName property on the element, whose tag stays C.
    EXPECT_EQ(fileRoot().getChildWithName("C")["newName"].toString(), "Renamed");

    // Presets saved meanwhile elsewhere are loaded by row name.
    other.savePreset("E", 0);
    manager.dryWet.setDryWet(0.2f);
    state.loadXmlPresets();
    EXPECT_EQ(tags(testhelpers::presetsParent(processor)), (std::vector<juce::String>{"B", "C", "D", "E"}));
}

TEST_F(BCStateTest, AMissingFileTakesNoPresetsWithIt)
{
    state.savePreset("A", 0);
    state.savePreset("B", 0);
    state.savePreset("C", 0);

    // Moved away while the program runs: the browser opens, then a fourth preset is saved.
    ASSERT_TRUE(state.getPresetFile().deleteFile());
    // Reloading with no file keeps the rows already in memory.
    state.reloadPresetsFromFile();
    EXPECT_EQ(tags(testhelpers::presetsParent(processor)), (std::vector<juce::String>{"A", "B", "C"}));
    // The next save writes all four rows into a new file.
    state.savePreset("D", 0);
    EXPECT_EQ(tags(testhelpers::presetsParent(processor)), (std::vector<juce::String>{"A", "B", "C", "D"}));
    EXPECT_EQ(tags(fileRoot()), (std::vector<juce::String>{"A", "B", "C", "D"}));

    // Deleting a row writes the others back too.
    ASSERT_TRUE(state.getPresetFile().deleteFile());
    state.removePreset(0);
    EXPECT_EQ(tags(fileRoot()), (std::vector<juce::String>{"B", "C", "D"}));

    // Once the file reads again, what another instance deletes from it goes here too.
    {
        // Another instance reads the file and removes its first row, B; this instance's reload
        // then drops B as well.
        BCProcessor other;
        other.manager.state.removePreset(0);
    }
    state.reloadPresetsFromFile();
    EXPECT_EQ(tags(testhelpers::presetsParent(processor)), (std::vector<juce::String>{"C", "D"}));
}

TEST_F(BCStateTest, AnUnreadableFileIsKeptAsideBeforeItIsReplaced)
{
    state.getPresetFile().getParentDirectory().createDirectory();
    // The broken text is on disk before any new instance reads it.
    state.getPresetFile().replaceWithText("<PresetsParent><Broken");

    BCProcessor fresh;
    auto& s = fresh.manager.state;
    EXPECT_EQ(testhelpers::presetsParent(fresh).getNumChildren(), 0);
    s.savePreset("New", 0);

    EXPECT_EQ(tags(fileRoot()), std::vector<juce::String>{"New"});
    // The unreadable text is kept in a sibling file with .unreadable before the extension before
    // the new file is written.
    const auto kept = state.getPresetFile().getSiblingFile("Sor_Presets.unreadable.xml");
    EXPECT_EQ(kept.loadFileAsString(), "<PresetsParent><Broken");
}

TEST_F(BCStateTest, PresetFilesWithBadValuesLoadSafely)
{
    // One element of out-of-range, non-numeric and infinite values, one without attributes and one
    // with only text content.
    const char* file = R"(<?xml version="1.0" encoding="UTF-8"?>
<PresetsParent>
  <Bad dryWetAtt="nan" smoothAtt="7" thresholdSliderAtt="-2" loopLengthAtt="300" loopRangeMin="inf"
       loopRangeMax="-5" numOfPoints="2000000000" pointPos0="0.5" pointVal0="9" pointType0="-4"
       pointPos1="nan" pointVal1="0.5" valueRangeMin="nan" valueRangeMax="0.5" gridQunatizationAtt="-1"
       InfinityCounterAtt="1e30" quickPresetComboSelected="99999999999"/>
  <Empty/>
  <Text>hello</Text>
</PresetsParent>
)";
    state.getPresetFile().getParentDirectory().createDirectory();
    state.getPresetFile().replaceWithText(file);
    state.loadXmlPresets();
    // All three elements become rows, however little they hold.
    ASSERT_EQ(testhelpers::presetsParent(processor).getNumChildren(), 3);

    manager.dryWet.setDryWet(0.4f);
    // The bad preset loads bounded values: the non-numeric dry/wet leaves 0.4, smooth 7 gives 1,
    // threshold -2 gives 0, loop length 8, one point whose value 9 gives 1, grid 0 and 64 infinity
    // steps.
    state.loadPreset(0);
    EXPECT_EQ(manager.dryWet.snapshot().dryWetAmount, 0.4f);
    EXPECT_EQ(manager.panner.snapshot().smooth, 1.0f);
    EXPECT_EQ(manager.panner.snapshot().threshold, 0.0f);
    EXPECT_EQ(manager.playhead.snapshot().loopLength, 8);
    ASSERT_EQ(manager.curve.snapshot().points.size(), 1u);
    EXPECT_EQ(manager.curve.snapshot().points[0].val, 1.0f);
    EXPECT_EQ(manager.sequencer.snapshot().gridQuantization, 0);
    EXPECT_EQ(manager.sequencer.snapshot().infinitySteps, 64);
    // The oversized quick choice binds no slot.
    EXPECT_EQ(state.snapshot().currentQuickPreset, -1);
    testhelpers::expectWorkingProcessor(processor);

    // An element without settings changes nothing but the selection.
    const auto points = pointsOf(manager.curve);
    // Loading the empty and the text-only rows changes only the selection, which ends on row 2.
    state.loadPreset(1);
    state.loadPreset(2);
    EXPECT_EQ(pointsOf(manager.curve), points);
    EXPECT_EQ(state.snapshot().selectedPresetRow, 2);
    testhelpers::expectWorkingProcessor(processor);
}

TEST_F(BCStateTest, APresetFileWithAFloodOfPropertiesIsNotRead)
{
    // One attribute name repeated maxStoredProperties + 1 times besides numOfPoints; the file is
    // refused even though the repeats share one name.
    std::string text = "<PresetsParent><Flood numOfPoints=\"1024\"";
    for (int i = 0; i <= BCState::maxStoredProperties; ++i)
        text += " junk=\"0\"";
    text += "/></PresetsParent>";
    state.getPresetFile().getParentDirectory().createDirectory();
    state.getPresetFile().replaceWithData(text.data(), text.size());

    BCProcessor fresh;
    // A fresh instance reads no rows from it.
    EXPECT_EQ(testhelpers::presetsParent(fresh).getNumChildren(), 0);
}

TEST_F(BCStateTest, MutatedPresetFilesNeverBreakThePresets)
{
    setPresetModel(processor, 0.3f);
    state.savePreset("One", 2);
    state.savePreset("Two", 0);
    const auto good = state.getPresetFile().loadFileAsString().toStdString();
    // The fixed seed makes the mutations the same on every run.
    juce::Random random(777);

    for (int round = 0; round < 150; ++round)
    {
        std::string text = good;
        testhelpers::mangleText(text, random, 5);
        state.getPresetFile().replaceWithData(text.data(), text.size());

        BCProcessor fresh;
        auto& s = fresh.manager.state;
        // Rows from -1 to one past the last are loaded, covering both out-of-range ends.
        for (int row = -1; row < testhelpers::presetsParent(fresh).getNumChildren() + 1; ++row)
            s.loadPreset(row);
        s.loadQuickPreset(0);
        s.savePreset("Three", 0);
        EXPECT_TRUE(fileRoot().isValid());
        testhelpers::expectWorkingProcessor(fresh);
        // The loop stops at the first failing round so one bad mutation does not repeat its
        // failures.
        if (::testing::Test::HasFailure())
            break;
    }
}

// ---- damaged files ----------------------------------------------------------------------------

TEST_F(BCStateTest, AnUnreadableFileNeverTurnsARestoredListIntoDeletions)
{
    // The second instance's project holds no presets; it saw "Mine" in the file afterwards.
    BCProcessor second;
    auto& other = second.manager.state;
    // The second instance's state is taken before any preset exists and is the project restored
    // later.
    juce::MemoryBlock project;
    second.getStateInformation(project);

    manager.dryWet.setDryWet(0.2f);
    state.savePreset("Mine", 0);
    other.savePreset("Theirs", 0);

    // The file breaks, the host restores the second instance, the first saves "Mine" again.
    state.getPresetFile().replaceWithText("<PresetsParent><Broken");
    // The restore takes place while the file cannot be read, so its empty preset list must not
    // count as deleting the file's presets.
    testhelpers::restore(second, project);
    manager.dryWet.setDryWet(0.6f);
    state.savePreset("Mine", 0);

    other.savePreset("Later", 0);
    const auto root = fileRoot();
    ASSERT_TRUE(root.isValid());
    const auto mine = root.getChildWithName("Mine");
    ASSERT_TRUE(mine.isValid()) << root.toXmlString();
    // Mine holds the second save's dry/wet, the float 0.6 widened to double for the comparison.
    EXPECT_EQ((double)mine[ids::dryWetAtt], (double)0.6f);
    EXPECT_TRUE(root.getChildWithName("Later").isValid());
}

TEST_F(BCStateTest, ARepeatedPresetValueIsReadAsItIsWrittenBack)
{
    state.getPresetFile().getParentDirectory().createDirectory();
    // The element gives dryWetAtt twice, first 0.2 and then 0.7.
    state.getPresetFile().replaceWithText(
        "<PresetsParent><P quickPresetComboSelected=\"1\" dryWetAtt=\"0.2\" "
        "dryWetAtt=\"0.7\"/></PresetsParent>");

    BCProcessor fresh;
    fresh.manager.state.loadPreset(0);
    // The first value, 0.2, is the one loaded.
    EXPECT_EQ(fresh.manager.dryWet.snapshot().dryWetAmount, 0.2f);

    // Writing the presets back keeps 0.2 and drops 0.7 from the file.
    fresh.manager.state.savePresetsToXml();
    const auto text = state.getPresetFile().loadFileAsString();
    EXPECT_TRUE(text.contains("dryWetAtt=\"0.2\"")) << text;
    EXPECT_FALSE(text.contains("0.7")) << text;
}

TEST_F(BCStateTest, StoredElementsAreReadUpToWhatCanBeWrittenBackPromptly)
{
    // Four properties per stored point plus a hundred for everything else must fit under the
    // limit.
    EXPECT_GE(BCState::maxStoredProperties, 4 * BCState::maxStoredPoints + 100) << "the program's own fit";

    // Builds one element with count distinct attributes a0, a1 and so on, each "0".
    const auto element = [](int count)
    {
        std::string text = "<PresetsParent><P";
        for (int i = 0; i < count; ++i)
            text += " a" + std::to_string(i) + "=\"0\"";
        return text + "/></PresetsParent>";
    };
    const auto fits = element(BCState::maxStoredProperties);
    // An element exactly at the limit is read in full.
    const auto tree = BCState::readStoredTree(fits.data(), fits.size(), ids::presetsParent);
    ASSERT_TRUE(tree.isValid());
    EXPECT_EQ(tree.getChild(0).getNumProperties(), BCState::maxStoredProperties);

    const auto over = element(BCState::maxStoredProperties + 1);
    // One property over the limit makes readStoredTree return an invalid tree.
    EXPECT_FALSE(BCState::readStoredTree(over.data(), over.size(), ids::presetsParent).isValid());
}
