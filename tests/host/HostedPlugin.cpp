/*
 * Loads the built VST3 bundle through one shared JUCE VST3 format and reaches beneath a hosted
 * instance for its IComponent and unit info. The state helpers wrap and unwrap the plug-in's own
 * bytes in the host's XML, where an IComponent element holds them as base64. editedState and
 * craftedState treat those bytes as three ValueTrees followed by a tail that is left untouched,
 * and curveStateOf reads the third tree back. playFor feeds a continuous sine for a span of
 * wall-clock time.
 */
#include "HostedPlugin.h"

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace host_test
{

namespace
{
    // One function-local static, built on first use, serves every lookup and instantiation.
    juce::VST3PluginFormat& format()
    {
        static juce::VST3PluginFormat instance;
        return instance;
    }
} // namespace

const juce::PluginDescription& veltraneDescription()
{
    // If the lambda throws, the static stays uninitialised and the next call scans the bundle
    // again.
    static const auto description = []
    {
        juce::OwnedArray<juce::PluginDescription> types;
        format().findAllTypesForFile (types, VELTRANE_BUNDLE_PATH);
        if (types.size() != 1)
            throw std::runtime_error ("expected one plug-in type in " VELTRANE_BUNDLE_PATH);
        // Copied out, because the OwnedArray deletes its entries when the lambda returns.
        return *types[0];
    }();
    return description;
}

std::unique_ptr<juce::AudioPluginInstance> createVeltrane (double sampleRate, int blockSize)
{
    juce::String error;
    auto instance = format().createInstanceFromDescription (veltraneDescription(), sampleRate, blockSize, error);
    if (instance == nullptr)
        throw std::runtime_error (("cannot instantiate: " + error).toStdString());
    return instance;
}

Steinberg::Vst::IComponent* componentOf (juce::AudioPluginInstance& plugin)
{
    struct ComponentFinder : juce::ExtensionsVisitor
    {
        // finder.component stays null unless the instance calls visitVST3Client.
        void visitVST3Client (const VST3Client& client) override { component = static_cast<Steinberg::Vst::IComponent*> (client.getIComponentPtr()); }
        Steinberg::Vst::IComponent* component = nullptr;
    } finder;

    plugin.getExtensions (finder);
    return finder.component;
}

juce::StringArray publishedProgramNames (juce::AudioPluginInstance& plugin)
{
    auto* component = componentOf (plugin);
    juce::StringArray names;

    Steinberg::Vst::IUnitInfo* units = nullptr;
    // A missing component or unit interface gives an empty list, not an error.
    if (component == nullptr
        || component->queryInterface (Steinberg::Vst::IUnitInfo::iid, reinterpret_cast<void**> (&units)) != Steinberg::kResultOk)
        return names;

    for (Steinberg::int32 list = 0; list < units->getProgramListCount(); ++list)
    {
        Steinberg::Vst::ProgramListInfo info {};
        // A list whose info cannot be read is skipped, and the other lists are still read.
        if (units->getProgramListInfo (list, info) != Steinberg::kResultOk)
            continue;

        for (Steinberg::int32 k = 0; k < info.programCount; ++k)
        {
            Steinberg::Vst::String128 name {};
            // The VST3 String128 holds UTF-16 characters, so it is read with JUCE's UTF-16
            // pointer.
            if (units->getProgramName (info.id, k, name) == Steinberg::kResultOk)
                names.add (juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (name))));
        }
    }

    // queryInterface handed back units with a reference that this function owns, released once
    // both loops are done.
    units->release();
    return names;
}

} // namespace host_test

namespace host_test
{

juce::MemoryBlock componentStateOf (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);

    juce::MemoryBlock component;
    // If the host state is not JUCE's binary XML or has no IComponent element, the result is an
    // empty block rather than an exception.
    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize())))
        if (const auto* element = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (element->getAllSubText());

    return component;
}

void setComponentState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& componentState)
{
    // Builds the layout that componentStateOf reads: a VST3PluginState root whose IComponent child
    // holds the bytes as base64 text.
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (componentState.toBase64Encoding());

    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (state, hostState);
    plugin.setStateInformation (hostState.getData(), static_cast<int> (hostState.getSize()));
}

} // namespace host_test

