/*
 * Tests anchor handles on the curve view, alone and as a collection. A single SplineAnchor is
 * checked for its size from the hit radius, its circular hit area, paint states and pointer
 * feedback. With AnchorView, the waveform view in the editor's style places one handle per display
 * anchor, centred on its plot point. The tests also check that handles follow resize and padding
 * changes, that existing handles are reused when the count stays the same, and that hiding anchors
 * removes the whole collection. Selection, hover and press are keyed by anchor id and apply only
 * to ids with a live handle, while a selection that arrives early is applied once its handle
 * appears.
 */
#include "ui/theme/StyleBuilders.h"
#include "ui/widgets/SplineAnchor.h"
#include "ui/widgets/SplineAnchorCollection.h"
#include "ui/widgets/WaveformVisualizer.h"

#include "engine/SplineAnchor.h"

#include "harness/MouseEvents.h"
#include "harness/Snapshot.h"

#include <gtest/gtest.h>

namespace
{
using ui_core::DisplayAnchor;
using ui_core::SplineAnchor;
using ui_core::WaveformVisualizer;
using namespace ui_test;

// Black backdrop, so highlight and fill colours read back unmixed.
const juce::Colour backdrop { 0xff000000 };

/** The anchors as the mode coordinator hands them over: ids from the spline mode, (u, v) from (x, y). */
std::vector<DisplayAnchor> displayed (const std::vector<dsp_core::SplineAnchor>& anchors, int firstId = 10)
{
    std::vector<DisplayAnchor> list;
    for (size_t k = 0; k < anchors.size(); ++k)
        list.push_back ({ firstId + static_cast<int> (k), (anchors[k].x + 1.0) / 2.0, (anchors[k].y + 1.0) / 2.0 });
    return list;
}

const std::vector<dsp_core::SplineAnchor> threeAnchors { { -1.0, -1.0 }, { 0.0, 0.2 }, { 1.0, 1.0 } };

/** A curve view of 300 x 200 in the editor's style, with anchor handles shown. */
struct AnchorView
{
    // A visible view in anchorsShown mode, so the anchor collection exists and handles can take
    // mouse events.
    AnchorView()
    {
        view.setStyle (ui_core::makeVisualiserStyle());
        view.setBounds (0, 0, 300, 200);
        view.setVisible (true);
        view.setAnchorMode (WaveformVisualizer::anchorsShown);
    }

    // Dereferences the collection, so layer() and handle() are only usable while anchors are
    // shown.
    ui_core::SplineAnchorCollection& layer() { return *view.getAnchorCollection(); }
    SplineAnchor& handle (int index) { return layer().getHandle (index); }

