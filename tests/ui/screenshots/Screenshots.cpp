// Renders what exists of the editor to PNG files, without a display:
//   veltrane_screenshots <folder>
#include "screenshots/EditorWindowScreenshots.h"
#include "screenshots/WritePng.h"
#include "ui/editing/EquationMode.h"
#include "ui/editing/HarmonicBalanceDisplay.h"
#include "ui/editing/HarmonicMode.h"
#include "ui/editing/TamskSkiGameOverlay.h"
#include "ui/editing/TransferFunctionPanel.h"
#include "ui/editor/PluginProcessorEditor.h"
#include "ui/editor/PresetMenu.h"
#include "ui/editor/PresetPanel.h"
#include "ui/theme/Artwork.h"
#include "ui/theme/StyleBuilders.h"
#include "ui/theme/ThemeTokens.h"
#include "ui/theme/TypeScale.h"
#include "ui/widgets/CustomScrollBarLookAndFeel.h"
#include "ui/widgets/DynamicLabel.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/InlineComboBox.h"
#include "ui/widgets/InlineToggleButton.h"
#include "ui/widgets/MixerControlsPanel.h"
#include "ui/widgets/MixerDisplay.h"
#include "ui/widgets/MultiLayerLogoButton.h"
#include "ui/widgets/Rotary3DKnob.h"
#include "ui/widgets/SvgDrawable.h"
#include "ui/widgets/TextButton.h"
#include "ui/widgets/TextEditor.h"
#include "ui/widgets/TextLabel.h"
#include "ui/widgets/TooltipDisplayPanel.h"
#include "ui/widgets/VerticalSlider.h"
#include "ui/widgets/WaveformVisualizer.h"

#include "editing/TransferFunctionController.h"
#include "engine/SplineFitter.h"
#include "engine/TransferFunctionEngine.h"

#include "editing/EditorWindowPanelLayout.h"
#include "harness/ComponentSearch.h"
#include "harness/MouseEvents.h"
#include "support/MessageLoop.h"
#include "support/TemporaryPresetFolders.h"
#include "support/TestDisplay.h"
#include "ui/editing/SplineMode.h"
#include "ui/editing/TransferFunctionPanel.h"
#include "widgets/ParameterHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>
#include <iostream>
#include <span>

namespace
{
using namespace ui_core;

// The pointer and enablement states a widget can be pictured in. Sheet::place turns each one into
// a setup step; normal needs none.
enum class State
{
    normal,
    hover,
    pressed,
    disabled,
    toggled
};

// renderButtons reads this array by index 0 to 4 for both its column captions and each row's
// buttons, so the order here is the left-to-right column order of that sheet.
constexpr State allStates[] { State::normal, State::hover, State::pressed, State::disabled, State::toggled };

// Gives the caption text for a state. The trailing empty string is reached only for a value
// outside the five enumerators.
const char* nameOf (State s)
{
    switch (s)
    {
        case State::normal:
            return "normal";
        case State::hover:
            return "hover";
        case State::pressed:
            return "pressed";
        case State::disabled:
            return "disabled";
        case State::toggled:
            return "toggled";
    }
    return "";
}

/** A sheet of widgets over a backdrop, with captions. */
class Sheet : public juce::Component
{
public:
    // Sizes the component up front because save snapshots getLocalBounds(), so the width and
    // height given here are exactly the picture's size before scaling.
    Sheet (int width, int height, juce::Colour fill)
        : backdrop (fill) { setSize (width, height); }

    // Takes ownership of a widget, positions and shows it, then puts it into the requested state.
    // It returns a reference with the widget's own type, so callers can keep configuring it or
    // drive its mouse after the unique_ptr has been moved away.
    template <typename Widget>
    Widget& place (std::unique_ptr<Widget> widget, juce::Rectangle<int> bounds, State state = State::normal)
    {
        // The reference is taken while the pointer is still held. Moving the unique_ptr into owned
        // only moves the owner, not the widget, so the reference stays valid.
        auto& w = *widget;
        w.setBounds (bounds);
        addAndMakeVisible (w);
        owned.push_back (std::move (widget));

        // Only buttons have a toggle state. For any other widget, toggled pictures the same as
        // normal.
        if (auto* button = dynamic_cast<juce::Button*> (&w); button != nullptr && state == State::toggled)
            button->setToggleState (true, juce::dontSendNotification);
        if (state == State::disabled)
            w.setEnabled (false);
        // The mouse point is the widget's centre in its own coordinates. For bounds {10, 20, 30,
        // 30}, withZeroOrigin gives {0, 0, 30, 30}, whose centre is (15, 15).
        if (state == State::hover)
            ui_test::mouse::enter (w, bounds.withZeroOrigin().getCentre().toFloat());
        // The press is never released here, so the widget stays pressed for the snapshot and for
        // as long as the sheet lives.
        if (state == State::pressed)
            ui_test::mouse::press (w, bounds.withZeroOrigin().getCentre().toFloat());
        return w;
    }

    // Captions are only stored here; they are drawn in paint.
    void caption (const juce::String& text, juce::Rectangle<int> area, juce::Justification j = juce::Justification::centredLeft)
    {
        captions.push_back ({ text, area, j });
    }

    // The drawable is owned by the sheet and drawn fitted and centred inside the area on every
    // paint.
    void drawing (std::unique_ptr<juce::Drawable> d, juce::Rectangle<float> area)
    {
        drawings.push_back ({ std::move (d), area });
    }

    // The backdrop is painted first, then captions, then drawings. JUCE paints child components
    // after their parent's paint, so placed widgets cover any caption or drawing they overlap.
    void paint (juce::Graphics& g) override
    {
        g.fillAll (backdrop);
        g.setColour (themeColours().mutedText);
        g.setFont (makeSansMediumFont (12.0f));
        // Passing true to drawText lets text that is too wide end with an ellipsis instead of
        // spilling out of its area.
        for (const auto& c : captions)
            g.drawText (c.text, c.area, c.justification, true);
        for (const auto& d : drawings)
            d.drawable->drawWithin (g, d.area, juce::RectanglePlacement::centred, 1.0f);
    }

private:
    struct Caption
    {
        juce::String text;
        juce::Rectangle<int> area;
        juce::Justification justification;
    };
    struct Drawing
    {
        std::unique_ptr<juce::Drawable> drawable;
        juce::Rectangle<float> area;
    };

