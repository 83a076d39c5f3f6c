/*
 * Pins the theme's token tables: the semantic palette, the text colours, the control and button
 * tokens, the curve view tokens and three positional scales. A shared template helper walks a
 * table of pointer-to-member rows for any record type and prints the actual colour on failure.
 * Button variants run as a parameterised suite. Each row reaches its variant through a function
 * that returns a reference into buttonTokens(). The positional scales are compared whole with ==,
 * so the brace lists written here must give their values in member declaration order.
 */
#include "ui/theme/ThemeTokens.h"

#include <gtest/gtest.h>

namespace
{
using namespace ui_core;

// Row type templated on the record, so one helper serves ThemeColours, TextColours and
// VisualiserTokens. member must point into the same Record type that the helper receives.
template <typename Record>
struct ColourField
{
    const char* name;
    juce::Colour Record::*member;
    juce::uint32 argb;
};

// n is deduced from the array reference, so the loop covers exactly the rows written and no count
// is passed by hand. On a mismatch the message adds the display string of the actual colour.
template <typename Record, size_t n>
void expectColours (const Record& record, const ColourField<Record> (&fields)[n])
{
    for (const auto& f : fields)
        EXPECT_EQ ((record.*f.member).getARGB(), f.argb) << f.name << " is " << (record.*f.member).toDisplayString (true);
}

// Several roles share one word. panelBackground and popupBackground are equal, and so are
// raisedSurface, border, divider and iconDisabled. A change to one ramp step therefore moves all
// of these rows at once.
TEST (ThemeTokens, SemanticPalette)
{
    const ColourField<ThemeColours> fields[] = {
        { "background", &ThemeColours::background, 0xff333231 },
        { "panelBackground", &ThemeColours::panelBackground, 0xff242323 },
        { "trackBackground", &ThemeColours::trackBackground, 0xff424140 },
        { "raisedSurface", &ThemeColours::raisedSurface, 0xff524f4e },
        { "popupBackground", &ThemeColours::popupBackground, 0xff242323 },
        { "canvasBackground", &ThemeColours::canvasBackground, 0xff141414 },
        { "accentText", &ThemeColours::accentText, 0xffe6877c },
        { "secondaryText", &ThemeColours::secondaryText, 0xffb2afaf },
        { "accentTextBright", &ThemeColours::accentTextBright, 0xfffaa79d },
        { "mutedText", &ThemeColours::mutedText, 0xff6b6767 },
        { "border", &ThemeColours::border, 0xff524f4e },
        { "subtleBorder", &ThemeColours::subtleBorder, 0xff424140 },
        { "toolbarBorder", &ThemeColours::toolbarBorder, 0xff333231 },
        { "divider", &ThemeColours::divider, 0xff524f4e },
        { "focusRing", &ThemeColours::focusRing, 0xffe07f75 },
        { "controlOutline", &ThemeColours::controlOutline, 0xffe6877c },
        { "controlOutlineHover", &ThemeColours::controlOutlineHover, 0xfffc9286 },
        { "controlOutlineActive", &ThemeColours::controlOutlineActive, 0xfffcada4 },
        { "controlFocus", &ThemeColours::controlFocus, 0xffe07f75 },
        { "accent", &ThemeColours::accent, 0xffe6877c },
        { "accentHover", &ThemeColours::accentHover, 0xfffc9286 },
        { "accentPressed", &ThemeColours::accentPressed, 0xffe07f75 },
        { "iconSelected", &ThemeColours::iconSelected, 0xffe6877c },
        { "icon", &ThemeColours::icon, 0xffb2afaf },
        { "iconPressed", &ThemeColours::iconPressed, 0xff242323 },
        { "iconDisabled", &ThemeColours::iconDisabled, 0xff524f4e },
    };
    expectColours (themeColours(), fields);
}

// textInverse and textOnAccent both expect the darkest ramp step. textAccentBright expects the
// same word as the accent100 ramp step.
TEST (ThemeTokens, TextAndControlColours)
{
    const ColourField<TextColours> fields[] = {
        { "textInverse", &TextColours::textInverse, 0xff141414 },
        { "textPrimary", &TextColours::textPrimary, 0xffdbd7d7 },
        { "textSecondary", &TextColours::textSecondary, 0xff8a8686 },
        { "textDisabled", &TextColours::textDisabled, 0xff424140 },
        { "textAccent", &TextColours::textAccent, 0xffe07f75 },
        { "textAccentBright", &TextColours::textAccentBright, 0xffff9387 },
        { "textOnAccent", &TextColours::textOnAccent, 0xff141414 },
    };
    expectColours (textColours(), fields);

    // Each call to controlTokens() is read once and only through accessors, so the test does not
    // depend on whether it returns a shared object.
    EXPECT_EQ (controlTokens().modeIconColour.getARGB(), 0xfffc9286);
    EXPECT_EQ (controlTokens().controlCornerRadius, 8.0f);
}

// Rows fill variant with captureless lambdas, which convert to this plain function-pointer type.
// The remaining fields are set by position: five ARGB words, five opacities, then the two
// paddings.
struct VariantCase
{
    const char* name;
    const ButtonVariant& (*variant)();
    juce::uint32 background, backgroundHover, backgroundPressed, foreground, foregroundHover;
    float hover, pressed, selected, selectedHover, selectedPressed;
    int paddingX, paddingY;
};

class ButtonVariants : public ::testing::TestWithParam<VariantCase>
{
};

// Corner radius, height and minimum width are checked against fixed numbers, the same for all
// three variants. Only the fields carried in VariantCase differ from row to row.
TEST_P (ButtonVariants, HoldTheirColoursOpacitiesAndSizes)
{
    const auto& c = GetParam();
    // v is bound to whatever reference the row's function returns. The checks below read the token
    // record directly.
    const auto& v = c.variant();

    EXPECT_EQ (v.background.getARGB(), c.background);
    EXPECT_EQ (v.backgroundHover.getARGB(), c.backgroundHover);
    EXPECT_EQ (v.backgroundPressed.getARGB(), c.backgroundPressed);
    EXPECT_EQ (v.foreground.getARGB(), c.foreground);
    EXPECT_EQ (v.foregroundHover.getARGB(), c.foregroundHover);
    EXPECT_EQ (v.hoverOpacity, c.hover);
    EXPECT_EQ (v.pressedOpacity, c.pressed);
    EXPECT_EQ (v.selectedOpacity, c.selected);
    EXPECT_EQ (v.selectedHoverOpacity, c.selectedHover);
    EXPECT_EQ (v.selectedPressedOpacity, c.selectedPressed);
    EXPECT_EQ (v.cornerRadius, 8.0f);
    EXPECT_EQ (v.paddingX, c.paddingX);
    EXPECT_EQ (v.paddingY, c.paddingY);
    EXPECT_EQ (v.height, 32);
    EXPECT_EQ (v.minWidth, 72);
}

// In the ghost row the hover opacity is 0 and both paddings are 0, while its pressed and selected
// opacities match the accent row's. The neutral row keeps the same background word in all three
// states and varies only the opacities.
INSTANTIATE_TEST_SUITE_P (Theme,
                          ButtonVariants,
                          ::testing::Values (
                              VariantCase { "accent", []() -> const ButtonVariant&
                                            { return buttonTokens().accent; },
                                            0xffe6877c,
                                            0xfffc9286,
                                            0xffe07f75,
                                            0xff141414,
                                            0xff141414,
                                            0.2f,
                                            0.3f,
                                            0.1f,
                                            0.2f,
                                            0.25f,
                                            16,
                                            8 },
                              VariantCase { "neutral", []() -> const ButtonVariant&
                                            { return buttonTokens().neutral; },
                                            0xff524f4e,
                                            0xff524f4e,
                                            0xff524f4e,
                                            0xffb2afaf,
                                            0xffb2afaf,
                                            0.6f,
                                            0.6f,
                                            0.4f,
                                            0.6f,
                                            0.6f,
                                            16,
                                            8 },
                              VariantCase { "ghost", []() -> const ButtonVariant&
                                            { return buttonTokens().ghost; },
                                            0xff524f4e,
                                            0xff524f4e,
                                            0xff524f4e,
                                            0xffb2afaf,
                                            0xffb2afaf,
                                            0.0f,
                                            0.3f,
                                            0.1f,
                                            0.2f,
                                            0.25f,
                                            0,
                                            0 }),
                          [] (const auto& testInfo)
                          { return std::string (testInfo.param.name); });

// Checks the tokens rather than the built style. anchorRadius here is 3.75, while
// makeVisualiserStyle yields 4.6875, so each of the two is pinned separately.
TEST (ThemeTokens, CurveViewTokens)
{
    const auto& v = visualiserTokens();
    const ColourField<VisualiserTokens> fields[] = {
        { "curveColour", &VisualiserTokens::curveColour, 0xffe6877c },
        { "gridColour", &VisualiserTokens::gridColour, 0xff524f4e },
        { "crosshairColour", &VisualiserTokens::crosshairColour, 0xfffc9286 },
        { "snapLineColour", &VisualiserTokens::snapLineColour, 0xff524f4e },
        { "snapCentreLineColour", &VisualiserTokens::snapCentreLineColour, 0xff524f4e },
        { "snapBorderLineColour", &VisualiserTokens::snapBorderLineColour, 0xff524f4e },
    };
    expectColours (v, fields);

    EXPECT_EQ (v.snapLineOpacity, 0.6f);
    EXPECT_EQ (v.snapCentreLineOpacity, 1.0f);
    EXPECT_EQ (v.snapBorderLineOpacity, 1.0f);
    EXPECT_EQ (v.curveThickness, 2.0f);
    EXPECT_EQ (v.gridThickness, 1.0f);
    EXPECT_EQ (v.anchorRadius, 3.75f);
    EXPECT_EQ (v.anchorOutlineThickness, 1.5f);
}

// The records are built by position and compared with their operator==. OpacityTokens gets 28
// values here. If the struct gains members, the ones not listed are value-initialised to zero in
// the expected record, so a new trailing member is compared against zero.
TEST (ThemeTokens, PositionalScales)
{
    const OpacityTokens opacities { 0.4f, 0.6f, 0.8f, 0.4f, 0.6f, 0.8f, 0.4f, 0.6f, 0.6f, 0.4f, 0.6f, 0.6f, 0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.25f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.8f, 0.6f, 0.4f };
    EXPECT_EQ (opacityTokens(), opacities);
    // The extra parentheses keep the braced initialiser's commas from being taken as extra macro
    // arguments.
    EXPECT_EQ (spacingScale(), (SpacingScale { 0.0f, 2.0f, 4.0f, 6.0f, 8.0f, 8.0f, 10.0f, 12.0f }));
    EXPECT_EQ (sizeTokens(), (SizeTokens { 6, 16, 8, 0, 2, 4, 8, 12 }));
}

} // namespace
