/*
 * Checks how EditorPanel lays out a left group and a right group of buttons, using plain
 * components as the buttons and reading back their bounds. The parameterised test fills a
 * PanelCase's two button lists and sets the left spacing through getStyle and setStyle. It then
 * sizes the panel and only then calls setGroups, so the bounds it checks come from setGroups' own
 * layout. The other tests cover null entries, replaced buttons, buttons left behind when the panel
 * goes, a right button shown after layout, and the painted fill and border.
 */
#include "ui/widgets/EditorPanel.h"

#include "harness/Snapshot.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
using ui_panels::EditorPanel;
using namespace ui_test;

struct PanelCase
{
    const char* name;
    int width, height, leftSpacing;
    std::vector<bool> leftVisible, rightVisible;
    std::vector<juce::Rectangle<int>> left, right; // expected; a hidden right button keeps its empty bounds
};

class EditorPanelLayout : public ::testing::TestWithParam<PanelCase>
{
};

TEST_P (EditorPanelLayout, LeftGroupFromTheLeftVisibleRightButtonsRightAligned)
{
    const auto& c = GetParam();
    // Twelve slots bound how many buttons a case may list. They are declared before the panel, so
    // the panel is destroyed first and never outlives them.
    std::array<juce::Component, 12> buttons;
    ASSERT_LE (c.leftVisible.size() + c.rightVisible.size(), buttons.size());
    std::vector<juce::Component*> left, right;
    // next walks the array with left buttons first, so after both loops it counts every button
    // used and the visibility check can map an index back to its case entry.
    size_t next = 0;
    for (const bool visible : c.leftVisible)
    {
        buttons[next].setVisible (visible);
        left.push_back (&buttons[next++]);
    }
    for (const bool visible : c.rightVisible)
    {
        buttons[next].setVisible (visible);
        right.push_back (&buttons[next++]);
    }

    EditorPanel panel;
    auto style = panel.getStyle();
    style.leftSpacing = c.leftSpacing;
    panel.setStyle (style);
    panel.setSize (c.width, c.height);
    panel.setGroups (left, right);

    for (size_t i = 0; i < left.size(); ++i)
        EXPECT_EQ (left[i]->getBounds(), c.left[i]) << "left " << i;
    for (size_t i = 0; i < right.size(); ++i)
        EXPECT_EQ (right[i]->getBounds(), c.right[i]) << "right " << i;
    // The panel must leave visibility to the owner. An index below leftVisible.size() is a left
    // button; the rest are right buttons offset by that size.
    for (size_t i = 0; i < next; ++i)
        EXPECT_EQ (buttons[i].isVisible(), i < c.leftVisible.size() ? c.leftVisible[i] : c.rightVisible[i - c.leftVisible.size()]) << "visibility is the owner's";
}

// Default rectangle: the bounds a right button keeps when the panel never shows it.
const juce::Rectangle<int> none;

