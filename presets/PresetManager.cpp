#include "presets/PresetManager.h"

#include "presets/PresetFileIO.h"
#include "presets/PresetFormat.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <utility>

namespace Service
{
namespace
{
    using FileStatus = struct stat;
    using FolderIdentity = std::pair<dev_t, ino_t>;

    struct FolderCloser
    {
        void operator() (DIR* folder) const noexcept { ::closedir (folder); }
    };

    /**
        The file of a name read from a folder, holding the name's bytes as they are. A name need not
        be valid UTF-8, and the framework's directory iterator, decoding it, can write past the
        string it allocated for it; the file is opened by these bytes, so they must not change.
    */
    juce::File childWithRawName (const juce::String& folderPath, std::string_view name)
    {
        const juce::String rawName (juce::CharPointer_UTF8 (name.data()), juce::CharPointer_UTF8 (name.data() + name.size()));
        return juce::File::createFileWithoutCheckingPath (folderPath + "/" + rawName);
    }

    /**
        Every file below the folder whose name ends in the suffix, following links to folders but
        entering each folder (known by device and inode, whatever path leads to it) only once, so
        link cycles end however they are spelled.
    */
    void collectFiles (const juce::File& folder, std::string_view suffix, std::set<FolderIdentity>& visited, juce::Array<juce::File>& found)
    {
        const auto folderPath = folder.getFullPathName();
        FileStatus info {};
        if (::stat (folderPath.toRawUTF8(), &info) != 0 || ! S_ISDIR (info.st_mode) || ! visited.insert ({ info.st_dev, info.st_ino }).second)
            return;

        const std::unique_ptr<DIR, FolderCloser> listing (::opendir (folderPath.toRawUTF8()));
        if (listing == nullptr)
            return;

        while (const auto* entry = ::readdir (listing.get()))
        {
            const std::string_view name (entry->d_name, std::strlen (entry->d_name));
            if (name == "." || name == "..")
                continue;

            const auto file = childWithRawName (folderPath, name);

            if (file.isDirectory())
                collectFiles (file, suffix, visited, found);
            else if (name.ends_with (suffix))
                found.add (file);
        }
    }
} // namespace

PresetManager::PresetManager (std::function<void (juce::MemoryBlock&)> getPresetData,
                              std::function<bool (const void*, int, const juce::File&)> loadPresetData,
                              std::function<juce::String()> currentPresetPath,
                              juce::String extension,
                              juce::File factoryFolder,
                              juce::File userFolder)
    : factoryPresetsFolder (std::move (factoryFolder))
    , userPresetsFolder (std::move (userFolder))
    , fileExtension (std::move (extension))
    , getPresetDataCallback (std::move (getPresetData))
    , loadPresetDataCallback (std::move (loadPresetData))
    , currentPresetPathCallback (std::move (currentPresetPath))
{
    if (userPresetsFolder != juce::File() && ! userPresetsFolder.exists())
        (void) userPresetsFolder.createDirectory();
}

bool PresetManager::savePresetToFile (const juce::File& file)
{
    if (! getPresetDataCallback)
        return false;

    juce::MemoryBlock data;
    getPresetDataCallback (data);

    auto target = file;

    if (file.isAChildOf (factoryPresetsFolder))
    {
        if (userPresetsFolder == juce::File())
            return false;

        target = userPresetsFolder.getChildFile (file.getRelativePathFrom (factoryPresetsFolder));
        (void) target.getParentDirectory().createDirectory();
    }

    if (! PresetFileIO::replaceWithData (target, data))
        return false;

    rescanPresets();
    return true;
}

bool PresetManager::loadPreset (const juce::File& file)
{
    if (! loadPresetDataCallback)
        return false;

    const auto data = PresetFileIO::readRegularFile (file, maxPresetFileBytes);

    if (! data)
        return false;

    return loadPresetDataCallback (data->getData(), static_cast<int> (data->getSize()), file);
}

PresetManager::StepResult PresetManager::loadNextPreset()
{
    return loadPresetAtOffset (1);
}

PresetManager::StepResult PresetManager::loadPreviousPreset()
{
    return loadPresetAtOffset (-1);
}

PresetManager::StepResult PresetManager::loadPresetAtOffset (int offset)
{
    const auto list = getPresets();
    StepResult result;

    if (list.isEmpty())
        return result;

    const auto current = getCurrentPresetPath();
    int index = -1;

    for (int i = 0; i < list.size(); ++i)
    {
        if (list.getReference (i).file.getFullPathName() == current)
        {
            index = i;
            break;
        }
    }

    // Not found steps from -1: forward to the first entry, backward to the last.
    const auto neighbour = [&list, offset] (int from)
    {
        const int target = from + offset;
        if (target >= list.size())
            return 0;
        if (target < 0)
            return list.size() - 1;
        return target;
    };

    // A refused entry leaves the current preset as it is, so the step goes on past it rather than
    // trying it again next time; one round of the list at most.
    for (int tried = 0, target = index; tried < list.size(); ++tried)
    {
        target = neighbour (target);
        const auto& file = list.getReference (target).file;

        if (loadPreset (file))
        {
            result.loadedIndex = target;
            break;
        }

        result.refused.add (file);
    }

    return result;
}

void PresetManager::rescanPresets()
{
    presets.clear();
    appendPresetsBelow (factoryPresetsFolder, true);
    appendPresetsBelow (userPresetsFolder, false);

    std::sort (presets.begin(), presets.end(), [] (const PresetEntry& a, const PresetEntry& b)
               { return a.file.getFullPathName().compare (b.file.getFullPathName()) < 0; });
}

void PresetManager::appendPresetsBelow (const juce::File& folder, bool isFactory)
{
    if (folder == juce::File())
        return;

    // File names are case-sensitive here: the extension must match as it is.
    juce::Array<juce::File> files;
    std::set<FolderIdentity> visited;
    collectFiles (folder, fileExtension.toRawUTF8(), visited, files);

    for (const auto& file : files)
        presets.add ({ file, isFactory });
}

juce::String PresetManager::getCurrentPresetPath() const
{
    if (! currentPresetPathCallback)
        return {};

    const auto path = currentPresetPathCallback();

    if (path.isEmpty())
        return {};

    return juce::File (path).getFullPathName();
}

juce::Array<PresetEntry> PresetManager::getPresets()
{
    if (presets.isEmpty())
        rescanPresets();

    return presets;
}

} // namespace Service