    juce::Colour backdrop;
    // Keeps every placed widget alive for as long as the sheet exists. The sheet is also their
    // parent component.
    std::vector<std::unique_ptr<juce::Component>> owned;
    std::vector<Caption> captions;
    std::vector<Drawing> drawings;
};

// Renders the sheet and its children at the given scale and writes the image as name plus ".png".
// At scale 3, a 368-pixel-wide sheet gives a 1104-pixel-wide image of the same layout. The result
// is whatever writePng reports.
bool save (Sheet& sheet, const juce::File& folder, const juce::String& name, float scale)
{
    return writePng (sheet.createComponentSnapshot (sheet.getLocalBounds(), true, scale), folder.getChildFile (name + ".png"));
}

// Builds one icon button styled for a row, using the icon's name as the component name and its SVG
// as the image.
std::unique_ptr<IconButton> iconButton (Icon icon, const IconButton::Style& style)
{
    auto b = std::make_unique<IconButton> (getIconName (icon));
    b->setStyle (style);
    b->setIcon (getIconSvg (icon));
    return b;
}

// Lays out a grid with one row per icon and style and one column per state, then writes it at
// scales 1 and 3.
bool renderButtons (const juce::File& folder)
{
    const Icon modeIcons[] { Icon::harmonicSliders, Icon::splineCurve, Icon::paintbrush, Icon::equation };
    const Icon optionIcons[] { Icon::paintbrush, Icon::paintRoller, Icon::sprayCan, Icon::smudge, Icon::texture, Icon::brushSizeSmall, Icon::brushSizeMedium, Icon::brushSizeLarge, Icon::magicWand, Icon::magnet, Icon::normalize, Icon::grid, Icon::oddSymmetry };
    const Icon barIcons[] { Icon::save, Icon::undo, Icon::redo };

    const int columnWidth = 44, left = 140, rowHeight = 40;
    // Counts 4 mode, 13 option, 3 bar and 2 chevron rows (22 in all) plus one more. The sheet's
    // height of 24 + 23 × 40 therefore leaves one row's height below the last button.
    const int rows = 1 + 4 + 13 + 3 + 2;
    // The width is the label column plus five 44-pixel state columns plus an 8-pixel margin: 140 +
    // 220 + 8 = 368.
    Sheet sheet (left + 5 * columnWidth + 8, 24 + rows * rowHeight, themeColours().background);

    for (int s = 0; s < 5; ++s)
        sheet.caption (nameOf (allStates[s]), { left + s * columnWidth, 4, columnWidth, 16 }, juce::Justification::centred);

    // The button rows start below the 24-pixel band that holds the state captions.
    int y = 24;
    const auto row = [&] (Icon icon, const IconButton::Style& style, int w, int h, const juce::String& label)
    {
        sheet.caption (label, { 6, y, left - 8, rowHeight });
        for (int s = 0; s < 5; ++s)
        {
            // Centres each button in its column. A 24-pixel option button sits (44 − 24) / 2 = 10
            // pixels in from the column's left edge.
            const int x = left + s * columnWidth + (columnWidth - w) / 2;
            // Centres the button vertically in its row. A 10-pixel-high chevron sits (40 − 10) / 2
            // = 15 pixels below the row's top.
            sheet.place (iconButton (icon, style), { x, y + (rowHeight - h) / 2, w, h }, allStates[s]);
        }
        // The lambda captures y by reference, so each call moves the next row down by one row
        // height.
        y += rowHeight;
    };

    for (const auto icon : modeIcons)
        row (icon, makeModeButtonStyle(), 30, 30, juce::String ("mode ") + getIconName (icon));
    for (const auto icon : optionIcons)
        row (icon, makeOptionButtonStyle(), 24, 24, juce::String ("option ") + getIconName (icon));
    for (const auto icon : barIcons)
        row (icon, Gui::PresetPanel::makeSaveButtonStyle(), 28, 28, getIconName (icon));
    row (Icon::chevronUp, Gui::PresetPanel::makeChevronButtonStyle(), 25, 10, "previous");
    row (Icon::chevronDown, Gui::PresetPanel::makeChevronButtonStyle(), 25, 10, "next");

    // Because of the short-circuit, the 3x file is written only if the 1x file was.
    return save (sheet, folder, "buttons", 1.0f) && save (sheet, folder, "buttons@3x", 3.0f);
}

// Draws every icon tinted in the icon colour on a 7-column grid of 88-pixel cells. The row count
// is rounded up: 20 icons give (20 + 6) / 7 = 3 rows.
bool renderIcons (const juce::File& folder)
{
    const int cell = 88, columns = 7;
    const int count = static_cast<int> (allIcons.size());
    Sheet sheet (columns * cell, ((count + columns - 1) / columns) * cell, themeColours().panelBackground);

    for (int i = 0; i < count; ++i)
    {
        const auto icon = allIcons[static_cast<size_t> (i)];
        // The icon's index fills the cells row by row. Index 9 lands in column 2 of row 1, at
        // (176, 88).
        const auto area = juce::Rectangle<int> ((i % columns) * cell, (i / columns) * cell, cell, cell);
        const bool chevron = icon == Icon::chevronUp || icon == Icon::chevronDown;
        // The icon box is worked out from the 88-pixel cell. reduced(20, 12) leaves 48 × 64,
        // trimming the bottom 16 leaves 48 × 48, and then a centred 48 × 48 box is kept, or 48 ×
        // 24 for the two chevrons.
        sheet.drawing (tintedCopy (parseSvg (getIconSvg (icon)).get(), themeColours().icon), area.reduced (20, 12).withTrimmedBottom (16).toFloat().withSizeKeepingCentre (48.0f, chevron ? 24.0f : 48.0f));
        // The name goes in the bottom 20 pixels of the cell, below the icon box.
        sheet.caption (getIconName (icon), area.withTrimmedTop (cell - 20), juce::Justification::centred);
    }

    return save (sheet, folder, "icons", 1.0f);
}

// Gives the normal and the hover state six colours each, listed position for position.
MultiLayerLogoButton::Style logoStyle()
{
    MultiLayerLogoButton::Style s;
    s.normalColours = { juce::Colour (0xffb2afaf), juce::Colour (0xffb2afaf), juce::Colour (0xff141414), juce::Colour (0xffb2afaf), juce::Colour (0xff141414), juce::Colour (0xffb2afaf) };
    s.hoverColours = { juce::Colour (0xffdbd7d7), juce::Colour (0xfffcada4), juce::Colour (0xff141414), juce::Colour (0xffdbd7d7), juce::Colour (0xff141414), juce::Colour (0xffe6877c) };
    s.logoSize = 48;
    s.padding = 2;
    s.cornerRadius = 6.0f;
    return s;
}

// Shows the logo in two 76-pixel cells. A 52-pixel button at x 12 sits centred in its cell, since
// (76 − 52) / 2 = 12.
bool renderLogo (const juce::File& folder)
{
    Sheet sheet (2 * 76, 76, themeColours().background);
    for (int i = 0; i < 2; ++i)
    {
        auto logo = std::make_unique<MultiLayerLogoButton> ("logo");
        logo->setStyle (logoStyle());
        logo->setLayers (getLogoLayerSvgs());
        // The second logo gets the synthesised pointer-enter, so it shows its hover colours.
        sheet.place (std::move (logo), { 12 + i * 76, 4, 52, 52 }, i == 0 ? State::normal : State::hover);
        sheet.caption (i == 0 ? "normal" : "hover", { i * 76, 58, 76, 16 }, juce::Justification::centred);
    }
    return save (sheet, folder, "logo", 1.0f) && save (sheet, folder, "logo@4x", 4.0f);
}

// One 96-pixel cell per skier pose. The sheet is four cells wide, so a pose at index 4 or later
// would be drawn past its right edge.
bool renderSkier (const juce::File& folder)
{
    Sheet sheet (4 * 96, 112, themeColours().panelBackground);
    int i = 0;
    for (const auto pose : allSkierPoses)
    {
        auto skier = parseSvg (getSkierSvg (pose));
        // Repaints the SVG's pure black and pure white as two greys of the same hue: black becomes
        // value 0.08 and white becomes value 0.7.
        skier->replaceColour (juce::Colours::black, juce::Colour::fromHSV (0.0167f, 0.02f, 0.08f, 1.0f));
        skier->replaceColour (juce::Colours::white, juce::Colour::fromHSV (0.0167f, 0.02f, 0.7f, 1.0f));
        // p is the bottom centre of the 64 × 64 box. For the second pose that is (144, 80), so the
        // box spans x 112 to 176 and y 16 to 80, and the caption starts below it at y 88.
        const auto p = juce::Point<float> (48.0f + 96.0f * static_cast<float> (i), 80.0f);
        sheet.drawing (std::move (skier), { p.x - 32.0f, p.y - 64.0f, 64.0f, 64.0f });
        sheet.caption (getSkierPoseName (pose), { 96 * i, 88, 96, 20 }, juce::Justification::centred);
        // The cell index is counted by hand because the loop runs over the poses themselves.
        ++i;
    }
    return save (sheet, folder, "skier", 1.0f) && save (sheet, folder, "skier@3x", 3.0f);
}

// Both backgrounds are transparent, so on and off differ only in the dot colour. Hover adds a fill
// and an outline at their own opacities.
InlineToggleButton::Style switchStyle()
{
    InlineToggleButton::Style s;
    s.labelColour = juce::Colour (0xffb2afaf);
    s.dotOffColour = juce::Colour (0xff524f4e);
    s.dotOnColour = juce::Colour (0xffe6877c);
    s.backgroundOffColour = s.backgroundOnColour = juce::Colours::transparentBlack;
    s.hoverFillColour = s.hoverOutlineColour = juce::Colour (0xff424140);
    s.hoverFillOpacity = 0.6f;
    s.hoverOutlineOpacity = 0.8f;
    s.font = makeSansMediumFont (14.0f);
    s.paddingX = 6;
    s.paddingY = 2;
    return s;
}

// Shows the preset name button, the switches, the knob labels, the balance read-out and a line in
// each font of the type scale, then writes the sheet at scales 1 and 2.
bool renderText (const juce::File& folder)
{
    Sheet sheet (760, 360, themeColours().background);

    // Preset button in its states.
    int x = 8;
    // Five 140-pixel buttons 148 pixels apart end at 8 + 4 × 148 + 140 = 740, inside the 760-pixel
    // sheet.
    for (const auto state : allStates)
    {
        auto button = std::make_unique<TextButton> ("presetButton");
        button->setStyle (PresetMenu::makeButtonStyle());
        button->setText ("Warm Tape");
        sheet.place (std::move (button), { x, 24, 140, 42 }, state);
        sheet.caption (nameOf (state), { x, 4, 140, 16 }, juce::Justification::centred);
        x += 148;
    }

    // Switches: off, on, hovered.
    x = 8;
    // Two labels times three states give six switches 84 pixels apart. The last one starts at 8 +
    // 5 × 84 = 428.
    for (const auto* text : { "DC Block", "Soft Clip" })
        for (const auto state : { State::normal, State::toggled, State::hover })
        {
            auto toggle = std::make_unique<InlineToggleButton> (text);
            toggle->setStyle (switchStyle());
            sheet.place (std::move (toggle), { x, 90, 76, 40 }, state);
            // The caption names what the state shows on a switch: toggled means on, hover means
            // hovered, and normal means off.
            sheet.caption (state == State::toggled ? "on" : (state == State::hover ? "hover" : "off"), { x, 72, 76, 16 }, juce::Justification::centred);
            x += 84;
        }

    // Knob labels and the harmonic balance read-out.
    const auto labelFont = makeFont (typeLabel);
    x = 8;
    for (const auto* text : { "Gain In", "Gain Out", "Mix" })
    {
        auto label = std::make_unique<TextLabel> (text);
        TextLabel::Style s;
        s.font = labelFont.font;
        s.textColour = juce::Colour (0xffb2afaf);
        s.disabledTextColour = juce::Colour (0xff524f4e);
        // The label's minimum height follows the font's line height, rounded to whole pixels.
        s.minHeight = juce::roundToInt (labelFont.lineHeight);
        label->setStyle (s);
        // The height is read after setStyle so it reflects the styled font, and before the move,
        // because label is empty once it has been moved into place.
        const auto height = label->getIdealHeight();
        sheet.place (std::move (label), { x, 150, 80, height });
        x += 88;
    }
    // x carries on from the three knob labels, so the two read-outs start at 8 + 3 × 88 = 272 and
    // 430.
    for (const bool highlighted : { false, true })
    {
        auto readout = std::make_unique<DynamicLabel>();
        DynamicLabel::Style s;
        s.textColour = themeColours().secondaryText;
        s.highlightColour = themeColours().accentText;
        readout->setStyle (s);
        readout->setText ("Harmonic Balance");
        // The second read-out is shown highlighted, so the two colours can be compared side by
        // side.
        readout->setHighlighted (highlighted);
        sheet.place (std::move (readout), { x, 150, 150, 20 });
        x += 158;
    }

    // The type scale.
    struct Sample
    {
        const char* name;
        juce::Font font;
    };
    const Sample samples[] {
        { "typeCode (mono 13)", makeFont (typeCode).font },
        { "typeMenu (rounded 16.05)", makeFont (typeMenu).font },
        { "typeHeading (rounded semibold 17.12)", makeFont (typeHeading).font },
        { "typeLabel (rounded medium 13.91)", makeFont (typeLabel).font },
        { "sans medium 14", makeSansMediumFont (14.0f) },
        { "mono medium 14", makeMonoMediumFont (14.0f) },
    };
    int y = 190;
    for (const auto& sample : samples)
    {
        // Every line repeats the same sample text after its font's name, so line widths and glyphs
        // can be compared directly.
        auto label = std::make_unique<TextLabel> (juce::String (sample.name) + ":  tanh(2x) + 0.25 sin(3x)  Oversample 16x  -6.0 dB");
        TextLabel::Style s;
        s.font = sample.font;
        s.justification = juce::Justification::centredLeft;
        s.textColour = themeColours().secondaryText;
        label->setStyle (s);
        sheet.place (std::move (label), { 8, y, 744, 26 });
        y += 27;
    }

    // Written at scales 1 and 2. The 2x file is skipped if the 1x file fails.
    return save (sheet, folder, "text", 1.0f) && save (sheet, folder, "text@2x", 2.0f);
}

// ---- Value controls, text input, chooser, tooltip strip ----------------------------------------

Rotary3DKnob::Style mixerKnobStyle()
{
    // Only these four colours are set; every other field keeps the Style type's defaults.
    Rotary3DKnob::Style s;
    s.trackColour = juce::Colour (0x336b6767);
    s.valueArcColour = juce::Colour (0xffe6877c);
    s.bodyColour = juce::Colour (0xff524f4e);
    s.pointerColour = juce::Colour (0xffe6877c);
    return s;
}

// The popup entry is filled by aggregate initialisation, so its values must follow the order of
// that type's members.
InlineComboBox::Style oversampleComboStyle()
{
    InlineComboBox::Style s;
    s.valueFont = makeMonoMediumFont (14.0f);
    s.labelFont = makeSansMediumFont (14.0f);
    s.labelColour = juce::Colour (0xffb2afaf);
    s.valueColour = juce::Colour (0xffe6877c);
    s.hoverBackgroundColour = juce::Colour (0xff424140);
    s.hoverBackgroundOpacity = 0.6f;
    s.hoverOutlineColour = juce::Colour (0xff424140);
    s.hoverOutlineOpacity = 0.8f;
    s.paddingX = 6;
    s.paddingY = 2;
    s.popup = { makeMonoMediumFont (14.0f), juce::Colour (0xff242323), juce::Colour (0xffb2afaf), juce::Colour (0xffe6877c), juce::Colour (0x99141414) };
    return s;
}

/** A scroll bar drawn by the harmonic row's look, in one pointer state. */
class ScrollBarSample : public juce::Component
{
public:
    // Pictures a scroll bar in a fixed pointer state. The over and down flags go straight to the
    // look-and-feel, so no mouse events are needed.
    ScrollBarSample (bool over, bool down)
        : isOver (over), isDown (down)
    {
        // Separate thumb colours for idle, hover and pressed, so each of the three samples tests a
        // different colour.
        CustomScrollBarLookAndFeel::Style s;
        s.thumbColour = juce::Colour (0x40b2afaf);
        s.thumbHoverColour = juce::Colour (0x66b2afaf);
        s.thumbPressedColour = juce::Colour (0x99b2afaf);
        s.trackColour = juce::Colours::transparentBlack;
        s.trackHoverColour = juce::Colour (0x0d524f4e);
        lookAndFeel.setStyle (s);
    }

