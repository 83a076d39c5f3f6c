// A project reopened in a host comes back as it was saved: the state holds no odd-symmetry flag, so
// the plug-in reads it from the curve. A saved state goes into a new instance, the editor opens, a
// person makes one edit away from the mirrored part of the curve, and the rest of the curve is
// still what was saved. Positions are the editor's own pixels at its initial 518 x 647.
#include "HostedEditorTest.h"
#include "HostedPlugin.h"
#include "support/MessageLoop.h"
#include "support/Xdo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace
{
constexpr int tableSize = 16384;
constexpr int centre = tableSize / 2;

/** A point of the curve on the plot of the painting and spline modes. */
juce::Point<int> plotPixel (double x, double y)
{
    const juce::Rectangle<double> plot { 8.0, 94.0, 502.0, 489.0 };
    return juce::Point<double> (plot.getX() + (x + 1.0) / 2.0 * plot.getWidth(), plot.getY() + (1.0 - y) / 2.0 * plot.getHeight()).roundToInt();
}

const juce::Point<int> firstHarmonicSlider { 39, 143 }; // in the harmonic mode

juce::ValueTree anchorsTree (const std::vector<juce::Point<double>>& anchors)
{
    juce::ValueTree list ("Anchors");
    for (const auto& a : anchors)
    {
        juce::ValueTree anchor ("Anchor");
        anchor.setProperty ("x", a.x, nullptr);
        anchor.setProperty ("y", a.y, nullptr);
        list.appendChild (anchor, nullptr);
    }
    return list;
}

class ReopenedProjectOnScreen;

/** What the saved curve and the one after the edit must have in common, and how they must differ. */
using Check = std::function<void (const host_test::CurveState& saved, const host_test::CurveState& now)>;

struct ReopenCase
{
    const char* name;
    std::function<void (juce::ValueTree& curve)> save; // the curve of the saved project
    std::function<void (ReopenedProjectOnScreen&)> edit;
    Check check;
    friend std::ostream& operator<< (std::ostream& os, const ReopenCase& c) { return os << c.name; }
};

/** A saved project reopened into a new instance, its editor opened afterwards as a host opens it. */
class ReopenedProjectOnScreen : public host_test::HostedEditorTest, public ::testing::WithParamInterface<ReopenCase>
{
protected:
    void SetUp() override {} // the window opens once the project is loaded

    void reopen()
    {
        saved = host_test::editedState (*host_test::createVeltrane(), [] (host_test::StateTrees& trees)
                                        { GetParam().save (trees.curve); });
        plugin = host_test::createVeltrane();
        host_test::setComponentState (*plugin, saved);
        window = std::make_unique<host_test::HostedEditorWindow> (*plugin, editorTopLeft);
        park();
        runLoop (300); // the restore has reached the editor, wherever the plug-in ran it
    }

    juce::MemoryBlock saved;

public:
    void clickAt (juce::Point<int> editorPoint)
    {
        ASSERT_TRUE (test_support::xdo::click (onScreen (editorPoint)));
        runLoop (200);
    }

    void keys (const juce::StringArray& chords)
    {
        for (const auto& chord : chords)
        {
            ASSERT_TRUE (test_support::xdo::key (chord)) << chord;
            runLoop (100);
        }
    }

    void wheelUp (juce::Point<int> editorPoint, int steps)
    {
        ASSERT_TRUE (test_support::xdo::moveTo (onScreen (editorPoint)));
        for (int i = 0; i < steps; ++i)
        {
            ASSERT_TRUE (test_support::xdo::run ("click 4"));
            runLoop (60);
        }
    }

    void stroke (juce::Point<int> from, juce::Point<int> to)
    {
        ASSERT_TRUE (test_support::xdo::drag (onScreen (from), onScreen (to), 8));
        runLoop (200);
    }
};

TEST_P (ReopenedProjectOnScreen, TheNextEditChangesOnlyWhatItTouches)
{
    HOST_TEST_REQUIRE_DISPLAY();
    reopen();
    const auto before = host_test::curveStateOf (saved);

    GetParam().edit (*this);
    park();
    ASSERT_TRUE (waitFor ([&]
                          {
                              const auto now = host_test::curveStateOf (*plugin);
                              return now.anchors != before.anchors || now.coefficients != before.coefficients || now.base != before.base; }))
        << "the edit reached the curve";
    runLoop (700); // a burst of keys or wheel steps ends, and is recorded

    GetParam().check (before, host_test::curveStateOf (*plugin));
}

void expectSameAnchor (juce::Point<double> saved, juce::Point<double> now)
{
    EXPECT_NEAR (now.x, saved.x, 1.0e-9);
    EXPECT_NEAR (now.y, saved.y, 1.0e-9);
}

/** Whether base samples j and its mirror are negatives, to rounding, for every j below the centre pair. */
bool oddTable (const std::vector<double>& base)
{
    for (int j = 0; j < centre - 1; ++j)
        if (std::abs (base[static_cast<size_t> (tableSize - 1 - j)] + base[static_cast<size_t> (j)]) > 1.0e-12)
            return false;
    return true;
}

/** A project saved in the painting mode with the curve in its base table. */
std::function<void (juce::ValueTree&)> drawnProject (double (*curve) (double))
{
    return [curve] (juce::ValueTree& tree)
    {
        tree.setProperty ("editingMode", 0, nullptr);
        tree.getChildWithName ("BaseLayer").setProperty ("tableData", host_test::tableDataOf (curve), nullptr);
    };
}

/** A project saved in the spline mode with these anchors. */
std::function<void (juce::ValueTree&)> splineProject (const std::vector<juce::Point<double>>& anchors)
{
    return [anchors] (juce::ValueTree& tree)
    {
        tree.setProperty ("editingMode", 2, nullptr);
        tree.getOrCreateChildWithName ("SplineLayer", nullptr).appendChild (anchorsTree (anchors), nullptr);
    };
}

void strokeOnTheRightHalf (ReopenedProjectOnScreen& test)
{
    test.stroke (plotPixel (0.5, 0.9), plotPixel (0.6, 0.9));
}

void selectAndNudgeRight (ReopenedProjectOnScreen& test, juce::Point<double> anchor)
{
    test.clickAt (plotPixel (anchor.x, anchor.y));
    test.keys ({ "Right", "Right", "Right" });
}

INSTANTIATE_TEST_SUITE_P (
    Modes,
    ReopenedProjectOnScreen,
    ::testing::Values (
        // Saved without odd symmetry: a curve like a compressor's, with no anchor at (0.5, -0.5).
        ReopenCase {
            "splineAnchorsThatAreNotOdd",
            splineProject ({ { -1.0, -1.0 }, { -0.5, 0.5 }, { 1.0, 1.0 } }),
            [] (ReopenedProjectOnScreen& test)
            { selectAndNudgeRight (test, { -0.5, 0.5 }); },
            [] (const host_test::CurveState& saved, const host_test::CurveState& now)
            {
                ASSERT_EQ (now.anchors.size(), 3u) << "no mirrored anchor was added";
                expectSameAnchor (saved.anchors[0], now.anchors[0]);
                expectSameAnchor (saved.anchors[2], now.anchors[2]);
                EXPECT_NEAR (now.anchors[1].x, -0.47, 1.0e-9);
                EXPECT_NEAR (now.anchors[1].y, 0.5, 1.0e-9);
            } },
        // Saved with odd symmetry on: it is on again, so the nudged anchor's twin moves with it.
        ReopenCase {
            "splineAnchorsThatAreOdd",
            splineProject ({ { -1.0, -1.0 }, { -0.5, 0.3 }, { 0.5, -0.3 }, { 1.0, 1.0 } }),
            [] (ReopenedProjectOnScreen& test)
            { selectAndNudgeRight (test, { -0.5, 0.3 }); },
            [] (const host_test::CurveState& saved, const host_test::CurveState& now)
            {
                ASSERT_EQ (now.anchors.size(), 4u);
                expectSameAnchor (saved.anchors[0], now.anchors[0]);
                expectSameAnchor (saved.anchors[3], now.anchors[3]);
                EXPECT_NEAR (now.anchors[1].x, -0.47, 1.0e-9);
                EXPECT_NEAR (now.anchors[2].x, 0.47, 1.0e-9) << "odd symmetry is on: the twin moves too";
            } },
        // Harmonic 2 at 0.5: the even sliders show, and a touch of harmonic 1 leaves harmonic 2 as it was.
        ReopenCase {
            "anEvenHarmonic",
            [] (juce::ValueTree& curve)
            {
                curve.setProperty ("editingMode", 1, nullptr);
                juce::Array<juce::var> coefficients;
                for (int k = 0; k <= 40; ++k)
                    coefficients.add (k == 1 ? 0.6 : k == 2 ? 0.5
                                                            : 0.0);
                curve.setProperty ("coefficients", coefficients, nullptr);
            },
            [] (ReopenedProjectOnScreen& test)
            { test.wheelUp (firstHarmonicSlider, 3); },
            [] (const host_test::CurveState& saved, const host_test::CurveState& now)
            {
                ASSERT_EQ (now.coefficients.size(), saved.coefficients.size());
                EXPECT_NE (now.coefficients[1], saved.coefficients[1]) << "the wheel moved harmonic 1";
                for (size_t k = 0; k < now.coefficients.size(); k += k == 0 ? 2 : 1) // all but harmonic 1
                    EXPECT_EQ (now.coefficients[k], saved.coefficients[k]) << "coefficient " << k;
            } },
        // A table that is not odd: a short stroke on the right half leaves the left half alone.
        ReopenCase {
            "aBaseTableThatIsNotOdd",
            drawnProject ([] (double x)
                          { return 0.6 * x + 0.3 * x * x; }),
            strokeOnTheRightHalf,
            [] (const host_test::CurveState& saved, const host_test::CurveState& now)
            {
                ASSERT_EQ (now.base.size(), static_cast<size_t> (tableSize));
                EXPECT_EQ (std::memcmp (now.base.data(), saved.base.data(), centre * sizeof (double)), 0) << "the left half is as saved";
                EXPECT_NE (std::memcmp (now.base.data() + centre, saved.base.data() + centre, centre * sizeof (double)), 0);
            } },
        // An odd table: odd symmetry is on again, and the stroke is mirrored onto the left half.
        ReopenCase {
            "aBaseTableThatIsOdd",
            drawnProject ([] (double x)
                          { return 0.8 * std::sin (1.3 * x); }),
            strokeOnTheRightHalf,
            [] (const host_test::CurveState& saved, const host_test::CurveState& now)
            {
                ASSERT_EQ (now.base.size(), static_cast<size_t> (tableSize));
                EXPECT_NE (std::memcmp (now.base.data(), saved.base.data(), centre * sizeof (double)), 0) << "the stroke is mirrored";
                EXPECT_TRUE (oddTable (now.base));
            } }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

} // namespace
