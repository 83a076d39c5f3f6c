/*
 * Shows the current preset on a button and, on click, a popup menu built fresh from the preset
 * manager's list. The label shows, in order of priority, a temporary notice, the current preset's
 * file name without folder or extension, or a placeholder. In the menu, factory presets sit at the
 * top level and user presets go under a "User" submenu; within each, a preset in a subfolder is
 * grouped under its first folder. A bottom section adds init, save and folder-reveal actions only
 * where a callback is set or a folder exists. Menu actions hold SafePointers, so choosing an item
 * after this component is gone does nothing.
 */
#include "ui/editor/PresetMenu.h"

#include "presets/ReadableText.h"

#include "ui/theme/StyleBuilders.h"
#include "ui/theme/ThemeTokens.h"
#include "ui/theme/TypeScale.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace
{
// This placeholder is used for the label and the tooltip whenever the manager reports no current
// path.
const char* const noPresetText = "Select Preset";

// Ids of the items below the presets. Any id but 0 lets an item act; they may repeat preset ids.
enum BottomItemId
{
    initPresetId = 1,
    savePresetId,
    showUserFolderId,
    showFactoryFolderId
};

bool isSeparator (juce::juce_wchar c) noexcept
{
    return c == '/' || c == '\\';
}

/** The first folder of a relative path, or nothing for a path without a separator. */
std::optional<juce::String> firstFolderOf (const juce::String& relativePath)
{
    // Only the first separator counts: "Bass/Deep/A.preset" gives "Bass", while "A.preset" gives
    // nothing and stays at the top level.
    for (int i = 0; i < relativePath.length(); ++i)
        if (isSeparator (relativePath[i]))
            return relativePath.substring (0, i);
    return std::nullopt;
}

bool folderExists (const juce::File& folder)
{
    // The empty-path check comes first, so a default File never counts as a folder.
    return folder.getFullPathName().isNotEmpty() && folder.isDirectory();
}

juce::PopupMenu::Item actionItem (const juce::String& text, int id, std::function<void()> action)
{
    juce::PopupMenu::Item item (text);
    item.setID (id);
    item.setEnabled (true);
    item.setAction (std::move (action));
    return item;
}
} // namespace

PresetMenu::PresetMenu (Service::PresetManager& manager)
    : presetManager (manager)
{
    // The look is set once here and attached to each menu in createPopupMenu.
    popupLookAndFeel.setStyle (ui_core::makePopupMenuStyle());

    button = std::make_unique<ui_core::TextButton> ("presetButton");
    button->setStyle (makeButtonStyle());
    button->setText (noPresetText);
    button->setTooltip (noPresetText);
    button->onClick = [this]
    { showPopupMenu(); };
    addAndMakeVisible (*button);

    refreshLabel();
}

PresetMenu::~PresetMenu()
{
    stopTimer();
    button->onClick = nullptr;
    onInitPreset = nullptr;
    onSavePreset = nullptr;
}

void PresetMenu::refreshLabel()
{
    // While a notice is set it replaces the preset name entirely.
    if (notice.isNotEmpty())
    {
        button->setText (notice);
        return;
    }

    const auto path = presetManager.getCurrentPresetPath();
    button->setText (path.isEmpty() ? juce::String (noPresetText) : presetNameOf (path));
}

void PresetMenu::showNotice (const juce::String& text)
{
    notice = text;
    // The notice lasts noticeDurationMs from the latest call; a second notice restarts the timer.
    startTimer (noticeDurationMs);
    refreshLabel();
}

void PresetMenu::clearNotice()
{
    stopTimer();
    notice.clear();
    refreshLabel();
}

juce::String PresetMenu::presetNameOf (const juce::String& rawPath)
{
    // Both separators are searched after the path is made readable. For "Factory/Warm.preset",
    // slash is 7 and dot is 12, which gives "Warm". With no dot, or a dot before the last slash,
    // the whole name after the slash is kept, and so is a name like ".preset".
    const auto path = Service::ReadableText::from (rawPath);
    const int slash = juce::jmax (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\'));
    const int dot = path.lastIndexOfChar ('.');

    if (slash + 1 < dot)
        return path.substring (slash + 1, dot);

    if (slash >= 0)
        return path.substring (slash + 1);

    return path;
}

int PresetMenu::itemIdOf (const juce::String& path)
{
    // Each character is added to the running hash times 101, and the result is truncated to 32
    // bits; for "ab" this gives 97*101+98 = 9895. Zero is mapped to 1 because an id of 0 would
    // leave the item unable to act.
    std::uint64_t hash = 0;
    for (auto p = path.getCharPointer(); ! p.isEmpty();)
        hash = hash * 101u + static_cast<std::uint64_t> (p.getAndAdvance());

    const auto id = static_cast<int> (static_cast<std::uint32_t> (hash));
    return id != 0 ? id : 1;
}

ui_core::TextButton::Style PresetMenu::makeButtonStyle()
{
    const auto& theme = ui_core::themeColours();
    const auto& opacity = ui_core::opacityTokens();
    const auto& variant = ui_core::buttonTokens().neutral;
    const auto heading = ui_core::makeFont (ui_core::typeHeading);

    ui_core::TextButton::Style style;
    style.font = heading.font;
    style.uppercase = heading.uppercase;
    style.justification = juce::Justification::centred;
    style.textColour = theme.secondaryText;
    style.textHoverColour = theme.secondaryText;
    style.textPressedColour = theme.accentTextBright;
    style.textDisabledColour = theme.border;
    style.textToggledColour = theme.accentText;
    style.backgroundColour = theme.canvasBackground;
    style.backgroundHoverColour = theme.canvasBackground;
    style.backgroundPressedColour = theme.canvasBackground;
    style.backgroundToggledColour = theme.canvasBackground;
    style.borderColour = theme.subtleBorder;
    style.borderHoverColour = theme.subtleBorder;
    style.borderPressedColour = theme.divider;
    style.borderToggledColour = theme.focusRing;
    style.backgroundOpacity = opacity[6];
    style.backgroundHoverOpacity = opacity[7];
    style.backgroundPressedOpacity = opacity[8];
    style.toggledOpacity = opacity[9];
    style.toggledHoverOpacity = opacity[10];
    style.toggledPressedOpacity = opacity[11];
    style.cornerRadius = variant.cornerRadius;
    style.paddingX = variant.paddingX;
    style.paddingY = variant.paddingY;
    return style;
}

void PresetMenu::resized()
{
    button->setBounds (getLocalBounds());
}

void PresetMenu::showPopupMenu()
{
    // An open menu closes with this menu's look.
    createPopupMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (button.get()).withMinimumWidth (button->getWidth()).withDeletionCheck (*this));
}