    void paint (juce::Graphics& g) override
    {
        // Draws a horizontal bar whose thumb starts one fifth of the way in and is one third of
        // the width long. For the 290-pixel samples the thumb starts at 58 and is 96 pixels long.
        lookAndFeel.drawScrollbar (g, bar, 0, 0, getWidth(), getHeight(), false, getWidth() / 5, getWidth() / 3, isOver, isDown);
    }

private:
    CustomScrollBarLookAndFeel lookAndFeel;
    // drawScrollbar takes a ScrollBar reference. This one is constructed horizontal, to match the
    // false passed for the vertical flag in paint.
    juce::ScrollBar bar { false };
    bool isOver, isDown;
};

// Collects the value controls, text input, chooser, scroll bar and tooltip strip on one sheet,
// then writes it at scales 1 and 2.
bool renderControls (const juce::File& folder)
{
    Sheet sheet (640, 560, themeColours().background);

    // Harmonic sliders: the wavetable mix and seven amounts, then the states.
    sheet.caption ("harmonic sliders (20 x 100)", { 8, 4, 300, 16 });
    // Eight values: the first is for the slider labelled W, the rest are for sliders 1 to 7.
    const double amounts[] { 1.0, 0.8, 0.0, 0.33, 0.05, 0.2, 0.6, 0.5 };
    int x = 8;
    for (int i = 0; i < 8; ++i)
    {
        auto slider = std::make_unique<VerticalSlider>();
        slider->setStyle (makeHarmonicSliderStyle());
        slider->setLabel (i == 0 ? "W" : juce::String (i));
        slider->setRange (0.0, 1.0);
        // dontSendNotification sets the value without running any change callbacks.
        slider->setValue (amounts[i], juce::dontSendNotification);
        sheet.place (std::move (slider), { x, 24, 20, 100 });
        x += 22;
    }
    // After eight sliders 22 pixels apart, x is 8 + 8 × 22 = 184. The gap makes the state group
    // start at 208.
    x += 24;
    for (const auto state : { State::normal, State::hover, State::pressed, State::disabled })
    {
        auto slider = std::make_unique<VerticalSlider>();
        slider->setStyle (makeHarmonicSliderStyle());
        slider->setLabel ("3");
        slider->setRange (0.0, 1.0);
        slider->setValue (0.45, juce::dontSendNotification);
        // Centres the 20-pixel slider over its 52-pixel caption, since (52 − 20) / 2 = 16.
        sheet.place (std::move (slider), { x + 16, 24, 20, 100 }, state);
        sheet.caption (nameOf (state), { x, 126, 52, 16 }, juce::Justification::centred);
        x += 56;
    }

    // Mixer knobs at the editor's size and at a small and a large size.
    sheet.caption ("mixer knobs, 45 px as in the editor", { 8, 150, 300, 16 });
    x = 8;
    // The knob's two range ends and its middle, captioned as min, centre and max.
    for (const auto value : { -24.0, 0.0, 24.0 })
    {
        auto knob = std::make_unique<Rotary3DKnob>();
        knob->setStyle (mixerKnobStyle());
        knob->setRange (-24.0, 24.0, 0.01);
        knob->setValue (value, juce::dontSendNotification);
        sheet.place (std::move (knob), { x, 172, 45, 45 });
        // The caption is 8 pixels wider than the knob and starts 4 pixels to its left, so it stays
        // centred under the knob.
        sheet.caption (value < 0.0 ? "min" : (value > 0.0 ? "max" : "centre"), { x - 4, 218, 53, 16 }, juce::Justification::centred);
        x += 53;
    }
    for (const auto state : { State::hover, State::pressed, State::disabled })
    {
        auto knob = std::make_unique<Rotary3DKnob>();
        knob->setStyle (mixerKnobStyle());
        // A range different from the value row's, with the value at 70 % of it.
        knob->setRange (0.0, 100.0, 1.0);
        knob->setValue (70.0, juce::dontSendNotification);
        sheet.place (std::move (knob), { x, 172, 45, 45 }, state);
        sheet.caption (nameOf (state), { x - 4, 218, 53, 16 }, juce::Justification::centred);
        x += 53;
    }
    // The 32 and 80 pixel knobs are centred on y 194, about the centre of the 45-pixel row that
    // starts at 172. The 80-pixel knob therefore starts at 154.
    for (const auto size : { 32, 80 })
    {
        auto knob = std::make_unique<Rotary3DKnob>();
        knob->setStyle (mixerKnobStyle());
        knob->setRange (0.0, 1.0);
        knob->setValue (0.3, juce::dontSendNotification);
        sheet.place (std::move (knob), { x, 194 - size / 2, size, size });
        sheet.caption (juce::String (size) + " px", { x, 236, size, 16 }, juce::Justification::centred);
        // Each knob advances x by its own size plus a 12-pixel gap.
        x += size + 12;
    }

    // Equation input.
    sheet.caption ("equation input (empty, typed, read-only)", { 8, 290, 400, 16 });
    int y = 310;
    // The three texts give an empty, a typed and a one-character editor. The single "x" is what
    // marks the editor as read-only.
    for (const auto* text : { "", "tanh(3x) + 0.1 sin(5x); 0.5/n", "x" })
    {
        auto editor = std::make_unique<TextEditor> ("TextEditor");
        auto style = makeTextEditorStyle();
        style.readOnly = juce::String (text) == "x";
        editor->setStyle (style);
        editor->setText (text, false);
        sheet.place (std::move (editor), { 8, y, 300, 28 });
        y += 34;
    }

    // Oversampling chooser: normal, hovered, disabled.
    sheet.caption ("oversample chooser", { 330, 290, 300, 16 });
    x = 330;
    for (const auto state : { State::normal, State::hover, State::disabled })
    {
        auto combo = std::make_unique<InlineComboBox> ("Oversample");
        combo->setStyle (oversampleComboStyle());
        // Adds items 1x, 2x, 4x, 8x and 16x with ids 1 to 5. Item ids have to be non-zero, hence i
        // + 1.
        for (int i = 0; i < 5; ++i)
            combo->addItem (juce::String (1 << i) + "x", i + 1);
        // Id 3 is the third item, 4x.
        combo->setSelectedId (3);
        sheet.place (std::move (combo), { x, 310, 96, 40 }, state);
        sheet.caption (nameOf (state), { x, 352, 96, 16 }, juce::Justification::centred);
        x += 100;
    }

    // Harmonic row scroll bar: normal, over, pressed.
    sheet.caption ("scroll bar: normal, over, pressed", { 330, 380, 300, 16 });
    y = 400;
    // One sample each for idle, pointer over, and pointer over and held down.
    for (const auto& [over, down] : { std::pair { false, false }, std::pair { true, false }, std::pair { true, true } })
    {
        sheet.place (std::make_unique<ScrollBarSample> (over, down), { 330, y, 290, 8 });
        y += 14;
    }

    // Tooltip strip: a status line and a long tooltip cut short.
    sheet.caption ("tooltip strip", { 8, 450, 300, 16 });
    y = 470;
    for (const auto* text : { "Harmonic 3 Amount: 0.45", "Increase internal sampling rate to mitigate aliasing artifacts. And more text that cannot fit." })
    {
        auto panel = std::make_unique<TooltipDisplayPanel>();
        // Aggregate style: two colours, a font and an integer, in the order the style type
        // declares them.
        panel->setStyle ({ juce::Colour (0xff242323), juce::Colour (0xff6b6767), makeFont (typeLabel).font, 16 });
        // The provider captures its own copy of the text. refresh pulls the text into the panel
        // now, so it is there when the snapshot is taken.
        panel->setTextProvider ([t = juce::String (text)]
                                { return t; });
        panel->refresh();
        sheet.place (std::move (panel), { 8, y, 518, 20 });
        y += 28;
    }

    return save (sheet, folder, "controls", 1.0f) && save (sheet, folder, "controls@2x", 2.0f);
}

// ---- Mixer read-out and knob panel ------------------------------------------------------------

bool renderMixer (const juce::File& folder)
{
    // Declared before the sheet: the read-outs stop listening to them when the sheet goes.
    ui_test::ParameterHost host, openHosts[2];
    // The sheet is declared after the parameter hosts, so it is destroyed first.
    Sheet sheet (632, 280, themeColours().background);

    // The read-out at its editor size in its three pointer states.
    host.set ("inputGain", -12.5f);
    // Three read-outs 208 pixels apart, each reading the same host.
    int x = 8;
    for (const auto state : { State::normal, State::hover, State::pressed })
    {
        // The read-out is given the host's parameters. Setting inputGain beforehand means it shows
        // −12.5 from the start.
        auto readout = std::make_unique<MixerDisplay> (host.parameters);
        readout->setStyle (PluginProcessorEditor::makeMixerDisplayStyle());
        sheet.place (std::move (readout), { x, 24, 200, 40 }, state);
        sheet.caption (nameOf (state), { x, 4, 200, 16 }, juce::Justification::centred);
        x += 208;
    }

    // The knob panel open above the read-out, as the editor shows it, at two settings.
    struct Setting
    {
        float inputGain, outputGain, mix;
        const char* caption;
    };
    // Each setting holds the gains, the mix and the caption for one open panel.
    const Setting settings[] { { -12.5f, 0.0f, 100.0f, "open: -12.5 dB in, unity out, fully wet" }, { 18.0f, -24.0f, 35.0f, "open: driven hard, mostly dry" } };
    x = 8;
    for (int i = 0; i < 2; ++i)
    {
        const auto& setting = settings[i];
        // Each open panel gets its own host, so its read-out shows its own values and not the
        // first row's.
        auto& values = openHosts[i];
        values.set ("inputGain", setting.inputGain);
        values.set ("outputGain", setting.outputGain);
        values.set ("dry_wet_mix", setting.mix);

        auto panel = std::make_unique<ui_panels::MixerControlsPanel>();
        panel->setStyle (PluginProcessorEditor::makeMixerPanelStyle());
        // The panel's knobs are not tied to the hosts, so they are given the same three values by
        // hand, in the same order.
        const auto knobs = panel->getKnobs();
        knobs[0]->setValue (setting.inputGain, juce::dontSendNotification);
        knobs[1]->setValue (setting.outputGain, juce::dontSendNotification);
        knobs[2]->setValue (setting.mix, juce::dontSendNotification);
        // The panel's bottom edge at 210 meets the top of the read-out placed under it.
        sheet.place (std::move (panel), { x, 110, 200, 100 });

        auto readout = std::make_unique<MixerDisplay> (values.parameters);
        readout->setStyle (PluginProcessorEditor::makeMixerDisplayStyle());
        // The read-out is put in the hover state to go with the open panel above it.
        sheet.place (std::move (readout), { x, 210, 200, 40 }, State::hover);
        sheet.caption (setting.caption, { x, 256, 300, 16 });
        // The second column starts at 320, so its 200-pixel panel and 300-pixel caption end inside
        // the 632-pixel sheet.
        x += 312;
    }

    return save (sheet, folder, "mixer", 1.0f) && save (sheet, folder, "mixer@2x", 2.0f);
}

// ---- Settings strip in the editor ------------------------------------------------------------

bool renderSettingsStrip (const juce::File& folder)
{
    test_support::TemporaryPresetFolders presetFolders; // the processors keep their presets there

    // One picture of the editor's bottom strip: its caption, the window size it is taken at, and
    // what to do to the processor and editor before the snapshot.
    struct Shot
    {
        juce::String caption;
        int width, height;
        std::function<void (PluginAudioProcessor&, PluginProcessorEditor&)> prepare;
    };
    // Turns a value in the parameter's own units into its 0-to-1 form and sets it with a host
    // notification. For example, 6 dB on a −24 to 24 dB range would give 0.625.
    const auto setParameter = [] (PluginAudioProcessor& p, const char* id, float value)
    {
        auto* parameter = p.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    };
    // Synthesises a pointer entering the middle of a component.
    const auto hover = [] (juce::Component& c)
    { ui_test::mouse::enter (c, c.getLocalBounds().getCentre().toFloat()); };

    const std::vector<Shot> shots {
        { "default settings (518 wide)", 518, 647, [] (PluginAudioProcessor&, PluginProcessorEditor&) {} },
        { "8x, DC Block off, pointer on the oversample chooser", 518, 647, [&] (PluginAudioProcessor& p, PluginProcessorEditor& e)
          {
              // The caption names this setting 8x. Both changes go through the processor's
              // undo-aware setters.
              p.setOversamplingIndexWithUndo (3);
              p.setDCBlockingEnabledWithUndo (false);
              // Runs the message loop for a while so that changes handled on the message thread
              // reach the editor before the pointer is placed.
              test_support::runMessageLoop (50);
              hover (*ui_test::findFirst<InlineComboBox> (e));
          } },
        { "pointer on Soft Clip", 518, 647, [&] (PluginAudioProcessor&, PluginProcessorEditor& e)
          {
              // More than one switch can exist, so the one to hover is picked by its text.
              for (auto* toggle : ui_test::findAll<InlineToggleButton> (e))
                  if (toggle->getButtonText() == "Soft Clip")
                      hover (*toggle);
          } },
        { "knob panel open: +6.0 dB in, -3.5 dB out, 70 % wet", 518, 647, [&] (PluginAudioProcessor& p, PluginProcessorEditor& e)
          {
              setParameter (p, "inputGain", 6.0f);
              setParameter (p, "outputGain", -3.5f);
              setParameter (p, "dry_wet_mix", 70.0f);
              test_support::runMessageLoop (50);
              hover (*ui_test::findFirst<MixerDisplay> (e));
          } },
        { "smallest window (400 wide), knob panel open", 400, 500, [&] (PluginAudioProcessor&, PluginProcessorEditor& e)
          { hover (*ui_test::findFirst<MixerDisplay> (e)); } },
    };

    // Only the bottom 160 pixels of each editor are pictured, under a 20-pixel caption.
    const int footHeight = 160, captionHeight = 20;
    for (const float scale : { 1.0f, 2.0f })
    {
        // The image is 518 wide and five shots times 180 pixels high, all times scale: 518 × 900
        // at 1x and 1036 × 1800 at 2x. The final true clears it to transparent before the fill.
        juce::Image sheet (juce::Image::ARGB, juce::roundToInt (518 * scale), juce::roundToInt (static_cast<float> (shots.size() * (footHeight + captionHeight)) * scale), true);
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff1b1a1a));
        int y = 0;
        for (const auto& shot : shots)
        {
            // A new processor and editor for each shot, so one shot's settings and hover state
            // never carry over into the next.
            PluginAudioProcessor processor (presetFolders.locations());
            auto editor = std::make_unique<PluginProcessorEditor> (processor);
            // The size is set before prepare, so the components it searches for and hovers already
            // have their laid-out bounds.
            editor->setSize (shot.width, shot.height);
            // The strip is pictured straight after prepare, with no message loop run in between.
            shot.prepare (processor, *editor);

            g.setColour (themeColours().mutedText);
            g.setFont (makeSansMediumFont (12.0f * scale));
            // The caption box is given in unscaled units and then scaled, like the 12-point font,
            // so it lines up with the scaled snapshot.
            g.drawText (shot.caption, juce::Rectangle<float> (8.0f, static_cast<float> (y), 500.0f, captionHeight).transformedBy (juce::AffineTransform::scale (scale)), juce::Justification::centredLeft);
            y += captionHeight;
            // Takes the bottom footHeight rows of the editor, starting at y 487 for the 647-high
            // window and 340 for the 500-high one, rendered at the sheet's scale.
            const auto foot = editor->createComponentSnapshot ({ 0, shot.height - footHeight, shot.width, footHeight }, true, scale);
            // The 400-wide shot leaves the right-hand part of its row in the sheet's fill.
            g.drawImageAt (foot, 0, juce::roundToInt (static_cast<float> (y) * scale));
            y += footHeight;
            // The editor is destroyed here, while its processor still exists. The processor goes
            // at the end of the loop body.
            editor.reset();
        }

