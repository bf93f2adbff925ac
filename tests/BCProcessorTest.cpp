/*
 * Checks the plug-in processor as a host sees it: its declared parameters and buses, what
 * preparing sets up, and the state block of magic, length, one line of XML and a terminator. The
 * fixture starts each test from a processor whose state has been loaded, and editModel moves every
 * setting away from its default so that a restore can be told apart from an untouched model.
 * Restores run on the message thread or on a worker thread while the message thread waits, and
 * results are compared as saved ValueTrees or as model snapshots. Malformed, oversized and
 * randomly mutated blocks must leave the saved tree unchanged or the processor working, and a new
 * instance must save the stock sine at once.
 */
#include "core/BCProcessor.h"
#include "BCModelTestAccess.h"
#include "ProcessorTestHelpers.h"
#include "core/BCOutsideXml.h"
#include "core/BCTreeIdentifiers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ids = BCTreeIdentifiers;

namespace
{
// A quiet NaN, used as a stored value, a prepare rate and a range bound so that each reader's
// rejection of it is exercised.
constexpr double nanValue = std::numeric_limits<double>::quiet_NaN();

// A raw state block: magic, length, text, terminator.
juce::MemoryBlock rawBlock(juce::uint32 magic, juce::uint32 length, const std::string& text)
{
    // Each header field goes through writeInt, which stores little-endian, the order the
    // round-trip test reads back from bytes 0 and 4. The length is written as given rather than
    // taken from the text, so a header can disagree with its payload.
    juce::MemoryOutputStream out;
    // The cast keeps the bit pattern, so 0xffffffff is written as -1, which is the "negative
    // length" row.
    out.writeInt((int)magic);
    out.writeInt((int)length);
    out.write(text.data(), text.size());
    // With the terminator the block is always 9 bytes longer than the text, e.g. "hello world"
    // gives 4 + 4 + 11 + 1 = 20 bytes; the tests slice the text back out from offset 8 with size
    // minus 9.
    out.writeByte(0);
    return out.getMemoryBlock();
}

// Builds depth opening tags followed by as many closing ones, e.g. depth 2 gives "<a><a></a></a>",
// so the document is well formed however deep; at 100000 it is 700000 characters.
std::string nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

// Each test gets a processor whose state has been loaded once before the body runs, so snapshots
// and saved trees start from the same footing.
struct BCProcessorTest : testing::Test
{
    BCProcessorTest() { processor.manager.state.loadState(); }

    // A model away from every default: the shared preset settings through the model's setters, the
    // dry/wet, loop length and range link through the host's parameters.
    void editModel(BCProcessor& p)
    {
        // Every setter below touches something the round trip and the malformed-block tests then
        // compare.
        auto& m = p.manager;
        // The shared settings and points; the round trip expects them back except for the two
        // values the parameters below override.
        testhelpers::applySettings(p, testhelpers::awayFromDefaults, testhelpers::awayFromDefaultsPoints);
        m.midiOut.setOutActive(true);
        m.midiOut.setMidiChannelOut(5);
        m.midiOut.setCCOut(20);
        m.midiLearn.setMapping(0, 10);
        m.midiLearn.setMapping(23, 64);
        m.midiLearn.setMidiInputChannel(3);
        // Set through the host's parameters rather than the model, so the restore shows they reach
        // the model without an editor.
        testhelpers::setParameter(p, ids::dryWetAtt, 0.25f);
        // Parameter 7 comes back as model loop length 6: the parameter's range is 1 to 9 and the
        // model holds one less, as the bad-value row also shows with parameter 1 and model 0.
        testhelpers::setParameter(p, ids::loopLengthAtt, 7.0f);
        testhelpers::setParameter(p, ids::linkRangeButtonAtt, 1.0f);
        // Written after all the edits so the stored tree holds the MIDI and curve changes before
        // any test reads it.
        m.state.saveState();
    }

    BCProcessor processor;
};

// One parameter as the host should see it, with its range and default in real units rather than
// the normalised 0 to 1.
struct ParameterRow
{
    const char* id;
    const char* name;
    char kind; // f float, i int, b bool
    float min, max, defaultValue;
};

// Rows are in declaration order: expectParameters compares row i with the i-th parameter and its
// index. Host sync is the last row, so checking only the first sixteen rows matches the standalone
// program, which leaves that parameter out.
const ParameterRow parameterTable[] = {
    {"dryWetAtt", "Dry_Wet", 'f', 0, 1, 1},
    {"smoothAtt", "Smoother", 'f', 0, 1, 0.1f},
    {"tensionAtt", "Tension", 'f', 0, 1, 1},
    {"byPassAtt", "ByPass_Toggle", 'b', 0, 1, 1},
    {"complexModeAtt", "Complexity", 'i', 0, 2, 1},
    {"keyLockAtt", "key_Lock", 'b', 0, 1, 0},
    {"InfinityButtonAtt", "Infinity_Toggle", 'b', 0, 1, 0},
    {"InfinityCounterAtt", "Infinity_Counter", 'i', 1, 64, 1},
    {"editorToolsAtt", "Curve_Selector", 'i', 0, 2, 1},
    {"gridQunatizationAtt", "Quantization", 'i', 1, 12, 8},
    {"loopLengthAtt", "Sequencer_Lenght", 'i', 1, 9, 5},
    {"snapToGridButtonAtt", "Snap_To_Grid", 'b', 0, 1, 1},
    {"thresholdSliderAtt", "Threshold", 'f', 0, 1, 1},
    {"thresholdReverseButtonAtt", "Reverse_Threshold", 'b', 0, 1, 0},
    {"linkRangeButtonAtt", "Values_Range_Link", 'b', 0, 1, 0},
    {"bpmSliderAtt", "bpm", 'f', 10, 999, 120},
    {"synchToHostAtt", "Synch to Host", 'b', 0, 1, 1},
};

// Compares the processor's parameter list row by row against the table, up to count rows.
void expectParameters(BCProcessor& processor, int count)
{
    const auto& params = processor.getParameters();
    // ASSERT here returns from this helper, so a list of the wrong size never gets indexed past
    // its end.
    ASSERT_EQ(params.size(), count);

    for (int i = 0; i < count; ++i)
    {
        const auto& row = parameterTable[i];
        SCOPED_TRACE(row.id);
        // A parameter that is not a ranged one fails and stops the whole check, since its range
        // and default cannot be read.
        auto* p = dynamic_cast<juce::RangedAudioParameter*>(params[i]);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->paramID, row.id);
        // Asks for up to 100 characters, more than any name in the table, so no name is cut short.
        EXPECT_EQ(p->getName(100), row.name);
        EXPECT_EQ(p->getParameterIndex(), i);

        const auto& range = p->getNormalisableRange();
        EXPECT_EQ(range.start, row.min);
        EXPECT_EQ(range.end, row.max);
        // getDefaultValue is normalised, so it is mapped back to real units first; e.g. bpm's
        // default 120 on a 10 to 999 range is (120 - 10) / 989, about 0.111, which maps back to
        // 120.
        EXPECT_FLOAT_EQ(p->convertFrom0to1(p->getDefaultValue()), row.defaultValue);
        // Also the live value, so the fixture's loaded processor sits at every default.
        EXPECT_FLOAT_EQ(testhelpers::parameterValue(processor, row.id), row.defaultValue);

        if (row.kind == 'f')
        {
            ASSERT_NE(dynamic_cast<juce::AudioParameterFloat*>(p), nullptr);
            // Float parameters are continuous and linear: no step interval and a skew of 1.
            EXPECT_EQ(range.interval, 0.0f);
            EXPECT_EQ(range.skew, 1.0f);
        }
        else if (row.kind == 'i')
        {
            ASSERT_NE(dynamic_cast<juce::AudioParameterInt*>(p), nullptr);
            // Integer parameters carry no unit label.
            EXPECT_TRUE(p->getLabel().isEmpty());
        }
        else
        {
            ASSERT_NE(dynamic_cast<juce::AudioParameterBool*>(p), nullptr);
        }
    }
}
} // namespace

