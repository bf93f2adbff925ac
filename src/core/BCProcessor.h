#pragma once

#include "BCManager.h"
#include "BCParameterSync.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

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

    // Hosts may call these on any thread but the audio thread; the state tree, the undo manager and
    // the preset file belong to the message thread, so elsewhere they wait for the message manager
    // lock. A block that is not a state of this program changes nothing.
    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;

    // The magic number that starts a state block, and the type of the tree it holds.
    static constexpr juce::uint32 stateMagic = 0x21324356;
    static const juce::String stateType;

    juce::AudioProcessorValueTreeState parameters;
    juce::UndoManager undoManager;
    BCManager manager;
    BCPlayhead* playhead = nullptr;
    juce::AudioBuffer<float> wetCopy;
    std::atomic<float> inputPeaks[2]{{0.0f}, {0.0f}};
    std::atomic<float> outputPeaks[2]{{0.0f}, {0.0f}};

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    juce::ValueTree readStateBlock(const void* data, int sizeInBytes);

    BCParameterSync parameterSync{parameters, manager};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCProcessor)
};
