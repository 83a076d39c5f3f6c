#include "engine/pipeline/ChainAssembly.h"
#include "engine/TransferFunctionEngine.h"
#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

using namespace dsp_core::audio_pipeline;

namespace
{

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 64;

/** The effect chain over the engine's tables, held and driven as the processor does. */
class ChainAssemblyTest : public testing::Test
{
protected:
    ChainAssemblyTest()
        : chain (ChainAssembly::assemble (pipeline, engine, ring))
    {
    }

    void prepare (int numChannels)
    {
        ring.prepare (numChannels);
        pipeline.prepareToPlay (sampleRate, blockSize);
        engine.getLUTBank().setSampleRate (sampleRate);
    }

    /** What the processor does at the start of each block, then the block itself. */
    void processBlock (juce::AudioBuffer<double>& buffer, double mix = 1.0, bool switchesOn = true)
    {
        chain.inputGainStage->setGainLinear (0.9);
        chain.outputGainStage->setGainLinear (1.1);
        chain.dryWetStage->setMix (mix);
        chain.softClippingStage->setEnabled (switchesOn);
        chain.dcBlockingFilter->setEnabled (switchesOn);
        pipeline.process (buffer);
    }

    static void fill (juce::AudioBuffer<double>& buffer, int offset)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, 0.7 * std::sin (0.02 * (offset + i) + c));
    }

    dsp_core::TransferFunctionEngine engine;
    AudioInputRingBuffer ring;
    AudioPipeline pipeline;
    ChainAssembly chain;
};

TEST_F (ChainAssemblyTest, BuildsTheNamedChainAndKeepsItsStages)
{
    EXPECT_EQ (pipeline.getName(), "Pipeline[DryWetMix(Pipeline[Gain -> AudioInputWriter -> SoftClipping -> 1x(Waveshaping) -> DCBlockingFilter -> Gain])]");
    EXPECT_EQ (pipeline.getNumStages(), 1u);
    EXPECT_EQ (pipeline.getStageIndex ("stage_0"), 0);
    EXPECT_EQ (pipeline.getStage (0), chain.dryWetStage);

    ASSERT_NE (chain.inputGainStage, nullptr);
    ASSERT_NE (chain.outputGainStage, nullptr);
    ASSERT_NE (chain.oversamplingWrapper, nullptr);
    ASSERT_NE (chain.dcBlockingFilter, nullptr);
    ASSERT_NE (chain.softClippingStage, nullptr);
    ASSERT_NE (chain.dryWetStage, nullptr);
    EXPECT_NE (chain.inputGainStage, chain.outputGainStage);

    // The stage registered as "waveshaper" is the wrapper, with the bare waveshaper inside it.
    auto* inner = dynamic_cast<AudioPipeline*> (chain.dryWetStage->getInnerStage());
    ASSERT_NE (inner, nullptr);
    EXPECT_EQ (inner->getStage (static_cast<size_t> (inner->getStageIndex ("inputGain"))), chain.inputGainStage);
    EXPECT_EQ (inner->getStage (static_cast<size_t> (inner->getStageIndex ("waveshaper"))), chain.oversamplingWrapper);
    EXPECT_EQ (inner->getStage (static_cast<size_t> (inner->getStageIndex ("outputGain"))), chain.outputGainStage);
    EXPECT_NE (dynamic_cast<WaveshapingStage*> (chain.oversamplingWrapper->getInnerStage()), nullptr);
    EXPECT_EQ (chain.dryWetStage->getMix(), 1.0);
}

// With the engine's identity tables, switches off, unity gains and no latency the chain is transparent.
TEST_F (ChainAssemblyTest, IdentityTablesPassTheSignalThrough)
{
    prepare (2);
    chain.inputGainStage->setGainLinear (1.0);
    chain.outputGainStage->setGainLinear (1.0);
    chain.inputGainStage->reset();
    chain.outputGainStage->reset();
    chain.softClippingStage->setEnabled (false);
    chain.dcBlockingFilter->setEnabled (false);

    juce::AudioBuffer<double> buffer (2, blockSize);
    fill (buffer, 0);
    const auto input = buffer;
    pipeline.process (buffer);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_NEAR (buffer.getSample (c, i), input.getSample (c, i), 1e-9);

    // The input meter sees the block after input gain.
    EXPECT_NEAR (ring.readPeakAndConsume(), input.getMagnitude (0, blockSize), 1e-12);
}