// ---- parameters, buses, identity --------------------------------------------------------------

TEST_F(BCProcessorTest, PluginDeclaresSeventeenParametersWithTheirIdsNamesRangesAndDefaults)
{
    // Seventeen in a plug-in build, with host sync as the last.
    expectParameters(processor, 17);
}

TEST(BCProcessorStandaloneTest, StandaloneProgramHasNoHostSyncParameter)
{
    // Makes the processor built next in this scope see the standalone wrapper type.
    testhelpers::ScopedWrapperType standalone(juce::AudioProcessor::wrapperType_Standalone);
    BCProcessor processor;
    // Sixteen parameters, without the host-sync row, and the model's host sync is off since a
    // standalone program has no host to follow.
    expectParameters(processor, 16);
    EXPECT_FALSE(processor.manager.playhead.snapshot().syncToHost);
}

TEST_F(BCProcessorTest, AcceptsMonoOrStereoWithTheSameLayoutInAndOut)
{
    using CS = juce::AudioChannelSet;
    // One bus layout with a label and whether the processor should accept it.
    struct Row
    {
        const char* what;
        CS in, out;
        bool accepted;
    };
    // Only the same mono or stereo set on both sides is accepted; mismatched, disabled or wider
    // layouts are all refused.
    const Row rows[] = {
        {"mono to mono", CS::mono(), CS::mono(), true},
        {"stereo to stereo", CS::stereo(), CS::stereo(), true},
        {"mono to stereo", CS::mono(), CS::stereo(), false},
        {"stereo to mono", CS::stereo(), CS::mono(), false},
        {"no input to stereo", CS::disabled(), CS::stereo(), false},
        {"quadraphonic", CS::quadraphonic(), CS::quadraphonic(), false},
        {"5.1", CS::create5point1(), CS::create5point1(), false},
        {"nothing", CS::disabled(), CS::disabled(), false},
    };

    for (const auto& row : rows)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(row.in);
        layout.outputBuses.add(row.out);
        // checkBusesLayoutSupported is the library's public entry that hands the layout to the
        // processor's own layout check.
        EXPECT_EQ(processor.checkBusesLayoutSupported(layout), row.accepted) << row.what;
    }

    EXPECT_EQ(processor.getBus(true, 0)->getName(), "Input");
    EXPECT_EQ(processor.getBus(false, 0)->getName(), "Output");
    // The default layout is stereo in and out.
    EXPECT_EQ(processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ(processor.getMainBusNumOutputChannels(), 2);
}

TEST_F(BCProcessorTest, ShowsOneUnnamedProgramAndTakesAndMakesMidi)
{
    // The name, a single program with an empty name, MIDI both in and out without being a MIDI
    // effect, no tail and an editor.
    EXPECT_EQ(processor.getName(), "Sorvani");
    EXPECT_EQ(processor.getNumPrograms(), 1);
    EXPECT_EQ(processor.getCurrentProgram(), 0);
    EXPECT_TRUE(processor.getProgramName(0).isEmpty());
    EXPECT_TRUE(processor.acceptsMidi());
    EXPECT_TRUE(processor.producesMidi());
    EXPECT_FALSE(processor.isMidiEffect());
    EXPECT_EQ(processor.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE(processor.hasEditor());
    // The processor's playhead pointer is the model's playhead, the same object whose snapshot the
    // other tests read.
    EXPECT_EQ(processor.playhead, &processor.manager.playhead);
}

TEST_F(BCProcessorTest, PrepareSizesTheWetCopyAndTellsThePannerAndThePlayhead)
{
    // Before any prepare the wet copy holds no samples.
    EXPECT_EQ(processor.wetCopy.getNumSamples(), 0);

    // At 48000 Hz with a 512 sample block the wet copy gets two channels of 512 samples and the
    // panner two channels.
    processor.prepareToPlay(48000.0, 512);
    EXPECT_EQ(processor.wetCopy.getNumChannels(), 2);
    EXPECT_EQ(processor.wetCopy.getNumSamples(), 512);
    EXPECT_EQ(BCModelTestAccess::numChannels(processor.manager.panner), 2);
    EXPECT_EQ(processor.manager.playhead.snapshot().sampleRate, 48000.0);
    // 96000 samples is two seconds at 48000 Hz: four beats of half a second each at the default
    // 120 bpm.
    EXPECT_DOUBLE_EQ(BCModelTestAccess::samplesPerBar(processor.manager.playhead), 96000.0);

    // A rate no table can use keeps the last good one; an empty block size is no block at all.
    for (double odd : {0.0, -44100.0, nanValue, 1e12})
    {
        // Zero, negative, NaN and 1e12 rates are each expected to leave the sample rate at 48000,
        // while a block size of 0 empties the wet copy.
        processor.prepareToPlay(odd, 0);
        EXPECT_EQ(processor.manager.playhead.snapshot().sampleRate, 48000.0) << odd;
        EXPECT_EQ(processor.wetCopy.getNumSamples(), 0);
    }

    // A one-in, one-out layout makes the next prepare size everything for one channel; the pan
    // test's reference loop leaves a one-channel panner's signal untouched.
    processor.setPlayConfigDetails(1, 1, 44100.0, 256);
    processor.prepareToPlay(44100.0, 256);
    EXPECT_EQ(processor.wetCopy.getNumChannels(), 1);
    EXPECT_EQ(BCModelTestAccess::numChannels(processor.manager.panner), 1);
}

// ---- state blob ---------------------------------------------------------------------------------

TEST_F(BCProcessorTest, StateRoundTripGivesTheSameTreeAndModel)
{
    // The edited model is both saved as a tree and got as the host's block, so the restored copy
    // can be compared against either.
    editModel(processor);
    const auto first = testhelpers::savedTree(processor);
    juce::MemoryBlock block;
    processor.getStateInformation(block);

    // The layout the host stores: magic, length, one line of XML, a terminator.
    const auto* bytes = static_cast<const char*>(block.getData());
    // Bytes 0 to 3 hold the magic and bytes 4 to 7 the text length, which is the block size less
    // the 8 header bytes and the terminator.
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(bytes), BCProcessor::stateMagic);
    EXPECT_EQ((size_t)juce::ByteOrder::littleEndianInt(bytes + 4), block.getSize() - 9);
    EXPECT_EQ(bytes[block.getSize() - 1], 0);
    // The XML sits between the header and the terminator, on one line and starting with its
    // declaration.
    const std::string text(bytes + 8, block.getSize() - 9);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.rfind("<?xml", 0), 0u);

    // A separate processor, so the comparison shows what the block alone carries.
    BCProcessor fresh;
    testhelpers::restore(fresh, block);
    const auto second = testhelpers::savedTree(fresh);
    // On failure both trees are printed as XML so the differing property can be found.
    EXPECT_TRUE(first.isEquivalentTo(second)) << first.toXmlString() << "\n" << second.toXmlString();

    auto& m = fresh.manager;
    // The same shared settings, with the dry/wet and loop length the parameters set in editModel.
    auto settings = testhelpers::awayFromDefaults;
    settings.dryWet = 0.25f;
    settings.loopLength = 6;
    testhelpers::expectSettings(fresh, settings, testhelpers::awayFromDefaultsPoints, false);
    EXPECT_TRUE(m.midiOut.snapshot().outActive);
    EXPECT_EQ(m.midiOut.snapshot().midiChannelOut, 5);
    EXPECT_EQ(m.midiOut.snapshot().ccOut, 20);
    EXPECT_EQ(m.midiLearn.snapshot().mappings[0], 10);
    EXPECT_EQ(m.midiLearn.snapshot().mappings[23], 64);
    // Slot 1 was never mapped and reads 255, the value these tests expect for a slot with no
    // mapping.
    EXPECT_EQ(m.midiLearn.snapshot().mappings[1], 255);
    EXPECT_EQ(m.midiLearn.snapshot().midiInputChannel, 3);

    // Parameters reach the model without an editor.
    EXPECT_EQ(testhelpers::parameterValue(fresh, ids::dryWetAtt), 0.25f);
    EXPECT_EQ(m.dryWet.snapshot().dryWetAmount, 0.25f);
    EXPECT_EQ(m.playhead.snapshot().loopLength, 6);
    EXPECT_TRUE(m.curve.settings().linkRangeActive);
}

