/*
 * Checks HorizontalStrip, which owns the components handed to addItem and lays the visible ones
 * out in one row inside its padding. Fixed items get their own width, and flexible ones split what
 * is left. The layout test applies padding and spacing through getStyle and setStyle, sizes the
 * strip, and adds the items, hiding some after adding. It then calls updateLayout before reading
 * bounds. Other tests cover showing a hidden item, ownership and destruction order, repaints on
 * style change, and the painted fill, corners and border.
 */
#include "ui/widgets/HorizontalStrip.h"

#include "harness/RepaintCounter.h"
#include "harness/Snapshot.h"

#include <gtest/gtest.h>

namespace
{
using ui_panels::HorizontalStrip;
using namespace ui_test;

struct ItemSpec
{
    int width; // 0: no width of its own yet
    // A flexible item ignores its own width and takes a share of the room left over.
    bool flexible;
    bool visible = true;
};

struct StripCase
{
    const char* name;
    int stripWidth, stripHeight, paddingX, paddingY, spacing;
    std::vector<ItemSpec> items;
    std::vector<juce::Rectangle<int>> expected; // per item; a hidden one keeps where it was before it was hidden
};

class StripLayout : public ::testing::TestWithParam<StripCase>
{
};

TEST_P (StripLayout, VisibleItemsInARowCentredWithFlexibleOnesSharingTheRest)
{
    const auto& c = GetParam();
    HorizontalStrip strip;
    auto style = strip.getStyle();
    style.paddingX = c.paddingX;
    style.paddingY = c.paddingY;
    style.spacing = c.spacing;
    strip.setStyle (style);
    strip.setSize (c.stripWidth, c.stripHeight);

    std::vector<juce::Component*> added;
    for (const auto& spec : c.items)
    {
        auto item = std::make_unique<juce::Component>();
        // Height 10 is never kept: every case expects the strip's inner height.
        item->setSize (spec.width, 10);
        added.push_back (item.get());
        strip.addItem (std::move (item), spec.flexible);
        // The item is hidden after addItem, so it keeps the bounds it had while visible.
        if (! spec.visible)
            added.back()->setVisible (false);
    }
    strip.updateLayout();

    ASSERT_EQ (added.size(), c.expected.size());
    for (size_t i = 0; i < added.size(); ++i)
        EXPECT_EQ (added[i]->getBounds(), c.expected[i]) << "item " << i;
}

// In headerRow the inner width is 518 - 12 = 506. Fixed widths of 52 + 28 + 28 = 108 and three
// gaps of 4 leave 386 for the preset bar, so x runs 6, 62, 452, 484, and the height is 50 - 8 =
// 42. In hiddenItemsTakeNoRoom the two shown items need 110 of 200, so they start at 10 + 45 = 55
// and 115. The hidden middle one is expected at 115, where it sat while it and the first were the
// only items. In paddingsLargerThanTheStrip the inner size drops to zero, so the 20-wide item is
// centred on x 6, at -4, with height 0.
INSTANTIATE_TEST_SUITE_P (
    Widgets,
    StripLayout,
    ::testing::Values (
        // The editor's header: logo 52, flexible preset bar, undo and redo 28 each.
        StripCase { "headerRow", 518, 50, 6, 4, 4, { { 52, false }, { 0, true }, { 28, false }, { 28, false } }, { { 6, 4, 52, 42 }, { 62, 4, 386, 42 }, { 452, 4, 28, 42 }, { 484, 4, 28, 42 } } },
        // Two fixed items centred: inner 500, items and gap 220, start 12 + 140.
        StripCase { "fixedItemsCentred", 524, 40, 12, 0, 20, { { 100, false }, { 100, false } }, { { 152, 0, 100, 40 }, { 272, 0, 100, 40 } } },
        StripCase { "zeroWidthFixedItemTakes100", 300, 40, 0, 0, 0, { { 0, false } }, { { 100, 0, 100, 40 } } },
        // Three flexible items share 102 - 10 - 15 = 77: 25 each, the two pixels left split around the row.
        StripCase { "flexibleRemainderCentresTheRow", 102, 30, 0, 2, 5, { { 10, false }, { 0, true }, { 0, true }, { 0, true } }, { { 1, 2, 10, 26 }, { 16, 2, 25, 26 }, { 46, 2, 25, 26 }, { 76, 2, 25, 26 } } },
        StripCase { "hiddenItemsTakeNoRoom", 220, 40, 10, 0, 10, { { 50, false }, { 50, false, false }, { 50, false } }, { { 55, 0, 50, 40 }, { 115, 0, 50, 40 }, { 115, 0, 50, 40 } } },
        StripCase { "paddingsLargerThanTheStrip", 10, 4, 6, 3, 4, { { 20, false } }, { { -4, 3, 20, 0 } } }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST (HorizontalStrip, ShowingAHiddenItemNeedsANewLayoutToMakeRoom)
{
    HorizontalStrip strip;
    strip.setSize (300, 40);
    auto first = std::make_unique<juce::Component>();
    auto second = std::make_unique<juce::Component>();
    first->setSize (50, 10);
    second->setSize (50, 10);
    auto* a = first.get();
    auto* b = second.get();
    strip.addItem (std::move (first), false);
    strip.addItem (std::move (second), false);
    b->setVisible (false);
    strip.updateLayout();
    const auto alone = a->getBounds();

    b->setVisible (true);
    // Calling setVisible on an item triggers no layout; only the resize below does.
    EXPECT_EQ (a->getBounds(), alone) << "nothing moves by itself";
    strip.setSize (300, 41);
    // With b shown, the two 50-wide items are centred together, so a no longer sits where it did
    // alone.
    EXPECT_NE (a->getX(), alone.getX()) << "a resize makes room";
}

/** A component that reports its destruction. */
struct Tracked : juce::Component
{
    Tracked (std::vector<int>& log, int id)
        : destroyed (log), number (id) {}
    // Logs its id on destruction so the test can see when, and in which order, the strip deletes
    // its items.
    ~Tracked() override { destroyed.push_back (number); }
    std::vector<int>& destroyed;
    int number;
};

TEST (HorizontalStrip, OwnsItsItemsAndDeletesThemWithItself)
{
    std::vector<int> destroyed;
    {
        HorizontalStrip strip;
        for (int i = 0; i < 3; ++i)
            strip.addItem (std::make_unique<Tracked> (destroyed, i), i == 1);
        EXPECT_EQ (strip.getNumItems(), 3);
        // Each item becomes a child of the strip.
        EXPECT_EQ (strip.getNumChildComponents(), 3);
        for (auto* child : strip.getChildren())
            EXPECT_TRUE (child->isVisible());
        EXPECT_TRUE (destroyed.empty());
    }
    // Items are deleted in reverse order of adding.
    EXPECT_EQ (destroyed, (std::vector<int> { 2, 1, 0 }));
}

TEST (HorizontalStrip, StyleChangesLayOutAndRepaintOnlyWhenSomethingDiffers)
{
    HorizontalStrip strip;
    strip.setBounds (0, 0, 300, 40);
    strip.setVisible (true);
    auto item = std::make_unique<juce::Component>();
    item->setSize (100, 10);
    auto* placed = item.get();
    strip.addItem (std::move (item), false);
    RepaintCounter repaints (strip);

    // An equal style triggers neither a layout nor a repaint.
    strip.setStyle (strip.getStyle());
    EXPECT_EQ (repaints.count(), 0);

    auto style = strip.getStyle();
    style.paddingY = 5;
    strip.setStyle (style);
    EXPECT_GT (repaints.count(), 0);
    // Centred in 300, a 100-wide item starts at 100 whatever paddingX is. A paddingY of 5 leaves
    // it 40 - 10 = 30 high.
    EXPECT_EQ (placed->getBounds(), juce::Rectangle<int> (100, 5, 100, 30));
}

struct StripPaintCase
{
    const char* name;
    float cornerRadius;
    float borderOpacity;
};

class StripLook : public ::testing::TestWithParam<StripPaintCase>
{
};

TEST_P (StripLook, FillAtItsOpacityRoundedCornersAndABorderOnlyAboveZeroOpacity)
{
    const auto& c = GetParam();
    HorizontalStrip strip;
    // A fresh Style, so only the fields set here decide the look.
    HorizontalStrip::Style style;
    style.backgroundColour = juce::Colour (0xff0000ff);
    style.backgroundOpacity = 0.5f;
    style.borderColour = juce::Colour (0xffffffff);
    style.borderOpacity = c.borderOpacity;
    style.borderThickness = 2.0f;
    style.cornerRadius = c.cornerRadius;
    style.shadowOpacity = 0.0f;
    strip.setStyle (style);
    strip.setSize (200, 40);

    const juce::Colour backdrop { 0xff000000 };
    const auto image = snapshotOver (strip, backdrop);
    const auto fill = composite (backdrop, juce::Colour (0x800000ff));
    EXPECT_TRUE (isNear (image.getPixelAt (100, 20), fill)) << describe (image.getPixelAt (100, 20));
    // The corner pixel shows the backdrop only when the corners are rounded.
    EXPECT_EQ (isNear (image.getPixelAt (0, 0), backdrop), c.cornerRadius > 0.0f) << describe (image.getPixelAt (0, 0));
    // The top-edge pixel is plain fill exactly when no border is drawn at positive opacity.
    EXPECT_EQ (isNear (image.getPixelAt (100, 0), fill), c.borderOpacity <= 0.0f) << describe (image.getPixelAt (100, 0));
}

INSTANTIATE_TEST_SUITE_P (
    Widgets,
    StripLook,
    ::testing::Values (StripPaintCase { "roundedWithoutBorder", 8.0f, 0.0f },
                       StripPaintCase { "roundedWithBorder", 6.0f, 0.3f },
                       StripPaintCase { "squareWithoutBorder", 0.0f, 0.0f }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

} // namespace