TEST_F (ChainAssemblyTest, LatencyIsTheOversamplingWrappersForEveryFactor)
{
    prepare (2);

    for (int k = 0; k < OversamplingWrapper::numFactors; ++k)
    {
        chain.oversamplingWrapper->setFactorIndex (k);
        EXPECT_EQ (pipeline.getLatencyInSamples(), chain.oversamplingWrapper->getLatencyInSamples()) << k;
    }

    EXPECT_EQ (pipeline.getLatencyInSamples(), 5);
    EXPECT_EQ (pipeline.getName(), "Pipeline[DryWetMix(Pipeline[Gain -> AudioInputWriter -> SoftClipping -> 16x(Waveshaping) -> DCBlockingFilter -> Gain])]");
}

TEST_F (ChainAssemblyTest, ProcessAllocatesNothingAtAnyFactorMonoOrStereo)
{
    prepare (2);
    juce::AudioBuffer<double> stereo (2, blockSize), mono (1, blockSize), longBlock (2, 5 * blockSize + 3);

    for (int k = 0; k < OversamplingWrapper::numFactors; ++k)
    {
        SCOPED_TRACE (k);
        chain.oversamplingWrapper->setFactorIndex (k);
        test_support::ScopedAllocationCounter counter;

        for (int block = 0; block < 20; ++block)
        {
            auto& buffer = block % 3 == 0 ? mono : stereo;
            fill (buffer, block * blockSize);
            processBlock (buffer, block % 2 == 0 ? 1.0 : 0.4, block % 4 != 0);
        }

        fill (longBlock, 0);
        processBlock (longBlock);

        EXPECT_EQ (counter.getAllocationCount(), 0u);
        EXPECT_EQ (counter.getDeallocationCount(), 0u);
        EXPECT_EQ (counter.getLockCount(), 0u);
        ring.readPeakAndConsume();
    }
}

// The factor changes from another thread while blocks run (run under both sanitizers): every block's
// dry path is the input delayed by one of the chain's latencies, whole, and nothing races.
TEST_F (ChainAssemblyTest, FactorChangesFromAnotherThreadWhileAudioRuns)
{
    prepare (2);
    std::atomic<bool> done { false };
    std::atomic<int> switches { 0 };

    std::thread messageThread ([&]
                               {
                                   for (int n = 0; ! done.load(); ++n)
                                   {
                                       chain.oversamplingWrapper->setFactorIndex ((n * 3) % OversamplingWrapper::numFactors);
                                       switches.fetch_add (1);
                                       std::this_thread::yield();
                                   } });

    std::vector<double> input;
    juce::AudioBuffer<double> buffer (2, blockSize);

    for (int block = 0; block < 300 || switches.load() < 50; ++block)
    {
        const auto first = static_cast<int> (input.size());
        fill (buffer, first);
        for (int i = 0; i < blockSize; ++i)
            input.push_back (buffer.getSample (0, i));

        processBlock (buffer, 0.0);

        bool matchesOneLatency = false;
        for (const int latency : { 0, 3, 4, 5 })
        {
            bool matches = true;
            for (int i = 0; i < blockSize && matches; ++i)
            {
                const int source = first + i - latency;
                matches = buffer.getSample (0, i) == (source >= 0 ? input[static_cast<size_t> (source)] : 0.0);
            }
            matchesOneLatency = matchesOneLatency || matches;
        }
        ASSERT_TRUE (matchesOneLatency) << block;
    }

    done.store (true);
    messageThread.join();
}

// A NaN or infinity in a block, with the switches on or off, at every factor: once the input is
// finite again the output is finite from the next block on (well within a second).
TEST_F (ChainAssemblyTest, OutputIsFiniteAgainSoonAfterNonFiniteInput)
{
    prepare (2);
    const double badValues[] = { std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity() };

    for (int k = 0; k < OversamplingWrapper::numFactors; ++k)
    {
        chain.oversamplingWrapper->setFactorIndex (k);

        for (const double bad : badValues)
        {
            for (const bool switchesOn : { true, false })
            {
                SCOPED_TRACE (testing::Message() << "factor " << k << " value " << bad << " switches " << switchesOn);
                juce::AudioBuffer<double> buffer (2, blockSize);
                fill (buffer, 0);
                buffer.setSample (0, 10, bad);
                buffer.setSample (1, blockSize - 1, bad);
                processBlock (buffer, 0.5, switchesOn);

                int lastNonFiniteBlock = 0;

                for (int block = 1; block <= 20; ++block)
                {
                    fill (buffer, block * blockSize);
                    processBlock (buffer, 0.5, switchesOn);

                    for (int c = 0; c < 2; ++c)
                        for (int i = 0; i < blockSize; ++i)
                            if (! std::isfinite (buffer.getSample (c, i)))
                                lastNonFiniteBlock = block;
                }

                // The dry path carries the bad sample for the latency; everything else recovers at once.
                EXPECT_LE (lastNonFiniteBlock, 1);
            }
        }
    }
}

