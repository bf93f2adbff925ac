#include "HostPlayHead.h"
#include "HostedFormat.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double hostBpm = 120.0;

// The host parameters as the plug-in declares them, in plain (not normalised) units.
struct ParameterRow
{
    const char* id;
    const char* name;
    double min, max, defaultValue;
    bool isSwitch;
};

const ParameterRow parameterTable[] = {
    {"dryWetAtt", "Dry_Wet", 0, 1, 1, false},
    {"smoothAtt", "Smoother", 0, 1, 0.1, false},
    {"tensionAtt", "Tension", 0, 1, 1, false},
    {"byPassAtt", "ByPass_Toggle", 0, 1, 1, true},
    {"complexModeAtt", "Complexity", 0, 2, 1, false},
    {"keyLockAtt", "key_Lock", 0, 1, 0, true},
    {"InfinityButtonAtt", "Infinity_Toggle", 0, 1, 0, true},
    {"InfinityCounterAtt", "Infinity_Counter", 1, 64, 1, false},
    {"editorToolsAtt", "Curve_Selector", 0, 2, 1, false},
    {"gridQunatizationAtt", "Quantization", 1, 12, 8, false},
    {"loopLengthAtt", "Sequencer_Lenght", 1, 9, 5, false},
    {"snapToGridButtonAtt", "Snap_To_Grid", 0, 1, 1, true},
    {"thresholdSliderAtt", "Threshold", 0, 1, 1, false},
    {"thresholdReverseButtonAtt", "Reverse_Threshold", 0, 1, 0, true},
    {"linkRangeButtonAtt", "Values_Range_Link", 0, 1, 0, true},
    {"bpmSliderAtt", "bpm", 10, 999, 120, false},
    {"synchToHostAtt", "Synch to Host", 0, 1, 1, true},
};

struct CurvePoint
{
    float pos, val;
    int type; // 0 linear, 1 S-curve, 2 step
};

struct MidiOutSettings
{
    bool active = false;
    int channel = 0; // 0: all sixteen
    int controller = 1;
};

// A state blob as the plug-in writes it: the parameter tree at its defaults with the model's child.
// Without a stored value range the plug-in draws its stock sine on load.
juce::MemoryBlock sorvaniState(const std::vector<CurvePoint>& points, bool storesValueRange,
                               MidiOutSettings midi = {})
{
    juce::XmlElement root("PARAMETERS");
    for (const auto& row : parameterTable)
    {
        auto* param = root.createNewChildElement("PARAM");
        param->setAttribute("id", row.id);
        param->setAttribute("value", row.defaultValue);
    }

    auto* model = root.createNewChildElement("sorNonAutoParent");
    model->setAttribute("midiOutActive", midi.active ? 1 : 0);
    model->setAttribute("midiOutChannel", midi.channel);
    model->setAttribute("midiCcOut", midi.controller);
    model->setAttribute("numOfPoints", (int)points.size());
    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto n = juce::String((int)i);
        model->setAttribute("pointPos" + n, points[i].pos);
        model->setAttribute("pointVal" + n, points[i].val);
        model->setAttribute("pointType" + n, points[i].type);
        model->setAttribute("pointLock" + n, 0);
    }
    if (storesValueRange)
    {
        model->setAttribute("valueRangeMin", 0.0);
        model->setAttribute("valueRangeMax", 1.0);
    }
    model->setAttribute("loopRangeMin", 0.0);
    model->setAttribute("loopRangeMax", 64.0);

    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary(root, blob);
    return blob;
}

std::unique_ptr<juce::XmlElement> decode(const juce::MemoryBlock& pluginState)
{
    return juce::AudioProcessor::getXmlFromBinary(pluginState.getData(), (int)pluginState.getSize());
}

// The stock sine: S-curves through (0, 0), (0.25, 1), (0.5, 0), (0.75, 1), (1, 0).
float stockSine(float x)
{
    const auto quarter = juce::jlimit(0, 3, (int)(x * 4.0f));
    const auto t = x * 4.0f - (float)quarter;
    const auto rise = t * t / (t * t + (1.0f - t) * (1.0f - t));
    return quarter % 2 == 0 ? rise : 1.0f - rise;
}

