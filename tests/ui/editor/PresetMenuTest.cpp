/*
 * Tests the preset bar without windows by building its popup model with createPopupMenu and
 * reading it back. linesOf flattens the menu into indented text lines, findItem walks submenu
 * texts to an item, and trigger calls that item's action directly. The cases cover how names are
 * cut from paths and raw file-name bytes, the button label, item ids, the order of folders,
 * presets and bottom items, and which bottom items exist. A final case wires the bar to a real
 * processor and checks that a load becomes one undoable step. Each PresetRig owns a temporary
 * folder and records loads, so tests share no state.
 */
#include "ui/editor/PresetMenu.h"

#include "editor/PresetBrowserRig.h"
#include "plugin/PluginAudioProcessor.h"
#include "presets/PresetFormat.h"
#include "support/MessageLoop.h"
#include "support/TemporaryPresetFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace ui_test;
using ::PrintTo; // table rows print as their names
using Lines = std::vector<std::string>;

// Precondition: the menu has a TextButton child named "presetButton", since the result is
// dereferenced without a check.
const juce::String& labelOf (PresetMenu& menu)
{
    return childNamed<ui_core::TextButton> (menu, "presetButton")->getText();
}

// ---- Names -------------------------------------------------------------------------------------

struct NameCase
{
    // The name becomes the test's suffix, path is the input and shown is the expected name.
    const char* name;
    const char* path;
    const char* shown;
};

class PresetNames : public ::testing::TestWithParam<NameCase>
{
};