        // The sheet is a bare image, not a component, so it is written here rather than through
        // save.
        const auto file = folder.getChildFile (scale > 1.0f ? "settings-strip@2x.png" : "settings-strip.png");
        // FileOutputStream appends to an existing file, so an old picture is deleted first to keep
        // it from being added to.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        const bool ok = out.openedOk() && png.writeImageToStream (sheet, out);
        // Prints one status line per file, with the same wording for success and failure either
        // way.
        std::cout << (ok ? "wrote " : "FAILED ") << file.getFullPathName() << "\n";
        if (! ok)
            return false;
    }
    return true;
}

// ---- Curve view --------------------------------------------------------------------------------

/** The display curve of a model, as the editor hands it to the view on a display tick. */
std::vector<juce::Point<double>> displayCurve (dsp_core::TransferFunctionEngine& engine)
{
    // The engine is rendered first so that the visualiser curve reflects the current model.
    engine.renderSynchronously();
    const auto* values = engine.getVisualizerCurve();
    const int n = dsp_core::TransferFunctionEngine::displayCurveSize;
    std::vector<juce::Point<double>> points;
    for (int i = 0; i < n; ++i)
        points.push_back ({ static_cast<double> (i) / (n - 1) * 2.0 - 1.0, values[i] });
    return points;
}

/** A curve view of the editor's size and style, as the transfer-function panel sets it up. */
std::unique_ptr<WaveformVisualizer> editorView()
{
    // Gives every visualiser picture the same grid spacing, style and input-level setting before a
    // picture changes any of them.
    auto view = std::make_unique<WaveformVisualizer>();
    view->setGridSpacing (0.1);
    view->setStyle (makeVisualiserStyle());
    view->setInputLevelEnabled (true);
    return view;
}