// What one channel keeps of its energy at curve value v: the channel away from the pan position
// is scaled by 1 - |p| with p = 1 - 2v; the near one is left alone.
double keptEnergy(float v, int channel)
{
    const auto pan = 1.0 - 2.0 * v;
    const auto attenuated = pan > 0.0 ? 0 : 1;
    const auto gain = channel == attenuated ? 1.0 - std::abs(pan) : 1.0;
    return gain * gain;
}

struct Rendered
{
    juce::AudioBuffer<float> input, output;
    std::vector<juce::MidiBuffer> midiPerBlock;

    float largestChange() const
    {
        auto largest = 0.0f;
        for (int ch = 0; ch < input.getNumChannels(); ++ch)
            for (int i = 0; i < input.getNumSamples(); ++i)
                largest = juce::jmax(largest, std::abs(output.getSample(ch, i) - input.getSample(ch, i)));
        return largest;
    }

    bool audioUnchanged() const { return largestChange() == 0.0f; }
};

// Drives the plug-in file of one format the way a user's host does.
class Host
{
public:
    explicit Host(const HostedFormat& formatToUse) : format(formatToUse) { formats.addDefaultFormats(); }

    std::unique_ptr<juce::AudioPluginInstance> load()
    {
        return format.load(formats, sampleRate, blockSize, error);
    }

    // The plug-in's own parameters: what the wrappers add (a host bypass, VST3's stand-ins for MIDI
    // controllers, which hosts may not automate) is left out.
    static std::map<juce::String, juce::AudioProcessorParameter*>
    ownParameters(juce::AudioPluginInstance& plugin)
    {
        std::map<juce::String, juce::AudioProcessorParameter*> own;
        for (auto* param : plugin.getParameters())
            if (param != plugin.getBypassParameter() && param->isAutomatable())
                own[param->getName(256)] = param;
        return own;
    }

    juce::MemoryBlock pluginState(juce::AudioPluginInstance& plugin) const
    {
        juce::MemoryBlock hostState;
        plugin.getStateInformation(hostState);
        return format.unwrapState(hostState);
    }

    void restore(juce::AudioPluginInstance& plugin, const juce::MemoryBlock& state) const
    {
        const auto hostState = format.wrapState(plugin, state);
        plugin.setStateInformation(hostState.getData(), (int)hostState.getSize());
    }

    // Parameter changes reach a plug-in with the next audio blocks, and its timers run on the
    // message loop: run a few silent blocks and the loop.
    static void settle(juce::AudioPluginInstance& plugin)
    {
        plugin.prepareToPlay(sampleRate, blockSize);
        juce::AudioBuffer<float> silence(numChannels(plugin), blockSize);
        for (int i = 0; i < 4; ++i)
        {
            silence.clear();
            juce::MidiBuffer midi;
            plugin.processBlock(silence, midi);
        }
        plugin.releaseResources();
        testhelpers::pumpMessages(50);
    }

    // A 1 kHz sine on every channel through the plug-in, with the host playing at 120 bpm from 0,
    // telling its position in every block or only in the first.
    static Rendered render(juce::AudioPluginInstance& plugin, int numSamples, bool tellsOnlyOnce = false)
    {
        HostPlayHead playHead(sampleRate, hostBpm);
        plugin.setPlayHead(&playHead);
        plugin.prepareToPlay(sampleRate, blockSize);

        const auto channels = plugin.getMainBusNumOutputChannels();
        Rendered r;
        r.input.setSize(channels, numSamples);
        for (int i = 0; i < numSamples; ++i)
        {
            const auto s = 0.5 * std::sin(juce::MathConstants<double>::twoPi * 1000.0 * i / sampleRate);
            for (int ch = 0; ch < channels; ++ch)
                r.input.setSample(ch, i, (float)s);
        }
        r.output.makeCopyOf(r.input);

        juce::AudioBuffer<float> block(numChannels(plugin), blockSize);
        for (int start = 0; start < numSamples; start += blockSize)
        {
            const auto n = juce::jmin(blockSize, numSamples - start);
            block.setSize(block.getNumChannels(), n, false, false, true);
            for (int ch = 0; ch < channels; ++ch)
                block.copyFrom(ch, 0, r.input, ch, start, n);

            playHead.timeInSamples = start;
            playHead.tells = start == 0 || !tellsOnlyOnce;
            juce::MidiBuffer midi;
            plugin.processBlock(block, midi);

            for (int ch = 0; ch < channels; ++ch)
                r.output.copyFrom(ch, start, block, ch, 0, n);
            r.midiPerBlock.push_back(midi);
        }

        plugin.releaseResources();
        plugin.setPlayHead(nullptr);
        return r;
    }

