#pragma once

#include "BCManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// The effect as the host sees it: buses, parameters, the model and the saved state.
class BCProcessor : public juce::AudioProcessor
{
public:
    BCProcessor();
    ~BCProcessor() override;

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

    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;

    juce::AudioProcessorValueTreeState parameters;
    juce::UndoManager undoManager;
    BCManager manager;
    BCPlayhead* playhead = nullptr;
    juce::AudioBuffer<float> wetCopy;
    std::atomic<float> inputPeaks[2]{{0.0f}, {0.0f}};
    std::atomic<float> outputPeaks[2]{{0.0f}, {0.0f}};

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCProcessor)
};
