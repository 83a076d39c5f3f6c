/*
 * Tests the preset bar's save flow by replacing its dialogs with ScriptedDialogs, which record
 * each request into a shared Conversation and keep its callback instead of answering. Each test
 * then plays the user by taking a stored callback out with std::exchange and calling it. The
 * fixture builds a PresetRig, the shared Conversation and a PresetPanel over the rig's manager,
 * and installs the dialogs before any click. The cases cover the chooser's arguments, the
 * extension given to typed names, the overwrite question, failure notices, cancelling, one save at
 * a time, the menu's save item, late answers, and the repaint when each dialog closes.
 */
#include "ui/editor/PresetPanel.h"

#include "editor/PresetBrowserRig.h"
#include "harness/MouseEvents.h"
#include "harness/RepaintCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using namespace ui_test;
using ::PrintTo; // table rows print as their names
using Gui::PresetPanel;

/** What the bar asked, with the callbacks through which a test answers; shared, so it outlives the bar. */
struct Conversation
{
    // Counts every chooseFile call over the whole test, so a click that a pending save ignores
    // leaves it unchanged.
    int chooserRequests = 0;
    juce::String title, pattern;
    juce::File startFolder;
    // Holds the latest chooser callback; tests take it out with std::exchange before calling it,
    // so null means no chooser is waiting.
    std::function<void (const juce::File&)> answerChooser;
    std::vector<juce::File> overwriteQuestions;
    std::function<void (bool)> answerOverwrite;
    // Each file the panel reported it could not save, in order; a non-empty list means the failure
    // notice was shown.
    std::vector<juce::File> failures;
    std::function<void()> dismissFailure;
};

/** Dialogs that only record; the test answers later, as a user would. */
class ScriptedDialogs : public Gui::PresetSaveDialogs
{
public:
    explicit ScriptedDialogs (std::shared_ptr<Conversation> c)
        : conversation (std::move (c)) {}

    // Replaces any earlier callback rather than queueing it, so only the most recent request can
    // be answered.
    void chooseFile (const juce::String& title, const juce::File& startFolder, const juce::String& pattern, std::function<void (const juce::File&)> onChosen) override
    {
        ++conversation->chooserRequests;
        conversation->title = title;
        conversation->startFolder = startFolder;
        conversation->pattern = pattern;
        conversation->answerChooser = std::move (onChosen);
    }

    // Questions are appended, so a test can compare the full list of files asked about, while only
    // the last answer callback is kept.
    void confirmOverwrite (const juce::File& file, std::function<void (bool)> onAnswer) override
    {
        conversation->overwriteQuestions.push_back (file);
        conversation->answerOverwrite = std::move (onAnswer);
    }

    void showSaveFailed (const juce::File& file, std::function<void()> onDismissed) override
    {
        conversation->failures.push_back (file);
        conversation->dismissFailure = std::move (onDismissed);
    }

private:
    // Shared with the fixture, so the recorded requests and callbacks stay usable after the panel
    // that owns these dialogs is destroyed.
    std::shared_ptr<Conversation> conversation;
};

class PresetPanelSave : public ::testing::Test
{
protected:
    PresetPanelSave()
    {
        // The dialogs must be in place before any click, since the panel calls them to start a
        // save.
        panel->setSaveDialogs (std::make_unique<ScriptedDialogs> (conversation));
        panel->setSize (300, 42);
    }

    /** Clicks save and answers the chooser with a file. */
    void saveAs (const juce::File& chosen)
    {
        auto* button = childNamed (*panel, "save");
        mouse::click (*button, button->getLocalBounds().getCentre().toFloat());
        // A fatal assertion inside a helper only returns from saveAs; the test goes on with its
        // own checks.
        ASSERT_TRUE (conversation->answerChooser != nullptr) << "the chooser was not asked";
        // The callback is taken out before it runs, so if the panel asks again during the call the
        // new callback stays stored.
        std::exchange (conversation->answerChooser, nullptr) (chosen);
    }

    // Members are built in declaration order and destroyed in reverse, so the panel, which uses
    // rig.manager, is built after the rig and destroyed before it.
    PresetRig rig;
    std::shared_ptr<Conversation> conversation = std::make_shared<Conversation>();
    std::unique_ptr<PresetPanel> panel = std::make_unique<PresetPanel> (rig.manager);
};