    const HostedFormat& format;
    juce::AudioPluginFormatManager formats;
    juce::String error;

private:
    static int numChannels(juce::AudioPluginInstance& plugin)
    {
        return juce::jmax(plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    }
};

class PluginHostTest : public testing::TestWithParam<const HostedFormat*>
{
protected:
    const HostedFormat& format() const { return *GetParam(); }

    Host host{*GetParam()};
};

std::string formatName(const testing::TestParamInfo<const HostedFormat*>& info)
{
    return info.param->name;
}
} // namespace

TEST_P(PluginHostTest, IdentifiesItselfAsSorvaniWithMidiInAndOut)
{
    auto plugin = host.load();
    ASSERT_NE(plugin, nullptr) << host.error;

    const auto description = plugin->getPluginDescription();
    EXPECT_EQ(plugin->getName(), "Sorvani");
    EXPECT_EQ(description.name, "Sorvani");
    EXPECT_EQ(description.manufacturerName, "Brindlecove");
    EXPECT_EQ(format().declaredVersion(description), "1.0.1");
    EXPECT_TRUE(plugin->acceptsMidi());
    EXPECT_TRUE(plugin->producesMidi());

    ASSERT_EQ(plugin->getBusCount(true), 1);
    ASSERT_EQ(plugin->getBusCount(false), 1);
    EXPECT_EQ(plugin->getChannelLayoutOfBus(true, 0), juce::AudioChannelSet::stereo());
    EXPECT_EQ(plugin->getChannelLayoutOfBus(false, 0), juce::AudioChannelSet::stereo());
    EXPECT_EQ(plugin->getBus(true, 0)->getName(), "Input");
    EXPECT_EQ(plugin->getBus(false, 0)->getName(), "Output");
}

TEST_P(PluginHostTest, AcceptsOnlyMatchingMonoOrStereoLayouts)
{
    auto plugin = host.load();
    ASSERT_NE(plugin, nullptr) << host.error;

    using Set = juce::AudioChannelSet;
    struct Row
    {
        Set in, out;
        bool accepted;
    };
    // No row for a disabled input: VST3 lets the host switch buses off whatever the plug-in says.
    const Row rows[] = {
        {Set::stereo(), Set::stereo(), true},
        {Set::mono(), Set::mono(), true},
        {Set::mono(), Set::stereo(), false},
        {Set::stereo(), Set::mono(), false},
    };

    for (const auto& row : rows)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(row.in);
        layout.outputBuses.add(row.out);
        const auto isDeclaredLayout = row.in == Set::stereo() && row.out == Set::stereo();
        const auto expected = row.accepted && (format().negotiatesLayouts || isDeclaredLayout);
        EXPECT_EQ(plugin->checkBusesLayoutSupported(layout), expected)
            << row.in.getDescription() << " in, " << row.out.getDescription() << " out";
    }
}

// Only a VST3 host can offer another layout; an LV2 plug-in's ports fix it at stereo. A mono bus
// has no side to pan to, so even a full-left curve leaves the sound as it is.
TEST(PluginHostMonoTest, Vst3RunsOnAMonoBusWithoutPanning)
{
    Host host(HostedFormat::vst3Format);
    auto plugin = host.load();
    ASSERT_NE(plugin, nullptr) << host.error;
    host.restore(*plugin, sorvaniState({{0.0f, 1.0f, 0}}, true));

    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add(juce::AudioChannelSet::mono());
    mono.outputBuses.add(juce::AudioChannelSet::mono());
    ASSERT_TRUE(plugin->setBusesLayout(mono));
    EXPECT_EQ(plugin->getTotalNumInputChannels(), 1);
    EXPECT_EQ(plugin->getTotalNumOutputChannels(), 1);

    const auto rendered = Host::render(*plugin, (int)HostPlayHead(sampleRate, hostBpm).samplesPerBar());
    EXPECT_LT(rendered.largestChange(), 1e-5f);
}