// In curvePanelRow the left buttons are 30 by 30 at y 1 from x 6, each 36 apart (30 plus spacing
// 6). The three visible right buttons are 24 by 24 at y 4, packed 2 apart, so the last ends at 506
// - 6 = 500, giving 476, 450 and 424. In lowPanelShortensTheButtons both rows stop at the bottom
// edge: 1 + 19 and 4 + 16 both reach 20.
INSTANTIATE_TEST_SUITE_P (
    Widgets,
    EditorPanelLayout,
    ::testing::Values (
        // The curve panel's row: four mode buttons, the painting mode's three of five options.
        PanelCase { "curvePanelRow", 506, 32, 6, { true, true, true, true }, { true, false, true, false, true }, { { 6, 1, 30, 30 }, { 42, 1, 30, 30 }, { 78, 1, 30, 30 }, { 114, 1, 30, 30 } }, { { 424, 4, 24, 24 }, none, { 450, 4, 24, 24 }, none, { 476, 4, 24, 24 } } },
        PanelCase { "hiddenLeftButtonKeepsItsSlot", 200, 32, 4, { true, false, true }, {}, { { 6, 1, 30, 30 }, { 40, 1, 30, 30 }, { 74, 1, 30, 30 } }, {} },
        // Inner 88: the left pair takes 64, the gap 8, the right group is clipped to 16.
        PanelCase { "narrowClipsTheRightGroup", 100, 32, 4, { true, true }, { true, true, true }, { { 6, 1, 30, 30 }, { 40, 1, 30, 30 } }, { { 78, 4, 16, 24 }, { 94, 4, 0, 24 }, { 94, 4, 0, 24 } } },
        PanelCase { "leftGroupClippedToTheWidth", 50, 32, 4, { true, true }, { true }, { { 6, 1, 30, 30 }, { 40, 1, 4, 30 } }, { { 44, 4, 0, 24 } } },
        PanelCase { "lowPanelShortensTheButtons", 200, 20, 4, { true }, { true }, { { 6, 1, 30, 19 } }, { { 170, 4, 24, 16 } } }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST (EditorPanel, NullEntriesAreSkippedAndReplacedButtonsLeaveThePanel)
{
    juce::Component a, b, c;
    for (auto* button : { &a, &b, &c })
        button->setVisible (true);

    EditorPanel panel;
    panel.setSize (200, 32);
    // Nulls in either list are dropped before layout, so the getters hold only real buttons.
    panel.setGroups ({ nullptr, &a }, { &b, nullptr });
    EXPECT_EQ (panel.getLeftGroup(), std::vector<juce::Component*> { &a });
    EXPECT_EQ (panel.getRightGroup(), std::vector<juce::Component*> { &b });
    EXPECT_EQ (a.getBounds(), juce::Rectangle<int> (6, 1, 30, 30)) << "a null entry takes no slot";
    EXPECT_EQ (b.getParentComponent(), &panel);

    // A second setGroups swaps the sets: a button in neither new list loses the panel as parent,
    // and a new one gains it.
    panel.setGroups ({ &a }, { &c });
    EXPECT_EQ (b.getParentComponent(), nullptr);
    EXPECT_EQ (c.getParentComponent(), &panel);
}

TEST (EditorPanel, LeavesItsButtonsAliveWhenItGoes)
{
    juce::Component button;
    {
        EditorPanel panel;
        panel.setGroups ({ &button }, {});
        EXPECT_EQ (button.getParentComponent(), &panel);
    }
    // The panel's destructor detaches the button, and the button, owned by the test, lives on with
    // no parent.
    EXPECT_EQ (button.getParentComponent(), nullptr);
}

TEST (EditorPanel, ShowingARightButtonTakesEffectAtTheNextLayout)
{
    juce::Component option;
    EditorPanel panel;
    panel.setSize (200, 32);
    panel.setGroups ({}, { &option });
    // A component starts hidden, so the right group gives it no bounds. setVisible alone does not
    // re-lay out, which is why updateLayout is called next.
    EXPECT_TRUE (option.getBounds().isEmpty());

    option.setVisible (true);
    panel.updateLayout();
    // 200 - 6 - 24 = 170: the single right button sits against the right padding.
    EXPECT_EQ (option.getBounds(), juce::Rectangle<int> (170, 4, 24, 24));
}

TEST (EditorPanel, PaintsItsFillAndAlwaysItsBorder)
{
    EditorPanel panel;
    auto style = panel.getStyle();
    style.fillColour = juce::Colour (0xff0000ff);
    style.fillOpacity = 0.5f;
    style.borderColour = juce::Colour (0xffffffff);
    style.borderOpacity = 1.0f;
    style.borderThickness = 2.0f;
    // With the shadow off, only fill and border reach the sampled pixels.
    style.shadowOpacity = 0.0f;
    panel.setStyle (style);
    panel.setSize (200, 32);

    const juce::Colour backdrop { 0xff000000 };
    const auto image = snapshotOver (panel, backdrop);
    // The centre pixel is the fill at half opacity over black; the top-edge pixel lies on the
    // 2-pixel border.
    EXPECT_TRUE (isNear (image.getPixelAt (100, 16), composite (backdrop, juce::Colour (0x800000ff)))) << describe (image.getPixelAt (100, 16));
    EXPECT_TRUE (isNear (image.getPixelAt (100, 0), juce::Colours::white)) << describe (image.getPixelAt (100, 0));
    EXPECT_TRUE (isNear (image.getPixelAt (0, 0), backdrop)) << "corners are rounded";
}

} // namespace