TEST_F(BCProcessorTest, TempoAndHostSyncParametersDoNotReachTheModel)
{
    // Tempo, host sync and tension are changed only as parameters; the model is expected to keep
    // 120 bpm, host sync on and a tension blend of 1.
    testhelpers::setParameter(processor, ids::bpmSliderAtt, 90.0f);
    testhelpers::setParameter(processor, ids::syncToHostAtt, 0.0f);
    testhelpers::setParameter(processor, ids::tensionAtt, 0.2f);

    BCProcessor fresh;
    juce::MemoryBlock block;
    processor.getStateInformation(block);
    testhelpers::restore(fresh, block);

    // Checked on the edited processor and on the restored copy alike: the parameter values travel,
    // the model values do not change.
    for (auto* p : {&processor, &fresh})
    {
        auto& m = p->manager;
        EXPECT_EQ(testhelpers::parameterValue(*p, ids::bpmSliderAtt), 90.0f);
        EXPECT_EQ(m.playhead.snapshot().bpm, 120.0);
        EXPECT_TRUE(m.playhead.snapshot().syncToHost);
        EXPECT_EQ(m.curve.settings().tension.blend, 1.0f);
    }
}

// The two parameters are read back from a tree saved straight after they were set.
TEST_F(BCProcessorTest, SavedStateHoldsParameterValuesSetJustBefore)
{
    // No message loop runs between the change and the request.
    testhelpers::setParameter(processor, ids::thresholdSliderAtt, 0.4f);
    testhelpers::setParameter(processor, ids::gridQuantizationAtt, 3.0f);

    const auto tree = testhelpers::savedTree(processor);
    // Returns the stored value of the PARAM child with that id, or -1 when there is none, so a
    // missing parameter fails the comparison rather than reading as 0.
    auto valueOf = [&tree](const juce::String& id)
    {
        for (const auto& child : tree)
            if (child.hasType("PARAM") && child["id"].toString() == id)
                return (float)child["value"];
        return -1.0f;
    };
    EXPECT_EQ(valueOf(ids::thresholdSliderAtt), 0.4f);
    EXPECT_EQ(valueOf(ids::gridQuantizationAtt), 3.0f);
    // The saved tree also carries the model's child and the preset list beside the parameters.
    EXPECT_TRUE(tree.getChildWithName(ids::noAutoParent).isValid());
    EXPECT_TRUE(tree.getChildWithName(ids::presetsParent).isValid());
}

TEST_F(BCProcessorTest, MalformedBlocksChangeNothing)
{
    // The tree after the edits, which every malformed restore below must leave as it is.
    editModel(processor);
    const auto before = testhelpers::savedTree(processor);

    juce::MemoryBlock good;
    processor.getStateInformation(good);
    // The good block's XML without its header and terminator; half cuts it in the middle, e.g. a
    // 2000 character text gives a 1000 character prefix with a matching length, framed correctly
    // but unterminated.
    const std::string goodText(static_cast<const char*>(good.getData()) + 8, good.getSize() - 9);
    const auto half = goodText.substr(0, goodText.size() / 2);

    // A label and a block to restore.
    struct Row
    {
        const char* what;
        juce::MemoryBlock block;
    };
    // The rows cover framing (too short, wrong magic, zero, negative and overlong lengths, cut
    // text), content (not XML, a root other than PARAMETERS, bytes that are not UTF-8) and size.
    // The last four start empty and are filled below by index, so their order must stay as
    // written.
    std::vector<Row> rows = {
        {"empty", {}},
        {"header only", juce::MemoryBlock(good.getData(), 8)},
        {"nine bytes", juce::MemoryBlock(good.getData(), 9)},
        {"wrong magic", rawBlock(0x21324357, (juce::uint32)goodText.size(), goodText)},
        {"length 0", rawBlock(BCProcessor::stateMagic, 0, goodText)},
        {"negative length", rawBlock(BCProcessor::stateMagic, 0xffffffffu, goodText)},
        {"length beyond the block",
         rawBlock(BCProcessor::stateMagic, (juce::uint32)goodText.size() + 100, goodText)},
        {"cut off in the middle", rawBlock(BCProcessor::stateMagic, (juce::uint32)half.size(), half)},
        {"not XML", rawBlock(BCProcessor::stateMagic, 11, "hello world")},
        {"another root", rawBlock(BCProcessor::stateMagic, 17, "<PRESETS a=\"1\"/>")},
        {"invalid UTF-8", rawBlock(BCProcessor::stateMagic, 20, "<PARAMETERS a=\"\xff\xfe\"/>")},
        {"nested a hundred thousand deep", rawBlock(BCProcessor::stateMagic, 0, "")},
        {"entities that expand forever", rawBlock(BCProcessor::stateMagic, 0, "")},
        {"a flood of properties", rawBlock(BCProcessor::stateMagic, 0, "")},
        {"a flood of names", rawBlock(BCProcessor::stateMagic, 0, "")},
    };
    {
        // One PARAMETERS root around 100000 nested elements, about 700000 characters.
        const auto deep = "<PARAMETERS>" + nested(100000) + "</PARAMETERS>";
        rows[11].block = rawBlock(BCProcessor::stateMagic, (juce::uint32)deep.size(), deep);
        // An internal entity defined as two copies of itself, so expanding it would never end; the
        // restore is expected to change nothing.
        const std::string bomb = "<!DOCTYPE PARAMETERS [<!ENTITY x \"&x;&x;\">]><PARAMETERS a=\"&x;\"/>";
        rows[12].block = rawBlock(BCProcessor::stateMagic, (juce::uint32)bomb.size(), bomb);
        // A model child with two real properties followed by the same junk attribute repeated.
        std::string flood = "<PARAMETERS><sorNonAutoParent numOfPoints=\"1024\" valueRangeMax=\"1\"";
        // The <= writes maxStoredProperties + 1 copies, one past the limit.
        for (int i = 0; i <= BCState::maxStoredProperties; ++i)
            flood += " junk=\"0\"";
        flood += "/></PARAMETERS>";
        rows[13].block = rawBlock(BCProcessor::stateMagic, (juce::uint32)flood.size(), flood);
        std::string names = "<PARAMETERS";
        // Distinct names n0, n1 and so on, maxDistinctNames + 1 of them, e.g. a limit of 3 writes
        // n0 to n3.
        for (int i = 0; i <= BCOutsideXml::maxDistinctNames; ++i)
            names += " n" + std::to_string(i) + "=\"0\"";
        names += "/>";
        rows[14].block = rawBlock(BCProcessor::stateMagic, (juce::uint32)names.size(), names);
    }

    // All rows restore into the same processor, so a row that did change the state would also show
    // in every later comparison.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        testhelpers::restore(processor, row.block);
        EXPECT_TRUE(before.isEquivalentTo(testhelpers::savedTree(processor)));
    }

    // A null pointer with a nonzero size is expected to be ignored as well.
    processor.setStateInformation(nullptr, 100);
    EXPECT_TRUE(before.isEquivalentTo(testhelpers::savedTree(processor)));
    // Besides being unchanged, the processor must still process audio.
    testhelpers::expectWorkingProcessor(processor);
}