    WaveformVisualizer view;
};

// ---- One handle --------------------------------------------------------------------------------

TEST (SplineAnchor, HitRadiusSetsTheSideKeepingTheTopLeftCorner)
{
    SplineAnchor handle;
    EXPECT_EQ (handle.getWidth(), 18);
    handle.setTopLeftPosition (30, 40);

    auto style = SplineAnchor::Style {};
    style.hitRadius = 7.0f;
    handle.setStyle (style);
    // Hit radius 7 gives 16 and 7.9 gives 17, while the default gives 18; in each case the
    // top-left corner stays at (30, 40).
    EXPECT_EQ (handle.getBounds(), juce::Rectangle<int> (30, 40, 16, 16));

    style.hitRadius = 7.9f;
    handle.setStyle (style);
    EXPECT_EQ (handle.getWidth(), 17);
}

TEST (SplineAnchor, HitOnlyWithinTheRadiusOfItsCentre)
{
    SplineAnchor handle; // 18 x 18, centre (9, 9), radius 8
    EXPECT_TRUE (handle.hitTest (9, 9));
    // (17, 9) lies exactly 8 from the centre and is hit, so a point on the radius counts as
    // inside.
    EXPECT_TRUE (handle.hitTest (17, 9));
    EXPECT_TRUE (handle.hitTest (9, 1));
    EXPECT_FALSE (handle.hitTest (0, 0)) << "the corner lies 12.7 from the centre";
    // (15, 15) is about 8.49 from the centre, just outside radius 8.
    EXPECT_FALSE (handle.hitTest (15, 15));
}

struct PaintCase
{
    const char* name;
    bool hovered, pressed, selected;
    float outlineThickness;
    bool highlight;
    bool outline;
};

class HandlePaint : public ::testing::TestWithParam<PaintCase>
{
};

TEST_P (HandlePaint, HighlightDiscWhileHoveredPressedOrSelected)
{
    const auto& c = GetParam();
    auto style = SplineAnchor::Style {};
    style.fillColour = juce::Colour (0xffffffff);
    style.outlineColour = juce::Colour (0xffff0000);
    style.highlightColour = juce::Colour (0xff0000ff);
    style.radius = 3.0f;
    style.highlightRadius = 7.0f;
    style.outlineThickness = c.outlineThickness;

    SplineAnchor handle;
    handle.setStyle (style);
    handle.setHovered (c.hovered);
    handle.setPressed (c.pressed);
    handle.setSelected (c.selected);

    const auto image = snapshotOver (handle, backdrop);
    // The centre pixel always shows the fill, whatever the state.
    EXPECT_TRUE (isNear (image.getPixelAt (9, 9), style.fillColour, 8)) << describe (image.getPixelAt (9, 9));
    // (9, 4) lies 5 from the centre: outside the fill radius 3 but inside the highlight radius 7,
    // so it is blue only while the highlight disc is drawn.
    EXPECT_EQ (isNear (image.getPixelAt (9, 4), style.highlightColour, 20), c.highlight) << describe (image.getPixelAt (9, 4));
    // More than four outline-red pixels, within tolerance 80 for smoothing, count as an outline;
    // thickness 0 must draw none.
    EXPECT_EQ (countPixels (image, style.outlineColour, 80) > 4, c.outline);
}

INSTANTIATE_TEST_SUITE_P (
    Widgets,
    HandlePaint,
    ::testing::Values (PaintCase { "plain", false, false, false, 1.5f, false, true },
                       PaintCase { "hovered", true, false, false, 1.5f, true, true },
                       PaintCase { "pressed", false, true, false, 1.5f, true, true },
                       PaintCase { "selected", false, false, true, 1.5f, true, true },
                       PaintCase { "noOutline", false, false, true, 0.0f, true, false }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST (SplineAnchor, PointerGivesItsOwnFeedback)
{
    SplineAnchor handle;
    mouse::enter (handle, { 9.0f, 9.0f });
    // The handle tracks hover and press from its own mouse events, with no view involved.
    EXPECT_TRUE (handle.isHovered());
    mouse::press (handle, { 9.0f, 9.0f });
    EXPECT_TRUE (handle.isPressed());
    mouse::release (handle, { 9.0f, 9.0f });
    EXPECT_FALSE (handle.isPressed());
    mouse::exit (handle);
    EXPECT_FALSE (handle.isHovered());
}

// ---- Placement ---------------------------------------------------------------------------------

struct PlacementCase
{
    const char* name;
    double u, v;
    // Plot x is 8 + 284 u and y is 8 + 184 (1 - v), so v grows upward: quarter gives 8 + 71 = 79
    // and 8 + 46 = 54.
    juce::Point<int> centre; // plot (8, 8, 284, 184) inside 300 x 200
};

class HandlePlacement : public ::testing::TestWithParam<PlacementCase>
{
};

// The editor's style: 8-pixel paddings and 16-pixel handles (hit radius 7).
TEST_P (HandlePlacement, CentredOnThePlotPoint)
{
    const auto& c = GetParam();
    AnchorView v;
    v.view.setDisplayAnchors ({ { 1, c.u, c.v } });

    const auto bounds = v.handle (0).getBounds();
    EXPECT_EQ (bounds.getWidth(), 16);
    EXPECT_EQ (bounds.getHeight(), 16);
    EXPECT_EQ (bounds.getCentre(), c.centre) << bounds.toString();
}

INSTANTIATE_TEST_SUITE_P (
    Widgets,
    HandlePlacement,
    ::testing::Values (PlacementCase { "bottomLeft", 0.0, 0.0, { 8, 192 } },
                       PlacementCase { "topRight", 1.0, 1.0, { 292, 8 } },
                       PlacementCase { "centre", 0.5, 0.5, { 150, 100 } },
                       PlacementCase { "quarter", 0.25, 0.75, { 79, 54 } }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST (SplineAnchorHandles, FollowResizeAndPaddingChanges)
{
    AnchorView v;
    v.view.setDisplayAnchors ({ { 1, 1.0, 1.0 } });

    v.view.setBounds (0, 0, 400, 300);
    // At 400 x 300 the plot's right edge is 400 - 8 = 392, so the handle moves with the resize
    // without being set again.
    EXPECT_EQ (v.handle (0).getBounds().getCentre(), juce::Point<int> (392, 8));

    auto style = v.view.getStyle();
    style.paddingRight = 20.0f;
    style.anchorHitRadius = 8.0f;
    v.view.setStyle (style);
    // Right padding 20 puts the centre at x 380, and hit radius 8 makes 18-pixel handles: 380 - 9
    // = 371 and 8 - 9 = -1.
    EXPECT_EQ (v.handle (0).getBounds(), juce::Rectangle<int> (371, -1, 18, 18));
    EXPECT_EQ (v.handle (0).getStyle().hitRadius, 8.0f);
}

TEST (SplineAnchorHandles, APointerAtAHandlesCornerReachesTheView)
{
    AnchorView v;
    v.view.setDisplayAnchors ({ { 1, 0.5, 0.5 } });
    const auto handleBounds = v.handle (0).getBounds();

    EXPECT_EQ (v.view.getComponentAt (handleBounds.getCentre()), &v.handle (0));
    // The handle's corner lies outside its hit circle, so the click falls through to the view
    // rather than the handle.
    EXPECT_EQ (v.view.getComponentAt (handleBounds.getTopLeft()), &v.view);
    // Away from any handle the view, not the collection layer, receives the point.
    EXPECT_EQ (v.view.getComponentAt (juce::Point<int> (20, 20)), &v.view) << "the layer itself takes no clicks";
}

// ---- Identity, hover, press ----------------------------------------------------------------------

TEST (SplineAnchorHandles, SameCountReusesHandlesAndRenamesThem)
{
    AnchorView v;
    v.view.setDisplayAnchors (displayed (threeAnchors));
    const auto* first = &v.handle (0);

    auto moved = threeAnchors;
    moved[1] = { 0.5, -0.4 };
    v.view.setDisplayAnchors (displayed (moved, 20));
    // Same anchor count, so the first handle object is kept rather than rebuilt.
    EXPECT_EQ (&v.handle (0), first);
    // Moved anchor (0.5, -0.4) maps to (0.75, 0.3).
    EXPECT_EQ (v.handle (1).getAnchorPosition(), juce::Point<double> (0.75, 0.3));
    EXPECT_EQ (v.layer().findHandle (21), &v.handle (1));
    // After renaming to 20..22, the old id 11 no longer finds a handle.
    EXPECT_EQ (v.layer().findHandle (11), nullptr) << "a handle answers to its current id only";

    v.view.setAnchorHovered (21, true);
    EXPECT_TRUE (v.handle (1).isHovered());
    v.view.setAnchorPressed (22, true);
    EXPECT_TRUE (v.handle (2).isPressed());
    v.view.setAnchorHovered (11, true);
    // Id 11 is stale and 99 never existed, so neither call may mark handle 0.
    v.view.setAnchorPressed (99, true);
    EXPECT_FALSE (v.handle (0).isHovered() || v.handle (0).isPressed()) << "unknown ids touch nothing";
}

TEST (SplineAnchorHandles, AnchorModeZeroRemovesEveryHandle)
{
    AnchorView v;
    v.view.setDisplayAnchors (displayed (threeAnchors));
    v.view.setSelectedAnchors ({ 10 });
    // While anchors are shown, the collection is the view's only child.
    ASSERT_EQ (v.view.getNumChildComponents(), 1);

    v.view.setAnchorMode (WaveformVisualizer::anchorsHidden);
    EXPECT_EQ (v.view.getAnchorCollection(), nullptr);
    EXPECT_EQ (v.view.getNumChildComponents(), 0);
    // Calls while anchors are hidden must touch nothing, since no collection exists.
    v.view.setDisplayAnchors (displayed (threeAnchors));
    v.view.setAnchorHovered (10, true);
    v.view.setSelectedAnchors ({ 10 });

    v.view.setAnchorMode (WaveformVisualizer::anchorsShown);
    v.view.setDisplayAnchors (displayed (threeAnchors));
    // The selection of id 10 made while hidden does not survive into the rebuilt handles.
    EXPECT_FALSE (v.handle (0).isSelected()) << "entering again starts without highlight";
    // The new handles get their style from the view's current style through anchorStyleOf.
    EXPECT_EQ (v.handle (0).getStyle(), WaveformVisualizer::anchorStyleOf (v.view.getStyle()));
}

// ---- Selection ---------------------------------------------------------------------------------

TEST (SplineAnchorHandles, SelectionKeepsOnlyIdsWithLiveHandles)
{
    AnchorView v;
    v.view.setDisplayAnchors (displayed (threeAnchors));

    v.view.setSelectedAnchors ({ 10, 12, 77 });
    // Ids with no handle, such as 77, are dropped, so only 10 and 12 are selected.
    EXPECT_EQ (v.layer().getSelectedIds(), (std::set<int> { 10, 12 }));
    EXPECT_TRUE (v.handle (0).isSelected());
    EXPECT_FALSE (v.handle (1).isSelected());
    EXPECT_TRUE (v.handle (2).isSelected());

    v.view.setSelectedAnchors ({ 11 });
    // A new selection replaces the old one rather than adding to it.
    EXPECT_EQ (v.layer().getSelectedIds(), (std::set<int> { 11 }));
    EXPECT_FALSE (v.handle (0).isSelected() || v.handle (2).isSelected());
    EXPECT_TRUE (v.handle (1).isSelected());
}

// Under ASan this also shows that no destroyed handle is touched.
TEST (SplineAnchorHandles, ShrinkingTheAnchorsLeavesNoDanglingHandle)
{
    AnchorView v;
    v.view.setDisplayAnchors (displayed (threeAnchors));
    v.view.setSelectedAnchors ({ 10, 12 });
    v.view.setAnchorHovered (12, true);

    const std::vector<dsp_core::SplineAnchor> two { { -1.0, -1.0 }, { 1.0, 1.0 } };
    // Two anchors with ids 10 and 11; the handle that held id 12 must go.
    v.view.setDisplayAnchors ({ { 10, 0.0, 0.0 }, { 11, 1.0, 1.0 } });
    ASSERT_EQ (v.layer().getNumHandles(), 2);
    EXPECT_EQ (v.layer().findHandle (12), nullptr);

    v.view.setSelectedAnchors ({ 11 });
    v.view.setAnchorHovered (12, false);
    v.view.setAnchorPressed (12, true);
    EXPECT_EQ (v.layer().getSelectedIds(), (std::set<int> { 11 }));
    EXPECT_FALSE (v.handle (0).isSelected());
    EXPECT_TRUE (v.handle (1).isSelected());
    // Id 12 is gone, so these hover and press calls on it must not reach the handle now holding id
    // 11.
    EXPECT_FALSE (v.handle (1).isHovered() || v.handle (1).isPressed());

    v.view.setDisplayAnchors ({});
    // With no handles left, every requested id is dropped.
    v.view.setSelectedAnchors ({ 10, 11 });
    EXPECT_TRUE (v.layer().getSelectedIds().empty());
    // Painting after the shrink runs the view's drawing over the remaining, empty handle set.
    snapshotOver (v.view, backdrop);
}

TEST (SplineAnchorHandles, ASelectionThatArrivesBeforeItsHandlesShowsOnceTheyExist)
{
    AnchorView v;
    v.view.setDisplayAnchors (displayed (threeAnchors));

    // A new anchor is added and selected at once; its handle comes with the next display tick.
    v.view.setSelectedAnchors ({ 13 });
    // getSelectedIds lists only ids with handles, yet the request for 13 is kept to apply later.
    EXPECT_TRUE (v.layer().getSelectedIds().empty());

    auto four = threeAnchors;
    // Inserting at index 2 renumbers by position: the new anchor gets id 12 and the old last
    // anchor id 13, so the fourth handle is the one selected.
    four.insert (four.begin() + 2, { 0.5, 0.9 });
    v.view.setDisplayAnchors (displayed (four));
    EXPECT_TRUE (v.handle (3).isSelected());
    EXPECT_FALSE (v.handle (0).isSelected() || v.handle (1).isSelected() || v.handle (2).isSelected());
    EXPECT_EQ (v.layer().getSelectedIds(), (std::set<int> { 13 }));
}

TEST (SplineAnchorHandles, SelectedHandlesShowTheHighlightOverTheCurve)
{
    AnchorView v;
    v.view.setDisplayAnchors (displayed (threeAnchors));
    v.view.setSelectedAnchors ({ 11 });

    const auto image = snapshotOver (v.view, backdrop);
    const auto style = v.view.getStyle();
    const auto centre = v.handle (1).getBounds().getCentre();
    EXPECT_TRUE (isNear (image.getPixelAt (centre.x, centre.y), style.anchorFillColour, 8));
    // Seven pixels above the centre lies inside the highlight disc but outside the fill.
    EXPECT_TRUE (isNear (image.getPixelAt (centre.x, centre.y - 7), style.anchorHighlightColour, 20)) << describe (image.getPixelAt (centre.x, centre.y - 7));
    const auto other = v.handle (0).getBounds().getCentre();
    // Six pixels right of an unselected handle's centre must show no highlight colour.
    EXPECT_FALSE (isNear (image.getPixelAt (other.x + 6, other.y), style.anchorHighlightColour, 20));
}

} // namespace
