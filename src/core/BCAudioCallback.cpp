#include "core/BCAudioCallback.h"

#include "core/BCProcessor.h"
#include "core/BCSampleLoops.h"

#include <cmath>
#include <limits>

namespace
{
// Host positions are kept where 64-bit sums of them cannot overflow.
juce::int64 limitPosition(juce::int64 samples)
{
    return juce::jlimit(-BCPlayhead::positionLimit, BCPlayhead::positionLimit, samples);
}

juce::int64 limitPosition(double samples)
{
    const auto limit = (double)BCPlayhead::positionLimit;
    return std::isnan(samples) ? 0 : (juce::int64)juce::jlimit(-limit, limit, samples);
}

// Gains this close to silence are silence: no subnormal number reaches the samples.
float flushed(float gain)
{
    return std::abs(gain) < 1.0e-6f ? 0.0f : gain;
}

// BCPlayhead::curvePosition at a row of phases, in a loop that vectorises; the fmod that the first
// pass of the loop range leaves out is rarely needed and taken sample by sample.
void curvePositions(const int* phases, float* positions, int count, juce::int64 loopSamples,
                    BCPlayhead::ReadWindow window)
{
    const float length = (float)loopSamples;
    int beyondFirstPass = 0;
    for (int c = 0; c < count; ++c)
    {
        const float place = (float)phases[c] / length;
        beyondFirstPass |= place < window.width ? 0 : 1;
        positions[c] = place + window.offset;
    }

    if (beyondFirstPass != 0)
        for (int c = 0; c < count; ++c)
            positions[c] = BCPlayhead::curvePosition(phases[c], loopSamples, window);
}
} // namespace

BCAudioCallback::BCAudioCallback(BCProcessor& p)
    : processor(p)
    , manager(p.manager)
    , playhead(&manager.playhead)
    , wetCopy(p.wetCopy)
    , learnedCommands(manager)
{
}

void BCAudioCallback::process(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();

    // The gate listens to the right input.
    const float level = measurePeaks(buffer, processor.inputPeaks);

    readHostPosition();
    if (playhead->syncToHost)
        followHost();

    learnedCommands.handleControlChanges(midiMessages);

    // While nothing but the wet signal is heard, the buffer is panned in place: the wet copy and
    // the mix would only copy it back.
    const auto mix = takeDryWet();
    PairPeaks panned;
    bool outputMeasured = false;
    if (mix.from == 1.0f && mix.to == 1.0f &&
        buffer.getNumChannels() <= processor.getTotalNumOutputChannels())
    {
        // Panned in place, the output is what the pan measured on the way.
        outputMeasured = pan(buffer, numSamples, level, panned);
    }
    else
    {
        // Grows only for a block longer than any before; shorter ones reuse the prepared room.
        wetCopy.makeCopyOf(buffer, true);
        pan(wetCopy, numSamples, level, panned);
        mixDryWet(buffer, numSamples, mix);
    }

    sendPanPosition(midiMessages, numSamples);

    if (outputMeasured)
        storePeaks(processor.outputPeaks, panned.left, panned.right);
    else
        measurePeaks(buffer, processor.outputPeaks);

    if (!playhead->syncToHost)
        playhead->position = limitPosition(limitPosition(playhead->position) + numSamples);
    hostPosition.samplesSince = limitPosition(hostPosition.samplesSince + numSamples);
}

float BCAudioCallback::measurePeaks(const juce::AudioBuffer<float>& buffer,
                                    std::atomic<float> (&peaks)[2]) const
{
    const int numSamples = buffer.getNumSamples();
    if (buffer.getNumChannels() == 0)
        return 0.0f;

    const float first = BCSampleLoops::peak(buffer, 0, numSamples);
    if (buffer.getNumChannels() < 2)
    {
        peaks[0].store(first, std::memory_order_relaxed);
        return 0.0f;
    }

    const float second = BCSampleLoops::peak(buffer, 1, numSamples);
    storePeaks(peaks, first, second);
    return second;
}

void BCAudioCallback::storePeaks(std::atomic<float> (&peaks)[2], float first, float second) const
{
    peaks[0].store(first, std::memory_order_relaxed);
    if (processor.getTotalNumOutputChannels() >= 2)
        peaks[1].store(second, std::memory_order_relaxed);
}