bool renderVisualiser (const juce::File& folder)
{
    // One visualiser the size of the editor's curve area. Each block below builds its own engine,
    // sheet and view.
    const juce::Rectangle<int> area { 0, 0, 518, 420 };

    // Identity: a fresh engine's curve.
    {
        dsp_core::TransferFunctionEngine engine;
        Sheet sheet (area.getWidth(), area.getHeight(), themeColours().panelBackground);
        auto view = editorView();
        view->setCurve (displayCurve (engine));
        sheet.place (std::move (view), area);
        if (! save (sheet, folder, "visualiser-identity", 1.0f))
            return false;
    }

    // A soft-clipping curve with the input level lighting the part of it the signal reaches.
    {
        dsp_core::TransferFunctionEngine engine;
        auto& model = engine.getTransferFunction();
        {
            // The scope groups the table writes and ends before the render mode is changed.
            dsp_core::LayeredTransferFunction::BatchScope batch (model);
            for (int i = 0; i < model.getTableSize(); ++i)
                model.setBaseLayerValue (i, std::tanh (3.0 * model.indexToX (i)) / std::tanh (3.0));
        }
        model.setRenderMode (dsp_core::LayeredTransferFunction::RenderMode::Base); // as the painting and equation modes show it
        Sheet sheet (area.getWidth(), area.getHeight(), themeColours().panelBackground);
        auto view = editorView();
        view->setCurve (displayCurve (engine));
        view->setInputLevel (0.5);
        // Overrides the 0.1 spacing that editorView set.
        view->setGridSpacing (0.125); // the coarse snapping grid
        sheet.place (std::move (view), area);
        if (! save (sheet, folder, "visualiser-tanh-level", 1.0f))
            return false;
    }

    // The spline mode: handles on the anchors, one selected, one hovered, a rubber band.
    {
        dsp_core::TransferFunctionEngine engine;
        auto& model = engine.getTransferFunction();
        std::vector<dsp_core::SplineAnchor> anchors { { -1.0, -1.0 }, { -0.55, -0.8 }, { -0.1, 0.05 }, { 0.35, 0.7 }, { 0.7, 0.82 }, { 1.0, 0.9 } };
        // Tangents are computed before the anchors are handed to the spline layer, so the layer
        // receives anchors that already have them.
        dsp_core::SplineFitter::computeTangents (anchors, {});
        model.getSplineLayer().setAnchors (anchors);
        model.setRenderMode (dsp_core::LayeredTransferFunction::RenderMode::Spline);

        Sheet sheet (area.getWidth(), area.getHeight(), themeColours().panelBackground);
        auto view = editorView();
        view->setCurve (displayCurve (engine));
        view->setGridSpacing (0.125);
        view->setAnchorMode (WaveformVisualizer::anchorsShown);
        std::vector<DisplayAnchor> shown;
        for (size_t k = 0; k < anchors.size(); ++k)
            shown.push_back ({ static_cast<int> (k), (anchors[k].x + 1.0) / 2.0, (anchors[k].y + 1.0) / 2.0 });
        // The bounds are set here, before the anchors, selection and marquee are given. place sets
        // the same area again afterwards.
        view->setBounds (area);
        view->setDisplayAnchors (shown);
        // Anchor 3 is selected and anchor 2 is hovered, by the indices given as ids above.
        view->setSelectedAnchors ({ 3 });
        view->setAnchorHovered (2, true);
        // The marquee is a rectangle in the view's own pixels.
        view->setMarquee ({ 330.0f, 60.0f, 120.0f, 90.0f });
        sheet.place (std::move (view), area);
        if (! save (sheet, folder, "visualiser-spline", 1.0f) || ! save (sheet, folder, "visualiser-spline@2x", 2.0f))
            return false;
    }

    // The painting mode: crosshair-free pointer with the roller's brush circle.
    {
        dsp_core::TransferFunctionEngine engine;
        Sheet sheet (area.getWidth(), area.getHeight(), themeColours().panelBackground);
        auto view = editorView();
        view->setCurve (displayCurve (engine));
        view->setBrushCursorVisible (true);
        view->setBrushCursorRadius (25);
        // Places the brush cursor at (0.3, 0.3) of the view, with the 25 radius set just above.
        view->showCursorAt (0.3, 0.3);
        sheet.place (std::move (view), area);
        // This is the last block, so its save result is the function's result.
        return save (sheet, folder, "visualiser-brush", 1.0f);
    }
}

// ---- Spline mode ---------------------------------------------------------------------------------

/** The spline mode laid over a curve view of the editor's size, wired as the mode coordinator wires them. */
class SplineModeScene : public juce::Component
{
public:
    // The coordinator is set on the controller before anything else uses it. The grid lines are
    // drawn at half the controller's snap step, so a step of 0.25 gives lines every 0.125.
    SplineModeScene()
    {
        controller.setModeCoordinator (&coordinator);
        view.setStyle (makeVisualiserStyle());
        view.setGridSpacing (controller.getGridSnapSettings().step * 0.5);
        view.setAnchorMode (WaveformVisualizer::anchorsShown);
        addAndMakeVisible (view);
        addAndMakeVisible (mode);
        // Every state update the mode reports is turned into view calls by show.
        mode.onStateUpdate = [this] (const transfer_function_editor::SplineStateUpdate& u)
        { show (u); };
    }

    // The mode is deactivated before the controller lets go of the coordinator. Both happen before
    // the members themselves are destroyed.
    ~SplineModeScene() override
    {
        mode.deactivate();
        controller.setModeCoordinator (nullptr);
    }

    // Order matters. Symmetry is set first, through the controller with an empty undo name. Then
    // the anchors and the spline render mode are written to the model, and only then is the mode
    // activated with a snapshot that includes them.
    void start (const std::vector<dsp_core::SplineAnchor>& anchors, bool oddSymmetry)
    {
        controller.setOddSymmetryEnabledWithUndo (oddSymmetry, "");
        model().getSplineLayer().setAnchors (anchors);
        model().setRenderMode (dsp_core::LayeredTransferFunction::RenderMode::Spline);
        mode.activate (controller.captureSnapshot());
        refresh();
    }

    /** What the editor does on a display tick: the curve and the anchors as they are now. */
    void refresh()
    {
        view.setCurve (displayCurve (engine));
        std::vector<DisplayAnchor> shown;
        const auto& anchors = mode.getAnchors();
        // The ids come from the mode, and x and y are mapped from −1..1 to 0..1 for the view.
        for (size_t k = 0; k < anchors.size(); ++k)
            shown.push_back ({ mode.getAnchorId (static_cast<int> (k)), (anchors[k].x + 1.0) / 2.0, (anchors[k].y + 1.0) / 2.0 });
        view.setDisplayAnchors (shown);
    }

    // Converts a current anchor to pixels by index into the mode's anchor list. The index must be
    // within that list.
    juce::Point<float> pixelOfAnchor (int index) const { return mode.anchorToPixel (mode.getAnchors()[static_cast<size_t> (index)]); }
    juce::Point<float> pixelOf (double x, double y) const { return mode.anchorToPixel ({ x, y }); }

    dsp_core::LayeredTransferFunction& model() { return engine.getTransferFunction(); }

    void resized() override
    {
        view.setBounds (getLocalBounds());
        mode.setBounds (getLocalBounds());
        // The mode is told both its own bounds and the view's plot area, so its pixel-to-curve
        // mapping matches what the view draws. This runs when place sets the scene's bounds, which
        // is before start.
        mode.setVisualizerBounds (getLocalBounds().toFloat(), view.getPlotArea());
    }

    SplineMode& getMode() noexcept { return mode; }

private:
    // A coordinator that always reports spline mode and ignores requests to switch.
    struct SplineCoordinator : transfer_function_editor::IModeCoordinator
    {
        transfer_function_editor::EditingMode getEditingMode() const override { return transfer_function_editor::EditingMode::Spline; }
        void setEditingMode (transfer_function_editor::EditingMode) override {}
    };

    // Turns the flagged parts of an update into view calls. Hover and drag first clear the
    // previous id, then mark and remember the new one. Both remembered ids start at −1.
    void show (const transfer_function_editor::SplineStateUpdate& u)
    {
        using Update = transfer_function_editor::SplineStateUpdate;
        if ((u.flags & Update::HoverChanged) != 0)
        {
            view.setAnchorHovered (hovered, false);
            view.setAnchorHovered (hovered = u.hoveredId, true);
        }
        if ((u.flags & Update::DragChanged) != 0)
        {
            view.setAnchorPressed (pressed, false);
            view.setAnchorPressed (pressed = u.draggedId, true);
        }
        if ((u.flags & Update::SelectionChanged) != 0)
            view.setSelectedAnchors (u.selectedIds);
        if ((u.flags & Update::MarqueeChanged) != 0)
        {
            // An empty marquee means the rubber band has ended, so it is hidden rather than drawn
            // with zero size.
            if (u.marquee.isEmpty())
                view.hideMarquee();
            else
                view.setMarquee (u.marquee);
        }
    }

    // Members are built in declaration order: the engine and undo manager before the controller
    // that refers to them, and the controller before the mode that takes it. They are destroyed in
    // reverse.
    dsp_core::TransferFunctionEngine engine;
    juce::UndoManager undoManager;
    transfer_function_editor::Controllers::TransferFunctionController controller { engine.getTransferFunction(), &undoManager };
    SplineCoordinator coordinator;
    WaveformVisualizer view;
    SplineMode mode { controller };
    // The last hover and drag ids sent to the view, so they can be cleared when the next update
    // comes.
    int hovered = -1;
    int pressed = -1;
};

// Two spline-mode pictures driven by synthesised mouse input. Each gesture is held while its
// picture is saved and released afterwards.
bool renderSplineMode (const juce::File& folder)
{
    const juce::Rectangle<int> area { 0, 0, 518, 420 };
    const auto leftButton = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    // commandModifier is Ctrl on Windows and Linux and Cmd on macOS, combined here with the held
    // left button.
    const auto ctrlLeft = juce::ModifierKeys (juce::ModifierKeys::commandModifier | juce::ModifierKeys::leftButtonModifier);

    // Two anchors Ctrl-selected, one hovered, and a Ctrl rubber band adding a third; the corner
    // anchors sit on the plot's corners.
    {
        Sheet sheet (area.getWidth(), area.getHeight(), themeColours().panelBackground);
        auto& scene = sheet.place (std::make_unique<SplineModeScene>(), area);
        scene.start ({ { -1.0, -1.0 }, { -0.6, -0.75 }, { -0.2, -0.1 }, { 0.15, 0.45 }, { 0.55, 0.7 }, { 1.0, 1.0 } }, false);
        auto& mode = scene.getMode();
        // Command-clicks on anchors 1 and 4 should leave both selected, as the caption describes.
        ui_test::mouse::click (mode, scene.pixelOfAnchor (1), juce::ModifierKeys::commandModifier);
        ui_test::mouse::click (mode, scene.pixelOfAnchor (4), juce::ModifierKeys::commandModifier);
        // A move with no button held leaves the pointer over the last anchor, so it shows as
        // hovered.
        ui_test::mouse::move (mode, scene.pixelOfAnchor (5));
        ui_test::mouse::press (mode, scene.pixelOf (-0.45, 0.2), ctrlLeft);
        // With Ctrl held, dragging from (−0.45, 0.2) to (0, −0.35) draws the rubber band, which
        // stays open because there has been no release yet.
        ui_test::mouse::drag (mode, scene.pixelOf (0.0, -0.35), ctrlLeft);
        // The anchors and the curve are fetched again after the gestures, as a display tick would.
        scene.refresh();
        if (! save (sheet, folder, "spline-mode", 1.0f) || ! save (sheet, folder, "spline-mode@2x", 2.0f))
            return false;
        // The band is released only after both files are written.
        ui_test::mouse::release (mode, scene.pixelOf (0.0, -0.35));
    }

    // Odd symmetry over a fitted soft-clip curve: an anchor dragged with its partner following,
    // the status line showing where it is.
    {
        // 24 extra pixels below the plot hold the status text.
        Sheet sheet (area.getWidth(), area.getHeight() + 24, themeColours().panelBackground);
        auto& scene = sheet.place (std::make_unique<SplineModeScene>(), area);
        {
            auto& model = scene.model();
            dsp_core::LayeredTransferFunction::BatchScope batch (model);
            for (int i = 0; i < model.getTableSize(); ++i)
                model.setBaseLayerValue (i, std::tanh (3.0 * model.indexToX (i)) / std::tanh (3.0));
        }
        // The soft-clip shape is in the base table and shown in base mode until start switches to
        // spline mode.
        scene.model().setRenderMode (dsp_core::LayeredTransferFunction::RenderMode::Base);
        // No anchors are given and odd symmetry is on. The anchors then come from the mode itself,
        // and the drag below depends on there being at least two.
        scene.start ({}, true);
        auto& mode = scene.getMode();
        // The second-to-last anchor in the mode's list.
        const int dragged = static_cast<int> (mode.getAnchors().size()) - 2;
        ui_test::mouse::press (mode, scene.pixelOfAnchor (dragged), leftButton);
        juce::Thread::sleep (10);
        ui_test::mouse::drag (mode, scene.pixelOf (0.6, 0.55), leftButton);
        scene.refresh();
        // The status text is read after the drag, so it describes where the anchor was dragged.
        sheet.caption (mode.getStatusText(), { 8, area.getBottom() + 2, 300, 20 });
        if (! save (sheet, folder, "spline-mode-symmetric", 1.0f))
            return false;
        ui_test::mouse::release (mode, scene.pixelOf (0.6, 0.55));
    }

    return true;
}

