#pragma once

#include "core/BCAudioCallback.h"
#include "core/BCHostState.h"
#include "core/BCManager.h"
#include "core/BCMessageGate.h"
#include "core/BCParameterSync.h"
#include "core/BCParameterTree.h"
#include "core/BCStateBlob.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

namespace juce
{
class AudioDeviceManager;
} // namespace juce

// The effect as the host sees it: buses, parameters, the model and the saved state.
class BCProcessor : public juce::AudioProcessor
{
public:
    BCProcessor();
    ~BCProcessor() override;

    // Whether the program runs as the standalone program, not as a plug-in in a host.
    static bool isStandalone();

    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    // Defined with the editor, so that the processor's code needs none of the editor's.
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    // The standalone program's audio and MIDI devices. Its holder hands them over before any
    // editor is built, so that the editor's settings panel can offer them; a plug-in has none.
    void setStandaloneDevices(juce::AudioDeviceManager* devices) noexcept { standaloneDevices = devices; }
    juce::AudioDeviceManager* getStandaloneDevices() const noexcept { return standaloneDevices; }

    const juce::String getName() const override { return "Sorvani"; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}

    // Hosts may call these on any thread but the audio thread, and they never wait for the message
    // thread: see BCHostState. A block that is not a state of this program changes nothing.
    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;

    // Takes in a state that a host set off the message thread and the message thread has not taken
    // in yet. Whatever reads the tree on the message thread calls this first, so that the restored
    // state always wins over the tree it replaces. Message thread only; nothing when none is pending.
    void takeInPendingState();

    // The magic number that starts a state block, and the type of the tree it holds.
    static constexpr juce::uint32 stateMagic = BCStateBlob::magic;
    static inline const juce::String& stateType = BCStateBlob::type;

    // Plug-in wrappers build and destroy the processor on the host's thread while their own message
    // thread runs, and that thread may be waiting for the host's at the time: everything here
    // reaches the message thread through this gate, which opens when the processor is built and
    // closes before it is destroyed. Declared first, so it outlives every member.
    const std::shared_ptr<BCMessageGate> gate = std::make_shared<BCMessageGate>();

private:
    // Delivers what the audio thread and the host's threads raised, which they never post.
    BCPendingCollector pendingCollector{gate};
    // Set at the end of the constructor: the model saves while it is being built, before there is
    // any host state to take in.
    std::atomic<bool> built{false};

    // JUCE's undo manager tells its listeners through an AsyncUpdater of its own.
    const std::unique_ptr<juce::UndoManager, BCFreeOnMessageThread> undoHistory{new juce::UndoManager()};

public:
    juce::UndoManager& undoManager = *undoHistory;
    BCParameterTree parameters;
    BCManager manager;
    BCPlayhead* playhead = nullptr;
    juce::AudioBuffer<float> wetCopy;
    std::atomic<float> inputPeaks[2]{{0.0f}, {0.0f}};
    std::atomic<float> outputPeaks[2]{{0.0f}, {0.0f}};

    // Samples per channel that prepareToPlay reserves at most; a host announcing more still gets
    // its longer blocks processed, the wet copy growing to them when they come.
    static constexpr int maxPreparedBlockSize = 1 << 16;

    // Bytes of MIDI the output buffer holds before it has to grow: the sixteen control changes of
    // a block and plenty of incoming events.
    static constexpr int midiOutReserve = 4096;

private:
    juce::AudioDeviceManager* standaloneDevices = nullptr;

    BCAudioCallback audioCallback{*this};

    BCParameterSync parameterSync{parameters, manager};
    BCHostState hostState{*this};

    friend class BCHostState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCProcessor)
};