namespace host_test
{

double drawnCurve (double x) { return 0.8 * std::sin (1.3 * x); }

juce::MemoryBlock editedState (juce::AudioPluginInstance& fresh, const std::function<void (StateTrees&)>& edit)
{
    const auto original = componentStateOf (fresh);
    juce::MemoryInputStream input (original, false);
    StateTrees trees;
    trees.parameters = juce::ValueTree::readFromStream (input);
    trees.settings = juce::ValueTree::readFromStream (input);
    trees.curve = juce::ValueTree::readFromStream (input);
    // Everything after the three trees is kept as raw bytes and appended unchanged, so the tail
    // never has to be parsed.
    juce::MemoryBlock tail;
    input.readIntoMemoryBlock (tail);

    edit (trees);

    juce::MemoryBlock edited;
    {
        // Scoped so the stream is destroyed, and edited trimmed to what was written, before it is
        // returned.
        juce::MemoryOutputStream output (edited, false);
        trees.parameters.writeToStream (output);
        trees.settings.writeToStream (output);
        trees.curve.writeToStream (output);
        output.write (tail.getData(), tail.getSize());
    }
    return edited;
}

juce::MemoryBlock tableDataOf (double (*curve) (double))
{
    constexpr int tableSize = 16384;
    juce::MemoryBlock table (tableSize * sizeof (double));
    for (int i = 0; i < tableSize; ++i)
    {
        // x runs from -1 at i = 0 to 1 at i = 16383; 16384 points have no exact middle, so i =
        // 8191 gives -1/16383, about -0.00006.
        const double value = curve (-1.0 + 2.0 * i / (tableSize - 1));
        std::memcpy (static_cast<char*> (table.getData()) + i * sizeof (double), &value, sizeof (double)); // little-endian host
    }
    return table;
}

juce::MemoryBlock craftedState (juce::AudioPluginInstance& fresh, int oversampling, bool dcBlocking)
{
    return editedState (fresh, [&] (StateTrees& trees)
                        {
                            // If a named child or property is absent, setProperty acts on an
                            // invalid tree and changes nothing.
                            trees.parameters.getChildWithProperty ("id", "outputGain").setProperty ("value", -6.0, nullptr);
                            trees.settings.setProperty ("oversampling", oversampling, nullptr);
                            trees.settings.setProperty ("dcBlocking", dcBlocking, nullptr);
                            trees.curve.getChildWithName ("BaseLayer").setProperty ("tableData", tableDataOf (drawnCurve), nullptr);
                            trees.curve.setProperty ("editingMode", 0, nullptr); });
}

double CurveState::baseShape() const
{
    // Fewer than two entries, or a last value of zero, gives 0 instead of dividing by zero.
    if (base.size() < 2 || base.back() == 0.0)
        return 0.0;
    // For 16384 entries the index is 16383 * 3 / 4 = 12287 in integer division, whose x is -1 + 2
    // * 12287 / 16383, about 0.49997.
    return base[(base.size() - 1) * 3 / 4] / base.back();
}

CurveState curveStateOf (juce::AudioPluginInstance& plugin)
{
    return curveStateOf (componentStateOf (plugin));
}

CurveState curveStateOf (const juce::MemoryBlock& componentState)
{
    juce::MemoryInputStream input (componentState, false);
    // Trees are read in the order that editedState writes them, so the curve is the third.
    juce::ValueTree::readFromStream (input); // parameters
    juce::ValueTree::readFromStream (input); // settings
    const auto curve = juce::ValueTree::readFromStream (input);

    CurveState state;
    state.editingMode = curve.getProperty ("editingMode", -1);
    // Left empty when the property is absent, so a missing switch is told apart from false.
    if (curve.hasProperty ("oddSymmetryEnabled"))
        state.oddSymmetry = static_cast<bool> (curve["oddSymmetryEnabled"]);
    if (const auto* coefficients = curve.getProperty ("coefficients").getArray())
        for (const auto& c : *coefficients)
            state.coefficients.push_back (c);
    if (const auto* table = curve.getChildWithName ("BaseLayer").getProperty ("tableData").getBinaryData())
    {
        // Integer division drops any trailing bytes that do not make a whole double.
        state.base.resize (table->getSize() / sizeof (double));
        std::memcpy (state.base.data(), table->getData(), state.base.size() * sizeof (double)); // little-endian host
    }
    // Iterating an invalid tree yields no children, so a state without the spline layer gives no
    // anchors.
    for (const auto& anchor : curve.getChildWithName ("SplineLayer").getChildWithName ("Anchors"))
        state.anchors.push_back ({ anchor["x"], anchor["y"] });
    return state;
}

void playFor (juce::AudioPluginInstance& plugin, int milliseconds)
{
    juce::AudioBuffer<float> block (2, plugin.getBlockSize());
    juce::MidiBuffer midi;
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

    // The sine's phase is indexed by b * blockSize + i, so it runs on across blocks; with 512
    // samples, block 1 starts at phase 5.12.
    for (int b = 0; juce::Time::getMillisecondCounter() < end; ++b)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < block.getNumSamples(); ++i)
                block.setSample (c, i, static_cast<float> (0.2 * std::sin (0.01 * (b * block.getNumSamples() + i))));
        plugin.processBlock (block, midi);
        // Paces the loop by at least 1 ms per block; a time of zero processes no block.
        juce::Thread::sleep (1);
    }
}

} // namespace host_test