TEST_F(BCProcessorTest, BadStoredValuesLeaveAWorkingModel)
{
    // The fixture's loaded state; each row edits its own copy of it.
    const auto base = testhelpers::savedTree(processor);
    // The model child, without the points the sine left in it.
    const auto child = [](juce::ValueTree& root)
    {
        auto c = root.getChildWithName(ids::noAutoParent);
        for (int i = c.getNumProperties(); --i >= 0;)
            if (c.getPropertyName(i).toString().startsWith("point"))
                c.removeProperty(c.getPropertyName(i), nullptr);
        return c;
    };
    // Sets the value property on every child whose id matches.
    const auto setParam = [](juce::ValueTree& root, const juce::String& id, const juce::var& v)
    {
        for (auto c : root)
            if (c["id"].toString() == id)
                c.setProperty("value", v, nullptr);
    };

    // An edit applied to the copied tree and a check run on the processor restored from it.
    struct Row
    {
        const char* what;
        std::function<void(juce::ValueTree&)> edit;
        std::function<void(BCProcessor&)> check;
    };
    const Row rows[] = {
        {"two billion points, three stored",
         [&](juce::ValueTree& r)
         {
             auto c = child(r);
             // The count claims two billion while three points are stored; the check expects the
             // three that exist.
             c.setProperty(ids::numOfPoints, 2000000000, nullptr);
             for (int i = 0; i < 3; ++i)
             {
                 c.setProperty(ids::indexed(ids::pointPos, i), 0.25 * i, nullptr);
                 c.setProperty(ids::indexed(ids::pointVal, i), 0.5, nullptr);
             }
         },
         [](BCProcessor& p) { EXPECT_EQ(p.manager.curve.snapshot().points.size(), 3u); }},
        {"more points than the limit",
         [&](juce::ValueTree& r)
         {
             auto c = child(r);
             // One hundred points past the limit are stored and the check expects exactly
             // maxStoredPoints.
             const int n = BCState::maxStoredPoints + 100;
             c.setProperty(ids::numOfPoints, n, nullptr);
             for (int i = 0; i < n; ++i)
             {
                 c.setProperty(ids::indexed(ids::pointPos, i), (double)i / n, nullptr);
                 c.setProperty(ids::indexed(ids::pointVal, i), 0.5, nullptr);
             }
         },
         [](BCProcessor& p)
         { EXPECT_EQ((int)p.manager.curve.snapshot().points.size(), BCState::maxStoredPoints); }},
        {"negative point count",
         [&](juce::ValueTree& r) { child(r).setProperty(ids::numOfPoints, -5, nullptr); },
         [](BCProcessor& p) { EXPECT_TRUE(p.manager.curve.snapshot().points.empty()); }},
        {"NaN, infinite and wrongly typed point values",
         [&](juce::ValueTree& r)
         {
             // Positions NaN, "inf", 2.5 and "0.5", values 0.5, 0.5, -3 and "abc", types -7 except
             // 300 for the last. The check expects the NaN point dropped, the "0.5" point first
             // with value 0 and type 0, and the other two clamped to position 1.
             auto c = child(r);
             c.setProperty(ids::numOfPoints, 4, nullptr);
             const juce::var pos[] = {nanValue, "inf", 2.5, "0.5"};
             const juce::var val[] = {0.5, 0.5, -3.0, "abc"};
             for (int i = 0; i < 4; ++i)
             {
                 c.setProperty(ids::indexed(ids::pointPos, i), pos[i], nullptr);
                 c.setProperty(ids::indexed(ids::pointVal, i), val[i], nullptr);
                 c.setProperty(ids::indexed(ids::pointType, i), i == 3 ? 300 : -7, nullptr);
             }
         },
         [](BCProcessor& p)
         {
             const auto points = p.manager.curve.snapshot().points;
             ASSERT_EQ(points.size(), 3u); // the NaN position is dropped
             EXPECT_EQ(points[0].pos, 0.5f);
             EXPECT_EQ(points[0].val, 0.0f);
             EXPECT_EQ(points[0].type, 0);
             EXPECT_EQ(points[1].pos, 1.0f);
             EXPECT_EQ(points[2].pos, 1.0f);
         }},
        {"NaN value range",
         [&](juce::ValueTree& r) { child(r).setProperty(ids::valueRangeMin, nanValue, nullptr); },
         [](BCProcessor& p)
         { EXPECT_EQ(p.manager.curve.settings().valuesRange, juce::Range<float>(0.0f, 1.0f)); }},
        {"value range outside the unit",
         [&](juce::ValueTree& r)
         {
             // A bound below zero and one beyond any float are expected as the full 0 to 1 range.
             child(r).setProperty(ids::valueRangeMin, -4.0, nullptr);
             child(r).setProperty(ids::valueRangeMax, 1e300, nullptr);
         },
         [](BCProcessor& p)
         { EXPECT_EQ(p.manager.curve.settings().valuesRange, juce::Range<float>(0.0f, 1.0f)); }},
        {"reversed value range",
         [&](juce::ValueTree& r)
         {
             // A reversed range keeps its start at 0.6 and is expected to end at 0.65, 0.05 above
             // it.
             child(r).setProperty(ids::valueRangeMin, 0.6, nullptr);
             child(r).setProperty(ids::valueRangeMax, 0.4, nullptr);
         },
         [](BCProcessor& p)
         {
             EXPECT_EQ(p.manager.curve.settings().valuesRange.getStart(), 0.6f);
             EXPECT_FLOAT_EQ(p.manager.curve.settings().valuesRange.getEnd(), 0.65f);
         }},
        {"loop range NaN and past the end",
         [&](juce::ValueTree& r)
         {
             // A NaN start and an end far past the loop give the full loop range, 0 to 64.
             child(r).setProperty(ids::loopRangeMin, nanValue, nullptr);
             child(r).setProperty(ids::loopRangeMax, 1000.0, nullptr);
         },
         [](BCProcessor& p)
         { EXPECT_EQ(p.manager.playhead.snapshot().loopRange, juce::Range<double>(0.0, 64.0)); }},
        {"MIDI settings out of range",
         [&](juce::ValueTree& r)
         {
             // Channel 300 and input channel 1e12 come back as 16 and CC -20 as 1; learn values
             // past 127, negative or NaN read as 255, while 127 is kept.
             auto c = child(r);
             c.setProperty(ids::midiOutChannel, 300, nullptr);
             c.setProperty(ids::midiCcOut, -20, nullptr);
             c.setProperty(ids::midiInputChannel, 1e12, nullptr);
             c.setProperty(BCGlobal::globalDiceID, 300, nullptr);
             c.setProperty(BCGlobal::drywetID, -1, nullptr);
             c.setProperty(BCGlobal::smootherID, nanValue, nullptr);
             c.setProperty(BCGlobal::thresholdID, 127, nullptr);
         },
         [](BCProcessor& p)
         {
             auto& m = p.manager;
             EXPECT_EQ(m.midiOut.snapshot().midiChannelOut, 16);
             EXPECT_EQ(m.midiOut.snapshot().ccOut, 1);
             EXPECT_EQ(m.midiLearn.snapshot().midiInputChannel, 16);
             EXPECT_EQ(m.midiLearn.snapshot().mappings[0], 255);
             EXPECT_EQ(m.midiLearn.snapshot().mappings[7], 255);
             EXPECT_EQ(m.midiLearn.snapshot().mappings[8], 255);
             EXPECT_EQ(m.midiLearn.snapshot().mappings[20], 127);
         }},
        {"quick preset out of range",
         [&](juce::ValueTree& r) { child(r).setProperty(ids::quickPresetCurrentLoaded, 99, nullptr); },
         [](BCProcessor& p) { EXPECT_EQ(p.manager.state.snapshot().currentQuickPreset, -1); }},
        {"parameter values NaN, out of range and not numbers",
         [&](juce::ValueTree& r)
         {
             // NaN dry/wet falls back to its default 1, smooth 7 is clamped to 1, loop length -3
             // to 1 (model 0), "lots" grid to 1 (model 0), and "inf" bpm to its default 120.
             setParam(r, ids::dryWetAtt, nanValue);
             setParam(r, ids::smoothAtt, 7.0);
             setParam(r, ids::loopLengthAtt, -3);
             setParam(r, ids::gridQuantizationAtt, "lots");
             setParam(r, ids::bpmSliderAtt, "inf");
         },
         [](BCProcessor& p)
         {
             EXPECT_EQ(testhelpers::parameterValue(p, ids::dryWetAtt), 1.0f);
             EXPECT_EQ(testhelpers::parameterValue(p, ids::smoothAtt), 1.0f);
             EXPECT_EQ(p.manager.panner.snapshot().smooth, 1.0f);
             EXPECT_EQ(testhelpers::parameterValue(p, ids::loopLengthAtt), 1.0f);
             EXPECT_EQ(p.manager.playhead.snapshot().loopLength, 0);
             EXPECT_EQ(testhelpers::parameterValue(p, ids::gridQuantizationAtt), 1.0f);
             EXPECT_EQ(p.manager.sequencer.snapshot().gridQuantization, 0);
             EXPECT_EQ(testhelpers::parameterValue(p, ids::bpmSliderAtt), 120.0f);
         }},
        {"model child of the wrong kind",
         [&](juce::ValueTree& r)
         {
             // A model child holding a stray child and a point count that is no number; the check
             // expects the five-point sine.
             r.removeChild(child(r), nullptr);
             juce::ValueTree junk(ids::noAutoParent);
             junk.appendChild(juce::ValueTree("x"), nullptr);
             junk.setProperty(ids::numOfPoints, "many", nullptr);
             r.appendChild(junk, nullptr);
         },
         [](BCProcessor& p) { EXPECT_EQ(p.manager.curve.snapshot().points.size(), 5u); }}, // the sine
    };

    // Each row restores into a fresh processor, so one row's result cannot carry into the next.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        auto tree = base.createCopy();
        row.edit(tree);

        BCProcessor fresh;
        // The edited tree is framed into a block as getStateInformation would write it.
        testhelpers::restore(fresh, testhelpers::stateBlock(tree));

        row.check(fresh);
        testhelpers::expectWorkingProcessor(fresh);
    }
}