TEST_P (PresetNames, ShowTheFileNameWithoutItsExtension)
{
    // The name is cut after the last separator of either kind and loses only its last extension,
    // so "My.Preset.tfunc" gives "My.Preset", a dot in a folder name is ignored, and ".tfunc"
    // stays whole because its only dot starts the name.
    EXPECT_EQ (PresetMenu::presetNameOf (GetParam().path), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P (Paths,
                          PresetNames,
                          ::testing::Values (NameCase { "slashes", "/home/ana/.config/Orvilo/Transfer Functions/Deep.tfunc", "Deep" },
                                             NameCase { "backslashes", "C:\\Users\\ana\\Presets\\Deep.tfunc", "Deep" },
                                             NameCase { "mixedSeparators", "/presets\\Leads/Hot.tfunc", "Hot" },
                                             NameCase { "dotInName", "/presets/My.Preset.tfunc", "My.Preset" },
                                             NameCase { "dotOnlyInAFolder", "/home/ana/.config/Clean", "Clean" },
                                             NameCase { "hiddenFile", "/presets/.tfunc", ".tfunc" },
                                             NameCase { "bareName", "Warm.tfunc", "Warm" },
                                             NameCase { "bareNameWithoutExtension", "Warm", "Warm" }),
                          [] (const auto& testInfo)
                          { return std::string (testInfo.param.name); });

// Names on Linux file systems are bytes and need not be valid UTF-8.
struct RawNameCase
{
    const char* name;
    // These are the exact bytes written to disk, which need not form valid UTF-8.
    const char* fileName; // the bytes on disk
    const char* shown; // UTF-8
};

class PresetNamesFromTheFileSystem : public ::testing::TestWithParam<RawNameCase>
{
};

TEST_P (PresetNamesFromTheFileSystem, ShowReplacementCharactersForBadBytesAndLoadByTheBytesOnDisk)
{
    const auto& c = GetParam();
    PresetRig rig;
    // EntryAtBytes makes the entry at these exact bytes; wasMade is false when the file system
    // refuses them.
    const test_support::EntryAtBytes file (rig.user.getFullPathName().toStdString() + "/" + c.fileName);
    ASSERT_TRUE (file.wasMade());
    const auto& onDisk = file.bytes();
    rig.manager.rescanPresets();

    PresetMenu menu (rig.manager);
    const auto popup = menu.createPopupMenu();
    const auto lines = linesOf (popup);
    ASSERT_GE (lines.size(), 2u);
    // With one user preset and no factory presets, the User submenu comes first.
    EXPECT_EQ (lines[0], "User >");
    EXPECT_EQ (lines[1], std::string ("  ") + c.shown);

    // The item is reached by its shown text, yet the next check requires the load to use the
    // path's bytes on disk.
    ASSERT_TRUE (trigger (popup, { "User", juce::String::fromUTF8 (c.shown) }));
    ASSERT_EQ (rig.loaded.size(), 1u);
    EXPECT_EQ (std::string (rig.loaded[0].getFullPathName().toRawUTF8()), onDisk) << "the file is loaded by its own bytes";
    EXPECT_EQ (labelOf (menu).toStdString(), c.shown);
}

// Each invalid case expects one or more replacement characters where the bad bytes were; the two
// valid cases must come through unchanged.
INSTANTIATE_TEST_SUITE_P (
    Names,
    PresetNamesFromTheFileSystem,
    ::testing::Values (RawNameCase { "overlongSlash", "Dist\xc0\xafWarm.tfunc", "Dist\xef\xbf\xbd\xef\xbf\xbdWarm" },
                       RawNameCase { "latin1", "Caf\xe9.tfunc", "Caf\xef\xbf\xbd" },
                       RawNameCase { "notUtf8AtAll", "a\xff\xfe"
                                                     "bc.tfunc",
                                     "a\xef\xbf\xbd\xef\xbf\xbd"
                                     "bc" },
                       RawNameCase { "loneContinuationByte", "5\x80 Deal.tfunc", "5\xef\xbf\xbd Deal" },
                       RawNameCase { "surrogate", "x\xed\xa0\x80y.tfunc", "x\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbdy" },
                       RawNameCase { "cutShort", "x\xe2\x82.tfunc", "x\xef\xbf\xbd\xef\xbf\xbd" },
                       RawNameCase { "aboveTheLastCodePoint", "\xf4\x90\x80\x80.tfunc", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" },
                       RawNameCase { "validTwoBytes", "Caf\xc3\xa9.tfunc", "Caf\xc3\xa9" },
                       RawNameCase { "validFourBytes", "\xf0\x9f\x8e\xb8 Fuzz.tfunc", "\xf0\x9f\x8e\xb8 Fuzz" }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST (PresetNamesFromTheFileSystem, AFolderWithBadBytesNamesItsSubmenuReadably)
{
    PresetRig rig;
    using test_support::EntryAtBytes;
    const EntryAtBytes folder (rig.user.getFullPathName().toStdString() + "/Kits\xff", EntryAtBytes::Kind::folder);
    const EntryAtBytes file (folder.bytes() + "/Snare.tfunc");
    ASSERT_TRUE (folder.wasMade() && file.wasMade());
    rig.manager.rescanPresets();

    PresetMenu menu (rig.manager);
    const auto lines = linesOf (menu.createPopupMenu());
    ASSERT_GE (lines.size(), 3u);
    // A folder name with a bad byte is also shown readably, and its preset sits one more level
    // (two spaces) in.
    EXPECT_EQ ((Lines { lines[0], lines[1], lines[2] }), (Lines { "User >", "  Kits\xef\xbf\xbd >", "    Snare" }));
}

TEST (PresetMenuLabel, NamesTheCurrentPresetOrAsksForOne)
{
    PresetRig rig;
    const auto deep = rig.addFactory ("Bass/Deep.tfunc");
    PresetMenu menu (rig.manager);
    auto* button = childNamed<ui_core::TextButton> (menu, "presetButton");
    ASSERT_NE (button, nullptr);
    // With no current path, the label asks for a preset; the tooltip always reads the same.
    EXPECT_EQ (button->getText(), "Select Preset");
    EXPECT_EQ (button->getTooltip(), "Select Preset");

    rig.currentPath = deep.getFullPathName();
    // refreshLabel reads the current path through the manager's callback, so the label only
    // changes when it is called.
    menu.refreshLabel();
    EXPECT_EQ (button->getText(), "Deep");
    EXPECT_EQ (button->getTooltip(), "Select Preset") << "the tooltip stays";

    rig.currentPath = {};
    menu.refreshLabel();
    EXPECT_EQ (button->getText(), "Select Preset");
}

TEST (PresetMenuLabel, ItemIdsAreNeverZero)
{
    EXPECT_EQ (PresetMenu::itemIdOf ("A"), 65);
    // The expected ids multiply by 101 and add each character: "A" gives 65 and "AB" gives 65 *
    // 101 + 66 = 6631.
    EXPECT_EQ (PresetMenu::itemIdOf ("AB"), 65 * 101 + 66);
    // Even the empty string must map to a nonzero id.
    EXPECT_NE (PresetMenu::itemIdOf (""), 0) << "an item with id 0 could never be chosen";
}

// ---- The menu ----------------------------------------------------------------------------------

TEST (PresetMenuItems, FactoryFoldersThenFactoryPresetsThenUserPresetsThenTheBottomSection)
{
    PresetRig rig;
    rig.addFactory ("Bass/Deep.tfunc");
    rig.addFactory ("Bass/Warm.tfunc");
    rig.addFactory ("Clean.tfunc");
    rig.addFactory ("Leads/Hot.tfunc");
    rig.addFactory ("bass/Low.tfunc");
    rig.addFactory ("My.Preset.tfunc");
    rig.addUser ("Mine.tfunc");
    rig.addUser ("Kits/Drums/Snare.tfunc");
    // Only Warm is current, so only Warm is ticked.
    rig.currentPath = rig.factory.getChildFile ("Bass/Warm.tfunc").getFullPathName();

    PresetMenu menu (rig.manager);
    menu.onInitPreset = [] {};
    menu.onSavePreset = [] {};

    // Factory folders come before factory presets, and "Bass" and "bass" are separate submenus
    // with the upper-case one first. In the User submenu, presets come before folders ("Mine"
    // before "Kits"). A separator then leads the bottom items.
    EXPECT_EQ (linesOf (menu.createPopupMenu()),
               (Lines { "Bass >",
                        "  Deep",
                        "  * Warm",
                        "Leads >",
                        "  Hot",
                        "bass >",
                        "  Low",
                        "Clean",
                        "My.Preset",
                        "User >",
                        "  Mine",
                        "  Kits >",
                        "    Snare",
                        "---",
                        "Init Preset",
                        "Save Preset...",
                        "Show User Presets Folder",
                        "Show Factory Presets Folder" }));
}

TEST (PresetMenuItems, EveryPresetItemCanBeChosenAndOnlyTheCurrentOneIsTicked)
{
    PresetRig rig;
    rig.addFactory ("Bass/Deep.tfunc");
    const auto mine = rig.addUser ("Mine.tfunc");
    rig.currentPath = mine.getFullPathName();
    PresetMenu menu (rig.manager);
    const auto popup = menu.createPopupMenu();

    // Each path is paired with the file its item must load; the item id is itemIdOf of that file's
    // full path.
    for (const auto& [path, file] : { std::pair { std::vector<juce::String> { "Bass", "Deep" }, rig.factory.getChildFile ("Bass/Deep.tfunc") },
                                      std::pair { std::vector<juce::String> { "User", "Mine" }, mine } })
    {
        auto* item = findItem (popup, path);
        ASSERT_NE (item, nullptr) << path.back();
        EXPECT_TRUE (item->isEnabled);
        EXPECT_EQ (item->itemID, PresetMenu::itemIdOf (file.getFullPathName()));
        EXPECT_NE (item->action, nullptr);
        EXPECT_EQ (item->isTicked, file == mine);
    }
}

TEST (PresetMenuItems, ACurrentPathThatDiffersInLetterCaseTicksNothing)
{
    PresetRig rig;
    const auto mine = rig.addUser ("Mine.tfunc");
    rig.currentPath = mine.getFullPathName().replace ("Mine", "MINE");
    PresetMenu menu (rig.manager);

    // Ticking compares the path text exactly, so "MINE" matches no item. With no factory folder,
    // only the user reveal item follows the separator.
    EXPECT_EQ (linesOf (menu.createPopupMenu()), (Lines { "User >", "  Mine", "---", "Show User Presets Folder" }));
}

struct BottomCase
{
    const char* name;
    bool initSet;
    bool saveSet;
    bool userFolder;
    bool factoryFolder;
    Lines lines;
};

class PresetMenuBottom : public ::testing::TestWithParam<BottomCase>
{
};

TEST_P (PresetMenuBottom, ShowsOnlyWhatCanBeDone)
{
    const auto& c = GetParam();
    PresetRig rig;
    // The rig has no factory folder until asked; the user folder exists (the userFolderOnly case
    // shows its item without creating it) and is deleted when unwanted.
    if (c.factoryFolder)
        rig.factory.createDirectory();
    if (! c.userFolder)
        rig.user.deleteRecursively();

    PresetMenu menu (rig.manager);
    if (c.initSet)
        menu.onInitPreset = [] {};
    if (c.saveSet)
        menu.onSavePreset = [] {};

    EXPECT_EQ (linesOf (menu.createPopupMenu()), c.lines);
}

// With no presets there is no separator, and the bottom items keep the order Init, Save, user
// folder, factory folder.
INSTANTIATE_TEST_SUITE_P (NoPresets,
                          PresetMenuBottom,
                          ::testing::Values (BottomCase { "nothingAtAll", false, false, false, false, {} },
                                             BottomCase { "userFolderOnly", false, false, true, false, { "Show User Presets Folder" } },
                                             BottomCase { "factoryFolderOnly", false, false, false, true, { "Show Factory Presets Folder" } },
                                             BottomCase { "bothFolders", false, false, true, true, { "Show User Presets Folder", "Show Factory Presets Folder" } },
                                             BottomCase { "callbacksWithoutFolders", true, true, false, false, { "Init Preset", "Save Preset..." } },
                                             BottomCase { "saveOnly", false, true, true, false, { "Save Preset...", "Show User Presets Folder" } }),
                          [] (const auto& testInfo)
                          { return std::string (testInfo.param.name); });

TEST (PresetMenuBottom, AFolderPathThatIsAFileOrEmptyShowsNoRevealItem)
{
    test_support::TemporaryFolder root;
    const auto notAFolder = root.get().getChildFile ("file");
    notAFolder.replaceWithText ("x");
    // The factory path is a file and the user path is an empty File, so neither gives a reveal
    // item.
    Service::PresetManager manager ({}, {}, {}, "tfunc", notAFolder, juce::File());
    PresetMenu menu (manager);

    EXPECT_TRUE (linesOf (menu.createPopupMenu()).empty());
}

/** A menu that records the folders it is asked to reveal instead of opening a file browser. */
class RevealRecordingMenu : public PresetMenu
{
public:
    using PresetMenu::PresetMenu;
    std::vector<juce::File> revealed;

protected:
    // Recording instead of revealing keeps the test from opening a file browser.
    void revealFolder (const juce::File& folder) override { revealed.push_back (folder); }
};

TEST (PresetMenuActions, BottomItemsActAndTheLabelFollowsAnInit)
{
    PresetRig rig;
    rig.factory.createDirectory();
    const auto mine = rig.addUser ("Mine.tfunc");
    rig.currentPath = mine.getFullPathName();

    RevealRecordingMenu menu (rig.manager);
    int inits = 0, saves = 0;
    // Clearing the path here stands in for the processor, so the label must follow it after Init.
    menu.onInitPreset = [&]
    {
        ++inits;
        rig.currentPath = {};
    };
    menu.onSavePreset = [&]
    { ++saves; };
    menu.refreshLabel();
    ASSERT_EQ (labelOf (menu), "Mine");

    const auto popup = menu.createPopupMenu();
    for (const auto* text : { "Init Preset", "Save Preset...", "Show User Presets Folder", "Show Factory Presets Folder" })
    {
        auto* item = findItem (popup, { text });
        ASSERT_NE (item, nullptr) << text;
        // A chosen item with id 0 never acts, so every bottom item needs a nonzero id.
        EXPECT_NE (item->itemID, 0) << text << ": an item with id 0 never acts";
        item->action();
    }

    EXPECT_EQ (inits, 1);
    EXPECT_EQ (saves, 1);
    EXPECT_EQ (labelOf (menu), "Select Preset") << "the label follows the cleared path";
    // The user folder is revealed before the factory folder, matching the item order.
    EXPECT_EQ (menu.revealed, (std::vector<juce::File> { rig.user, rig.factory }));
}

TEST (PresetMenuActions, ChoosingAPresetLoadsItAndAnUnreadableOneOnlyRefreshesTheLabel)
{
    PresetRig rig;
    const auto deep = rig.addFactory ("Bass/Deep.tfunc");
    const auto gone = rig.addUser ("Gone.tfunc");
    PresetMenu menu (rig.manager);
    const auto popup = menu.createPopupMenu();

    ASSERT_TRUE (trigger (popup, { "Bass", "Deep" }));
    EXPECT_EQ (rig.loaded, std::vector<juce::File> { deep });
    EXPECT_EQ (labelOf (menu), "Deep");

    // The popup was built before the file is deleted, so its item and action remain; the manager
    // refuses the load, and the label keeps the last loaded name.
    gone.deleteFile();
    ASSERT_TRUE (trigger (popup, { "User", "Gone" }));
    EXPECT_EQ (rig.loaded.size(), 1u) << "the manager refuses a file it cannot read";
    EXPECT_EQ (labelOf (menu), "Deep");
}

// ---- With the processor ------------------------------------------------------------------------

TEST (PresetMenuWithProcessor, ChoosingAPresetRecordsTheLoadAsOneUndoableStep)
{
    test_support::TemporaryPresetFolders presetFolders;
    PluginAudioProcessor processor (presetFolders.locations());
    // Writes a real preset of 16384 samples, each 0.25, and clears the undo history so the load is
    // the only undo step.
    const auto bytes = Service::serializePreset (std::vector<double> (16384, 0.25), 16384).data;
    const auto warm = processor.presetManager->getUserPresetsFolder().getChildFile ("Warm.tfunc");
    ASSERT_TRUE (warm.replaceWithData (bytes.getData(), bytes.getSize()));
    processor.presetManager->rescanPresets();
    processor.undoManager.clearUndoHistory();

    PresetMenu menu (*processor.presetManager);
    // The label refreshes from the processor's restore callback, which runs after the load.
    processor.onTransferFunctionRestored = [&]
    { menu.refreshLabel(); }; // as the editor does

    const auto popup = menu.createPopupMenu();
    auto* item = findItem (popup, { "User", "Warm" });
    ASSERT_NE (item, nullptr);
    item->action();

    // The load completes through the message loop, so wait for both the undo step and the new
    // label.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return processor.undoManager.canUndo() && labelOf (menu) == "Warm"; }));
    EXPECT_EQ (processor.undoManager.getUndoDescription(), "Load Preset: Warm");
    EXPECT_EQ (processor.controller->getCurrentPresetPath(), warm.getFullPathName());
    EXPECT_EQ (linesOf (menu.createPopupMenu()).front(), "User >");
    EXPECT_EQ (linesOf (menu.createPopupMenu())[1], "  * Warm");

    // The menu is destroyed before the processor (reverse declaration order), so the callback that
    // captures it is cleared first.
    processor.onTransferFunctionRestored = nullptr;
}

} // namespace