void BCAudioCallback::readHostPosition()
{
    auto& told = hostPosition;
    if (auto* head = processor.getPlayHead())
    {
        if (const auto position = head->getPosition())
        {
            told = {*position, 0, playhead->sampleRate};
            return;
        }
    }

    if (told.sampleRate != playhead->sampleRate)
        told = {};
}

void BCAudioCallback::followHost()
{
    const auto& info = hostPosition.info;

    // Only a change of transport is passed on: it restarts the position (set again below) and
    // tells the interface, which would otherwise get a posted message every block.
    if (info.getIsPlaying() != playhead->playing)
        playhead->setPlaying(info.getIsPlaying());

    playhead->setBpm(info.getBpm().orFallback(120.0));

    const auto time = info.getTimeInSamples().orFallback(0);
    const auto ppq = info.getPpqPosition().orFallback(0.0);
    juce::int64 position = 0;
    if (time != 0)
        position = limitPosition((juce::int64)time);
    else if (ppq != 0.0)
        position = limitPosition(std::floor(ppq * playhead->samplesPerQuarter));

    // Played on from the host's last word; 0 in a block it told of.
    if (info.getIsPlaying())
        position = limitPosition(position + hostPosition.samplesSince);
    playhead->position = position;
}

template <typename BeforeNewCurve>
void BCAudioCallback::countEndlessPasses(juce::int64 reading, juce::int64 loopSamples, float width,
                                         BeforeNewCurve&& beforeNewCurve)
{
    const int passed = endlessPasses.advanceTo(reading, loopSamples, width);
    if (passed == 0)
        return;

    // One new curve however many passes a chunk completed; the rest of them still count.
    auto& sequencer = manager.sequencer;
    const int steps = juce::jmax(1, (int)sequencer.infinitySteps);
    auto count = (juce::int64)sequencer.infinityPassCount + passed;
    if (count >= steps)
    {
        beforeNewCurve();
        manager.curve.generateRandomCurve();
        count %= steps;
    }
    sequencer.infinityPassCount = (int)count;
}

bool BCAudioCallback::pan(juce::AudioBuffer<float>& wet, int numSamples, float level, PairPeaks& peaks)
{
    auto& panner = manager.panner;
    const juce::ScopedLock sl(panner.lock);

    // A mono bus has no side to pan to; a host may also hand over fewer channels than it announced.
    if (numSamples <= 0 || panner.numChannels == 1 || wet.getNumChannels() < 2 ||
        wet.getNumSamples() < numSamples)
        return false;

    // Written so that a NaN level (or threshold) centres too.
    const bool centred =
        panner.reverseThresholdActive ? !(level >= panner.threshold) : !(level <= panner.threshold);

    const auto& ph = *playhead;
    const auto loopSamples = ph.loopSamples();
    const auto window = ph.readWindow();

    const int chunk = BCPanner::chunkLength(panner.smooth);
    const auto start = limitPosition(ph.position);
    auto phase = BCPlayhead::wrapPosition(start, loopSamples);

    // Following a host that stands still (or has told nothing yet), every block starts again at the
    // host's position: the curve is read there alone, as reading on through the block would sweep a
    // stretch of it and jump back at every block, a buzz at the block rate.
    const bool standing = ph.syncToHost && !ph.playing;
    const int advance = standing ? 0 : chunk;
    if (standing)
        phase = (phase + chunk) % loopSamples;

    const bool counting = ph.playing && manager.sequencer.infinityActive;
    endlessPasses.beginBlock(start, counting);

    // The curve's lock once for all the block's readings rather than once for each; taken after
    // the panner's, as everywhere.
    BCCurve::Reader curve(manager.curve);
    auto* const left = wet.getWritePointer(0);
    auto* const right = wet.getWritePointer(1);

    // Whole chunks at a time, as many as the ramp pans in one go: their readings first, in one
    // tight loop, then their samples.
    constexpr int maxChunks = BCPanRamp::maxSamples / BCPanner::minChunkLength;
    int phases[maxChunks];
    float positions[maxChunks], targets[maxChunks], pans[BCPanRamp::maxSamples];
    peaks = {};
    const int piece = BCPanRamp::maxSamples / chunk * chunk;

    for (int done = 0; done < numSamples; done += piece)
    {
        const int length = juce::jmin(piece, numSamples - done);
        const int chunks = (length + chunk - 1) / chunk;
        auto readUpTo = [&, read = 0](int end) mutable
        {
            if (!centred)
                curve.read(positions + read, targets + read, end - read);
            read = end;
        };

        // Read at the end of the chunk: the ramp then arrives about when the curve does. A phase
        // lies below the loop length, which fits an int.
        for (int c = 0; c < chunks; ++c)
        {
            phase += advance;
            if (phase >= loopSamples)
                phase %= loopSamples;
            phases[c] = (int)phase;
        }
        curvePositions(phases, positions, chunks, loopSamples, window);

        // A new curve plays from this chunk on; the chunks before it read the old one.
        if (counting)
            for (int c = 0; c < chunks; ++c)
                countEndlessPasses(start + done + (juce::int64)(c + 1) * chunk, loopSamples, window.width,
                                   [&] { readUpTo(c); });
        readUpTo(chunks);

        for (int c = 0; c < chunks; ++c)
            targets[c] = centred ? 0.0f : flushed(1.0f - 2.0f * targets[c]);

        panner.lastPan = panner.panRamp.rampChunks(pans, length, chunk, targets, panner.lastPan);
        BCSampleLoops::pan(left + done, right + done, pans, length, peaks.left, peaks.right);
    }
    return true;
}