// ---- Editing modes ------------------------------------------------------------------------------

/** An engine, its undo history and the edit controller over them, as the processor holds them. */
struct EditingRig
{
    // Declared before the controller, which is built from them in the order given here.
    dsp_core::TransferFunctionEngine engine;
    juce::UndoManager undoManager;
    transfer_function_editor::Controllers::TransferFunctionController controller { engine.getTransferFunction(), &undoManager };
};

// The transfer-function panel's fill, behind the mode rows.
const juce::Colour panelFill = juce::Colour::fromHSV (0.0167f, 0.02f, 0.14f, 1.0f);

// The rows as the panel lays them out in the editor's default size: 514 wide, 28 and 96 high.
constexpr int rowWidth = 514;

bool renderEquationMode (const juce::File& folder)
{
    EditingRig rig;
    // Four rows, each a 28-pixel editor under an 18-pixel caption, at a 52-pixel pitch: 4 × 52 + 8
    // = 216 pixels.
    Sheet sheet (rowWidth + 16, 4 * 52 + 8, panelFill);

    const auto row = [&] (int index, const juce::String& caption, const std::function<void (EquationMode&)>& prepare)
    {
        // Each row has its own mode object, but all four share the one rig and its controller.
        auto mode = std::make_unique<EquationMode> (rig.controller);
        mode->showError = [] (const juce::String&) {};
        // Row i's editor starts at 26 + 52i and its caption 20 pixels higher, at 6 + 52i.
        auto& m = sheet.place (std::move (mode), { 8, 26 + index * 52, rowWidth, 28 });
        prepare (m);
        sheet.caption (caption, { 8, 6 + index * 52, rowWidth, 18 });
    };

    row (0, "first entry", [&] (EquationMode& m)
         { m.activate (rig.controller.captureSnapshot()); });
    row (1, "empty: the hint", [&] (EquationMode& m)
         {
             m.activate (rig.controller.captureSnapshot());
             // The editor is cleared after activate, so whatever activate put in it is removed and
             // the empty state is pictured.
             m.getEditor().clear(); });
    row (2, "base and harmonic recipe", [&] (EquationMode& m)
         {
             m.activate (rig.controller.captureSnapshot());
             m.getEditor().setText ("tanh(3x) + 0.1 sin(5 pi x) ; 0.5/n^2", false); });
    row (3, "another mode is current (disabled)", [&] (EquationMode& m)
         {
             m.activate (rig.controller.captureSnapshot());
             // Activated and then deactivated, so the row is pictured as it looks when another
             // mode is in use.
             m.deactivate(); });

    return save (sheet, folder, "equation-mode", 1.0f) && save (sheet, folder, "equation-mode@2x", 2.0f);
}

// Four harmonic rows, each on its own rig, followed by three balance displays. A slider press is
// held until both files are written.
bool renderHarmonicMode (const juce::File& folder)
{
    Sheet sheet (rowWidth + 16, 4 * 122 + 60, panelFill);
    std::vector<std::unique_ptr<EditingRig>> rigs;

    // Each row edits a curve of its own; `prepare` sets it up before the mode is shown.
    const auto row = [&] (int index, const juce::String& caption, const std::function<void (EditingRig&)>& prepare) -> HarmonicMode&
    {
        // Each rig sits behind a unique_ptr, so a rig's address, which its controller and mode
        // rely on, survives when the vector grows.
        auto& rig = *rigs.emplace_back (std::make_unique<EditingRig>());
        prepare (rig);
        auto& mode = sheet.place (std::make_unique<HarmonicMode> (rig.controller), { 8, 26 + index * 122, rowWidth, 96 });
        // The mode is activated after prepare, so the snapshot holds the recipe.
        mode.activate (rig.controller.captureSnapshot());
        sheet.caption (caption, { 8, 6 + index * 122, rowWidth, 18 });
        return mode;
    };

    // Every harmonic with a falling recipe.
    const auto fallingRecipe = [] (EditingRig& rig)
    {
        rig.controller.setOddSymmetryEnabledWithUndo (false, {});
        auto& model = rig.engine.getTransferFunction();
        // Coefficient 0 gets 0.8 and harmonic n gets 1/n, so harmonic 4 is 0.25, for every slider
        // the mode has.
        model.setCoefficient (0, 0.8);
        for (int n = 1; n < HarmonicMode::numSliders; ++n)
            model.setCoefficient (n, 1.0 / n);
    };

    row (0, "fresh curve under odd symmetry: 21 sliders, the row fits", [] (EditingRig&) {});
    row (1, "all 41 with a falling recipe: the row scrolls, shaded where it goes on", fallingRecipe);
    // Scrolls the row's viewport 300 pixels to the right.
    row (2, "scrolled to the middle", fallingRecipe).getViewport().setViewPosition (300, 0);

    // A slider being dragged and another under the pointer.
    auto& dragged = row (3, "harmonic 5 being dragged, harmonic 3 under the pointer", fallingRecipe);
    auto& fifth = dragged.getSlider (5);
    // The grip is 12 pixels in and 35 % of the slider's height down.
    const juce::Point<float> grip { 12.0f, static_cast<float> (fifth.getHeight()) * 0.35f };
    // The press is held through both saves, so the slider is pictured mid-drag.
    ui_test::mouse::press (fifth, grip);
    ui_test::mouse::enter (dragged.getSlider (3), { 12.0f, 40.0f });

    // The balance display by itself.
    const int shown[] { -1, 0, 40 };
    for (int i = 0; i < 3; ++i)
    {
        auto display = std::make_unique<ui_components::HarmonicBalanceDisplay>();
        display->setActiveHarmonic (shown[i]);
        // The displays are 140 pixels apart below the four rows, at y 518.
        sheet.place (std::move (display), { 8 + i * 140, 4 * 122 + 30, 132, 18 });
    }
    sheet.caption ("balance display: no slider, the wavetable mix, harmonic 40", { 8, 4 * 122 + 10, rowWidth, 18 });

    const bool ok = save (sheet, folder, "harmonic-mode", 1.0f) && save (sheet, folder, "harmonic-mode@2x", 2.0f);
    // Released only after both files are written.
    ui_test::mouse::release (fifth, grip);
    return ok;
}

// ---- Preset bar and its menu ------------------------------------------------------------------

/** Preset folders inside a temporary folder, and a manager whose current preset each picture sets. */
struct PresetLibrary
{
    // Builds a small factory tree and user tree of preset files, each file holding only "x", then
    // has the manager scan them.
    PresetLibrary()
    {
        for (const auto* path : { "Bass/Deep.tfunc", "Bass/Warm.tfunc", "Clean.tfunc", "Leads/Hot.tfunc", "Tape Saturation.tfunc" })
            add (factory, path);
        for (const auto* path : { "Mine.tfunc", "My.Preset.tfunc", "Kits/Drums/Snare.tfunc", "Overdriven Cassette Deck With Wow.tfunc" })
            add (user, path);
        manager.rescanPresets();
    }

    // The whole temporary tree goes with the library.
    ~PresetLibrary() { root.deleteRecursively(); }

    static void add (const juce::File& folder, const char* path)
    {
        const auto file = folder.getChildFile (path);
        // Paths with folders, such as Kits/Drums/Snare.tfunc, need their parent folders created
        // before the file.
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("x");
    }

    // A name that does not exist yet, so each library gets its own folder even when more than one
    // is made in the same run.
    juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("veltrane-screenshots", "", false);
    juce::File factory = root.getChildFile ("Factory");
    juce::File user = root.getChildFile ("User");
    // Read by the manager through the lambda below. It is declared before the manager, so it
    // already exists when the manager is constructed.
    juce::String current;
    // Of the three callbacks given to the manager, the first ignores its block, the second always
    // returns false, and the third reports current.
    Service::PresetManager manager {
        [] (juce::MemoryBlock&) {},
        [] (const void*, int, const juce::File&)
        { return false; },
        [this]
        { return current; },
        "tfunc",
        factory,
        user
    };
};

// Depth-first search of a component tree for a name. It returns the first match, checking each
// child before that child's own children, or nullptr if nothing matches.
juce::Component* findNamed (juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
    {
        if (child->getName() == name)
            return child;
        if (auto* found = findNamed (*child, name))
            return found;
    }
    return nullptr;
}

/** The editor header's fill and faint outline, which the bar sits on. */
struct HeaderBackdrop : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        // Inset by half a pixel so the 1-pixel outline falls on pixel centres and is not clipped
        // at the edges.
        const auto area = getLocalBounds().toFloat().reduced (0.5f);
        g.setColour (themeColours().background);
        g.fillRoundedRectangle (area, 6.0f);
        g.setColour (themeColours().divider.withAlpha (0.3f));
        g.drawRoundedRectangle (area, 6.0f, 1.0f);
    }
};

/** The preset bar as the editor's header sizes and styles it. */
std::unique_ptr<Gui::PresetPanel> headerPresetBar (Service::PresetManager& manager)
{
    auto bar = std::make_unique<Gui::PresetPanel> (manager);
    bar->setStyle (PluginProcessorEditor::makePresetPanelStyle());
    // Set to an empty action, so nothing runs if the bar triggers it.
    bar->onInitializePreset = [] {};
    return bar;
}