// An LV2 host may send the position only when its transport or tempo changes, and JUCE's wrapper
// then reports no position for the blocks between: the loop plays on as if the host told it in
// every block. (A VST3 host always passes a position.)
TEST(PluginHostLv2Test, PlaysOnWhenTheHostTellsItsPositionOnlyOnChange)
{
    Host host(HostedFormat::lv2Format);
    const auto loop = (int)HostPlayHead(sampleRate, hostBpm).samplesPerBar();
    const auto renderFresh = [&](bool tellsOnlyOnce)
    {
        auto plugin = host.load();
        EXPECT_NE(plugin, nullptr) << host.error;
        if (plugin == nullptr)
            return Rendered{};
        host.restore(*plugin, sorvaniState({{0.0f, 1.0f, 2}, {0.5f, 0.0f, 2}}, true));
        return Host::render(*plugin, 2 * loop, tellsOnlyOnce);
    };

    const auto everyBlock = renderFresh(false);
    const auto once = renderFresh(true);
    ASSERT_EQ(once.output.getNumSamples(), 2 * loop);
    ASSERT_FALSE(everyBlock.audioUnchanged());

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 2 * loop; ++i)
            ASSERT_EQ(once.output.getSample(ch, i), everyBlock.output.getSample(ch, i))
                << "channel " << ch << ", sample " << i;
}

TEST_P(PluginHostTest, ExposesTheSeventeenParametersWithTheirRangesAndDefaults)
{
    auto plugin = host.load();
    ASSERT_NE(plugin, nullptr) << host.error;

    const auto own = Host::ownParameters(*plugin);
    EXPECT_EQ(own.size(), std::size(parameterTable));

    for (const auto& row : parameterTable)
    {
        SCOPED_TRACE(row.name);
        const auto found = own.find(row.name);
        ASSERT_TRUE(found != own.end()) << "the host does not see this parameter";
        auto* param = found->second;

        // Hosts work in normalised values; the texts give the plain range back.
        const auto normalisedDefault = (row.defaultValue - row.min) / (row.max - row.min);
        EXPECT_NEAR(param->getDefaultValue(), normalisedDefault, 1e-6);
        EXPECT_NEAR(param->getValue(), normalisedDefault, 1e-6);
        if (row.isSwitch)
        {
            EXPECT_EQ(param->getNumSteps(), 2);
        }
        else
        {
            EXPECT_NEAR(param->getText(0.0f, 32).getDoubleValue(), row.min, 1e-6);
            EXPECT_NEAR(param->getText(1.0f, 32).getDoubleValue(), row.max, 1e-6);
            EXPECT_NEAR(param->getText(param->getDefaultValue(), 32).getDoubleValue(), row.defaultValue,
                        1e-4);
        }
    }
}

TEST_P(PluginHostTest, SavesTheParameterTreeAsItsStateBlob)
{
    auto plugin = host.load();
    ASSERT_NE(plugin, nullptr) << host.error;

    const auto blob = host.pluginState(*plugin);
    ASSERT_GT(blob.getSize(), 8u);
    EXPECT_EQ(juce::String::fromUTF8((const char*)blob.getData(), 4), "VC2!");

    const auto xml = decode(blob);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getTagName(), "PARAMETERS");
    for (const auto& row : parameterTable)
    {
        SCOPED_TRACE(row.id);
        const auto* param = xml->getChildByAttribute("id", row.id);
        ASSERT_NE(param, nullptr);
        EXPECT_EQ(param->getTagName(), "PARAM");
        EXPECT_NEAR(param->getDoubleAttribute("value"), row.defaultValue, 1e-6);
    }

    // A new instance saves the curve it plays, the stock sine over the full value range, so that the
    // host's session holds it even if the window never opened.
    const auto* model = xml->getChildByName("sorNonAutoParent");
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->getIntAttribute("numOfPoints"), 5);
    for (int i = 0; i < 5; ++i)
    {
        const auto n = juce::String(i);
        EXPECT_FLOAT_EQ((float)model->getDoubleAttribute("pointPos" + n), 0.25f * (float)i);
        EXPECT_FLOAT_EQ((float)model->getDoubleAttribute("pointVal" + n), (float)(i % 2));
        EXPECT_EQ(model->getIntAttribute("pointType" + n), 1);
    }
    EXPECT_EQ(model->getDoubleAttribute("valueRangeMin"), 0.0);
    EXPECT_EQ(model->getDoubleAttribute("valueRangeMax"), 1.0);
}