// The click only records the request: no file exists until a test calls the stored callback.
TEST_F (PresetPanelSave, TheChooserAsksForATfuncFileInTheUserFolderAndAnswersLater)
{
    auto* button = childNamed (*panel, "save");
    mouse::click (*button, button->getLocalBounds().getCentre().toFloat());

    EXPECT_EQ (conversation->chooserRequests, 1);
    EXPECT_EQ (conversation->title, "Save Transfer Function Preset");
    EXPECT_EQ (conversation->startFolder, rig.user);
    EXPECT_EQ (conversation->pattern, "*.tfunc");
    EXPECT_EQ (rig.user.getNumberOfChildFiles (juce::File::findFiles), 0) << "nothing is written before the answer";
}

// name labels the instance, typed is the name handed back from the chooser, and written is the
// file name the save must produce.
struct NameCase
{
    const char* name;
    const char* typed;
    const char* written;
};

class PresetPanelSaveNames : public PresetPanelSave, public ::testing::WithParamInterface<NameCase>
{
};

// The part after the last dot is replaced by the preset extension, so "My.Preset" becomes
// "My.tfunc" and "Crunch.TFUNC" becomes "Crunch.tfunc".
TEST_P (PresetPanelSaveNames, TheFileGetsThePresetExtension)
{
    const auto& c = GetParam();
    saveAs (rig.user.getChildFile (c.typed));

    const auto written = rig.user.getChildFile (c.written);
    EXPECT_EQ (written.loadFileAsString(), "new preset");
    // A count of one shows that no file was also written under the typed name.
    EXPECT_EQ (rig.user.getNumberOfChildFiles (juce::File::findFiles), 1) << "one file, and only under its fixed name";
    EXPECT_TRUE (conversation->overwriteQuestions.empty());
    EXPECT_TRUE (conversation->failures.empty());
    EXPECT_EQ (rig.manager.getPresets().size(), 1) << "the list shows the new preset";
    // The static helper must give the same name as the save itself, here checked on an unrelated
    // folder.
    EXPECT_EQ (PresetPanel::withPresetExtension (juce::File ("/p").getChildFile (c.typed), "tfunc").getFileName(), c.written);
}

INSTANTIATE_TEST_SUITE_P (Names,
                          PresetPanelSaveNames,
                          ::testing::Values (NameCase { "noExtension", "Crunch", "Crunch.tfunc" },
                                             NameCase { "otherExtension", "Crunch.txt", "Crunch.tfunc" },
                                             NameCase { "presetExtension", "Crunch.tfunc", "Crunch.tfunc" },
                                             NameCase { "presetExtensionInCapitals", "Crunch.TFUNC", "Crunch.tfunc" },
                                             NameCase { "dotInTheName", "My.Preset", "My.tfunc" },
                                             NameCase { "trailingDot", "Crunch.", "Crunch.tfunc" }),
                          [] (const auto& testInfo)
                          { return std::string (testInfo.param.name); });

// Current.tfunc is made the current preset and the label refreshed, so the final check can show
// that saving another file leaves the label alone.
TEST_F (PresetPanelSave, AnExistingFileIsReplacedOnlyWhenTheUserAgrees)
{
    const auto existing = rig.addUser ("Crunch.tfunc");
    const auto current = rig.addUser ("Current.tfunc");
    rig.currentPath = current.getFullPathName();
    panel->getMenu().refreshLabel();

    // Declines first and then agrees, both times on the same file; the question list is cleared
    // each round so each round must ask exactly once.
    for (const bool replace : { false, true })
    {
        SCOPED_TRACE (replace ? "replace" : "keep");
        conversation->overwriteQuestions.clear();
        saveAs (rig.user.getChildFile ("Crunch"));

        ASSERT_EQ (conversation->overwriteQuestions, std::vector<juce::File> { existing }) << "asked about the file with its extension";
        EXPECT_EQ (existing.loadFileAsString(), "old") << "nothing is written before the answer";
        std::exchange (conversation->answerOverwrite, nullptr) (replace);
        EXPECT_EQ (existing.loadFileAsString(), replace ? "new preset" : "old");
    }

    EXPECT_EQ (childNamed<ui_core::TextButton> (panel->getMenu(), "presetButton")->getText(), "Current") << "saving keeps the current preset";
    EXPECT_TRUE (conversation->failures.empty());
}