TEST_F(BCProcessorTest, StateWithoutASavedValueRangeDrawsTheSine)
{
    // A model child without a saved value range, holding two points of which the second is locked.
    auto tree = testhelpers::savedTree(processor);
    auto child = tree.getChildWithName(ids::noAutoParent);
    child.removeProperty(ids::valueRangeMin, nullptr);
    child.removeProperty(ids::valueRangeMax, nullptr);
    child.setProperty(ids::numOfPoints, 2, nullptr);
    child.setProperty(ids::indexed(ids::pointPos, 0), 0.3, nullptr);
    child.setProperty(ids::indexed(ids::pointVal, 0), 0.3, nullptr);
    child.setProperty(ids::indexed(ids::pointPos, 1), 0.6, nullptr);
    child.setProperty(ids::indexed(ids::pointVal, 1), 0.6, nullptr);
    child.setProperty(ids::indexed(ids::pointLock, 1), true, nullptr);

    BCProcessor fresh;
    // A linked 0.2 to 0.8 range before the restore, so the check can tell that the restore reset
    // it to 0 to 1 rather than kept it.
    fresh.manager.curve.setLinkRangeValuesActive(true);
    fresh.manager.curve.setValuesRange({0.2f, 0.8f});
    testhelpers::restore(fresh, testhelpers::stateBlock(tree));

    // Five stock points at their stock values, the locked point kept.
    const auto& c = fresh.manager.curve;
    // The sine's five points at their stock values, with the locked 0.6 point kept and the
    // unlocked 0.3 point gone.
    EXPECT_EQ(c.settings().valuesRange, juce::Range<float>(0.0f, 1.0f));
    EXPECT_EQ(c.settings().shape, BCShapes::sine);
    std::vector<std::pair<float, float>> got;
    for (const auto& [pos, val, type, lock] : testhelpers::pointsOf(c))
        got.emplace_back(pos, val);
    const std::vector<std::pair<float, float>> expected{{0.0f, 0.0f}, {0.25f, 1.0f}, {0.5f, 0.0f},
                                                        {0.6f, 0.6f}, {0.75f, 1.0f}, {1.0f, 0.0f}};
    EXPECT_EQ(got, expected);
}

// ---- host threads and damaged values -------------------------------------------------------------

namespace
{
// Reads the block through the library's binary XML reader, the same framing rawBlock writes; an
// unreadable block gives an invalid tree, so comparisons against it fail.
juce::ValueTree treeOf(const juce::MemoryBlock& block)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary(block.getData(), (int)block.getSize());
    return xml != nullptr ? juce::ValueTree::fromXml(*xml) : juce::ValueTree();
}

// The value of the child with that id; a missing child reads as 0.
float storedValue(const juce::ValueTree& tree, const juce::String& id)
{
    return (float)tree.getChildWithProperty("id", id)["value"];
}
} // namespace

TEST_F(BCProcessorTest, HostThreadsSetAndGetTheStateWhileTheMessageThreadWaitsForThem)
{
    // What the edited processor gets, used as the expected tree below.
    editModel(processor);
    juce::MemoryBlock saved;
    processor.getStateInformation(saved);
    const auto expected = treeOf(saved);

    // The message thread waits for the host's thread, as a host's may: both calls return all the
    // same, what is got is what was set, and edits made after the set are in what is got.
    BCProcessor other;
    // whileSet is got straight after the restore, afterEdits after two further edits, all on the
    // worker thread.
    juce::MemoryBlock whileSet, afterEdits;
    // Set as the job's last step, so false means the job never finished, e.g. it waited on the
    // message thread that was waiting for it.
    std::atomic<bool> returned{false};
    testhelpers::runOnWorkerThread(
        [&]
        {
            testhelpers::restore(other, saved);
            other.getStateInformation(whileSet);
            testhelpers::setParameter(other, ids::thresholdSliderAtt, 0.5f);
            other.manager.midiOut.setCCOut(30);
            other.getStateInformation(afterEdits);
            returned = true;
        });
    ASSERT_TRUE(returned) << "a host thread waited for the message thread";
    // What was got straight after the set is what was set.
    EXPECT_TRUE(treeOf(whileSet).isEquivalentTo(expected)) << treeOf(whileSet).toXmlString() << "\n"
                                                           << expected.toXmlString();

    // The expected tree with the two edits written where the tree stores them: the parameter's
    // value and the model child's CC.
    auto withEdits = expected.createCopy();
    withEdits.getChildWithProperty("id", ids::thresholdSliderAtt).setProperty("value", 0.5f, nullptr);
    withEdits.getChildWithName(ids::noAutoParent).setProperty(ids::midiCcOut, 30, nullptr);
    EXPECT_TRUE(treeOf(afterEdits).isEquivalentTo(withEdits)) << treeOf(afterEdits).toXmlString() << "\n"
                                                              << withEdits.toXmlString();

    // Before the message thread's next turn the audio already follows the state set.
    EXPECT_EQ(other.manager.curve.snapshot().points.size(), testhelpers::awayFromDefaultsPoints.size());
    // The model already has the restored points, loop range and dry/wet before any message has
    // been pumped.
    EXPECT_EQ(other.manager.playhead.snapshot().loopRange, processor.manager.playhead.snapshot().loopRange);
    EXPECT_EQ(other.manager.dryWet.snapshot().dryWetAmount, 0.25f);

    // Once the message thread has taken the state in, its tree holds the state with the edits, and
    // so does what any thread gets.
    const auto holdsEdits = [&] { return other.parameters.copyState().isEquivalentTo(withEdits); };
    // pumpUntil runs the message loop until the tree holds the edits or gives up, returning which.
    EXPECT_TRUE(testhelpers::pumpUntil(holdsEdits)) << other.parameters.copyState().toXmlString() << "\n"
                                                    << withEdits.toXmlString();

    juce::MemoryBlock later;
    // A later get from a worker matches what the message thread saves.
    testhelpers::runOnWorkerThread([&] { other.getStateInformation(later); });
    EXPECT_TRUE(treeOf(later).isEquivalentTo(testhelpers::savedTree(other)));

    // A state without a preset list is got as the tree holds it once taken in: with one.
    auto bare = expected.createCopy();
    // The same state without its preset list.
    bare.removeChild(bare.getChildWithName(ids::presetsParent), nullptr);
    BCProcessor third;
    juce::MemoryBlock bareGot;
    testhelpers::runOnWorkerThread(
        [&]
        {
            testhelpers::restore(third, testhelpers::stateBlock(bare));
            third.getStateInformation(bareGot);
        });
    // After the take-in the tree has a preset list, and what the worker got before the take-in
    // already matches it.
    const auto takenIn = testhelpers::savedTree(third);
    EXPECT_TRUE(treeOf(bareGot).isEquivalentTo(takenIn)) << treeOf(bareGot).toXmlString() << "\n"
                                                         << takenIn.toXmlString();
}

