/*
 * Exercises PresetManager against real folders under a temporary directory, with HOME pointed
 * inside it so nothing outside is touched. A fixture builds the manager lazily with three
 * callbacks: one appends dataToSave to the save block, one records each load into loads and
 * accepts unless acceptLoads is false or the bytes equal refusedContent, and one returns
 * currentPath. Tests first lay out files, links, fifos or sparse files, then check listings, saved
 * bytes, recorded loads and step results. Parameterised tables cover unreadable entries, link
 * cycles, stepping with wraparound and stepping past refused entries.
 */
#include "presets/PresetManager.h"
#include "presets/PresetFormat.h"
#include "presets/PresetTestHelpers.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

using Service::PresetManager;
using test_support::ScopedEnvironmentVariable;
using test_support::TemporaryFolder;

namespace
{
/** What the load callback was handed. */
struct Load
{
    // Full path of the file handed to the callback, compared in the tests with entry paths and
    // with link paths.
    juce::String path;
    // Copied out of the callback's pointer, so the bytes can still be compared after the call
    // returns.
    juce::MemoryBlock bytes;
    // Size exactly as the callback got it, so a load of an empty file shows up as 0.
    int size;
};

/** Lowers the largest file this process may write, so writes past it fail as on a full disk. */
class ScopedFileSizeLimit
{
public:
    // Only the soft limit is lowered and the old values are kept for the destructor; SIGXFSZ is
    // ignored because its default action would end the process at the first write past the limit,
    // where the test needs the write to fail instead.
    explicit ScopedFileSizeLimit (rlim_t bytes)
    {
        ::getrlimit (RLIMIT_FSIZE, &previous);
        auto limited = previous;
        limited.rlim_cur = bytes;
        ::setrlimit (RLIMIT_FSIZE, &limited);
        // Saved so the destructor can put back whatever handler was there before.
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    }
    // The old limit goes back before the old handler, so at no moment is the low limit in force
    // together with SIGXFSZ's default action.
    ~ScopedFileSizeLimit()
    {
        ::setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

    // Not copyable: each copy would restore the saved limit and handler when it goes.
    ScopedFileSizeLimit (const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator= (const ScopedFileSizeLimit&) = delete;

private:
    rlimit previous {};
    void (*previousHandler) (int) = nullptr;
};

// Missing parent folders are created first, so nested names like Bass/Warm.tfunc can be written.
// ASSERT_TRUE inside a void helper returns only from this helper, so the calling test goes on
// after a failed write.
void writeFile (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithText (text));
}

// The target is stored as given, so a relative target such as ".." resolves from the link's own
// folder; symlink returns 0 on success.
void makeLink (const juce::File& link, const juce::String& target)
{
    link.getParentDirectory().createDirectory();
    ASSERT_EQ (::symlink (target.toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
}

// Writes one byte, then truncate extends the file to the wanted size; the added part reads as
// zeros without being written, which keeps the one-gigabyte case cheap.
void makeSparseFile (const juce::File& file, size_t size)
{
    writeFile (file, "x");
    ASSERT_EQ (::truncate (file.getFullPathName().toRawUTF8(), static_cast<off_t> (size)), 0);
}

using Listing = std::vector<std::pair<std::string, bool>>;

/** The folders live in a temporary folder, HOME points at another inside it. */
class PresetManagerFixture
{
protected:
    // Declared first, so it is built before the members whose paths come from it and destroyed
    // after all of them, the manager included.
    TemporaryFolder root;
    // HOME points into root for the fixture's whole life and gets its old value back when the
    // fixture goes.
    ScopedEnvironmentVariable home { "HOME", root.get().getChildFile ("home").getFullPathName().toRawUTF8() };
    // Neither folder is created here; the construction test expects the manager to create the user
    // folder only.
    juce::File factory = root.get().getChildFile ("factory");
    juce::File user = root.get().getChildFile ("user");

    // Every call of the load callback in order, refused ones too, because the entry is pushed
    // before the accept decision.
    std::vector<Load> loads;
    // Twelve bytes, the literal without its terminator; tests empty or enlarge it to make empty or
    // oversized saves.
    juce::MemoryBlock dataToSave { "preset bytes", 12 };
    // Empty means no current preset; the third callback hands this value to the manager each time
    // it asks.
    juce::String currentPath;
    // Cleared to make the load callback refuse every file.
    bool acceptLoads = true;
    const juce::String refusedContent { "refused" }; // files holding this are refused by the load callback

    // The callbacks capture this, so a manager made here must not outlive the fixture; tests also
    // call it directly for managers with other folders, such as an empty user folder.
    std::unique_ptr<PresetManager> makeManager (juce::File factoryFolder, juce::File userFolder)
    {
        return std::make_unique<PresetManager> (
            [this] (juce::MemoryBlock& block)
            { block.append (dataToSave.getData(), dataToSave.getSize()); }, // copying an empty block passes null to memcpy
            [this] (const void* data, int size, const juce::File& file)
            {
                loads.push_back ({ file.getFullPathName(), juce::MemoryBlock (data, static_cast<size_t> (size)), size });
                // Recording comes before the decision, so refused files appear in loads and the
                // stepping tests can read off which entries were tried.
                return acceptLoads && loads.back().bytes.toString() != refusedContent;
            },
            [this]
            { return currentPath; },
            "tfunc",
            std::move (factoryFolder),
            std::move (userFolder));
    }

    // Built on the first call rather than in the constructor, so a test can lay out files or lower
    // limits first; later calls return the same instance, so its kept list carries over between
    // calls.
    PresetManager& manager()
    {
        if (presetManager == nullptr)
            presetManager = makeManager (factory, user);
        return *presetManager;
    }

    /** The list as paths relative to the temporary folder, each with its factory flag. */
    Listing listing()
    {
        Listing result;
        // Goes through manager(), so listing() alone may be what builds the manager.
        for (const auto& entry : manager().getPresets())
            result.emplace_back (entry.file.getRelativePathFrom (root.get()).toStdString(), entry.isFactory);
        return result;
    }

private:
    std::unique_ptr<PresetManager> presetManager;
};

class PresetManagerTest : public PresetManagerFixture, public ::testing::Test
{
};
} // namespace

//==============================================================================
TEST_F (PresetManagerTest, ConstructionCreatesTheUserFolderOnlyAndScansNothing)
{
    // Only building the manager, with no call to getPresets, must create the user folder and leave
    // the factory folder absent.
    manager();

    EXPECT_TRUE (user.isDirectory());
    EXPECT_FALSE (factory.exists());
    EXPECT_EQ (manager().getFileExtension(), "tfunc");
    EXPECT_EQ (manager().getFactoryPresetsFolder(), factory);
    EXPECT_EQ (manager().getUserPresetsFolder(), user);
}

TEST_F (PresetManagerTest, ListsMatchingFilesOfBothFoldersSortedByCodePoints)
{
    writeFile (factory.getChildFile ("Bass/Warm.tfunc"), "f1");
    writeFile (factory.getChildFile ("Lead.tfunc"), "f2");
    writeFile (user.getChildFile ("a.tfunc"), "u1");
    writeFile (user.getChildFile ("Z.tfunc"), "u2");
    writeFile (user.getChildFile ("x_tfunc"), "u3");
    writeFile (user.getChildFile ("Sub/Deep.tfunc"), "u4");
    writeFile (user.getChildFile ("B.tfunc.bak"), "no");
    writeFile (user.getChildFile ("notes.txt"), "no");
    user.getChildFile ("Folder.tfunc").createDirectory();

    // Sorting is by code point, so Z comes before a, and user/Sub/Deep comes before user/Z since
    // 'S' is below 'Z'. x_tfunc is expected in the list, while B.tfunc.bak, notes.txt and the
    // folder named Folder.tfunc are not.
    EXPECT_EQ (listing(), (Listing { { "factory/Bass/Warm.tfunc", true }, { "factory/Lead.tfunc", true }, { "user/Sub/Deep.tfunc", false }, { "user/Z.tfunc", false }, { "user/a.tfunc", false }, { "user/x_tfunc", false } }));
}

// File names are bytes; one that is not UTF-8 is listed, and loaded, by the bytes it has on disk.
TEST_F (PresetManagerTest, ListsAndLoadsNamesThatAreNotUtf8ByTheirBytes)
{
    writeFile (user.getChildFile ("Plain.tfunc"), "plain");
    std::string overlong;
    for (int i = 0; i < 40; ++i)
        overlong += "\xc0\xaf"; // "/" in a form no decoder may accept

    // Paths are built as raw std::string bytes, since juce::File cannot carry names that are not
    // UTF-8; EntryAtBytes makes and removes entries by those bytes.
    const auto folder = user.getFullPathName().toStdString() + "/";
    std::set<std::string> expected { folder + "Plain.tfunc" };
    // Held by unique_ptr, so each entry is unlinked when the test ends, even after a failed
    // assertion.
    std::vector<std::unique_ptr<test_support::EntryAtBytes>> files;
    for (const auto& name : { std::string ("5\x80 Deal, and a long name after the stray byte.tfunc"), overlong + ".tfunc", std::string ("Caf\xe9.tfunc") })
    {
        files.push_back (std::make_unique<test_support::EntryAtBytes> (folder + name));
        ASSERT_TRUE (files.back()->wasMade());
        expected.insert (folder + name);
    }

    std::set<std::string> listed;
    for (const auto& entry : manager().getPresets())
    {
        // The test expects the UTF-8 form of each listed path to give back exactly the bytes the
        // entry was made with.
        listed.insert (entry.file.getFullPathName().toRawUTF8());
        ASSERT_TRUE (manager().loadPreset (entry.file));
        EXPECT_EQ (loads.back().path, entry.file.getFullPathName());
    }

    EXPECT_EQ (listed, expected);
    // Four loads: Plain.tfunc plus the three entries made from bytes, each loaded once.
    EXPECT_EQ (loads.size(), 4u);
}

TEST_F (PresetManagerTest, ListIsKeptUntilASaveButAnEmptyListIsScannedOnEveryCall)
{
    EXPECT_TRUE (manager().getPresets().isEmpty());
    writeFile (user.getChildFile ("A.tfunc"), "a");
    EXPECT_EQ (manager().getPresets().size(), 1); // empty list: scanned again

    writeFile (user.getChildFile ("B.tfunc"), "b");
    EXPECT_EQ (manager().getPresets().size(), 1); // kept

    // The save drops the kept list, so the next call scans again and finds A, B and the new C.
    ASSERT_TRUE (manager().savePresetToFile (user.getChildFile ("C.tfunc")));
    EXPECT_EQ (manager().getPresets().size(), 3);
}

//==============================================================================
TEST_F (PresetManagerTest, SaveWritesTheCallbackBytes)
{
    const auto target = user.getChildFile ("Mine.tfunc");
    // The old content is longer than dataToSave, so a write over it in place without truncating
    // would leave its tail behind.
    writeFile (target, "an older, longer content");

    ASSERT_TRUE (manager().savePresetToFile (target));

    juce::MemoryBlock written;
    ASSERT_TRUE (target.loadFileAsData (written));
    EXPECT_TRUE (written == dataToSave);
    EXPECT_EQ (user.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no).size(), 1); // no temporary left behind
}

TEST_F (PresetManagerTest, SaveIntoTheFactoryFolderGoesToTheSamePlaceUnderTheUserFolder)
{
    const auto factoryFile = factory.getChildFile ("Bass/Warm.tfunc");
    writeFile (factoryFile, "factory original");

    ASSERT_TRUE (manager().savePresetToFile (factoryFile));

    // The factory file keeps its content; the bytes land at the same relative path under user,
    // with Bass created there.
    EXPECT_EQ (factoryFile.loadFileAsString(), "factory original");
    juce::MemoryBlock written;
    ASSERT_TRUE (user.getChildFile ("Bass/Warm.tfunc").loadFileAsData (written));
    EXPECT_TRUE (written == dataToSave);

    // Both copies are listed, each with its own factory flag.
    EXPECT_EQ (listing(), (Listing { { "factory/Bass/Warm.tfunc", true }, { "user/Bass/Warm.tfunc", false } }));
}

TEST_F (PresetManagerTest, SaveElsewhereKeepsItsPathAndCreatesNoFolder)
{
    // A target outside both folders is written exactly where asked.
    EXPECT_TRUE (manager().savePresetToFile (root.get().getChildFile ("Loose.tfunc")));
    EXPECT_TRUE (root.get().getChildFile ("Loose.tfunc").existsAsFile());

    // Its parent Missing does not exist; the save fails instead of creating it.
    EXPECT_FALSE (manager().savePresetToFile (root.get().getChildFile ("Missing/Loose.tfunc")));
    EXPECT_FALSE (root.get().getChildFile ("Missing").exists());
}

TEST_F (PresetManagerTest, SaveWithoutADataCallbackFails)
{
    // All three callbacks are left empty.
    PresetManager bare ({}, {}, {}, "tfunc", factory, user);

    // With no data callback there are no bytes to write, so the save fails and no file appears.
    EXPECT_FALSE (bare.savePresetToFile (user.getChildFile ("A.tfunc")));
    EXPECT_FALSE (user.getChildFile ("A.tfunc").exists());
}

// The framework's replace-with-data deletes the target when given no bytes.
TEST_F (PresetManagerTest, SaveOfNoBytesFailsAndLeavesTheFileAlone)
{
    const auto target = user.getChildFile ("Keep.tfunc");
    writeFile (target, "keep me");
    // reset empties the block, so the data callback appends nothing and the save has zero bytes.
    dataToSave.reset();

    EXPECT_FALSE (manager().savePresetToFile (target));
    EXPECT_EQ (target.loadFileAsString(), "keep me");
}

// The framework's replace-with-data ignores a failed write and moves the short temporary over the target.
TEST_F (PresetManagerTest, SaveThatCannotWriteEverythingFailsAndLeavesTheFileAlone)
{
    const auto target = user.getChildFile ("Keep.tfunc");
    writeFile (target, "keep me");
    // The new bytes are zero-filled; 100000 bytes is far past the 1000-byte limit set below.
    dataToSave.setSize (100000, true);
    // Built ahead of the limit, so only the save itself runs under it.
    manager();

    bool saved;
    {
        // The limit holds only inside this block, so the reads and the listing below run without
        // it.
        const ScopedFileSizeLimit limit (1000);
        saved = manager().savePresetToFile (target);
    }

    EXPECT_FALSE (saved);
    EXPECT_EQ (target.loadFileAsString(), "keep me");
    // A single file: the short temporary is not left next to the target.
    EXPECT_EQ (user.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no).size(), 1);
}

// Without a user folder the rebased target would hang off an empty path, that is off the root.
TEST_F (PresetManagerTest, SaveIntoTheFactoryFolderWithoutAUserFolderFailsAndCreatesNothing)
{
    // A random hex suffix makes the name under the file system root unique, so a leftover from
    // another run cannot decide the check below.
    const auto unique = "veltrane-rebase-" + juce::String::toHexString (juce::Random().nextInt64());
    const auto factoryFile = factory.getChildFile (unique + "/Warm.tfunc");
    writeFile (factoryFile, "factory original");
    // An empty juce::File as the user folder.
    auto noUserFolder = makeManager (factory, juce::File());

    EXPECT_FALSE (noUserFolder->savePresetToFile (factoryFile));

    const auto atRoot = juce::File ("/" + unique);
    EXPECT_FALSE (atRoot.exists());
    // Removes whatever did get made at the root, so a failing run leaves nothing there for the
    // next one.
    atRoot.deleteRecursively();
    EXPECT_EQ (factoryFile.loadFileAsString(), "factory original");
}

//==============================================================================
TEST_F (PresetManagerTest, LoadHandsOverTheWholeFile)
{
    // Built first so construction creates the user folder the file is written into.
    manager();
    const auto file = user.getChildFile ("Warm.tfunc");
    // A serialized preset of 16384 samples gives a large file, so the test sees whether the whole
    // of it arrives in one call.
    const auto bytes = Service::serializePreset (std::vector<double> (16384, 0.25), 16384).data;
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

    ASSERT_TRUE (manager().loadPreset (file));

    ASSERT_EQ (loads.size(), 1u);
    EXPECT_EQ (loads[0].path, file.getFullPathName());
    // The size argument must equal the file's length, not only the copied bytes.
    EXPECT_EQ (loads[0].size, static_cast<int> (bytes.getSize()));
    EXPECT_TRUE (loads[0].bytes == bytes);
}

TEST_F (PresetManagerTest, LoadOfAnEmptyFileHandsOverNoBytes)
{
    const auto file = user.getChildFile ("Empty.tfunc");
    // File::create makes an empty file; the load still succeeds and calls back once with size 0.
    ASSERT_TRUE (file.create().wasOk());

    ASSERT_TRUE (manager().loadPreset (file));
    ASSERT_EQ (loads.size(), 1u);
    EXPECT_EQ (loads[0].size, 0);
}

TEST_F (PresetManagerTest, LoadReportsTheCallbacksRefusal)
{
    writeFile (user.getChildFile ("A.tfunc"), "not a preset");
    // The callback still runs and records the load; its false answer is what loadPreset returns.
    acceptLoads = false;

    EXPECT_FALSE (manager().loadPreset (user.getChildFile ("A.tfunc")));
    EXPECT_EQ (loads.size(), 1u);
}

TEST_F (PresetManagerTest, LoadWithoutALoadCallbackFails)
{
    writeFile (user.getChildFile ("A.tfunc"), "a");
    PresetManager bare ({}, {}, {}, "tfunc", factory, user);

    EXPECT_FALSE (bare.loadPreset (user.getChildFile ("A.tfunc")));
}

//==============================================================================
struct UnreadableCase
{
    const char* name;
    // Puts the odd entry at the given path; the Missing case makes nothing at all.
    std::function<void (const juce::File& file)> make;
};

class PresetManagerUnreadable : public PresetManagerFixture, public ::testing::TestWithParam<UnreadableCase>
{
};

// Anything can be dropped into a preset folder; only a small regular file is read, and nothing here may block.
TEST_P (PresetManagerUnreadable, IsNotLoaded)
{
    const auto file = user.getChildFile ("Odd.tfunc");
    // Built before the entry is made, so the user folder exists to hold it.
    manager();
    GetParam().make (file);

    EXPECT_FALSE (manager().loadPreset (file));
    // Each case must be turned away before the callback, so no load is recorded.
    EXPECT_TRUE (loads.empty());
}

// Rows name their instances. Opening a fifo for reading waits for a writer and /dev/zero never
// ends, so both must be refused without being read; the sparse files sit one byte past the limit
// and far past it.
INSTANTIATE_TEST_SUITE_P (
    Files,
    PresetManagerUnreadable,
    ::testing::Values (
        UnreadableCase { "Missing", [] (const juce::File&) {} },
        UnreadableCase { "Folder", [] (const juce::File& f)
                         { f.createDirectory(); } },
        UnreadableCase { "Fifo", [] (const juce::File& f)
                         { ASSERT_EQ (::mkfifo (f.getFullPathName().toRawUTF8(), 0600), 0); } },
        UnreadableCase { "LinkToADevice", [] (const juce::File& f)
                         { makeLink (f, "/dev/zero"); } },
        UnreadableCase { "LinkToAFolder", [] (const juce::File& f)
                         { makeLink (f, f.getParentDirectory().getFullPathName()); } },
        UnreadableCase { "DanglingLink", [] (const juce::File& f)
                         { makeLink (f, f.getSiblingFile ("nowhere").getFullPathName()); } },
        UnreadableCase { "OneByteOverTheLimit", [] (const juce::File& f)
                         { makeSparseFile (f, Service::maxPresetFileBytes + 1); } },
        UnreadableCase { "OneGigabyte", [] (const juce::File& f)
                         { makeSparseFile (f, size_t { 1 } << 30); } }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST_F (PresetManagerTest, LoadReadsAFileOfExactlyTheLimitAndFollowsALinkToAFile)
{
    const auto big = user.getChildFile ("Big.tfunc");
    // Exactly maxPresetFileBytes is still read; one byte more is refused in the table above.
    makeSparseFile (big, Service::maxPresetFileBytes);
    const auto link = user.getChildFile ("Link.tfunc");
    makeLink (link, big.getFullPathName());

    ASSERT_TRUE (manager().loadPreset (big));
    ASSERT_TRUE (manager().loadPreset (link));

    ASSERT_EQ (loads.size(), 2u);
    EXPECT_EQ (loads[0].size, static_cast<int> (Service::maxPresetFileBytes));
    EXPECT_EQ (loads[1].size, static_cast<int> (Service::maxPresetFileBytes));
    // The recorded path is the link's own, not that of the file it points at.
    EXPECT_EQ (loads[1].path, link.getFullPathName());
}

//==============================================================================
struct LinkCycleCase
{
    const char* name;
    // Gets both root and user, since one case links through root.
    std::function<void (const juce::File& root, const juce::File& user)> make;
};

class PresetManagerLinkCycles : public PresetManagerFixture, public ::testing::TestWithParam<LinkCycleCase>
{
};

// A folder reached again through a link is not entered again, however the link's path is spelled.
TEST_P (PresetManagerLinkCycles, ScanEndsAndListsEachFileOnce)
{
    writeFile (user.getChildFile ("Sub/A.tfunc"), "a");
    GetParam().make (root.get(), user);

    // Only the real file appears; folders reached again through up, self, one or two are neither
    // listed twice nor entered without end.
    EXPECT_EQ (listing(), (Listing { { "user/Sub/A.tfunc", false } }));
}

// LinkToTheParent points from Sub back to user and LinkToItself to Sub; the third case reaches the
// same Sub twice under a spelling that runs through an alias of root.
INSTANTIATE_TEST_SUITE_P (
    Links,
    PresetManagerLinkCycles,
    ::testing::Values (
        LinkCycleCase { "LinkToTheParent", [] (const juce::File&, const juce::File& user)
                        { makeLink (user.getChildFile ("Sub/up"), ".."); } },
        LinkCycleCase { "LinkToItself", [] (const juce::File&, const juce::File& user)
                        { makeLink (user.getChildFile ("Sub/self"), "."); } },
        LinkCycleCase { "TwoLinksThroughAnAliasOfTheRoot", [] (const juce::File& root, const juce::File& user)
                        {
                            // A link to root itself, so alias/user/Sub names the real Sub by
                            // another path.
                            makeLink (root.getChildFile ("alias"), root.getFullPathName());
                            const auto viaAlias = root.getChildFile ("alias/user/Sub").getFullPathName();
                            makeLink (user.getChildFile ("Sub/one"), viaAlias);
                            makeLink (user.getChildFile ("Sub/two"), viaAlias);
                        } }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

//==============================================================================
struct StepCase
{
    const char* name;
    const char* current; // file name inside the user folder, or "" for no current preset
    // Index in the sorted list that loadNextPreset is expected to load.
    int next;
    // Index expected from loadPreviousPreset; currentPath is never changed by the load callback,
    // so both steps start from the same current preset.
    int previous;
};

class PresetManagerStepping : public PresetManagerFixture, public ::testing::TestWithParam<StepCase>
{
};

TEST_P (PresetManagerStepping, LoadsTheNeighbourAndWrapsAround)
{
    const auto& c = GetParam();
    for (const auto* name : { "A.tfunc", "B.tfunc", "C.tfunc" })
        writeFile (user.getChildFile (name), name);
    // An empty name leaves currentPath empty, meaning no current preset.
    currentPath = juce::String (c.current).isEmpty() ? juce::String() : user.getChildFile (c.current).getFullPathName();
    // Taken before stepping, so expected paths come from the same sorted list the steps use.
    const auto entries = manager().getPresets();

    const auto next = manager().loadNextPreset();
    const auto previous = manager().loadPreviousPreset();
    EXPECT_EQ (next.loadedIndex, c.next);
    EXPECT_EQ (previous.loadedIndex, c.previous);
    EXPECT_TRUE (next.refused.isEmpty());
    EXPECT_TRUE (previous.refused.isEmpty());

    ASSERT_EQ (loads.size(), 2u);
    EXPECT_EQ (loads[0].path, entries[c.next].file.getFullPathName());
    EXPECT_EQ (loads[1].path, entries[c.previous].file.getFullPathName());
}

// With A, B, C and current B, next gives index 2 and previous 0; with no current preset, one not
// listed, or one differing only in case, next starts at 0 and previous wraps to 2, the last.
INSTANTIATE_TEST_SUITE_P (
    Current,
    PresetManagerStepping,
    ::testing::Values (
        StepCase { "First", "A.tfunc", 1, 2 },
        StepCase { "Middle", "B.tfunc", 2, 0 },
        StepCase { "Last", "C.tfunc", 0, 1 },
        StepCase { "NoCurrentPreset", "", 0, 2 },
        StepCase { "NotInTheList", "Gone.tfunc", 0, 2 },
        StepCase { "DiffersOnlyInCase", "b.tfunc", 0, 2 }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

//==============================================================================
struct RefusedStepCase
{
    const char* name;
    const char* refused; // the letters of the entries A to D that the load callback refuses
    const char* current; // a letter, or "" for no current preset
    const char* nextTried; // the entries a step forward tries, in order
    // Index the forward step loads, or -1 when every entry tried was refused.
    int next;
    // Entries the backward step tries, in order, starting again from the same current preset.
    const char* previousTried;
    int previous;
};

class PresetManagerSteppingPastRefusals : public PresetManagerFixture, public ::testing::TestWithParam<RefusedStepCase>
{
};

// A refused entry leaves the current preset where it was; the step goes on to the entry after it
// instead of stopping there, and gives up after one round of the list.
TEST_P (PresetManagerSteppingPastRefusals, GoesOnToTheFollowingEntryForOneRoundAtMost)
{
    const auto& c = GetParam();
    const juce::String letters ("ABCD");
    for (int i = 0; i < letters.length(); ++i)
        writeFile (user.getChildFile (letters.substring (i, i + 1) + ".tfunc"), juce::String (c.refused).containsChar (letters[i]) ? refusedContent : "good");
    if (*c.current != 0)
        currentPath = user.getChildFile (juce::String (c.current) + ".tfunc").getFullPathName();

    // Runs one step with loads cleared, turns the tried and refused files into their letters, and
    // checks that the refused list holds every tried entry but the last when something loaded, and
    // all of them when nothing did.
    const auto step = [this] (auto&& stepOnce, const char* expectedTried, int expectedIndex)
    {
        // Cleared so each step's letters come only from its own loads.
        loads.clear();
        const auto result = stepOnce();
        juce::String tried, refused;
        for (const auto& load : loads)
            tried << juce::File (load.path).getFileNameWithoutExtension();
        for (const auto& file : result.refused)
            refused << file.getFileNameWithoutExtension();

        EXPECT_EQ (tried, expectedTried);
        EXPECT_EQ (result.loadedIndex, expectedIndex);
        EXPECT_EQ (refused, expectedIndex < 0 ? tried : tried.dropLastCharacters (1)) << "every entry tried but the one loaded";
    };

    step ([this]
          { return manager().loadNextPreset(); },
          c.nextTried,
          c.next);
    step ([this]
          { return manager().loadPreviousPreset(); },
          c.previousTried,
          c.previous);
}

// In SeveralInARowAndAroundTheEnd, with C and D refused and B current, next tries C, D, then wraps
// to A and loads index 0, while previous loads A at once. AllOfThem tries all four once, the
// current B included, and gives -1.
INSTANTIATE_TEST_SUITE_P (
    Refusals,
    PresetManagerSteppingPastRefusals,
    ::testing::Values (
        RefusedStepCase { "OneBetweenTwoGoodOnes", "B", "A", "BC", 2, "D", 3 },
        RefusedStepCase { "SeveralInARowAndAroundTheEnd", "CD", "B", "CDA", 0, "A", 0 },
        RefusedStepCase { "TheFirstWithoutACurrentPreset", "A", "", "AB", 1, "D", 3 },
        RefusedStepCase { "AllButTheCurrentOne", "ACD", "B", "CDAB", 1, "ADCB", 1 },
        RefusedStepCase { "AllOfThem", "ABCD", "B", "CDAB", -1, "ADCB", -1 }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST_F (PresetManagerTest, SteppingThroughAnEmptyListLoadsNothing)
{
    // No files means an empty list, so neither step calls back and both give -1.
    EXPECT_EQ (manager().loadNextPreset().loadedIndex, -1);
    EXPECT_EQ (manager().loadPreviousPreset().loadedIndex, -1);
    EXPECT_TRUE (loads.empty());
}

TEST_F (PresetManagerTest, CurrentPresetPathIsTheNormalisedFullPath)
{
    // An empty currentPath gives an empty result.
    EXPECT_EQ (manager().getCurrentPresetPath(), "");

    // A path with ".." in it comes back resolved to the plain full path.
    currentPath = user.getFullPathName() + "/Sub/../Warm.tfunc";
    EXPECT_EQ (manager().getCurrentPresetPath(), user.getChildFile ("Warm.tfunc").getFullPathName());

    // With no current-path callback the result is empty too.
    PresetManager bare ({}, {}, {}, "tfunc", factory, user);
    EXPECT_EQ (bare.getCurrentPresetPath(), "");
}