juce::PopupMenu PresetMenu::createPopupMenu()
{
    // A preset is ticked when its full path equals the current path exactly.
    const auto current = presetManager.getCurrentPresetPath();
    const auto& factoryFolder = presetManager.getFactoryPresetsFolder();
    const auto& userFolder = presetManager.getUserPresetsFolder();

    std::map<juce::String, juce::PopupMenu> factoryFolders, userFolders;
    std::vector<juce::PopupMenu::Item> factoryItems, userItems;

    // Within each list, entries keep the manager's order, while the folder submenus are keyed by a
    // std::map and so come out sorted by folder name.
    for (const auto& entry : presetManager.getPresets())
    {
        const auto path = entry.file.getFullPathName();
        const auto& folder = entry.isFactory ? factoryFolder : userFolder;

        juce::PopupMenu::Item item (presetNameOf (path));
        item.setID (itemIdOf (path));
        item.setEnabled (true);
        item.setTicked (path == current);
        // The file is captured by value, so the action still loads the right preset however the
        // manager's list changes later.
        item.setAction ([safe = juce::Component::SafePointer<PresetMenu> (this), file = entry.file]
                        {
                            if (safe == nullptr)
                                return;
                            safe->presetManager.loadPreset (file);
                            safe->refreshLabel(); });

        // Deeper folders are flattened into the submenu of their first folder. The path is made
        // readable first: the framework's path functions cannot take bytes that are not UTF-8.
        const auto relativePath = juce::File (Service::ReadableText::from (path)).getRelativePathFrom (juce::File (Service::ReadableText::from (folder.getFullPathName())));
        const auto firstFolder = firstFolderOf (relativePath);

        if (firstFolder.has_value())
            (entry.isFactory ? factoryFolders : userFolders)[*firstFolder].addItem (std::move (item));
        else
            (entry.isFactory ? factoryItems : userItems).push_back (std::move (item));
    }

    juce::PopupMenu menu;
    menu.setLookAndFeel (&popupLookAndFeel);

    // Factory folder submenus come before loose factory presets, whereas the User submenu lists
    // loose presets first and then its folders.
    for (auto& [name, submenu] : factoryFolders)
        menu.addSubMenu (name, submenu);
    for (auto& item : factoryItems)
        menu.addItem (std::move (item));

    // The User submenu is omitted when there are no user presets.
    if (! userItems.empty() || ! userFolders.empty())
    {
        juce::PopupMenu user;
        for (auto& item : userItems)
            user.addItem (std::move (item));
        for (auto& [name, submenu] : userFolders)
            user.addSubMenu (name, submenu);
        menu.addSubMenu ("User", user);
    }

    addBottomSection (menu);
    return menu;
}

void PresetMenu::addBottomSection (juce::PopupMenu& menu)
{
    const auto& userFolder = presetManager.getUserPresetsFolder();
    const auto& factoryFolder = presetManager.getFactoryPresetsFolder();
    // Folder existence is checked on every menu build, so a folder created while the window is
    // open appears the next time the menu opens.
    const bool showUser = folderExists (userFolder);
    const bool showFactory = folderExists (factoryFolder);

    // When nothing would be added, even the separator is skipped.
    if (! onInitPreset && ! onSavePreset && ! showUser && ! showFactory)
        return;

    // A single SafePointer is shared by all bottom actions, and each one checks it before use.
    const auto safe = juce::Component::SafePointer<PresetMenu> (this);
    menu.addSeparator();

    if (onInitPreset)
        menu.addItem (actionItem ("Init Preset", initPresetId, [safe]
                                  {
                                      if (safe != nullptr && safe->onInitPreset)
                                      {
                                          safe->onInitPreset();
                                          safe->refreshLabel();
                                      } }));

    if (onSavePreset)
        menu.addItem (actionItem ("Save Preset...", savePresetId, [safe]
                                  {
                                      if (safe != nullptr && safe->onSavePreset)
                                          safe->onSavePreset(); }));

    if (showUser)
        menu.addItem (actionItem ("Show User Presets Folder", showUserFolderId, [safe, userFolder]
                                  {
                                      if (safe != nullptr)
                                          safe->revealFolder (userFolder); }));

    if (showFactory)
        menu.addItem (actionItem ("Show Factory Presets Folder", showFactoryFolderId, [safe, factoryFolder]
                                  {
                                      if (safe != nullptr)
                                          safe->revealFolder (factoryFolder); }));
}

void PresetMenu::revealFolder (const juce::File& folder)
{
    // This uses JUCE's File::revealToUser, which shows the folder in the system file browser.
    folder.revealToUser();
}
