#pragma once

#include "BCAudioCallback.h"
#include "BCHostState.h"
#include "BCManager.h"
#include "BCParameterSync.h"
#include "BCStateBlob.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <optional>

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

    // The magic number that starts a state block, and the type of the tree it holds.
    static constexpr juce::uint32 stateMagic = BCStateBlob::magic;
    static inline const juce::String& stateType = BCStateBlob::type;

private:
    // Keeps the message thread from running anything of this object while a host thread builds or
    // destroys it. On the message thread, or where its lock is held already, it takes nothing.
    class MessageThreadAccess
    {
    public:
        MessageThreadAccess() { acquire(); }
        void acquire();
        void release() { lock.reset(); }

    private:
        std::optional<juce::MessageManagerLock> lock;
    };

    // Plug-in wrappers build and destroy the processor on the host's thread while their own message
    // thread runs: the model's notifications must not reach it half built or half gone. Declared
    // first, so it is held while every member is built and until the last is destroyed.
    MessageThreadAccess lifetimeAccess;

public:
    juce::AudioProcessorValueTreeState parameters;
    juce::UndoManager undoManager;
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
    BCAudioCallback audioCallback{*this};

    BCParameterSync parameterSync{parameters, manager};
    BCHostState hostState{*this};

    friend class BCHostState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCProcessor)
};