// A host restores a session on a thread of its own, and before the message thread has taken it in
// the user opens the window, undoes or redoes: what is shown and what is saved afterwards is the
// restored state, never the one it replaced.
TEST_F(BCProcessorTest, WhatTheMessageThreadDoesBeforeTheTakeInKeepsTheRestoredState)
{
    // The edited model with an on-grid loop range, saved and got as the block to restore.
    editModel(processor);
    // On the grid, which an open editor keeps the loop range to.
    processor.manager.playhead.setLoopRange({16.0, 32.0});
    processor.manager.state.saveState();
    juce::MemoryBlock saved;
    processor.getStateInformation(saved);
    // Only the model child is compared, since undo and redo below act on the model.
    const auto restored = treeOf(saved).getChildWithName(ids::noAutoParent);

    // What the message thread does after the worker's restore and before the take-in.
    enum class Gap
    {
        editorOpens,
        undo,
        redo
    };
    for (const auto gap : {Gap::editorOpens, Gap::undo, Gap::redo})
    {
        SCOPED_TRACE((int)gap);
        // A processor standing for the old session, with one edit of its own as an undo step.
        BCProcessor other;
        other.manager.state.loadState();
        // An edit of the old session, one undo step, undone for the redo.
        other.manager.state.beginNewTransaction();
        other.manager.curve.addPoint(0.5f, 0.9f, 0, false, false);
        other.manager.state.saveState();
        if (gap == Gap::redo)
        {
            // For the redo case the step is undone first, so the redo has something to bring back.
            ASSERT_TRUE(other.manager.state.undo());
        }

        // The restore is set on a worker; the message thread has not yet taken it in.
        testhelpers::runOnWorkerThread([&] { testhelpers::restore(other, saved); });

        // Holds an editor only in the editor case, so it is destroyed at the end of each round.
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        if (gap == Gap::editorOpens)
            editor.reset(other.createEditor());
        else if (gap == Gap::undo)
            other.manager.state.undo();
        else
            other.manager.state.redo();

        // The restored points and the mapping of slot 23 to 64 show, not the old session's point
        // at 0.5.
        EXPECT_EQ(testhelpers::pointsOf(other.manager.curve), testhelpers::awayFromDefaultsPoints);
        EXPECT_EQ(other.manager.midiLearn.getMappings()[23], 64);

        // True when the saved model child equals the one in the restored block.
        const auto sameAsRestored = [&] {
            return testhelpers::savedTree(other).getChildWithName(ids::noAutoParent).isEquivalentTo(restored);
        };
        // Checked before and after pumping messages, so a take-in that runs late cannot bring back
        // the replaced state.
        EXPECT_TRUE(sameAsRestored()) << testhelpers::savedTree(other).toXmlString();
        testhelpers::pumpMessages(50);
        EXPECT_TRUE(sameAsRestored()) << testhelpers::savedTree(other).toXmlString();
    }
}

// A host edits a parameter, and the model changes, while the message thread takes in a state that
// a host thread set: neither edit is undone.
TEST_F(BCProcessorTest, EditsMadeWhileTheStateIsTakenInAreKept)
{
    // The edited processor's block, which another processor restores on a worker thread.
    editModel(processor);
    juce::MemoryBlock saved;
    processor.getStateInformation(saved);

    BCProcessor other;
    // Restored off the message thread, so the take-in is still pending when the loop below is
    // pumped.
    testhelpers::runOnWorkerThread([&] { testhelpers::restore(other, saved); });

    // Makes the edits at the first change the take-in makes to the tree.
    struct EditDuringTakeIn : juce::ValueTree::Listener
    {
        // std::exchange empties onFirstChange before it runs, so the edits it makes, which change
        // the tree and call back here, do not run it again.
        void edit()
        {
            if (auto fn = std::exchange(onFirstChange, {}))
                fn();
        }
        // Every kind of change routes to edit, so whichever the take-in makes first triggers the
        // edits.
        void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&) override { edit(); }
        void valueTreeChildAdded(juce::ValueTree&, juce::ValueTree&) override { edit(); }
        void valueTreeChildRemoved(juce::ValueTree&, juce::ValueTree&, int) override { edit(); }
        void valueTreeChildOrderChanged(juce::ValueTree&, int, int) override { edit(); }
        void valueTreeRedirected(juce::ValueTree&) override { edit(); }

        std::function<void()> onFirstChange;
    } hook;
    // A host parameter edit and a model edit, both made while the take-in is under way.
    hook.onFirstChange = [&]
    {
        testhelpers::setParameter(other, ids::thresholdSliderAtt, 0.125f);
        other.manager.midiOut.setCCOut(40);
    };
    // Listens on the parameters' tree, the one the take-in changes.
    other.parameters.state.addListener(&hook);
    // Done once the model child in the tree holds the edited CC 40 instead of the restored 20.
    const auto takenIn = [&]
    { return (int)other.parameters.state.getChildWithName(ids::noAutoParent)[ids::midiCcOut] == 40; };
    const bool done = testhelpers::pumpUntil(takenIn);
    // Removed before the ASSERT, which could return and destroy the hook while the tree still
    // pointed at it.
    other.parameters.state.removeListener(&hook);
    ASSERT_TRUE(done) << "the state was never taken in";

    // The threshold edit is kept in the parameter, the model and the saved tree, the restored
    // dry/wet 0.25 is there too, and so is CC 40.
    EXPECT_EQ(testhelpers::parameterValue(other, ids::thresholdSliderAtt), 0.125f);
    EXPECT_EQ(other.manager.panner.snapshot().threshold, 0.125f);
    const auto tree = testhelpers::savedTree(other);
    EXPECT_EQ(storedValue(tree, ids::thresholdSliderAtt), 0.125f);
    EXPECT_EQ(storedValue(tree, ids::dryWetAtt), 0.25f);
    EXPECT_EQ((int)tree.getChildWithName(ids::noAutoParent)[ids::midiCcOut], 40);
}

