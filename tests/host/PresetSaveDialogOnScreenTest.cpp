// The preset bar's save dialog in the hosted editor, as a person meets it: with no zenity or
// kdialog on the machine the framework shows its own file window, opened here with a click on the
// bar's save button and answered with the real keyboard. The editor lies under that window, which
// the framework centres on the screen. Positions are the editor's own pixels at 518 x 647.
#include "HostedEditorTest.h"
#include "support/MessageLoop.h"
#include "support/ScreenPixels.h"
#include "support/Xdo.h"

#include <gtest/gtest.h>

namespace
{

const juce::Point<int> saveButton { 434, 25 };
const juce::String dialogTitle { "Save Transfer Function Preset" };

using test_support::differingPixels;

juce::File userPresets()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Orvilo/Transfer Functions");
}

class PresetSaveDialogOnScreen : public host_test::HostedEditorTest
{
protected:
    PresetSaveDialogOnScreen()
    {
        // Centred on the screen, like the dialog that opens over it.
        if (host_test::hasDisplay())
            editorTopLeft = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea.getCentre() - juce::Point<int> (518, 647) / 2;
    }

    /** Clicks the bar's save button and waits until the dialog is up with the keys, as the user sees it come. */
    void openTheDialog()
    {
        ASSERT_TRUE (test_support::xdo::click (onScreen (saveButton)));
        park();
        ASSERT_TRUE (waitFor ([]
                              { return test_support::xdo::focusedWindowName() == dialogTitle; }))
            << "the dialog comes up and the window manager gives it the keys; they are with \"" << test_support::xdo::focusedWindowName() << "\"";
    }

    static void type (const juce::String& text)
    {
        if (text.isNotEmpty())
        {
            ASSERT_TRUE (test_support::xdo::run ("type --clearmodifiers --delay 30 '" + text + "'"));
        }
    }

    static bool dialogClosed() { return ! test_support::xdo::windowIsShown (dialogTitle); }
};

TEST_F (PresetSaveDialogOnScreen, ANameTypedAsTheDialogOpensAndReturnSaveThePreset)
{
    HOST_TEST_REQUIRE_DISPLAY();
    const auto written = userPresets().getChildFile ("Typed.tfunc");
    written.deleteFile();

    openTheDialog();
    type ("Typed");
    ASSERT_TRUE (test_support::xdo::key ("Return"));

    ASSERT_TRUE (waitFor ([&]
                          { return written.existsAsFile(); }))
        << "the keys reach the file name field, and Return saves with the preset extension added";
    EXPECT_TRUE (waitFor (dialogClosed));
}

//==============================================================================
/** One way the dialog closes: the name typed into it and the key pressed, and the preset file that key saves or not. */
struct Closing
{
    const char* name;
    const char* typed;
    const char* key;
    const char* presetFile;
    bool saved;
};

void PrintTo (const Closing& closing, std::ostream* os)
{
    *os << closing.name;
}

class PresetSaveDialogClosingOnScreen : public PresetSaveDialogOnScreen, public ::testing::WithParamInterface<Closing>
{
};

// The framework may leave the closed dialog's picture over the editor until the pointer passes there.
TEST_P (PresetSaveDialogClosingOnScreen, TheEditorShowsWhatAFullPaintDrawsOnceTheDialogCloses)
{
    HOST_TEST_REQUIRE_DISPLAY();
    const auto& closing = GetParam();
    const auto presetFile = userPresets().getChildFile (closing.presetFile);
    presetFile.deleteFile();
    const auto before = settled (window->getEditor().getLocalBounds());

    openTheDialog();
    type (closing.typed);
    ASSERT_TRUE (test_support::xdo::key (closing.key));
    ASSERT_TRUE (waitFor (dialogClosed));

    EXPECT_TRUE (waitFor ([&]
                          { return differingPixels (before, grab()) < 20; }))
        << "the editor shows itself again where the dialog was: " << differingPixels (before, grab()) << " pixels differ";
    const auto afterwards = grab();
    EXPECT_LT (differingPixels (afterwards, fullPaint()), 20);
    EXPECT_EQ (presetFile.existsAsFile(), closing.saved);
}

INSTANTIATE_TEST_SUITE_P (
    Ways,
    PresetSaveDialogClosingOnScreen,
    ::testing::Values (Closing { "SavedWithReturn", "Closing", "Return", "Closing.tfunc", true },
                       Closing { "CancelledWithEscape", "Cancelled", "Escape", "Cancelled.tfunc", false }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

} // namespace
