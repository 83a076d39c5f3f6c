/*
 * Builds the editor's controls through its static factories, with no processor or window, and
 * checks their items, text, tooltips, styles and starting bounds against fixed values. Expected
 * widths are measured here from the fonts the factories should use, rounded up, with padding
 * added, so a change of font or label shows up as a bounds mismatch. Parameterised suites cover
 * the two on/off switches and a table of palette colours, each case naming its own test. The
 * remaining tests check the corner radii, opacities and fonts that readout, switch and combo
 * share, and the header pieces' names and styles.
 */
#include "ui/editor/PluginProcessorEditor.h"

#include "ui/theme/Typefaces.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Rounds the float width up, so text measuring 37.2 gives 38; factory widths are compared with
// this rounded value.
int ceilWidth (const juce::Font& font, const char* text)
{
    return static_cast<int> (std::ceil (font.getStringWidthFloat (text)));
}

TEST (EditorFactories, OversamplingChoiceOffersOneToSixteenTimesAndFitsItsWidestText)
{
    const auto combo = PluginProcessorEditor::createOversamplingComboBox();
    const auto& items = combo->getItems();
    // Exactly five entries; a fatal assertion here stops the test before the loop can index past a
    // shorter list.
    ASSERT_EQ (items.size(), 5u);
    const char* texts[] { "1x", "2x", "4x", "8x", "16x" };
    for (size_t i = 0; i < items.size(); ++i)
    {
        EXPECT_EQ (items[i].text, texts[i]);
        // Ids start at 1, so item i carries id i + 1; "16x" at index 4 has id 5.
        EXPECT_EQ (items[i].id, static_cast<int> (i) + 1) << "id = oversampling index + 1";
    }

    const auto& style = combo->getStyle();
    EXPECT_EQ (style, PluginProcessorEditor::makeComboBoxStyle());
    // The box must fit whichever is wider: the label "Oversample" in the sans font, or the widest
    // item "16x" in the mono font, both at 14.
    const auto widest = std::max (ceilWidth (ui_core::makeSansMediumFont (14.0f), "Oversample"), ceilWidth (ui_core::makeMonoMediumFont (14.0f), "16x"));
    // Padding of 12 on that width, with a fixed height of 40; if "Oversample" measured 80, the
    // expected bounds would be 0, 0, 92, 40.
    EXPECT_EQ (combo->getBounds(), juce::Rectangle<int> (0, 0, widest + 12, 40));
    EXPECT_EQ (combo->getTooltip(), "Increase internal sampling rate to mitigate aliasing artifacts.");
    EXPECT_EQ (combo->getSelectedId(), ui_core::InlineComboBox::noSelection);
}

struct SwitchCase
{
    const char* name;
    // A factory taking no arguments, called once per case so that each test gets a fresh switch.
    std::unique_ptr<ui_core::InlineToggleButton> (*create)();
    const char* text;
    const char* tooltip;
};

class EditorSwitchFactory : public ::testing::TestWithParam<SwitchCase>
{
};

TEST_P (EditorSwitchFactory, TextTooltipAndAWidthOfTheTextPlusPadding)
{
    const auto& c = GetParam();
    const auto toggle = c.create();
    EXPECT_EQ (toggle->getButtonText(), c.text);
    EXPECT_EQ (toggle->getTooltip(), c.tooltip);
    EXPECT_EQ (toggle->getStyle(), PluginProcessorEditor::makeToggleStyle());
    // The width is the label measured in the sans font and rounded up, plus 12, the same padding
    // the oversampling box gets; the height is 40.
    EXPECT_EQ (toggle->getBounds(), juce::Rectangle<int> (0, 0, ceilWidth (ui_core::makeSansMediumFont (14.0f), c.text) + 12, 40));
    // Together with the check above, this requires the label to measure more than 8 pixels, so an
    // empty text (0 + 12 = 12) fails here as well.
    EXPECT_GE (toggle->getWidth(), 20);
}

