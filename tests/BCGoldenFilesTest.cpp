/*
 * Checks stored formats three ways. buildGoldenModel drives a new processor through host
 * parameters, three preset saves, a rename, a preset load and MIDI settings, and the state and
 * preset file it writes are compared byte for byte with the golden copies. The golden state is
 * restored into a new processor and read back field by field. The golden preset file, copied into
 * the storage folder, is read by loadState and each preset is applied in turn. The fixture's
 * helpers hold the expectations the last two tests share, and sameBytes keeps any mismatching
 * output for inspection.
 */
#include "ProcessorTestHelpers.h"
#include "core/BCStorage.h"
#include "core/BCTreeIdentifiers.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

// A session state and a preset file written by an earlier version of the program, checked in under
// tests/data/golden. Every later version must load them the same. They are never regenerated to
// make a test pass: a test that fails here found a change in what users have stored.

namespace ids = BCTreeIdentifiers;

namespace
{
using testhelpers::applySettings;
using testhelpers::expectSettings;
using testhelpers::PointRow;
using testhelpers::PresetSettings;

const juce::File goldenFolder{juce::String(SORVANI_TEST_DATA_DIR) + "/golden"};
const auto goldenState = goldenFolder.getChildFile("state.bin");
const auto goldenPresets = goldenFolder.getChildFile("Sor_Presets.xml");

const std::vector<PointRow> padPoints{
    {0.0f, 0.2f, 0, false}, {0.25f, 0.9f, 1, true}, {0.5f, 0.35f, 2, false}, {0.75f, 0.6f, 1, false}};
const std::vector<PointRow> edithPoints{{0.1f, 0.7f, 2, true}, {0.6f, 0.3f, 0, false}};
const std::vector<PointRow> livePoints{{0.3f, 0.5f, 1, false}};

const PresetSettings padSettings{0.25f, 0.6f, 0.4f,           false, true,  2,    {8.0, 40.0},
                                 false, 97.0, {0.15f, 0.85f}, 3,     false, true, 12};
const PresetSettings edithSettings{0.75f, 0.3f,  0.8f,         true, false, 7,     {2.0, 18.0},
                                   true,  140.0, {0.3f, 0.7f}, 10,   true,  false, 40};
const PresetSettings liveSettings{0.5f,  0.9f, 0.1f,         true, true,  0,    {0.0, 33.0},
                                  false, 61.5, {0.0f, 0.5f}, 0,    false, true, 64};

// Learned controllers, by command ID.
const std::vector<std::pair<juce::String, int>> learned{
    {BCGlobal::globalDiceID, 10},    {BCGlobal::drywetID, 0},        {BCGlobal::rangeLoopLeftID, 21},
    {BCGlobal::rangeValueMinID, 22}, {BCGlobal::QuickPreset4ID, 64}, {BCGlobal::QuickPreset16ID, 127},
    {BCGlobal::drawTriID, 5}};

// Host parameters that no preset holds, away from their defaults.
const std::vector<std::pair<juce::String, float>> otherParameters{
    {ids::tensionAtt, 0.3f},     {ids::complexModeAtt, 2.0f},     {ids::keyLockAtt, 1.0f},
    {ids::editorToolsAtt, 0.0f}, {ids::linkRangeButtonAtt, 1.0f}, {ids::bpmSliderAtt, 97.0f},
    {ids::syncToHostAtt, 0.0f}};

// Three presets (one renamed, one bound to no quick slot), the first of them loaded, and everything
// outside the presets away from its default.
void buildGoldenModel(BCProcessor& processor)
{
    auto& m = processor.manager;
    auto& state = m.state;
    state.loadState();

    // These are set before any preset is saved or loaded; the restore test checks they keep these
    // values, since no preset holds them.
    for (const auto& [id, value] : otherParameters)
        testhelpers::setParameter(processor, id, value);

    applySettings(processor, padSettings, padPoints);
    // Saved under a name with a space; the row's type reads back as Warm_Pad.
    state.savePreset("Warm Pad", 3 + 2);
    applySettings(processor, edithSettings, edithPoints);
    // Saved as "Édith's 2nd" by a build that kept only ASCII letters in a name.
    state.savePreset("_dith_s_2nd", 15 + 2);
    applySettings(processor, liveSettings, livePoints);
    // A slot argument of 0 reads back as assignment 1, and loading this row gives
    // currentQuickPreset -1.
    state.savePreset("Live", 0);

    // The rename goes on the third row's newName property and leaves its type Live; it is set
    // before savePresetsToXml so the preset file holds it.
    testhelpers::presetsParent(m).getChild(2).setProperty("newName", "Live (encore)", nullptr);
    state.savePresetsToXml();

    // Loading row 0 last makes the pad settings the live ones, so the saved state holds them
    // although liveSettings were applied after.
    state.loadPreset(0);

    m.midiOut.setOutActive(true);
    m.midiOut.setMidiChannelOut(5);
    m.midiOut.setCCOut(20);
    for (const auto& [id, cc] : learned)
        m.midiLearn.setMapping(BCMidiLearn::getIndexForId(id), cc);
    m.midiLearn.setMidiInputChannel(3);
    // Comes after every MIDI setting so that the stored state includes them.
    state.saveState();
}

juce::MemoryBlock stateOf(BCProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation(block);
    return block;
}

// Equal bytes; otherwise the written bytes are left in a temporary file for a look.
testing::AssertionResult sameBytes(const juce::MemoryBlock& written, const juce::File& golden)
{
    juce::MemoryBlock expected;
    // A missing golden file fails the load and takes the same path as differing bytes.
    if (golden.loadFileAsData(expected) && written == expected)
        return testing::AssertionSuccess();

    const auto copy = juce::File::getSpecialLocation(juce::File::tempDirectory)
                          .getChildFile("sorvani-written-" + golden.getFileName());
    // The temporary copy is named after the golden file and overwritten on each failing run, so
    // the two can be compared by hand.
    copy.replaceWithData(written.getData(), written.getSize());
    return testing::AssertionFailure()
           << golden.getFullPathName() << " is missing or differs from what is written now, left in "
           << copy.getFullPathName();
}

struct BCGoldenFilesTest : testing::Test
{
    void expectPresetRows(BCManager& manager)
    {
        auto& state = manager.state;
        auto parent = testhelpers::presetsParent(manager);
        // ASSERT returns from the helper, so the getChild calls below never read rows that are not
        // there.
        ASSERT_EQ(parent.getNumChildren(), 3);
        EXPECT_EQ(parent.getChild(0).getType().toString(), "Warm_Pad");
        EXPECT_EQ(parent.getChild(1).getType().toString(), "_dith_s_2nd");
        EXPECT_EQ(parent.getChild(2).getType().toString(), "Live");
        EXPECT_EQ(parent.getChild(2)["newName"].toString(), "Live (encore)");

        // Stored assignments keep the value given at save time, 3 + 2 and 15 + 2, while the
        // reverse lookup takes the plain slots 3 and 15.
        EXPECT_EQ(state.getAssignedQuickPresetForPreset(0), 3 + 2);
        EXPECT_EQ(state.getAssignedQuickPresetForPreset(1), 15 + 2);
        EXPECT_EQ(state.getAssignedQuickPresetForPreset(2), 1);
        EXPECT_EQ(state.getRowByQuickPresetAssigned(3), 0);
        EXPECT_EQ(state.getRowByQuickPresetAssigned(15), 1);
    }

