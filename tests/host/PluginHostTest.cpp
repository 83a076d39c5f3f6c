/*
 * These tests load the built VST3 bundle through JUCE's hosting classes and check the plugin as a
 * host sees it. They cover the description a scan reports, the licence files packed in the bundle,
 * the parameters and their defaults, and which bus layouts it accepts. They also check that float
 * and double processing agree and that instances can be created and destroyed repeatedly. Each
 * test makes its own instances. The tests that process audio call prepareToPlay before
 * processBlock and releaseResources afterwards.
 */
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>

using host_test::createVeltrane;
using host_test::veltraneDescription;

namespace
{

/** A stereo block of a few sines that reach into the soft clipper and the curve's ends. */
template <typename Sample>
juce::AudioBuffer<Sample> testSignal (int channels, int samples, int offset = 0)
{
    // The faster sine is shifted by c radians per channel so the channels differ. The two
    // amplitudes add up to a peak magnitude of at most 1.1.
    juce::AudioBuffer<Sample> buffer (channels, samples);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
        {
            // The offset continues the waveform across blocks. For example, block 1 of 512 samples
            // starts at t = 512, right after block 0 ended at t = 511.
            const double t = i + offset;
            buffer.setSample (c, i, static_cast<Sample> (0.7 * std::sin (0.031 * t + c) + 0.4 * std::sin (0.0071 * t)));
        }
    return buffer;
}

TEST (HostedPlugin, TheBundleHoldsOneEffectWithItsIdentity)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, VELTRANE_BUNDLE_PATH);
    // This is an assert, not an expect, because types[0] is dereferenced next and would be out of
    // range on an empty scan.
    ASSERT_EQ (types.size(), 1);

    const auto& d = *types[0];
    EXPECT_EQ (d.name, "Veltrane");
    EXPECT_EQ (d.manufacturerName, "Orvilo");
    EXPECT_EQ (d.version, "0.1.0");
    // Only a substring is required because a category string can hold several tags. The full
    // string is printed when the check fails.
    EXPECT_TRUE (d.category.contains ("Fx")) << d.category;
    EXPECT_FALSE (d.isInstrument);
    EXPECT_EQ (d.numInputChannels, 2);
    EXPECT_EQ (d.numOutputChannels, 2);
}

TEST (HostedPlugin, TheBundleCarriesThePluginsLicenceBesideTheFonts)
{
    const auto licences = juce::File (VELTRANE_BUNDLE_PATH).getChildFile ("Contents/Resources/Licences");
    const auto own = licences.getChildFile ("Veltrane.txt");
    ASSERT_TRUE (own.existsAsFile());
    // The bundled copy must match the source licence text exactly when both are read as strings.
    EXPECT_EQ (own.loadFileAsString(), juce::File (VELTRANE_LICENCE_PATH).loadFileAsString());
    // The heading is matched with its exact line break and indentation.
    EXPECT_TRUE (own.loadFileAsString().contains ("GNU GENERAL PUBLIC LICENSE\n                       Version 3"));

    for (const auto* font : { "fonts-jetbrains-mono.txt", "fonts-quicksand.txt", "fonts-lato.txt" })
        EXPECT_TRUE (licences.getChildFile (font).existsAsFile()) << font;
}

TEST (HostedPlugin, InstantiatesWithItsParametersAndDefaults)
{
    auto plugin = createVeltrane();
    EXPECT_EQ (plugin->getName(), "Veltrane");
    EXPECT_TRUE (plugin->supportsDoublePrecisionProcessing());
    EXPECT_EQ (host_test::publishedProgramNames (*plugin), juce::StringArray ("Default"));

    struct Expected
    {
        const char* name;
        const char* defaultText;
    };
    const Expected expected[] = { { "Input Gain", "0.00" }, { "Output Gain", "0.00" }, { "Dry/Wet Mix", "100.00" } };

    const auto& parameters = plugin->getParameters();
    // This is an assert because the loop and the bypass check below index up to parameters[3].
    ASSERT_EQ (parameters.size(), 4) << "three parameters and the host's bypass";

    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (expected[i].name);
        auto* p = parameters[i];
        EXPECT_EQ (p->getName (100), expected[i].name);
        // The default is turned into text with up to 100 characters and compared with the expected
        // display text.
        EXPECT_EQ (p->getText (p->getDefaultValue(), 100), expected[i].defaultText);
        EXPECT_EQ (p->getValue(), p->getDefaultValue());
    }

    // This compares pointers, so the bypass must be the very parameter at index 3, not an equal
    // one.
    EXPECT_EQ (plugin->getBypassParameter(), parameters[3]);
}

TEST (HostedPlugin, AcceptsMatchingMonoOrStereoAndRefusesMixedLayouts)
{
    using Set = juce::AudioChannelSet;
    struct LayoutCase
    {
        Set input, output;
        bool accepted;
    };
    const LayoutCase cases[] = {
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::mono(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
    };

    auto plugin = createVeltrane();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.input.getDescription() + " -> " + c.output.getDescription());
        // Each case is one input bus and one output bus. The query does not change the plugin's
        // current layout.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), c.accepted);
    }
}

TEST (HostedPlugin, AFloatBlockSoundsLikeTheSameBlockInDouble)
{
    auto singlePlugin = createVeltrane();
    auto doublePlugin = createVeltrane();
    // The precision is set before prepareToPlay so that each instance is prepared for its own
    // sample type.
    doublePlugin->setProcessingPrecision (juce::AudioProcessor::doublePrecision);
    singlePlugin->prepareToPlay (48000.0, 512);
    doublePlugin->prepareToPlay (48000.0, 512);

    juce::MidiBuffer midi;

    // Eight consecutive blocks with continuing offsets let any difference that builds up across
    // blocks show too.
    for (int block = 0; block < 8; ++block)
    {
        auto single = testSignal<float> (2, 512, block * 512);
        auto twice = testSignal<double> (2, 512, block * 512);
        singlePlugin->processBlock (single, midi);
        doublePlugin->processBlock (twice, midi);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                ASSERT_NEAR (single.getSample (c, i), twice.getSample (c, i), 1e-6) << "block " << block << ", channel " << c << ", sample " << i;
    }

    singlePlugin->releaseResources();
    doublePlugin->releaseResources();
}

TEST (HostedPlugin, IsCreatedAndDestroyedManyTimesInARow)
{
    // The test passes if the twenty rounds of prepare, process, release and destruction finish
    // without a crash or hang; it has no explicit checks.
    for (int round = 0; round < 20; ++round)
    {
        auto plugin = createVeltrane();
        plugin->prepareToPlay (44100.0, 256);
        auto block = testSignal<float> (2, 256);
        juce::MidiBuffer midi;
        plugin->processBlock (block, midi);
        plugin->releaseResources();
    }
}

} // namespace
