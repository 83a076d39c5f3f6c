/*
 * Checks, for eleven widget types, that setStyle repaints only when the new style differs from the
 * current one and that getStyle then returns an equal style. Each Kind struct supplies a factory
 * and a one-field style change, which a single typed test feeds through a RepaintCounter, so the
 * same steps run for every type listed in Kinds. Two plain tests follow: an icon button must tint
 * its icon with the style's normal icon colour, and the text and highlight setters of a text
 * button and a dynamic label must repaint only on change.
 */
#include "ui/widgets/DynamicLabel.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/InlineComboBox.h"
#include "ui/widgets/InlineToggleButton.h"
#include "ui/widgets/MultiLayerLogoButton.h"
#include "ui/widgets/Rotary3DKnob.h"
#include "ui/widgets/SplineAnchor.h"
#include "ui/widgets/TextButton.h"
#include "ui/widgets/TextLabel.h"
#include "ui/widgets/VerticalSlider.h"
#include "ui/widgets/WaveformVisualizer.h"

#include "harness/RepaintCounter.h"
#include "harness/Snapshot.h"
#include "widgets/TestArt.h"

#include <gtest/gtest.h>

namespace
{
using namespace ui_core;

// Per widget: how to make one, and a style that differs from the default in one field.
struct IconButtonKind
{
    static auto make() { return std::make_unique<IconButton> ("icon"); }
    static IconButton::Style changed()
    {
        IconButton::Style s;
        s.hoverIconColour = juce::Colours::orange;
        return s;
    }
};

struct TextButtonKind
{
    static auto make() { return std::make_unique<TextButton> ("text"); }
    static TextButton::Style changed()
    {
        TextButton::Style s;
        s.font = juce::Font (15.0f);
        return s;
    }
};

struct LogoKind
{
    static auto make() { return std::make_unique<MultiLayerLogoButton> ("logo"); }
    static MultiLayerLogoButton::Style changed()
    {
        MultiLayerLogoButton::Style s;
        s.hoverColours[3] = juce::Colours::orange;
        return s;
    }
};

struct ToggleKind
{
    static auto make() { return std::make_unique<InlineToggleButton> ("DC Block"); }
    static InlineToggleButton::Style changed()
    {
        InlineToggleButton::Style s;
        s.hoverOutlineThickness = 2.0f;
        return s;
    }
};

struct TextLabelKind
{
    static auto make() { return std::make_unique<TextLabel> ("Mix"); }
    static TextLabel::Style changed()
    {
        TextLabel::Style s;
        s.minHeight = 19;
        return s;
    }
};

struct DynamicLabelKind
{
    static auto make() { return std::make_unique<DynamicLabel>(); }
    static DynamicLabel::Style changed()
    {
        DynamicLabel::Style s;
        s.justification = juce::Justification::centredLeft;
        return s;
    }
};

struct VerticalSliderKind
{
    static auto make() { return std::make_unique<VerticalSlider>(); }
    static VerticalSlider::Style changed()
    {
        VerticalSlider::Style s;
        s.handleMix = 0.5f;
        return s;
    }
};

struct KnobKind
{
    static auto make() { return std::make_unique<Rotary3DKnob>(); }
    static Rotary3DKnob::Style changed()
    {
        Rotary3DKnob::Style s;
        s.pointerColour = juce::Colours::orange;
        return s;
    }
};

struct ComboKind
{
    static auto make() { return std::make_unique<InlineComboBox> ("Oversample"); }
    static InlineComboBox::Style changed()
    {
        InlineComboBox::Style s;
        s.popup.textColour = juce::Colours::orange; // only the popup part differs
        return s;
    }
};

struct VisualiserKind
{
    static auto make() { return std::make_unique<WaveformVisualizer>(); }
    static WaveformVisualizer::Style changed()
    {
        WaveformVisualizer::Style s;
        s.snapLineOpacity = 0.6f;
        return s;
    }
};

struct AnchorKind
{
    static auto make() { return std::make_unique<SplineAnchor>(); }
    static SplineAnchor::Style changed()
    {
        SplineAnchor::Style s;
        s.highlightOpacity = 0.5f;
        return s;
    }
};

// The fixture is empty because all per-widget behaviour comes from the static members of
// TypeParam. Covering another widget needs only a new Kind struct with make() and changed(), added
// to Kinds.
template <typename Kind>
class StyleSetter : public ::testing::Test
{
};

using Kinds = ::testing::Types<IconButtonKind, TextButtonKind, LogoKind, ToggleKind, TextLabelKind, DynamicLabelKind, VerticalSliderKind, KnobKind, ComboKind, VisualiserKind, AnchorKind>;
TYPED_TEST_SUITE (StyleSetter, Kinds);

TYPED_TEST (StyleSetter, RepaintsOnlyWhenTheStyleChanges)
{
    auto widget = TypeParam::make();
    // A visible widget with non-empty bounds lets its repaint requests reach the counter. The
    // counter is created afterwards, so these setup calls are not counted.
    widget->setBounds (0, 0, 60, 40);
    widget->setVisible (true);
    ui_test::RepaintCounter repaints (*widget);

    // std::decay_t strips the reference from decltype(*widget) so that ::Style names the widget's
    // nested type. A default-constructed Style must equal the one the constructor put in place, or
    // this call would repaint.
    widget->setStyle (typename std::decay_t<decltype (*widget)>::Style {});
    EXPECT_EQ (repaints.count(), 0) << "the default style is already in place";

    // The first call switches to a different style and repaints once; the second passes an equal
    // style and must not, giving a count of 1.
    widget->setStyle (TypeParam::changed());
    widget->setStyle (TypeParam::changed());
    EXPECT_EQ (repaints.count(), 1) << "the same style twice repaints once";
    EXPECT_TRUE (widget->getStyle() == TypeParam::changed());
}

TEST (StyleSetter, IconsFollowAChangedStyle)
{
    IconButton button ("icon");
    // The icon is one square filling its whole view box, so the button's centre pixel (20, 20) is
    // icon ink and shows the tint directly.
    button.setIcon (ui_test::solidSquareIcon);
    button.setBounds (0, 0, 40, 40);

    auto style = IconButton::Style {};
    style.normalIconColour = juce::Colours::orange;
    button.setStyle (style);

    EXPECT_TRUE (ui_test::isNear (ui_test::snapshot (button).getPixelAt (20, 20), juce::Colours::orange));
}

TEST (TextSetters, RepaintOnlyOnChange)
{
    TextButton button ("preset");
    DynamicLabel label;
    // The casts give the braced list a single element type; the two different pointer types could
    // not form one initializer list otherwise.
    for (juce::Component* c : { static_cast<juce::Component*> (&button), static_cast<juce::Component*> (&label) })
    {
        c->setBounds (0, 0, 60, 20);
        c->setVisible (true);
    }
    ui_test::RepaintCounter buttonRepaints (button), labelRepaints (label);

    // Empty text and no highlight are expected to be the starting state, so repeating them must
    // cost no repaint.
    button.setText ("");
    label.setText ("");
    label.setHighlighted (false);
    EXPECT_EQ (buttonRepaints.count() + labelRepaints.count(), 0);

    button.setText ("Crunch");
    button.setText ("Crunch");
    label.setText ("0.5");
    label.setText ("0.5");
    label.setHighlighted (true);
    label.setHighlighted (true);
    // Each duplicate call is free: the button repaints once for its text, and the label once for
    // its text and once for its highlight, hence 2.
    EXPECT_EQ (buttonRepaints.count(), 1);
    EXPECT_EQ (labelRepaints.count(), 2);
}

} // namespace