    void expectPresetsLoad(BCProcessor& processor)
    {
        auto& state = processor.manager.state;
        struct Row
        {
            int row;
            const PresetSettings& settings;
            const std::vector<PointRow>& points;
            const char* name;
            int quick;
        };
        // Rows are loaded in an order unlike their stored order and end on row 0, so each load
        // replaces another preset's settings.
        const Row rows[] = {{1, edithSettings, edithPoints, "_dith_s_2nd", 15},
                            {2, liveSettings, livePoints, "Live (encore)", -1},
                            {0, padSettings, padPoints, "Warm_Pad", 3}};
        for (const auto& r : rows)
        {
            SCOPED_TRACE(r.name);
            state.loadPreset(r.row);
            expectSettings(processor, r.settings, r.points, true);
            // For the renamed row, the name comes from newName, not from the row type.
            EXPECT_EQ(state.snapshot().currentPresetName, r.name);
            EXPECT_EQ(state.snapshot().selectedPresetRow, r.row);
            EXPECT_EQ(state.snapshot().currentQuickPreset, r.quick);
        }
    }
};
} // namespace

TEST_F(BCGoldenFilesTest, TheStateAndThePresetFileAreWrittenAsBeforeByteForByte)
{
    BCProcessor processor;
    buildGoldenModel(processor);

    // EXPECT rather than ASSERT, so a state mismatch still lets the preset file be compared and
    // kept for inspection.
    EXPECT_TRUE(sameBytes(stateOf(processor), goldenState));

    juce::MemoryBlock presets;
    ASSERT_TRUE(processor.manager.state.getPresetFile().loadFileAsData(presets));
    EXPECT_TRUE(sameBytes(presets, goldenPresets));
}

