/*
 * These tests check how AudioPipeline and PipelineBuilder behave. The pipeline gives unnamed
 * stages "stage_N" names from a counter that named stages leave alone. It runs its stages in
 * insertion order, sums their latencies and forwards prepare and reset to each stage.
 * PipelineBuilder::build wraps the assembled pipeline in a dry/wet stage and keeps a StageId
 * registry, which returns null for a missing id or a wrong type. ProbeStage records its prepare
 * arguments and reset count and runs an optional onProcess callback, so the tests can watch each
 * stage.
 */
#include "engine/pipeline/AudioPipeline.h"
#include "ProbeStage.h"
#include "engine/pipeline/DCBlockingFilter.h"
#include "engine/pipeline/GainStage.h"
#include "engine/pipeline/PipelineBuilder.h"
#include "engine/pipeline/SoftClippingStage.h"

#include <gtest/gtest.h>

using namespace dsp_core::audio_pipeline;
using pipeline_test::ProbeStage;

namespace
{

// A gets "stage_0". B is named, so C gets "stage_1" rather than "stage_2", and "stage_2" is never
// handed out, so looking it up gives -1.
TEST (AudioPipeline, UnnamedStagesAreCountedAndNamedOnesDoNotAdvanceTheCounter)
{
    AudioPipeline pipeline;
    pipeline.addStage (std::make_unique<ProbeStage> ("A"));
    pipeline.addStage (std::make_unique<ProbeStage> ("B"), "named");
    pipeline.addStage (std::make_unique<ProbeStage> ("C"));

    EXPECT_EQ (pipeline.getStageIndex ("stage_0"), 0);
    EXPECT_EQ (pipeline.getStageIndex ("named"), 1);
    EXPECT_EQ (pipeline.getStageIndex ("stage_1"), 2);
    EXPECT_EQ (pipeline.getStageIndex ("stage_2"), -1);
    EXPECT_EQ (pipeline.getName(), "Pipeline[A -> B -> C]");

    // A repeated name points at the newest stage.
    pipeline.addStage (std::make_unique<ProbeStage> ("D"), "named");
    // The name now resolves to D at index 3, but B stays in the pipeline, so the count grows to
    // four.
    EXPECT_EQ (pipeline.getStageIndex ("named"), 3);
    EXPECT_EQ (pipeline.getNumStages(), 4u);
}

TEST (AudioPipeline, EmptyPipelinePassesBlocksUnchanged)
{
    AudioPipeline pipeline;
    EXPECT_EQ (pipeline.getName(), "Pipeline[]");
    EXPECT_EQ (pipeline.getLatencyInSamples(), 0);
    // These defaults hold before any prepareToPlay call.
    EXPECT_EQ (pipeline.getSampleRate(), 44100.0);
    EXPECT_EQ (pipeline.getBlockSize(), 512);

    juce::AudioBuffer<double> buffer (2, 16);
    for (int i = 0; i < 16; ++i)
    {
        buffer.setSample (0, i, i * 0.1);
        buffer.setSample (1, i, -i * 0.1);
    }

    pipeline.prepareToPlay (48000.0, 16);
    pipeline.process (buffer);

    for (int i = 0; i < 16; ++i)
    {
        // The comparison is exact because an empty pipeline must not touch a single sample.
        EXPECT_EQ (buffer.getSample (0, i), i * 0.1);
        EXPECT_EQ (buffer.getSample (1, i), -i * 0.1);
    }
}

TEST (AudioPipeline, RunsStagesInOrderAndSumsLatencies)
{
    AudioPipeline pipeline;
    std::vector<juce::String> order;
    auto first = std::make_unique<ProbeStage> ("First", 3);
    auto second = std::make_unique<ProbeStage> ("Second", 4);
    auto* firstPtr = first.get();
    auto* secondPtr = second.get();
    first->onProcess = [&] (juce::AudioBuffer<double>& b)
    { order.push_back ("First"); b.applyGain (2.0); };
    second->onProcess = [&] (juce::AudioBuffer<double>& b)
    { order.push_back ("Second"); b.applyGain (3.0); };
    pipeline.addStage (std::move (first));
    pipeline.addStage (std::move (second));

    pipeline.prepareToPlay (96000.0, 128);
    EXPECT_EQ (firstPtr->preparedRate, 96000.0);
    EXPECT_EQ (secondPtr->preparedBlockSize, 128);
    // The pipeline latency is the sum of the stage latencies: 3 + 4 = 7.
    EXPECT_EQ (pipeline.getLatencyInSamples(), 7);

    juce::AudioBuffer<double> buffer (1, 4);
    buffer.clear();
    buffer.setSample (0, 0, 1.0);
    pipeline.process (buffer);
    // 1.0 × 2 × 3 = 6. The gains commute, so only the recorded order proves that First ran before
    // Second.
    EXPECT_EQ (buffer.getSample (0, 0), 6.0);
    EXPECT_EQ (order, (std::vector<juce::String> { "First", "Second" }));

    pipeline.reset();
    EXPECT_EQ (firstPtr->resetCount, 1);
    EXPECT_EQ (secondPtr->resetCount, 1);
}

TEST (PipelineBuilder, RegistersStagesAndWrapsThemInDryWet)
{
    PipelineBuilder builder;
    builder.addGainStage (StageId::inputGain)
        .addStage (StageId::softClip, std::make_unique<SoftClippingStage>())
        .addStage (StageId::dcBlock, std::make_unique<DCBlockingFilter>())
        .addGainStage (StageId::outputGain);

    auto result = builder.build();
    ASSERT_NE (result.builtStage, nullptr);
    ASSERT_NE (result.dryWetStage, nullptr);
    // The built stage and the dry/wet stage are the same object, so the outermost stage is the mix
    // wrapper, and its mix starts fully wet.
    EXPECT_EQ (result.builtStage.get(), result.dryWetStage);
    EXPECT_EQ (result.dryWetStage->getMix(), 1.0);
    EXPECT_EQ (result.builtStage->getName(), "DryWetMix(Pipeline[Gain -> SoftClipping -> DCBlockingFilter -> Gain])");

    auto* input = result.getStage<GainStage> (StageId::inputGain);
    auto* output = result.getStage<GainStage> (StageId::outputGain);
    EXPECT_NE (input, nullptr);
    EXPECT_NE (output, nullptr);
    // The two gain stages are registered under different ids, so they must resolve to different
    // objects.
    EXPECT_NE (input, output);
    EXPECT_NE (result.getStage<SoftClippingStage> (StageId::softClip), nullptr);
    EXPECT_NE (dynamic_cast<DCBlockingFilter*> (result.findStage ("dcBlock")), nullptr);

    // Absent names and stages of another type give null.
    EXPECT_EQ (result.getStage<GainStage> (StageId::softClip), nullptr);
    EXPECT_EQ (result.getStage<GainStage> (StageId::waveshaper), nullptr);
    EXPECT_EQ (result.findStage ("nothing"), nullptr);

    // The inner pipeline recorded the stages under their names, in order.
    auto* inner = dynamic_cast<AudioPipeline*> (result.dryWetStage->getInnerStage());
    ASSERT_NE (inner, nullptr);
    EXPECT_EQ (inner->getStageIndex ("inputGain"), 0);
    EXPECT_EQ (inner->getStageIndex ("softClip"), 1);
    // dcBlock takes index 2, so outputGain lands at 3. The builder uses the StageId names as
    // pipeline stage names.
    EXPECT_EQ (inner->getStageIndex ("outputGain"), 3);
    EXPECT_EQ (inner->getStage (3), output);

    // A spent builder builds nothing more.
    auto second = builder.build();
    EXPECT_EQ (second.builtStage, nullptr);
    EXPECT_EQ (second.dryWetStage, nullptr);
}

TEST (PipelineBuilder, RegisterStageReplacesAnEarlierEntry)
{
    PipelineBuilder builder;
    builder.addGainStage (StageId::inputGain);
    SoftClippingStage outside;
    // This overwrites the registry entry for inputGain with a stage the builder does not own. The
    // GainStage itself stays in the pipeline.
    builder.registerStage (StageId::inputGain, &outside);

    auto result = builder.build();
    EXPECT_EQ (result.findStage ("inputGain"), &outside);
    // The typed lookup checks the registered pointer's type, so a SoftClippingStage under a
    // GainStage request gives null.
    EXPECT_EQ (result.getStage<GainStage> (StageId::inputGain), nullptr);
}

} // namespace