TEST_F(BCProcessorTest, ARepeatedStoredValueIsReadAsItIsWrittenBack)
{
    editModel(processor);
    // Both values must be in the saved text, or the replacements below would change nothing.
    auto text = testhelpers::savedTree(processor).toXmlString();
    ASSERT_TRUE(text.contains("midiCcOut=\"20\"") && text.contains("id=\"dryWetAtt\" value=\"0.25\""));
    // Each attribute is written twice with different values; the check expects the first of each,
    // 40 and 0.2.
    text = text.replace("midiCcOut=\"20\"", "midiCcOut=\"40\" midiCcOut=\"50\"")
               .replace("id=\"dryWetAtt\" value=\"0.25\"", "id=\"dryWetAtt\" value=\"0.2\" value=\"0.7\"");
    // Passed as raw text because a ValueTree cannot hold the same property twice, so no tree could
    // produce this block.
    const std::string raw = text.toStdString();

    BCProcessor fresh;
    testhelpers::restore(fresh, rawBlock(BCProcessor::stateMagic, (juce::uint32)raw.size(), raw));
    EXPECT_EQ(fresh.manager.midiOut.snapshot().ccOut, 40);
    EXPECT_FLOAT_EQ(testhelpers::parameterValue(fresh, ids::dryWetAtt), 0.2f);

    // Edits after the load are what is saved.
    fresh.manager.midiOut.setCCOut(60);
    fresh.manager.state.saveState();
    testhelpers::setParameter(fresh, ids::dryWetAtt, 0.4f);
    const auto saved = testhelpers::savedTree(fresh);
    EXPECT_EQ((int)saved.getChildWithName(ids::noAutoParent)["midiCcOut"], 60);
    EXPECT_FLOAT_EQ((float)saved.getChildWithProperty("id", ids::dryWetAtt)["value"], 0.4f);
}

TEST_F(BCProcessorTest, AHostValueThatIsNoNumberIsTakenAsTheLastGoodOrTheDefault)
{
    // Good values first, so the NaN below has a last good value to fall back on.
    testhelpers::setParameter(processor, ids::dryWetAtt, 0.3f);
    testhelpers::setParameter(processor, ids::bpmSliderAtt, 90.0f);
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(p);
            ranged->paramID == ids::dryWetAtt || ranged->paramID == ids::bpmSliderAtt)
        {
            // As the plug-in wrappers pass on a host's value.
            p->setValue(std::numeric_limits<float>::quiet_NaN());
            // Both the value and the listeners get NaN, so the parameter and the model each see
            // it.
            p->sendValueChangedMessageToListeners(std::numeric_limits<float>::quiet_NaN());
        }

    // The model's dry/wet stays at 0.3.
    EXPECT_EQ(processor.manager.dryWet.snapshot().dryWetAmount, 0.3f)
        << "the model keeps its last good value";

    // A linked parameter gets the model's value back; the others are saved at their defaults.
    const auto tree = testhelpers::savedTree(processor);
    // Dry/wet, linked to the model, is saved as 0.3 and reads 0.3 again; bpm is saved at its
    // default 120.
    EXPECT_FLOAT_EQ((float)tree.getChildWithProperty("id", ids::dryWetAtt)["value"], 0.3f);
    EXPECT_EQ((double)tree.getChildWithProperty("id", ids::bpmSliderAtt)["value"], 120.0);
    EXPECT_FLOAT_EQ(testhelpers::parameterValue(processor, ids::dryWetAtt), 0.3f);

    juce::MemoryBlock block;
    processor.getStateInformation(block);
    // The text is searched ignoring case, so no spelling of NaN may reach the stored XML.
    EXPECT_FALSE(juce::String::fromUTF8((const char*)block.getData() + 8, (int)block.getSize() - 9)
                     .containsIgnoreCase("nan"));
}

namespace
{
// Restores damaged copies of a good state block, each into a fresh processor through `restore`, and
// checks that each processor still works. The damage is mostly edits inside a well framed text,
// where the result may still parse and reach the loader; now and then the framing itself.
void expectMutatedBlocksLeaveWorkingProcessors(
    const juce::MemoryBlock& good, int rounds, juce::int64 seed,
    const std::function<void(BCProcessor&, const juce::MemoryBlock&)>& restore)
{
    // A fixed seed, so a failing round comes back the same on every run.
    juce::Random random(seed);
    for (int round = 0; round < rounds; ++round)
    {
        // Each round starts again from the good text, so the damage does not build up across
        // rounds.
        std::string text(static_cast<const char*>(good.getData()) + 8, good.getSize() - 9);
        testhelpers::mangleText(text, random, 6);

        auto block = rawBlock(BCProcessor::stateMagic, (juce::uint32)text.size(), text);
        // In one round in ten a byte of the 8-byte header is XORed with 1 to 255, so it always
        // changes.
        if (random.nextInt(10) == 0)
            static_cast<char*>(block.getData())[random.nextInt(8)] ^= (char)(1 + random.nextInt(255));

        BCProcessor fresh;
        restore(fresh, block);
        testhelpers::expectWorkingProcessor(fresh);
        // Stops at the first failure so one fault is not reported in every remaining round.
        if (::testing::Test::HasFailure())
            break;
    }
}
} // namespace

TEST_F(BCProcessorTest, MutatedStateBlocksNeverBreakTheProcessor)
{
    editModel(processor);
    juce::MemoryBlock good;
    processor.getStateInformation(good);
    // 300 rounds on the message thread with a fixed seed.
    expectMutatedBlocksLeaveWorkingProcessors(good, 300, 20240611, testhelpers::restore);
}

// Set and got by a host's own thread, and taken in by the message thread afterwards.
TEST_F(BCProcessorTest, MutatedStateBlocksSetByAHostThreadNeverBreakTheProcessor)
{
    editModel(processor);
    juce::MemoryBlock good;
    processor.getStateInformation(good);
    // 100 rounds with a different fixed seed, each restored and got on a worker thread.
    expectMutatedBlocksLeaveWorkingProcessors(good, 100, 20261214,
                                              [](BCProcessor& fresh, const juce::MemoryBlock& block)
                                              {
                                                  juce::MemoryBlock got;
                                                  testhelpers::runOnWorkerThread(
                                                      [&]
                                                      {
                                                          testhelpers::restore(fresh, block);
                                                          fresh.getStateInformation(got);
                                                      });
                                                  // More than the 8 header bytes, so a get after any
                                                  // damaged restore still yields some text.
                                                  EXPECT_GT(got.getSize(), 8u);
                                              });
}

// ---- a new instance -----------------------------------------------------------------------------

namespace
{
// The stock sine, which a new instance plays over the full value range.
const std::vector<testhelpers::PointRow> stockSine{{0.0f, 0.0f, 1, false},
                                                   {0.25f, 1.0f, 1, false},
                                                   {0.5f, 0.0f, 1, false},
                                                   {0.75f, 1.0f, 1, false},
                                                   {1.0f, 0.0f, 1, false}};

// Where a host builds the processor and asks for its state or sets it: on the message thread, or on
// a thread of its own while the message thread waits for that thread, as a host's may.
enum class HostCall
{
    // The host builds, sets and gets on the message thread.
    messageThread,
    // The host does so on its own thread while the message thread waits.
    ownThread
};

// A label for SCOPED_TRACE.
const char* nameOf(HostCall call)
{
    return call == HostCall::messageThread ? "on the message thread" : "on a host thread";
}

// Runs job at once on the message thread, or on a worker thread that the message thread waits for.
void callFrom(HostCall call, const std::function<void()>& job)
{
    if (call == HostCall::messageThread)
        job();
    else
        testhelpers::runOnWorkerThread(job);
}
} // namespace