// In the 518-pixel window the header leaves the bar 518 - 132 pixels, 42 high.
constexpr int presetBarWidth = 386;
// Fits inside the 50-pixel header backdrop with 4 pixels above and below.
constexpr int presetBarHeight = 42;

bool renderPresetBar (const juce::File& folder)
{
    PresetLibrary library;
    struct Row
    {
        const char* caption;
        const char* current;
        const char* pointerOver;
        bool pressed;
        // Only the row that clicks sets this field; every other row leaves it false.
        bool clicked = false;
    };
    const Row rows[] {
        { "no preset yet", "", nullptr, false },
        { "current preset Warm", "Factory/Bass/Warm.tfunc", nullptr, false },
        { "mouse over the name", "Factory/Bass/Warm.tfunc", "presetButton", false },
        { "name pressed", "Factory/Bass/Warm.tfunc", "presetButton", true },
        { "mouse over save", "User/My.Preset.tfunc", "save", false },
        { "next pressed", "User/My.Preset.tfunc", "next preset", true },
        { "a long name", "User/Overdriven Cassette Deck With Wow.tfunc", nullptr, false },
        { "next clicked, no preset would load", "User/My.Preset.tfunc", "next preset", false, true },
        { "a name whose bytes are not all UTF-8", "User/Caf\xe9 Cr\xe8"
                                                  "me \xc0\xaf Brul\xc3\xa9"
                                                  "e.tfunc",
          nullptr,
          false },
    };

    // Each row is an 18-pixel caption above a 50-pixel backdrop, in a 70-pixel step.
    const int rowHeight = 50 + 20;
    // Nine rows of 70 pixels give a sheet 630 pixels high.
    Sheet sheet (518, static_cast<int> (std::size (rows)) * rowHeight, themeColours().panelBackground);
    int y = 0;
    for (const auto& row : rows)
    {
        // The path's bytes as they are, as the file system would give them.
        const auto end = row.current + std::strlen (row.current);
        // An empty path means no current preset. Otherwise the temporary root is joined to the
        // row's path, with the bytes read as they stand rather than checked first.
        library.current = end == row.current ? juce::String() : library.root.getFullPathName() + "/" + juce::String (juce::CharPointer_UTF8 (row.current), juce::CharPointer_UTF8 (end));
        sheet.caption (row.caption, { 8, y, 400, 18 });
        sheet.place (std::make_unique<HeaderBackdrop>(), { 0, y + 20, 518, 50 });
        // A new bar for each row, all reading the one manager, at x 62 and 4 pixels into its
        // backdrop.
        auto& bar = sheet.place (headerPresetBar (library.manager), { 62, y + 24, presetBarWidth, presetBarHeight });
        if (row.pointerOver != nullptr)
        {
            // The name must belong to a component inside the bar, because the result is
            // dereferenced without a check.
            auto& target = *findNamed (bar, row.pointerOver);
            const auto centre = target.getLocalBounds().getCentre().toFloat();
            ui_test::mouse::enter (target, centre);
            // A pressed row keeps its button held for the picture. A clicked row presses and
            // releases, so the click's action has run before the snapshot.
            if (row.pressed)
                ui_test::mouse::press (target, centre);
            if (row.clicked)
                ui_test::mouse::click (target, centre);
        }
        y += rowHeight;
    }

    return save (sheet, folder, "preset-bar", 1.0f) && save (sheet, folder, "preset-bar@2x", 2.0f);
}

/**
    A popup menu drawn by its look-and-feel the way the menu window draws it: background, then one
    row per item at its ideal height. Menus need a window to open; this draws one without a display.
*/
class MenuPicture : public juce::Component
{
public:
    // Adds up the picture's size from the look-and-feel. The width starts at the minimum minus
    // both borders and grows to the widest item. Rows stack down from the top border. With a
    // border of 4 and a minimum of 200, the width starts at 192; an item 230 wide raises it to
    // 230, so the picture is 238 wide.
    MenuPicture (const juce::PopupMenu& menu, juce::LookAndFeel& menuLook, int minimumWidth, int highlightedRow)
        : look (menuLook), highlighted (highlightedRow)
    {
        border = look.getPopupMenuBorderSizeWithOptions (options);
        int width = minimumWidth - 2 * border, top = border;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            int w = 0, h = 0;
            look.getIdealPopupMenuItemSizeWithOptions (item.text, item.isSeparator, options.getStandardItemHeight(), w, h, options);
            // Each row keeps the item itself, so paint can draw its tick, text and submenu arrow.
            rows.push_back ({ item, top, h });
            top += h;
            width = juce::jmax (width, w);
        }
        // Both borders are added back on each side.
        setSize (width + 2 * border, top + border);
    }

    /** The top of a row in this picture's coordinates. */
    int rowTop (int row) const { return rows[static_cast<size_t> (row)].top; }

    void paint (juce::Graphics& g) override
    {
        look.drawPopupMenuBackgroundWithOptions (g, getWidth(), getHeight(), options);
        for (size_t i = 0; i < rows.size(); ++i)
            look.drawPopupMenuItemWithOptions (g, { border, rows[i].top, getWidth() - 2 * border, rows[i].height }, static_cast<int> (i) == highlighted, rows[i].item, options);
    }

private:
    struct Row
    {
        juce::PopupMenu::Item item;
        int top = 0;
        int height = 0;
    };

    juce::LookAndFeel& look;
    // Default options, used both for measuring and for drawing.
    juce::PopupMenu::Options options;
    std::vector<Row> rows;
    int border = 0;
    int highlighted = -1;
};

/** The submenu of the item at a row of a menu. */
const juce::PopupMenu& submenuAt (const juce::PopupMenu& menu, int row)
{
    juce::PopupMenu::MenuItemIterator it (menu);
    for (int i = 0; i <= row; ++i)
        it.next();
    return *it.getItem().subMenu;
}

// Pictures the preset menu with one submenu opened and, on the right, a second level opened, drawn
// without a menu window.
bool renderPresetMenu (const juce::File& folder)
{
    PresetLibrary library;
    library.current = library.factory.getChildFile ("Bass/Warm.tfunc").getFullPathName();
    auto bar = headerPresetBar (library.manager);
    bar->setBounds (0, 0, presetBarWidth, presetBarHeight);
    // The menu is built once from an off-sheet bar and reused for both pictures. Its width is read
    // after the bar has been given its bounds.
    const auto menu = bar->getMenu().createPopupMenu();
    const int menuWidth = bar->getMenu().getWidth();

    ComboBoxPopupLookAndFeel look;
    look.setStyle (makePopupMenuStyle());

    // Left: Bass open (its current preset ticked). Right: User open, with its Kits folder.
    Sheet sheet (1340, 280, themeColours().background);
    // A picture sizes itself in its constructor, so the bottom-right of its bounds at the origin
    // is its size.
    const auto placePicture = [&sheet] (std::unique_ptr<MenuPicture> picture, juce::Point<int> topLeft) -> MenuPicture&
    {
        const auto size = picture->getBounds().getBottomRight();
        return sheet.place (std::move (picture), { topLeft.x, topLeft.y, size.x, size.y });
    };

    // The left copy opens row 0 with nothing nested. The right copy, 620 pixels over, opens row 4
    // and, inside it, row 3.
    for (const auto& [x, openRow, nestedRow] : { std::tuple { 0, 0, -1 }, std::tuple { 620, 4, 3 } })
    {
        auto& shown = sheet.place (headerPresetBar (library.manager), { x + 8, 8, presetBarWidth, presetBarHeight });
        // The main menu hangs just below the bar, lined up with the x of the bar's own menu
        // component.
        auto& main = placePicture (std::make_unique<MenuPicture> (menu, look, menuWidth, openRow), { x + 8 + shown.getMenu().getX(), 8 + presetBarHeight });
        const auto& sub = submenuAt (menu, openRow);
        // Each submenu starts at the right edge of its parent, level with the top of the row that
        // opened it.
        auto& subPicture = placePicture (std::make_unique<MenuPicture> (sub, look, 0, nestedRow), { main.getRight(), main.getY() + main.rowTop (openRow) });
        if (nestedRow >= 0)
            placePicture (std::make_unique<MenuPicture> (submenuAt (sub, nestedRow), look, 0, -1), { subPicture.getRight(), subPicture.getY() + subPicture.rowTop (nestedRow) });
    }

    return save (sheet, folder, "preset-menu", 1.0f) && save (sheet, folder, "preset-menu@2x", 2.0f);
}

// ---- Skiing overlay -----------------------------------------------------------------------------