// The question concerns the path that would be written, not the path the chooser returned.
TEST_F (PresetPanelSave, TheQuestionIsAboutTheFileThatWouldBeReplaced)
{
    // Typed without the extension: a file of exactly that name is not the one written.
    const auto bare = rig.addPreset (rig.user, "Crunch", "bare");
    saveAs (bare);
    EXPECT_TRUE (conversation->overwriteQuestions.empty());
    EXPECT_EQ (bare.loadFileAsString(), "bare");
    EXPECT_EQ (rig.user.getChildFile ("Crunch.tfunc").loadFileAsString(), "new preset");

    // Chosen inside the factory folder: the manager writes the user folder's copy, so that is the one asked about.
    const auto factoryWarm = rig.addFactory ("Bass/Warm.tfunc");
    const auto userWarm = rig.addUser ("Bass/Warm.tfunc");
    saveAs (rig.factory.getChildFile ("Bass/Warm"));
    ASSERT_EQ (conversation->overwriteQuestions, std::vector<juce::File> { userWarm });
    std::exchange (conversation->answerOverwrite, nullptr) (true);
    EXPECT_EQ (userWarm.loadFileAsString(), "new preset");
    EXPECT_EQ (factoryWarm.loadFileAsString(), "old");
}

TEST_F (PresetPanelSave, AFailedSaveTellsTheUser)
{
    // The Missing folder does not exist, so the write fails and the notice names the file with its
    // extension added.
    const auto unreachable = rig.user.getChildFile ("Missing/Crunch");
    saveAs (unreachable);

    EXPECT_EQ (conversation->failures, std::vector<juce::File> { unreachable.withFileExtension ("tfunc") });
    EXPECT_FALSE (unreachable.withFileExtension ("tfunc").exists());
}

TEST_F (PresetPanelSave, ACancelChangesNothingAndOneSaveAsksAtATime)
{
    // An empty File from the chooser is taken as a cancel: nothing is written and nothing else is
    // asked.
    saveAs (juce::File());
    EXPECT_EQ (rig.user.getNumberOfChildFiles (juce::File::findFiles), 0);
    EXPECT_TRUE (conversation->overwriteQuestions.empty());
    EXPECT_TRUE (conversation->failures.empty());

    // A cancelled save leaves the way free; a save still asking ignores another click.
    panel->showSaveDialog();
    panel->showSaveDialog();
    // One request from the cancelled saveAs plus one from the first call; the second call is
    // ignored while the chooser waits.
    EXPECT_EQ (conversation->chooserRequests, 2);
    std::exchange (conversation->answerChooser, nullptr) (rig.user.getChildFile ("A"));
    EXPECT_TRUE (rig.user.getChildFile ("A.tfunc").existsAsFile());

    // Declining to replace also ends the save.
    saveAs (rig.user.getChildFile ("A"));
    std::exchange (conversation->answerOverwrite, nullptr) (false);
    panel->showSaveDialog();
    // Requests go 3 for this saveAs and 4 for the call after the declined replacement, showing
    // that declining ends the save.
    EXPECT_EQ (conversation->chooserRequests, 4);
}

TEST_F (PresetPanelSave, TheMenusSaveItemOpensTheSameDialog)
{
    // trigger finds the item by its path in the popup and runs it; the count shows it reaches the
    // same chooser.
    const auto popup = panel->getMenu().createPopupMenu();
    ASSERT_TRUE (trigger (popup, { "Save Preset..." }));
    ASSERT_EQ (conversation->chooserRequests, 1);
    std::exchange (conversation->answerChooser, nullptr) (rig.user.getChildFile ("FromMenu"));
    EXPECT_TRUE (rig.user.getChildFile ("FromMenu.tfunc").existsAsFile());
}