INSTANTIATE_TEST_SUITE_P (
    Editor,
    EditorSwitchFactory,
    ::testing::Values (SwitchCase { "dcBlock", &PluginProcessorEditor::createDcBlockToggle, "DC Block", "DC blocking filter. Removes DC offset from the audio signal\nusing a high-pass filter with a very low cutoff frequency.\n\nRecommended: ON for all applications." },
                       SwitchCase { "softClip", &PluginProcessorEditor::createSoftClipToggle, "Soft Clip", "Soft clipping limiter. Applies gentle saturation to signals\napproaching the clip threshold, preventing harsh digital clipping.\n\nRecommended: ON (safety feature)." }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

/** A colour the factory produced against the value the editor's look asks for. */
struct ColourCase
{
    const char* name;
    // Captureless lambdas convert to this plain function pointer, which is how the cases below
    // supply one.
    juce::Colour (*produced)();
    juce::uint32 expected;
};

class EditorLookColours : public ::testing::TestWithParam<ColourCase>
{
};

TEST_P (EditorLookColours, MatchTheEditorsPalette)
{
    // Calls the getter anew for each case; the undo cases build a whole button just to read its
    // style.
    EXPECT_EQ (GetParam().produced().getARGB(), GetParam().expected);
}

using Editor = PluginProcessorEditor;

// The prefix Editor is also used by the switch suite; gtest tells the two apart by the test class
// name that follows it.
INSTANTIATE_TEST_SUITE_P (
    Editor,
    EditorLookColours,
    ::testing::Values (ColourCase { "readoutBackground", []
                                    { return Editor::makeMixerDisplayStyle().backgroundColour; },
                                    0xff333231 },
                       ColourCase { "readoutHover", []
                                    { return Editor::makeMixerDisplayStyle().hoverBackgroundColour; },
                                    0xff424140 },
                       ColourCase { "readoutPressed", []
                                    { return Editor::makeMixerDisplayStyle().pressedBackgroundColour; },
                                    0xff242323 },
                       ColourCase { "readoutBorder", []
                                    { return Editor::makeMixerDisplayStyle().borderColour; },
                                    0xff424140 },
                       ColourCase { "readoutLabel", []
                                    { return Editor::makeMixerDisplayStyle().labelColour; },
                                    0xffb2afaf },
                       ColourCase { "readoutValue", []
                                    { return Editor::makeMixerDisplayStyle().valueColour; },
                                    0xffe6877c },
                       ColourCase { "comboHover", []
                                    { return Editor::makeComboBoxStyle().hoverBackgroundColour; },
                                    0xff424140 },
                       ColourCase { "comboPopupBackground", []
                                    { return Editor::makeComboBoxStyle().popup.backgroundColour; },
                                    0xff242323 },
                       ColourCase { "comboPopupHighlight", []
                                    { return Editor::makeComboBoxStyle().popup.highlightedBackgroundColour; },
                                    0x99141414 },
                       ColourCase { "switchDotOff", []
                                    { return Editor::makeToggleStyle().dotOffColour; },
                                    0xff524f4e },
                       ColourCase { "switchDotOn", []
                                    { return Editor::makeToggleStyle().dotOnColour; },
                                    0xffe6877c },
                       ColourCase { "logoLitLayer1", []
                                    { return Editor::makeLogoStyle().hoverColours[0]; },
                                    0xffdbd7d7 },
                       ColourCase { "logoLitLayer2", []
                                    { return Editor::makeLogoStyle().hoverColours[1]; },
                                    0xfffcada4 },
                       ColourCase { "logoDarkLayer", []
                                    { return Editor::makeLogoStyle().normalColours[2]; },
                                    0xff141414 },
                       ColourCase { "logoLitLayer6", []
                                    { return Editor::makeLogoStyle().hoverColours[5]; },
                                    0xffe6877c },
                       ColourCase { "undoPressedIcon", []
                                    { return Editor::createUndoButton()->getStyle().pressedIconColour; },
                                    0xff242323 },
                       ColourCase { "undoHoverBackground", []
                                    { return Editor::createUndoButton()->getStyle().hoverBackgroundColour; },
                                    0xff524f4e }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST (EditorFactories, ReadoutSwitchAndComboShareTheControlLook)
{
    const auto readout = Editor::makeMixerDisplayStyle();
    EXPECT_EQ (readout.valueFont, ui_core::makeMonoMediumFont (14.0f));
    EXPECT_EQ (readout.labelFont, ui_core::makeSansMediumFont (14.0f));
    // Exact float comparisons, which hold only while the style stores these very literals.
    EXPECT_EQ (readout.hoverBackgroundOpacity, 0.6f);
    EXPECT_EQ (readout.borderOpacity, 0.8f);
    EXPECT_EQ (readout.cornerRadius, 6.0f);
    EXPECT_EQ (readout.paddingX, 6);
    EXPECT_EQ (readout.paddingY, 2);

    const auto toggle = Editor::makeToggleStyle();
    const auto combo = Editor::makeComboBoxStyle();
    // These opacities are checked only against each other, not against fixed values, so switch and
    // combo can change together without breaking the test.
    EXPECT_EQ (toggle.hoverFillOpacity, combo.hoverBackgroundOpacity);
    EXPECT_EQ (toggle.hoverOutlineOpacity, combo.hoverOutlineOpacity);
    EXPECT_EQ (toggle.cornerRadius, 4.0f);
    EXPECT_EQ (combo.cornerRadius, 4.0f);
    // The popup list uses the mono font, the same font in which the items such as "16x" were
    // measured above.
    EXPECT_EQ (combo.popup.font, ui_core::makeMonoMediumFont (14.0f));
}

TEST (EditorFactories, HeaderPieces)
{
    const auto strip = Editor::createHorizontalStrip();
    EXPECT_EQ (strip->getBounds(), juce::Rectangle<int> (0, 0, 600, 40));
    EXPECT_EQ (strip->getStyle(), ui_panels::HorizontalStrip::Style {});

    const auto logo = Editor::createLogoButton();
    EXPECT_EQ (logo->getName(), "logo");
    EXPECT_EQ (logo->getTooltip(), "Orvilo");
    EXPECT_EQ (logo->getStyle(), Editor::makeLogoStyle());
    EXPECT_EQ (logo->getStyle().logoSize, 48);
    EXPECT_EQ (logo->getStyle().hoverBackgroundOpacity, 0.0f);

    const auto undo = Editor::createUndoButton();
    const auto redo = Editor::createRedoButton();
    EXPECT_EQ (undo->getName(), "undo");
    EXPECT_EQ (redo->getName(), "redo");
    // Undo and redo must compare equal as whole styles, so any change to one button's look has to
    // be made to both.
    EXPECT_EQ (undo->getStyle(), redo->getStyle());
    EXPECT_EQ (undo->getStyle().iconSize, 20);
    EXPECT_EQ (undo->getStyle().hoverBackgroundOpacity, 0.6f);
}

} // namespace