bool renderSkiGame (const juce::File& folder)
{
    using transfer_function_editor::TamskSkiGameOverlay;
    using GameState = TamskSkiGameOverlay::GameState;

    // A drawn run: a long slope from the top-right corner, a steep drop in the middle, a gentle run-out.
    EditingRig rig;
    // The slope is written into the base table and shown in base mode.
    auto& model = rig.engine.getTransferFunction();
    {
        dsp_core::LayeredTransferFunction::BatchScope batch (model);
        for (int i = 0; i < model.getTableSize(); ++i)
        {
            const double t = model.indexToX (i);
            // The run is continuous: t = 1 gives 1.0, t = 0 gives 0.1, and t = −1 gives −0.9.
            const double run = t >= 0.0 ? 0.1 + 0.9 * t : 0.5 * t - 0.4;
            // The steep piece joins the run at both ends: at t = −0.1 both give −0.45, and at t =
            // 0 both give 0.1. At t = −0.05 it gives −0.175.
            model.setBaseLayerValue (i, t > -0.1 && t < 0.0 ? 0.1 + 5.5 * t : run);
        }
    }
    model.setRenderMode (dsp_core::LayeredTransferFunction::RenderMode::Base);
    // Rendered before updateDisplay, so the visualiser curve holds the slope.
    rig.engine.renderSynchronously();

    // The panel at the editor's default size and look, with a caption strip below.
    const juce::Rectangle<int> area { 0, 0, ui_test::editorPanelWidth, ui_test::editorPanelHeight };
    Sheet sheet (area.getWidth(), area.getHeight() + 24, themeColours().panelBackground);
    auto& panel = sheet.place (std::make_unique<transfer_function_editor::TransferFunctionPanel> (rig.controller), area);
    panel.setLayout (ui_test::editorWindowPanelLayout());
    panel.updateDisplay ({ rig.engine.getVisualizerCurve(), static_cast<size_t> (dsp_core::TransferFunctionEngine::displayCurveSize) }, 0.0);

    // Time one ride, then show the skier at a few of its moments, one overlay each: on the slope,
    // in the air off the drop and on the run-out.
    std::vector<int> ticks;
    {
        // A probe overlay that is only used to time one ride. It is stopped and destroyed before
        // any overlay is shown.
        TamskSkiGameOverlay probe (rig.engine, &panel);
        probe.start();
        // The skier's x falls during the ride. The tick on which x first reaches 0.85, then 0.6,
        // then 0.2 is recorded.
        const double marks[] { 0.85, 0.6, 0.2 };
        size_t nextMark = 0;
        int takeOff = -1, landing = -1;
        // Ticks are stepped by calling the timer callback directly until the game reports
        // Finished.
        for (int tick = 1; probe.getState() != GameState::Finished; ++tick)
        {
            probe.timerCallback();
            if (nextMark < std::size (marks) && probe.getX() <= marks[nextMark])
            {
                ticks.push_back (tick);
                ++nextMark;
            }
            if (takeOff < 0 && probe.getState() == GameState::Airborne)
                takeOff = tick;
            // The landing is the first tick back in Riding after the takeoff.
            if (takeOff >= 0 && landing < 0 && probe.getState() == GameState::Riding)
                landing = tick;
        }
        // The middle of the time in the air. For a takeoff at 40 and a landing at 52, the tick is
        // 46.
        if (takeOff >= 0 && landing >= 0)
            ticks.push_back ((takeOff + landing) / 2);
        probe.stop();
    }
    // The airborne tick is appended after the marks, so sorting puts the overlays and the caption
    // in ride order.
    std::sort (ticks.begin(), ticks.end());

    juce::StringArray moments;
    for (const int tick : ticks)
    {
        // Each moment gets its own overlay, replayed from the start for that many ticks.
        auto& skier = sheet.place (std::make_unique<TamskSkiGameOverlay> (rig.engine, &panel), area);
        // Keeps each overlay above the panel's own children.
        skier.setAlwaysOnTop (true);
        skier.start();
        for (int i = 0; i < tick; ++i)
            skier.timerCallback();
        moments.add (juce::String (tick) + (skier.getState() == GameState::Airborne ? " (airborne)" : ""));
    }
    // Lists every pictured tick, noting the ones where the skier is airborne.
    sheet.caption ("one ride, the skier after " + moments.joinIntoString (", ") + " ticks of 33 ms", { 8, area.getBottom() + 2, area.getWidth() - 16, 20 });

    return save (sheet, folder, "ski-game", 1.0f) && save (sheet, folder, "ski-game@2x", 2.0f);
}

// ---- Transfer-function panel --------------------------------------------------------------------

/** What the editor's display tick hands the panel: the rendered display curve and an input level. */
void showCurve (transfer_function_editor::TransferFunctionPanel& panel, dsp_core::TransferFunctionEngine& engine, double level)
{
    engine.renderSynchronously();
    // Views the engine's curve buffer as a span without copying it.
    const std::span<const double> curve (engine.getVisualizerCurve(), dsp_core::TransferFunctionEngine::displayCurveSize);
    panel.updateDisplay (curve, level);
}

/** Writes shape(x) into the base table and makes it alone what is heard and shown (a fresh model sounds its first harmonic). */
void showBaseAlone (dsp_core::LayeredTransferFunction& model, const std::function<double (double)>& shape)
{
    {
        // The scope groups the table writes and ends before the coefficients change.
        const dsp_core::LayeredTransferFunction::BatchScope batch (model);
        for (int i = 0; i < model.getTableSize(); ++i)
            model.setBaseLayerValue (i, shape (model.indexToX (i)));
    }
    model.setCoefficient (0, 1.0);
    model.setCoefficient (1, 0.0);
}

/** The panel in each mode at its size in the editor window (518 x 545), laid out as the editor lays it out. */
bool renderTransferFunctionPanel (const juce::File& folder)
{
    using transfer_function_editor::EditingMode;
    using Panel = transfer_function_editor::TransferFunctionPanel;
    // The panel's size is taken from the test layout's constants.
    const juce::Rectangle<int> area { 0, 0, ui_test::editorPanelWidth, ui_test::editorPanelHeight };

    // Each scene has its own rig, sheet and panel. prepareCurve runs before the panel exists and
    // prepareMode after it is laid out. Only a 1x file is written.
    const auto scene = [&] (const juce::String& name, const std::function<void (EditingRig&)>& prepareCurve, const std::function<void (EditingRig&, Panel&)>& prepareMode)
    {
        EditingRig rig;
        prepareCurve (rig);
        Sheet sheet (area.getWidth(), area.getHeight(), themeColours().background);
        auto& panel = sheet.place (std::make_unique<Panel> (rig.controller), area);
        panel.setLayout (ui_test::editorWindowPanelLayout());
        // The mode buttons follow every mode change made while the scene is set up.
        panel.getCoordinator().onModeChanged = [&panel] (EditingMode)
        { panel.updateModeButtons(); };
        panel.setInputMeterEnabled (true);
        panel.getVisualizer().setInputLevelEnabled (true);
        prepareMode (rig, panel);
        const bool ok = save (sheet, folder, name, 1.0f);
        // Cleared before the panel goes, because the callback refers to the panel.
        panel.getCoordinator().onModeChanged = nullptr;
        return ok;
    };

    // A falling recipe of harmonics over a soft base, the input meter lighting its middle, the
    // pointer over harmonic 3.
    const bool harmonic = scene (
        "panel-harmonic",
        [] (EditingRig& rig)
        {
            rig.controller.setOddSymmetryEnabledWithUndo (false, {});
            auto& model = rig.engine.getTransferFunction();
            model.setCoefficient (0, 0.7);
            // Harmonic n gets 0.35 / n, so harmonic 2 is 0.175 and harmonic 12 is about 0.029.
            for (int n = 2; n <= 12; ++n)
                model.setCoefficient (n, 0.35 / n);
        },
        [&] (EditingRig& rig, Panel& panel)
        {
            panel.updateModeButtons();
            auto& third = panel.getCoordinator().getHarmonicMode().getSlider (3);
            const juce::Point<float> grip { 12.0f, 40.0f };
            // The pointer source always reports the same point: the grip converted to screen
            // coordinates.
            panel.setPointerSource ([at = third.localPointToGlobal (grip)]
                                    { return std::optional<juce::Point<float>> (at); });
            // Enters the slider at that same grip, so the slider's hover agrees with the pointer
            // source.
            ui_test::mouse::enter (third, grip);
            showCurve (panel, rig.engine, 0.45);
        });

    // Painting with the roller at medium size: the pointer over the curve with its brush circle.
    const bool paint = scene (
        "panel-paint",
        [] (EditingRig& rig)
        {
            showBaseAlone (rig.engine.getTransferFunction(), [] (double x)
                           { return 0.85 * std::tanh (3.0 * x) / std::tanh (3.0) + 0.1 * std::sin (9.0 * x); });
        },
        [&] (EditingRig& rig, Panel& panel)
        {
            panel.getCoordinator().setEditingModeForUser (EditingMode::Draw, "Switch to Paint Mode");
            panel.updateModeButtons();
            panel.handleBrushMenuResult (2);
            auto& view = panel.getVisualizer();
            const auto plot = view.getPlotArea();
            // Puts the pointer 30 % of the way across the plot, at its vertical centre.
            ui_test::mouse::move (view, { plot.getX() + plot.getWidth() * 0.3f, plot.getCentreY() });
            showCurve (panel, rig.engine, 0.0);
        });

    // Spline mode entered from a soft-clip curve: fitted anchors, one selected, snapping on a fine grid.
    const bool spline = scene (
        "panel-spline",
        [] (EditingRig& rig)
        {
            showBaseAlone (rig.engine.getTransferFunction(), [] (double x)
                           { return std::tanh (2.5 * x) / std::tanh (2.5); });
        },
        [&] (EditingRig& rig, Panel& panel)
        {
            // Runs the spline button's click handler directly, as a click on the button would.
            panel.findButton ("splineEditor")->onClick();
            panel.handleGridSizeMenuResult (Panel::gridFine);
            rig.controller.setGridSnapEnabledWithUndo (true, {});
            showCurve (panel, rig.engine, 0.0);
            auto& mode = panel.getCoordinator().getSplineMode();
            const auto& anchors = mode.getAnchors();
            // With more than two anchors, the one just past the middle is clicked: out of 7
            // anchors, index 4.
            if (anchors.size() > 2)
                ui_test::mouse::click (mode, mode.anchorToPixel (anchors[anchors.size() / 2 + 1]));
            // Shown again after the click, so the panel reflects the selection.
            showCurve (panel, rig.engine, 0.0);
        });

    // The equation row over the curve it typed.
    const bool equation = scene (
        "panel-equation",
        [] (EditingRig&) {},
        [&] (EditingRig& rig, Panel& panel)
        {
            panel.getCoordinator().setEditingModeForUser (EditingMode::Equation, "Switch to Equation Mode");
            panel.updateModeButtons();
            auto& mode = panel.getCoordinator().getEquationMode();
            mode.getEditor().setText ("tanh(3x) + 0.15 sin(4 pi x)", false);
            // The typed text is applied as the expression, and the display is refreshed from the
            // result.
            mode.applyExpression();
            showCurve (panel, rig.engine, 0.8);
        });

    // All four scenes have run before their results are combined, so one failure does not keep the
    // others from being written.
    return harmonic && paint && spline && equation;
}
} // namespace

int main (int argc, char** argv)
{
    // Without a folder argument, prints the usage and exits with 2, which is kept apart from the 1
    // used for failures.
    if (argc < 2)
    {
        std::cerr << "usage: veltrane_screenshots <folder>\n";
        return 2;
    }

    test_support::keepOffUnrelatedXServers();
    // JUCE's GUI support stays set up for the whole of main, while every component is created and
    // pictured.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    // A relative argument is taken from the working directory. An absolute one is used as it
    // stands by getChildFile.
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    // createDirectory also succeeds when the folder already exists.
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    // Rendering stops at the first set that fails, and every later set is skipped.
    const bool ok = renderButtons (folder) && renderIcons (folder) && renderLogo (folder) && renderSkier (folder) && renderText (folder) && renderControls (folder) && renderMixer (folder) && renderSettingsStrip (folder) && renderVisualiser (folder) && renderEquationMode (folder) && renderHarmonicMode (folder) && renderSplineMode (folder) && renderPresetBar (folder) && renderPresetMenu (folder) && renderEditorWindows (folder) && renderSkiGame (folder) && renderTransferFunctionPanel (folder);
    return ok ? 0 : 1;
}