TEST_F (PresetPanelSave, AnswersArrivingAfterTheBarClosedDoNothing)
{
    const auto existing = rig.addUser ("Crunch.tfunc");
    saveAs (rig.user.getChildFile ("Crunch"));
    ASSERT_EQ (conversation->overwriteQuestions.size(), 1u);

    // The panel is destroyed while the overwrite question still waits; the Conversation keeps the
    // callback callable.
    panel.reset();
    std::exchange (conversation->answerOverwrite, nullptr) (true);
    EXPECT_EQ (existing.loadFileAsString(), "old");
}

/** How one of the save's dialogs closes: the chooser's answer, then the question's or the notice's when there is one. */
struct Closing
{
    const char* name;
    // Added through the rig, whose files contain "old".
    const char* existing; // a user preset there before, or null
    const char* chosen; // relative to the user folder; null cancels the chooser
    // Which dialog's closing is measured; the dialogs before it are answered first.
    enum Dialog
    {
        chooser,
        overwriteQuestion,
        failureNotice
    } closes;
    bool replace = false;
};

class PresetPanelSaveClosing : public PresetPanelSave, public ::testing::WithParamInterface<Closing>
{
protected:
    PresetPanelSaveClosing()
    {
        // A top-level parent larger than the bar, so the check can demand a repaint of far more
        // than the bar's own area.
        editor.setSize (518, 647);
        editor.addAndMakeVisible (*panel);
        panel->setBounds (62, 4, 386, 42);
        // Made visible so that repaint requests on it are not dropped.
        editor.setVisible (true);
    }

    juce::Component editor; // the top-level component the bar lives in
};

// The framework may leave a closed dialog's picture over the editor until the pointer passes there.
TEST_P (PresetPanelSaveClosing, TheEditorIsRepaintedWholeWhenTheDialogCloses)
{
    const auto& c = GetParam();
    if (c.existing != nullptr)
        rig.addUser (c.existing);
    RepaintCounter repaints (editor);

    auto* button = childNamed (*panel, "save");
    mouse::click (*button, button->getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE (conversation->answerChooser != nullptr);
    // A null chosen maps to an empty File, which cancels the chooser.
    const auto chosen = c.chosen != nullptr ? rig.user.getChildFile (c.chosen) : juce::File();

    // For the question and the notice, the chooser is answered first and the test checks that
    // exactly the expected dialog is now waiting.
    if (c.closes != Closing::chooser)
    {
        std::exchange (conversation->answerChooser, nullptr) (chosen);
        ASSERT_EQ (conversation->answerOverwrite != nullptr, c.closes == Closing::overwriteQuestion);
        ASSERT_EQ (conversation->dismissFailure != nullptr, c.closes == Closing::failureNotice);
    }

    // Repaints counted from here on come only from the final closing.
    repaints.reset();
    if (c.closes == Closing::chooser)
        std::exchange (conversation->answerChooser, nullptr) (chosen);
    else if (c.closes == Closing::overwriteQuestion)
        std::exchange (conversation->answerOverwrite, nullptr) (c.replace);
    else
        std::exchange (conversation->dismissFailure, nullptr)();

    // The union of requested areas must cover the whole editor, not only the bar.
    EXPECT_TRUE (repaints.areas().containsRectangle (editor.getLocalBounds())) << "asked: " << repaints.areas().getBounds().toString();
}

// failureNoticeDismissed picks a path under a folder that does not exist, so the save fails and
// the notice is the last dialog.
INSTANTIATE_TEST_SUITE_P (Dialogs,
                          PresetPanelSaveClosing,
                          ::testing::Values (Closing { "chooserConfirmed", nullptr, "Crunch", Closing::chooser },
                                             Closing { "chooserCancelled", nullptr, nullptr, Closing::chooser },
                                             Closing { "overwriteReplaced", "Crunch.tfunc", "Crunch", Closing::overwriteQuestion, true },
                                             Closing { "overwriteKept", "Crunch.tfunc", "Crunch", Closing::overwriteQuestion, false },
                                             Closing { "failureNoticeDismissed", nullptr, "Missing/Crunch", Closing::failureNotice }),
                          [] (const auto& testInfo)
                          { return std::string (testInfo.param.name); });

} // namespace