TEST_F(BCGoldenFilesTest, TheStoredStateLoadsFieldByField)
{
    juce::MemoryBlock block;
    ASSERT_TRUE(goldenState.loadFileAsData(block));

    BCProcessor processor;
    testhelpers::restore(processor, block);
    auto& m = processor.manager;

    expectSettings(processor, padSettings, padPoints, false);
    EXPECT_TRUE(m.curve.settings().linkRangeActive);
    EXPECT_TRUE(m.curve.settings().lockActive);

    EXPECT_TRUE(m.midiOut.snapshot().outActive);
    EXPECT_EQ(m.midiOut.snapshot().midiChannelOut, 5);
    EXPECT_EQ(m.midiOut.snapshot().ccOut, 20);
    for (int k = 0; k < BCGlobal::numMidiCommands; ++k)
    {
        // Commands with no learned controller must read noMapping; a learned one reads its
        // controller number, for example 127 for Quick_Preset_16.
        int expected = BCGlobal::noMapping;
        for (const auto& [id, cc] : learned)
            if (BCMidiLearn::getIndexForId(id) == k)
                expected = cc;
        EXPECT_EQ(m.midiLearn.snapshot().mappings[(size_t)k], expected) << BCGlobal::midiCommands[k].id;
    }
    EXPECT_EQ(m.midiLearn.snapshot().midiInputChannel, 3);
    // Row 0 was saved with slot argument 5 and reports slot 3 once loaded.
    EXPECT_EQ(m.state.snapshot().currentQuickPreset, 3);
    EXPECT_EQ(m.state.snapshot().currentPresetName, "Warm_Pad");

    // The parameters: those the presets set follow the model, the others hold their own values.
    EXPECT_EQ(testhelpers::parameterValue(processor, ids::dryWetAtt), padSettings.dryWet);
    EXPECT_EQ(testhelpers::parameterValue(processor, ids::smoothAtt), padSettings.smooth);
    EXPECT_EQ(testhelpers::parameterValue(processor, ids::thresholdSliderAtt), padSettings.threshold);
    EXPECT_EQ(testhelpers::parameterValue(processor, ids::byPassAtt), 0.0f);
    EXPECT_EQ(testhelpers::parameterValue(processor, ids::thresholdReverseButtonAtt), 1.0f);
    // The loop length and grid parameters read one more than the values the settings hold.
    EXPECT_EQ(testhelpers::parameterValue(processor, ids::loopLengthAtt), padSettings.loopLength + 1.0f);
    EXPECT_EQ(testhelpers::parameterValue(processor, ids::gridQuantizationAtt), padSettings.grid + 1.0f);
    EXPECT_EQ(testhelpers::parameterValue(processor, ids::snapToGridButtonAtt), 0.0f);
    EXPECT_EQ(testhelpers::parameterValue(processor, ids::InfinityButtonAtt), 1.0f);
    EXPECT_EQ(testhelpers::parameterValue(processor, ids::InfinityCounterAtt), (float)padSettings.steps);
    for (const auto& [id, value] : otherParameters)
        EXPECT_FLOAT_EQ(testhelpers::parameterValue(processor, id), value) << id;

    // The presets the state carries.
    expectPresetRows(m);
    // After a restore the processor must still run, not just hold the right fields.
    testhelpers::expectWorkingProcessor(processor);
}

TEST_F(BCGoldenFilesTest, TheStoredPresetFileLoadsFieldByField)
{
    // Places the golden preset file in the storage folder under the name loadState reads,
    // overwriting any file already there.
    const auto file = BCStorage::storage().getChildFile("Sor_Presets.xml");
    // The folder is created first so the copy has somewhere to go when it does not exist yet.
    ASSERT_TRUE(file.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE(goldenPresets.copyFileTo(file));

    BCProcessor processor;
    processor.manager.state.loadState();
    expectPresetRows(processor.manager);
    // No state bytes are restored here, so every field checked comes from the preset file alone.
    expectPresetsLoad(processor);
}
