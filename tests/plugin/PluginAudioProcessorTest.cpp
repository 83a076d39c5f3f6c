/*
 * Tests the processor's fixed identity and defaults, decibel conversion, crossfade length, dry/wet
 * mixing, the allocation-free and lock-free audio path, splitting of long float blocks, bypass
 * timing and accepted bus layouts. Each fixture test gets a fresh processor over temporary preset
 * folders; helpers fill buffers with a per-channel sine and set parameters in their own units.
 */
#include "plugin/PluginAudioProcessor.h"
#include "support/AllocationCounter.h"
#include "support/TemporaryPresetFolders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace
{
constexpr int blockSize = 256;

template <typename Sample>
void fillSignal (juce::AudioBuffer<Sample>& buffer, int offset)
{
    // offset shifts the phase so consecutive blocks continue the same 0.6 amplitude sine; channel
    // c adds c radians.
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, static_cast<Sample> (0.6 * std::sin (0.023 * (i + offset) + c)));
}

void setParameter (PluginAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.parameters.getParameter (id);
    // The value in the parameter's own units, such as decibels or percent, is converted to the
    // normalised 0 to 1 range before the host is notified.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

/** Sets the live curve to y = -x and renders it at once. */
void invertCurve (PluginAudioProcessor& processor)
{
    auto& model = processor.transferFunction.getTransferFunction();
    {
        const dsp_core::LayeredTransferFunction::BatchScope batch (model);
        // Each entry becomes minus its own x, giving y = -x across the whole table.
        for (int i = 0; i < model.getTableSize(); ++i)
            model.setBaseLayerValue (i, -model.indexToX (i));
    }
    model.setRenderMode (dsp_core::LayeredTransferFunction::RenderMode::Base);
    processor.transferFunction.renderSynchronously();
}

class PluginAudioProcessorTest : public ::testing::Test
{
protected:
    test_support::TemporaryPresetFolders presetFolders;
    // Declared after presetFolders, so the folders exist when the processor is built from their
    // locations.
    std::unique_ptr<PluginAudioProcessor> processor = std::make_unique<PluginAudioProcessor> (presetFolders.locations());
    juce::MidiBuffer midi;
};

TEST_F (PluginAudioProcessorTest, ANewProcessorPresentsItselfAsSpecified)
{
    EXPECT_EQ (processor->getName(), "Veltrane");
    EXPECT_EQ (processor->getNumPrograms(), 1);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_EQ (processor->getProgramName (0), "Default") << "VST3 hosts reject a program without a name";
    EXPECT_EQ (processor->getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor->acceptsMidi());
    EXPECT_FALSE (processor->producesMidi());
    EXPECT_TRUE (processor->hasEditor());
    EXPECT_TRUE (processor->supportsDoublePrecisionProcessing());
    EXPECT_EQ (*processor->parameters.getRawParameterValue ("inputGain"), 0.0f);
    EXPECT_EQ (*processor->parameters.getRawParameterValue ("outputGain"), 0.0f);
    EXPECT_EQ (*processor->parameters.getRawParameterValue ("dry_wet_mix"), 100.0f);
    EXPECT_EQ (processor->editingMode.load(), 1);
}

// The parameter tree records into the undo manager, so the undo manager is built first and destroyed last.
TEST_F (PluginAudioProcessorTest, TheUndoManagerOutlivesTheParameterTree)
{
    // Members declared earlier sit at lower addresses and are built before and destroyed after
    // later ones, so a lower address shows the required order.
    EXPECT_LT (reinterpret_cast<std::uintptr_t> (&processor->undoManager), reinterpret_cast<std::uintptr_t> (&processor->parameters));
}

TEST (PluginAudioProcessor, DecibelsBecomeGainFactors)
{
    // Gain is 10 to the power dB / 20, so 36 dB gives 10^1.8; -99.99 dB still follows the formula,
    // while -100 dB and below give exactly 0.
    const struct
    {
        double decibels, gain;
    } cases[] = {
        { -36.0, std::pow (10.0, -1.8) },
        { 0.0, 1.0 },
        { 36.0, std::pow (10.0, 1.8) },
        { -99.99, std::pow (10.0, -99.99 * 0.05) },
        { -100.0, 0.0 },
        { -1000.0, 0.0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PluginAudioProcessor::decibelsToGain (c.decibels), c.gain) << c.decibels;
}

TEST_F (PluginAudioProcessorTest, PrepareSetsFiftyMillisecondCrossfades)
{
    processor->prepareToPlay (44100.0, blockSize);
    // 50 ms of samples: 44100 x 0.05 = 2205, and 48000 x 0.05 = 2400 after the second prepare.
    EXPECT_EQ (processor->transferFunction.getLUTBank().getCrossfadeLength(), 2205);
    processor->prepareToPlay (48000.0, blockSize);
    EXPECT_EQ (processor->transferFunction.getLUTBank().getCrossfadeLength(), 2400);
}

TEST_F (PluginAudioProcessorTest, MixZeroIsTheDrySignalAndMixHundredTheShapedOne)
{
    processor->prepareToPlay (48000.0, blockSize);
    // DC blocking and soft clipping are off, so the wet output is the curve alone.
    processor->settings.dcBlockingEnabled = false;
    processor->settings.softClippingEnabled = false;
    invertCurve (*processor);

    juce::AudioBuffer<double> buffer (2, blockSize);
    for (int block = 0; block < 20; ++block) // past the 2400-frame crossfade to the new table
    {
        fillSignal (buffer, 0);
        processor->processBlock (buffer, midi);
    }

    // At mix 0 the output must equal the input, at 100 the inverted input, each within 1e-6.
    for (const float mix : { 0.0f, 100.0f })
    {
        SCOPED_TRACE (mix);
        setParameter (*processor, "dry_wet_mix", mix);
        juce::AudioBuffer<double> input (2, blockSize);
        fillSignal (input, 0);
        // input keeps the original signal so the processed buffer can be compared against it.
        buffer.makeCopyOf (input);
        processor->processBlock (buffer, midi);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_NEAR (buffer.getSample (c, i), (mix == 0.0f ? 1.0 : -1.0) * input.getSample (c, i), 1e-6) << c << ", " << i;
    }
}

// A block in either precision, at every factor, bypassed or not, across bypass edges and resets,
// and before any prepare, allocates nothing and takes no lock.
TEST_F (PluginAudioProcessorTest, ProcessingAllocatesNothingAndNeverLocks)
{
    // Never prepared, so its calls check the audio path before any prepare.
    PluginAudioProcessor unprepared (presetFolders.locations());
    processor->prepareToPlay (48000.0, blockSize);
    juce::AudioBuffer<float> single (2, blockSize), longSingle (2, 3 * blockSize + 17);
    juce::AudioBuffer<double> twice (2, blockSize);
    processor->transferFunction.renderSynchronously(); // a table waiting: the audio thread rotates it in

    // Every oversampling index from 0 up to the maximum.
    for (int k = 0; k <= PluginSettings::maxOversamplingIndex; ++k)
    {
        SCOPED_TRACE (k);
        processor->setOversamplingIndex (k);

        size_t allocations = 0, locks = 0;
        {
            test_support::ScopedAllocationCounter counter;
            for (int block = 0; block < 6; ++block)
            {
                fillSignal (single, block * blockSize);
                fillSignal (twice, block * blockSize);
                processor->processBlock (single, midi);
                processor->processBlock (twice, midi);
                processor->processBlockBypassed (single, midi);
            }
            processor->reset();
            fillSignal (longSingle, 0);
            // 3 x 256 + 17 = 785 frames, longer than the prepared block size.
            processor->processBlock (longSingle, midi);
            unprepared.processBlock (single, midi);
            unprepared.processBlock (twice, midi);
            unprepared.processBlockBypassed (twice, midi);
            unprepared.reset();
            // Deallocations count as well, so freeing memory on the audio path fails the test just
            // as allocating does.
            allocations = counter.getAllocationCount() + counter.getDeallocationCount();
            locks = counter.getLockCount();
        }

        EXPECT_EQ (allocations, 0u);
        EXPECT_EQ (locks, 0u);
    }
}

// A float block longer than prepared goes through in pieces and sounds like the double block.
TEST_F (PluginAudioProcessorTest, ALongFloatBlockSoundsLikeTheDoubleBlock)
{
    // The double path on a second processor serves as the reference for the float path.
    PluginAudioProcessor reference (presetFolders.locations());
    processor->prepareToPlay (48000.0, 64);
    reference.prepareToPlay (48000.0, 64);

    // 300 frames, more than the 64 both processors were prepared for.
    juce::AudioBuffer<float> single (2, 300);
    juce::AudioBuffer<double> twice (2, 300);
    fillSignal (single, 0);
    fillSignal (twice, 0);
    processor->processBlock (single, midi);
    reference.processBlock (twice, midi);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 300; ++i)
            ASSERT_NEAR (single.getSample (c, i), twice.getSample (c, i), 1e-6) << c << ", " << i;
}

// Bypassed audio is delayed by the reported latency, so toggling bypass never shifts timing.
TEST_F (PluginAudioProcessorTest, BypassedAudioKeepsTheChainsTimingAtEveryFactor)
{
    processor->prepareToPlay (48000.0, blockSize);
    // With mix 0, the active path's output is its delayed dry signal, which the bypassed path must
    // match.
    setParameter (*processor, "dry_wet_mix", 0.0f); // the chain's own output is its delayed dry signal

    for (int k = 0; k <= PluginSettings::maxOversamplingIndex; ++k)
    {
        SCOPED_TRACE (k);
        processor->setOversamplingIndex (k);
        // Read after the index change, since each oversampling factor reports its own latency.
        const int latency = processor->getLatencySamples();

        juce::AudioBuffer<double> silence (2, blockSize);
        silence.clear();
        // One silent block through each path first, so both start from silence at this factor.
        processor->processBlock (silence, midi);
        silence.clear();
        processor->processBlockBypassed (silence, midi);

        juce::AudioBuffer<double> active (2, blockSize), bypassed (2, blockSize);
        active.clear();
        // An impulse at frame 10 must come out at frame 10 + latency, and identically from both
        // paths.
        active.setSample (0, 10, 1.0);
        bypassed.makeCopyOf (active);
        processor->processBlock (active, midi);
        processor->processBlockBypassed (bypassed, midi);

        for (int i = 0; i < blockSize; ++i)
        {
            ASSERT_NEAR (active.getSample (0, i), i == 10 + latency ? 1.0 : 0.0, 1e-9) << i;
            ASSERT_EQ (bypassed.getSample (0, i), active.getSample (0, i)) << i;
        }
    }
}

TEST_F (PluginAudioProcessorTest, AcceptsMatchingMonoOrStereoOnly)
{
    using Set = juce::AudioChannelSet;
    // Only matching mono or stereo pairs are accepted; mixed pairs, 5.1 and disabled buses are
    // refused.
    const struct
    {
        Set input, output;
        bool accepted;
    } cases[] = {
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::mono(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::disabled(), Set::disabled(), false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor->checkBusesLayoutSupported (layout), c.accepted) << c.input.getDescription() << " -> " << c.output.getDescription();
    }
}

} // namespace