TEST_P(PluginHostTest, StateSavedFromOneInstanceRestoresIntoAFreshOne)
{
    const std::vector<CurvePoint> curve{{0.0f, 1.0f, 2}, {0.5f, 0.0f, 2}};
    const MidiOutSettings midi{true, 2, 20};

    auto first = host.load();
    ASSERT_NE(first, nullptr) << host.error;
    host.restore(*first, sorvaniState(curve, true, midi));

    auto* dryWet = Host::ownParameters(*first)["Dry_Wet"];
    ASSERT_NE(dryWet, nullptr);
    dryWet->setValueNotifyingHost(0.25f);
    Host::settle(*first);
    const auto dryWetSaved = [&]
    {
        const auto xml = decode(host.pluginState(*first));
        const auto* param = xml != nullptr ? xml->getChildByAttribute("id", "dryWetAtt") : nullptr;
        return param != nullptr && std::abs(param->getDoubleAttribute("value") - 0.25) < 1e-6;
    };
    ASSERT_TRUE(testhelpers::pumpUntil(dryWetSaved)) << "the changed parameter never reached the state";

    juce::MemoryBlock saved;
    first->getStateInformation(saved);

    auto second = host.load();
    ASSERT_NE(second, nullptr) << host.error;
    second->setStateInformation(saved.getData(), (int)saved.getSize());
    Host::settle(*second);

    auto* restoredDryWet = Host::ownParameters(*second)["Dry_Wet"];
    ASSERT_NE(restoredDryWet, nullptr);
    EXPECT_NEAR(restoredDryWet->getValue(), 0.25f, 1e-6);

    const auto before = decode(format().unwrapState(saved));
    const auto after = decode(host.pluginState(*second));
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->isEquivalentTo(before.get(), false))
        << "saved:    " << before->toString(juce::XmlElement::TextFormat().singleLine()) << "\n"
        << "restored: " << after->toString(juce::XmlElement::TextFormat().singleLine());

    const auto* model = after->getChildByName("sorNonAutoParent");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getIntAttribute("numOfPoints"), 2);
    EXPECT_FLOAT_EQ((float)model->getDoubleAttribute("pointVal0"), 1.0f);
    EXPECT_FLOAT_EQ((float)model->getDoubleAttribute("pointPos1"), 0.5f);
    EXPECT_EQ(model->getIntAttribute("pointType1"), 2);
    EXPECT_TRUE(model->getBoolAttribute("midiOutActive"));
    EXPECT_EQ(model->getIntAttribute("midiOutChannel"), 2);
    EXPECT_EQ(model->getIntAttribute("midiCcOut"), 20);
}

INSTANTIATE_TEST_SUITE_P(Formats, PluginHostTest,
                         testing::Values(&HostedFormat::vst3Format, &HostedFormat::lv2Format), formatName);

namespace
{
struct PanCase
{
    const char* name;
    std::vector<CurvePoint> points;
    bool storesValueRange;
    float (*curve)(float x);
    // False for a new instance that the host hands no state, as a host that never opens the window
    // leaves it.
    bool restored = true;
};

const PanCase panCases[] = {
    {"FullLeft", {{0.0f, 1.0f, 0}}, true, [](float) { return 1.0f; }},
    {"FullRight", {{0.0f, 0.0f, 0}}, true, [](float) { return 0.0f; }},
    {"ThreeQuartersLeft", {{0.0f, 0.75f, 0}}, true, [](float) { return 0.75f; }},
    {"LeftThenRight",
     {{0.0f, 1.0f, 2}, {0.5f, 0.0f, 2}},
     true,
     [](float x) { return x < 0.5f ? 1.0f : 0.0f; }},
    // A state without a value range: the plug-in draws its stock sine.
    {"StockSine", {}, false, stockSine},
    // A new instance plays the stock sine from the start, whether or not its window ever opens.
    {"NewInstance", {}, false, stockSine, false},
};

class PluginPanTest : public testing::TestWithParam<std::tuple<const HostedFormat*, PanCase>>
{
protected:
    const PanCase& panCase() const { return std::get<1>(GetParam()); }

    Host host{*std::get<0>(GetParam())};
};
} // namespace