void BCAudioCallback::sendPanPosition(juce::MidiBuffer& midi, int numSamples)
{
    auto& out = manager.midiOut;
    const juce::ScopedLock sl(out.lock);

    // The host gets this block's incoming events and this block's control changes, all inside the
    // block; nothing of an earlier block.
    auto& outgoing = out.outBuffer;
    outgoing.clear();
    const int lastSample = juce::jmax(0, numSamples - 1);
    int time = 0;
    for (const auto event : midi)
    {
        time = juce::jlimit(0, lastSample, event.samplePosition);
        outgoing.addEvent(event.data, event.numBytes, time);
    }

    if (out.outActive)
    {
        const auto value =
            (juce::uint8)((int)((manager.panner.lastPan + 1.0f) * 127.0f * -0.5f + 127.0f) & 0x7F);
        const auto controller = (juce::uint8)(out.ccOut & 0x7F);
        const auto add = [&](int status)
        {
            const juce::uint8 bytes[] = {(juce::uint8)status, controller, value};
            outgoing.addEvent(bytes, 3, time);
        };

        if (out.midiChannelOut == 0)
            for (int status = 0xB0; status <= 0xBF; ++status)
                add(status);
        else
            add(0xB0 + juce::jmin((int)out.midiChannelOut, 16) - 1);
    }

    midi.swapWith(outgoing);
}

BCAudioCallback::WetGains BCAudioCallback::takeDryWet()
{
    auto& dryWet = manager.dryWet;
    const juce::ScopedLock sl(dryWet.lock);

    const float wet = flushed(dryWet.getWetGain());

    // A new instance has no previous block to ramp from: it starts where the mix stands, so that
    // its first block (often right after a restore) never boosts.
    if (!(dryWet.lastWet >= 0.0f && dryWet.lastWet <= 1.0f))
        dryWet.lastWet = wet;

    const WetGains gains{dryWet.lastWet, wet};
    dryWet.lastWet = wet;
    return gains;
}

void BCAudioCallback::mixDryWet(juce::AudioBuffer<float>& buffer, int numSamples, WetGains wet)
{
    const int length = juce::jmin(numSamples, wetCopy.getNumSamples());
    if (length <= 0)
        return;

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        buffer.applyGainRamp(ch, 0, length, 1.0f - wet.from, 1.0f - wet.to);

    const int mixed =
        juce::jmin(processor.getTotalNumOutputChannels(), buffer.getNumChannels(), wetCopy.getNumChannels());
    for (int ch = 0; ch < mixed; ++ch)
        buffer.addFromWithRamp(ch, 0, wetCopy.getReadPointer(ch), length, wet.from, wet.to);
}
