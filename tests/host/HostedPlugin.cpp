#include "HostedPlugin.h"

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <stdexcept>

namespace host_test
{

namespace
{
    juce::VST3PluginFormat& format()
    {
        static juce::VST3PluginFormat instance;
        return instance;
    }
} // namespace

const juce::PluginDescription& veltraneDescription()
{
    static const auto description = []
    {
        juce::OwnedArray<juce::PluginDescription> types;
        format().findAllTypesForFile (types, VELTRANE_BUNDLE_PATH);
        if (types.size() != 1)
            throw std::runtime_error ("expected one plug-in type in " VELTRANE_BUNDLE_PATH);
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

juce::StringArray publishedProgramNames (juce::AudioPluginInstance& plugin)
{
    struct ComponentFinder : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = static_cast<Steinberg::Vst::IComponent*> (client.getIComponentPtr()); }
        Steinberg::Vst::IComponent* component = nullptr;
    } finder;

    plugin.getExtensions (finder);
    juce::StringArray names;

    Steinberg::Vst::IUnitInfo* units = nullptr;
    if (finder.component == nullptr
        || finder.component->queryInterface (Steinberg::Vst::IUnitInfo::iid, reinterpret_cast<void**> (&units)) != Steinberg::kResultOk)
        return names;

    for (Steinberg::int32 list = 0; list < units->getProgramListCount(); ++list)
    {
        Steinberg::Vst::ProgramListInfo info {};
        if (units->getProgramListInfo (list, info) != Steinberg::kResultOk)
            continue;

        for (Steinberg::int32 k = 0; k < info.programCount; ++k)
        {
            Steinberg::Vst::String128 name {};
            if (units->getProgramName (info.id, k, name) == Steinberg::kResultOk)
                names.add (juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (name))));
        }
    }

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
    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize())))
        if (const auto* element = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (element->getAllSubText());

    return component;
}

void setComponentState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& componentState)
{
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (componentState.toBase64Encoding());

    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (state, hostState);
    plugin.setStateInformation (hostState.getData(), static_cast<int> (hostState.getSize()));
}

} // namespace host_test