// A host that never opens the window (a session rendered from the command line) asks for the state
// of a new instance at once: it holds the stock sine that the audio plays, which a restore gives
// back. Building it posted nothing and left the undo history empty.
TEST(BCProcessorNewInstance, TakesTheStockCurveWhenBuiltAndSavesItAtOnce)
{
    for (const auto call : {HostCall::messageThread, HostCall::ownThread})
    {
        SCOPED_TRACE(nameOf(call));
        std::unique_ptr<BCProcessor> processor;
        juce::MemoryBlock saved;
        // The number of posts made from the building thread, counted around the build and the get.
        long posts = 0;
        callFrom(call,
                 [&]
                 {
                     const long before = BCMessageGate::postsFromThisThread();
                     processor = std::make_unique<BCProcessor>();
                     processor->getStateInformation(saved);
                     posts = BCMessageGate::postsFromThisThread() - before;
                 });
        if (call == HostCall::ownThread)
        {
            // Only checked for the host thread, where building must post nothing to the message
            // thread.
            EXPECT_EQ(posts, 0) << "building the processor posted to the message thread";
        }

        auto& m = processor->manager;
        // The model plays the stock sine over 0 to 1 with the full 0 to 64 loop and the preset
        // named "Default".
        EXPECT_EQ(testhelpers::pointsOf(m.curve), stockSine);
        EXPECT_EQ(m.curve.settings().valuesRange, juce::Range<float>(0.0f, 1.0f));
        EXPECT_EQ(m.curve.settings().shape, BCShapes::sine);
        EXPECT_EQ(m.playhead.snapshot().loopRange, juce::Range<double>(0.0, 64.0));
        EXPECT_EQ(m.state.snapshot().currentPresetName, "Default");

        // The saved model child holds the same sine and stock values, CC 1 and quick preset -1,
        // with no message pumped yet.
        const auto child = treeOf(saved).getChildWithName(ids::noAutoParent);
        ASSERT_TRUE(child.isValid());
        EXPECT_EQ(testhelpers::storedPoints(child), stockSine);
        EXPECT_EQ((double)child[ids::valueRangeMin], 0.0);
        EXPECT_EQ((double)child[ids::valueRangeMax], 1.0);
        EXPECT_EQ((double)child[ids::loopRangeMax], 64.0);
        EXPECT_EQ((int)child[ids::midiCcOut], 1);
        EXPECT_EQ(child[ids::currentPresetName].toString(), "Default");
        EXPECT_EQ((int)child[ids::quickPresetCurrentLoaded], -1);

        // After pumping, the tree's model child matches what was saved, and the undo history is
        // still empty.
        testhelpers::pumpMessages(50);
        EXPECT_TRUE(processor->parameters.state.getChildWithName(ids::noAutoParent).isEquivalentTo(child));
        EXPECT_FALSE(processor->undoManager.canUndo());
        EXPECT_EQ(processor->undoManager.getNumberOfUnitsTakenUpByStoredCommands(), 0);

        BCProcessor other;
        // A different shape before the restore, so getting the sine back shows the saved points
        // win.
        other.manager.curve.setCurveShape(BCShapes::sawtooth);
        testhelpers::restore(other, saved);
        EXPECT_EQ(testhelpers::pointsOf(other.manager.curve), stockSine);
    }
}

// A host may set a stored state right after building the processor, from either thread: the state
// wins over the fallbacks, in the model at once and in the tree once taken in.
TEST(BCProcessorNewInstance, AStateSetRightAfterBuildingWinsOverTheFallbacks)
{
    // The source lives in its own scope, so only the block outlasts it.
    juce::MemoryBlock stored;
    {
        BCProcessor source;
        testhelpers::applySettings(source, testhelpers::awayFromDefaults,
                                   testhelpers::awayFromDefaultsPoints);
        source.getStateInformation(stored);
    }
    // The stored model child that the tree must match once taken in.
    const auto storedChild = treeOf(stored).getChildWithName(ids::noAutoParent);

    for (const auto call : {HostCall::messageThread, HostCall::ownThread})
    {
        SCOPED_TRACE(nameOf(call));
        std::unique_ptr<BCProcessor> processor;
        callFrom(call,
                 [&]
                 {
                     // Built and restored back to back on the same thread, before any message
                     // runs.
                     processor = std::make_unique<BCProcessor>();
                     testhelpers::restore(*processor, stored);
                 });

        auto& m = processor->manager;
        // The model holds the stored points at once.
        EXPECT_EQ(testhelpers::pointsOf(m.curve), testhelpers::awayFromDefaultsPoints);
        const auto child = [&] { return processor->parameters.state.getChildWithName(ids::noAutoParent); };
        // The tree holds the stored child once the message thread has taken it in.
        EXPECT_TRUE(testhelpers::pumpUntil([&] { return child().isEquivalentTo(storedChild); }))
            << child().toXmlString();
        // More pumping, so a fallback posted during the build cannot overwrite the state later.
        testhelpers::pumpMessages(50);
        EXPECT_EQ(testhelpers::pointsOf(m.curve), testhelpers::awayFromDefaultsPoints);
        EXPECT_TRUE(child().isEquivalentTo(storedChild)) << child().toXmlString();

        // Nothing in the history brings the fallbacks back. (A host thread's restore leaves the
        // parameters' new values there, as any parameter change by a host does.)
        if (call == HostCall::messageThread)
        {
            // On the message thread the restore leaves nothing to undo.
            EXPECT_FALSE(processor->undoManager.canUndo());
        }
        // Undoing everything there is still leaves the restored state in the model and the tree.
        while (m.state.undo())
            ;
        EXPECT_EQ(testhelpers::pointsOf(m.curve), testhelpers::awayFromDefaultsPoints);
        EXPECT_TRUE(child().isEquivalentTo(storedChild)) << child().toXmlString();
    }
}

// A user who removed every point keeps an empty curve: a state with no points is no missing state,
// and loads empty into a new instance, by either thread, and stays so when its window opens.
TEST(BCProcessorNewInstance, AnEmptiedCurveStaysEmptyThroughASaveAndARestore)
{
    juce::MemoryBlock emptied;
    {
        BCProcessor source;
        // Removes every unlocked point; the stock sine has none locked, so the curve ends empty.
        source.manager.curve.removeUnlockedPoints(true);
        ASSERT_TRUE(source.manager.curve.snapshot().points.empty());
        source.getStateInformation(emptied);
    }
    // The stored count is 0, a state with no points rather than a missing one.
    ASSERT_EQ((int)treeOf(emptied).getChildWithName(ids::noAutoParent)[ids::numOfPoints], 0);

    for (const auto call : {HostCall::messageThread, HostCall::ownThread})
    {
        SCOPED_TRACE(nameOf(call));
        BCProcessor processor;
        // Restored from either thread, then pumped so any take-in has run.
        callFrom(call, [&] { testhelpers::restore(processor, emptied); });
        testhelpers::pumpMessages(50);
        EXPECT_TRUE(processor.manager.curve.snapshot().points.empty());

        // The window opens as a host would open it, and the curve must stay empty after that too.
        std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditorIfNeeded());
        testhelpers::pumpMessages(50);
        EXPECT_TRUE(processor.manager.curve.snapshot().points.empty());
        // The processor is told the editor is going before it is destroyed, as a host does.
        processor.editorBeingDeleted(editor.get());
        editor.reset();

        // The saved child still has no points and keeps the full value range.
        const auto child = testhelpers::savedTree(processor).getChildWithName(ids::noAutoParent);
        EXPECT_EQ((int)child[ids::numOfPoints], 0);
        EXPECT_EQ((double)child[ids::valueRangeMax], 1.0);
    }
}