//==============================================================================
/** The chain at one oversampling factor (the parameter is its index). */
class ChainAssemblyAtFactorTest : public ChainAssemblyTest,
                                  public testing::WithParamInterface<int>
{
};

// The plug-in's way from an edit to the sound: the render timer and the renderer make a table, the
// audio thread takes it and crossfades, counting the fade in oversampled frames. Constant inputs
// show the curve's values once the oversampler's filters have settled on them.
TEST_P (ChainAssemblyAtFactorTest, AnEditOfTheCurveReachesTheAudioThroughACrossfade)
{
    const int factor = 1 << GetParam();
    const double levels[] = { 0.5, -0.3 }; // one constant input per channel
    auto& bank = engine.getLUTBank();
    auto& model = engine.getTransferFunction();

    prepare (2);
    chain.oversamplingWrapper->setFactorIndex (GetParam());
    chain.inputGainStage->setGainLinear (1.0);
    chain.outputGainStage->setGainLinear (1.0);
    chain.inputGainStage->reset();
    chain.outputGainStage->reset();
    chain.dcBlockingFilter->setEnabled (false); // it would take the constant inputs away

    std::vector<double> output[2];
    juce::AudioBuffer<double> block (2, blockSize);
    const auto runBlock = [&]
    {
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (block.getWritePointer (c), levels[c], blockSize);
        pipeline.process (block);
        for (int c = 0; c < 2; ++c)
            output[c].insert (output[c].end(), block.getReadPointer (c), block.getReadPointer (c) + blockSize);
    };

    // The engine starts with the identity: its first table is taken and faded in, then the filters settle.
    engine.startRendering();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return bank.isLutReady(); }));
    do
    {
        runBlock();
    } while (bank.isCrossfading());
    for (int i = 0; i < 20; ++i)
        runBlock();
    for (int c = 0; c < 2; ++c)
        ASSERT_NEAR (output[c].back(), levels[c], 1e-9) << "channel " << c << " before the edit";

    // The edit turns the curve upside down: y = -x.
    model.setCoefficient (1, -1.0);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return bank.isLutReady(); }))
        << "the edit is rendered";

    const int fadeFrames = static_cast<int> (sampleRate * 0.05) / factor; // 50 ms counted in oversampled frames, in host frames
    for (auto& o : output)
        o.clear();
    while (static_cast<int> (output[0].size()) < fadeFrames + 20 * blockSize)
        runBlock();

    EXPECT_EQ (bank.getCurrentTable().version, model.getVersion());
    EXPECT_FALSE (bank.isCrossfading());

    for (int c = 0; c < 2; ++c)
    {
        SCOPED_TRACE (testing::Message() << "channel " << c);
        const auto& o = output[c];
        const double from = levels[c], to = -levels[c];
        const double direction = to > from ? 1.0 : -1.0;

        EXPECT_NEAR (o.front(), from, 1e-9) << "the fade starts on the old curve";

        // The oversampler's filters ripple a little where the fade bends; a jump would ring far more.
        const double ripple = 1e-4 * std::abs (to - from);
        int between = 0;
        for (size_t n = 0; n < o.size(); ++n)
        {
            ASSERT_LE (std::abs (o[n] - 0.5 * (from + to)), 0.5 * std::abs (to - from) + ripple) << "frame " << n;
            if (n > 0)
            {
                ASSERT_GE ((o[n] - o[n - 1]) * direction, -ripple) << "the output moves one way only, frame " << n;
            }
            if (std::abs (o[n] - from) > 1e-6 && std::abs (o[n] - to) > 1e-6)
                ++between;
        }
        EXPECT_GE (between, fadeFrames * 9 / 10) << "a fade, not a jump";
        EXPECT_LE (between, fadeFrames + 32) << "a fade of the engine's length in oversampled frames";

        for (size_t n = o.size() - static_cast<size_t> (blockSize); n < o.size(); ++n)
            ASSERT_NEAR (o[n], to, 1e-9) << "the output settles on the new curve, frame " << n;
    }
}

INSTANTIATE_TEST_SUITE_P (EveryFactor,
                          ChainAssemblyAtFactorTest,
                          testing::Range (0, OversamplingWrapper::numFactors),
                          [] (const testing::TestParamInfo<int>& row)
                          { return "Oversampling" + std::to_string (1 << row.param) + "x"; });

} // namespace