// Over the second pass of a one-bar loop (the first warms up the ramps), each eighth of the loop
// keeps, per channel, the share of the input energy that the curve's pan law predicts.
TEST_P(PluginPanTest, PansAlongTheCurveInTimeWithTheHost)
{
    auto plugin = host.load();
    ASSERT_NE(plugin, nullptr) << host.error;
    if (panCase().restored)
        host.restore(*plugin, sorvaniState(panCase().points, panCase().storesValueRange));

    const auto loop = (int)HostPlayHead(sampleRate, hostBpm).samplesPerBar();
    const auto rendered = Host::render(*plugin, 2 * loop);
    ASSERT_FALSE(rendered.audioUnchanged()) << "the restored curve never reached the audio";

    constexpr int windows = 8;
    const auto windowLength = loop / windows;
    for (int w = 0; w < windows; ++w)
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            double in = 0.0, out = 0.0, predicted = 0.0;
            for (int i = 0; i < windowLength; ++i)
            {
                const auto n = loop + w * windowLength + i;
                in += juce::square(rendered.input.getSample(ch, n));
                out += juce::square(rendered.output.getSample(ch, n));
                predicted += keptEnergy(panCase().curve((float)(w * windowLength + i) / (float)loop), ch);
            }
            EXPECT_NEAR(out / in, predicted / windowLength, 0.03)
                << (ch == 0 ? "left" : "right") << " channel, eighth " << w << " of the loop";
        }
    }
}

std::string panCaseName(const testing::TestParamInfo<std::tuple<const HostedFormat*, PanCase>>& info)
{
    return std::string(std::get<0>(info.param)->name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Curves, PluginPanTest,
                         testing::Combine(testing::Values(&HostedFormat::vst3Format,
                                                          &HostedFormat::lv2Format),
                                          testing::ValuesIn(panCases)),
                         panCaseName);

namespace
{
struct MidiOutCase
{
    const char* name;
    int channelSetting;
    std::set<int> channels; // where the control changes are expected, 1..16
};

const MidiOutCase midiOutCases[] = {
    {"OnChannel2", 2, {2}},
    {"OnAllChannels", 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
};

class PluginMidiOutTest : public testing::TestWithParam<std::tuple<const HostedFormat*, MidiOutCase>>
{
protected:
    const MidiOutCase& midiCase() const { return std::get<1>(GetParam()); }

    Host host{*std::get<0>(GetParam())};
};
} // namespace

// With the output switched on, every block carries the pan position as one control change per
// channel: 127 while the curve holds full left, 0 while it holds full right.
TEST_P(PluginMidiOutTest, SendsThePanPositionAsControlChanges)
{
    constexpr int controller = 20;
    auto plugin = host.load();
    ASSERT_NE(plugin, nullptr) << host.error;
    host.restore(*plugin, sorvaniState({{0.0f, 1.0f, 2}, {0.5f, 0.0f, 2}}, true,
                                       {true, midiCase().channelSetting, controller}));

    const auto loop = (int)HostPlayHead(sampleRate, hostBpm).samplesPerBar();
    const auto rendered = Host::render(*plugin, 2 * loop);

    for (size_t b = 1; b < rendered.midiPerBlock.size(); ++b)
    {
        SCOPED_TRACE("block " + std::to_string(b));
        std::set<int> channels;
        std::vector<int> values;
        for (const auto meta : rendered.midiPerBlock[b])
        {
            const auto message = meta.getMessage();
            ASSERT_TRUE(message.isController()) << message.getDescription();
            EXPECT_EQ(message.getControllerNumber(), controller);
            channels.insert(message.getChannel());
            values.push_back(message.getControllerValue());
        }
        EXPECT_EQ(channels, midiCase().channels);
        EXPECT_EQ(values.size(), midiCase().channels.size());

        // Away from the two turns of the curve the pan has settled.
        const auto x = std::fmod((double)(b * blockSize) / loop, 1.0);
        const auto settled = [&](double from, double to) { return x > from + 0.02 && x < to - 0.02; };
        for (const auto value : values)
        {
            if (settled(0.0, 0.5))
                EXPECT_EQ(value, 127);
            else if (settled(0.5, 1.0))
                EXPECT_EQ(value, 0);
        }
    }
}

std::string midiOutCaseName(const testing::TestParamInfo<std::tuple<const HostedFormat*, MidiOutCase>>& info)
{
    return std::string(std::get<0>(info.param)->name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Channels, PluginMidiOutTest,
                         testing::Combine(testing::Values(&HostedFormat::vst3Format,
                                                          &HostedFormat::lv2Format),
                                          testing::ValuesIn(midiOutCases)),
                         midiOutCaseName);
