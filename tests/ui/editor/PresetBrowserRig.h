#pragma once

#include "presets/PresetManager.h"
#include "presets/PresetTestHelpers.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace ui_test
{

/**
    A preset manager over a factory and a user folder inside a temporary folder. Its callbacks
    stand in for the processor's: a load makes the file the current preset at once, a save writes
    presetBytes.
*/
struct PresetRig
{
    PresetRig()
    {
        manager.rescanPresets();
    }

    /** Creates a preset file (and its folders) at a path relative to the folder, and scans again. */
    juce::File addPreset (const juce::File& folder, const juce::String& relativePath, const juce::String& content = "old")
    {
        const auto file = folder.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (content);
        manager.rescanPresets();
        return file;
    }

    juce::File addFactory (const juce::String& relativePath) { return addPreset (factory, relativePath); }
    juce::File addUser (const juce::String& relativePath) { return addPreset (user, relativePath); }

    test_support::TemporaryFolder root;
    juce::File factory = root.get().getChildFile ("Factory");
    juce::File user = root.get().getChildFile ("User");
    juce::String currentPath;
    std::vector<juce::File> loaded;
    juce::MemoryBlock presetBytes { "new preset", 10 };

    Service::PresetManager manager {
        [this] (juce::MemoryBlock& block)
        { block = presetBytes; },
        [this] (const void*, int, const juce::File& file)
        {
            loaded.push_back (file);
            currentPath = file.getFullPathName();
            return true;
        },
        [this]
        { return currentPath; },
        "tfunc",
        factory,
        user
    };
};

/** The first child of a component with the given name, as the given type; null when there is none. */
template <typename Type = juce::Component>
Type* childNamed (juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
        if (child->getName() == name)
            return dynamic_cast<Type*> (child);
    return nullptr;
}

/**
    A menu as lines: one per item, indented two spaces per submenu level; submenus end in " >",
    ticked items start with "* ", separators read "---".
*/
inline std::vector<std::string> linesOf (const juce::PopupMenu& menu, const std::string& indent = {})
{
    std::vector<std::string> lines;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
        {
            lines.push_back (indent + "---");
            continue;
        }
        lines.push_back (indent + (item.isTicked ? "* " : "") + item.text.toStdString() + (item.subMenu != nullptr ? " >" : ""));
        if (item.subMenu != nullptr)
            for (auto& line : linesOf (*item.subMenu, indent + "  "))
                lines.push_back (std::move (line));
    }
    return lines;
}

/** The item reached through the texts of its submenus and its own text; null when there is none. */
inline juce::PopupMenu::Item* findItem (const juce::PopupMenu& menu, const std::vector<juce::String>& path)
{
    if (path.empty())
        return nullptr;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        auto& item = it.getItem();
        if (item.text != path.front())
            continue;
        if (path.size() == 1)
            return &item;
        if (item.subMenu != nullptr)
            return findItem (*item.subMenu, { path.begin() + 1, path.end() });
    }
    return nullptr;
}

/** Runs the action of the item reached through the texts; false when there is no such item or it has no action. */
inline bool trigger (const juce::PopupMenu& menu, const std::vector<juce::String>& path)
{
    auto* item = findItem (menu, path);
    if (item == nullptr || item->action == nullptr)
        return false;
    item->action();
    return true;
}

} // namespace ui_test
