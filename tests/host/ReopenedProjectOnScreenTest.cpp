// A project reopened in a host comes back as it was saved, its odd-symmetry switch included (read
// from the curve for a state written before the switch was kept). A saved state goes into a new
// instance (or is recalled over another project with the window open), the editor shows the switch,
// a person makes one edit, and it follows the switch: the rest of the curve is still what was
// saved, or the edit is mirrored. Positions are the editor's own pixels at its initial 518 x 647.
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

// In the harmonic mode: the row starts with the base table's weight, then harmonic 1; under odd
// symmetry the even harmonics are hidden, so the third slider is harmonic 3, and harmonic 2 without.
const juce::Point<int> firstHarmonicSlider { 39, 143 };
const juce::Point<int> thirdSliderOfTheRow { 63, 143 };

const juce::Point<int> harmonicModeButton { 22, 68 };
const juce::Point<int> splineModeButton { 58, 68 };
const juce::Rectangle<int> oddSymmetryIcon { 486, 58, 22, 20 }; // the last option button, in every mode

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
    bool symmetryOn; // shown and written back after the reopen
    std::function<void (ReopenedProjectOnScreen&)> edit;
    Check check;
    std::function<void (juce::ValueTree& curve)> heldBefore = {}; // the project this one is recalled over, window open
    friend std::ostream& operator<< (std::ostream& os, const ReopenCase& c) { return os << c.name; }
};

/** A saved project reopened into a new instance, its editor opened afterwards as a host opens it. */
class ReopenedProjectOnScreen : public host_test::HostedEditorTest, public ::testing::WithParamInterface<ReopenCase>
{
protected:
    void SetUp() override {} // the window opens once the project is loaded

    void reopen()
    {
        saved = stateWith (GetParam().save);
        plugin = host_test::createVeltrane();

        if (GetParam().heldBefore)
        {
            host_test::setComponentState (*plugin, stateWith (GetParam().heldBefore));
            window = std::make_unique<host_test::HostedEditorWindow> (*plugin, editorTopLeft);
            park();
            runLoop (300);
            host_test::setComponentState (*plugin, saved); // the host recalls the project
        }
        else
        {
            host_test::setComponentState (*plugin, saved);
            window = std::make_unique<host_test::HostedEditorWindow> (*plugin, editorTopLeft);
            park();
        }

        runLoop (300); // the restore has reached the editor, wherever the plug-in ran it
    }

    static juce::MemoryBlock stateWith (const std::function<void (juce::ValueTree&)>& curve)
    {
        return host_test::editedState (*host_test::createVeltrane(), [&] (host_test::StateTrees& trees)
                                       { curve (trees.curve); });
    }

    /** Whether the odd-symmetry button shows the switch on: its icon in the accent colour, not grey. */
    bool symmetryShownOn()
    {
        const auto icon = settled (oddSymmetryIcon);
        int accent = 0;
        for (int y = 0; y < icon.getHeight(); ++y)
            for (int x = 0; x < icon.getWidth(); ++x)
            {
                const auto c = icon.getPixelAt (x, y);
                accent += c.getRed() - c.getBlue() > 40 ? 1 : 0;
            }
        return accent > 10;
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
    EXPECT_EQ (host_test::curveStateOf (*plugin).oddSymmetry, GetParam().symmetryOn);
    EXPECT_EQ (symmetryShownOn(), GetParam().symmetryOn);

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

using Project = std::function<void (juce::ValueTree&)>;

/** A project saved in the painting mode with the curve in its base table. */
Project drawnProject (double (*curve) (double))
{
    return [curve] (juce::ValueTree& tree)
    {
        tree.setProperty ("editingMode", 0, nullptr);
        tree.getChildWithName ("BaseLayer").setProperty ("tableData", host_test::tableDataOf (curve), nullptr);
    };
}

/** A project saved in the spline mode with these anchors. */
Project splineProject (const std::vector<juce::Point<double>>& anchors)
{
    return [anchors] (juce::ValueTree& tree)
    {
        tree.setProperty ("editingMode", 2, nullptr);
        tree.getOrCreateChildWithName ("SplineLayer", nullptr).appendChild (anchorsTree (anchors), nullptr);
    };
}

/** The project saved with its odd-symmetry switch as given. */
Project withSwitch (Project project, bool on)
{
    return [project, on] (juce::ValueTree& tree)
    {
        project (tree);
        tree.setProperty ("oddSymmetryEnabled", on, nullptr);
    };
}

/** The project as a state written before the switch was kept. */
Project writtenBefore (Project project)
{
    return [project] (juce::ValueTree& tree)
    {
        project (tree);
        tree.removeProperty ("oddSymmetryEnabled", nullptr);
    };
}

double halfTanhPlusIdentity (double x) { return 0.5 * std::tanh (2.0 * x) + x; }

/**
    What the painting mode keeps after the base weight was raised to 0.5 in the harmonic mode with
    the switch turned off and on again: the initial tanh(2x) made odd (0 at the centre, its partner
    kept) at half weight, with harmonic 1, baked into the table. The pair around x = 0 is neither
    negatives nor holds a 0.
*/
Project bakedAfterTheSwitchWasTurnedOnAgain()
{
    return [] (juce::ValueTree& tree)
    {
        drawnProject (halfTanhPlusIdentity) (tree);
        auto data = host_test::tableDataOf (halfTanhPlusIdentity);
        const double atCentre = -1.0 + 2.0 * centre / (tableSize - 1.0);
        static_cast<double*> (data.getData())[centre] = atCentre; // the tanh part was 0 here
        tree.getChildWithName ("BaseLayer").setProperty ("tableData", data, nullptr);
        juce::Array<juce::var> baked; // the bake leaves the table at full weight and no harmonics
        for (int k = 0; k <= 40; ++k)
            baked.add (k == 0 ? 1.0 : 0.0);
        tree.setProperty ("coefficients", baked, nullptr);
        tree.setProperty ("oddSymmetryEnabled", true, nullptr);
    };
}

double recalledCurve (double x) { return 0.8 * std::sin (1.3 * x); }

void expectTheStrokeMirrored (const host_test::CurveState& saved, const host_test::CurveState& now)
{
    ASSERT_EQ (now.base.size(), static_cast<size_t> (tableSize));
    EXPECT_NE (std::memcmp (now.base.data(), saved.base.data(), centre * sizeof (double)), 0) << "the stroke is mirrored";
    EXPECT_TRUE (oddTable (now.base));
}

/** The wheel moved harmonic k, and every other coefficient is as saved. */
Check expectOnlyTheCoefficientMoved (size_t harmonic)
{
    return [harmonic] (const host_test::CurveState& saved, const host_test::CurveState& now)
    {
        ASSERT_EQ (now.coefficients.size(), saved.coefficients.size());
        EXPECT_NE (now.coefficients[harmonic], saved.coefficients[harmonic]) << "the wheel moved harmonic " << harmonic;
        for (size_t k = 0; k < now.coefficients.size(); ++k)
        {
            if (k == harmonic)
                continue;
            EXPECT_EQ (now.coefficients[k], saved.coefficients[k]) << "coefficient " << k;
        }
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
        // Written before the switch was kept, without odd symmetry: a curve like a compressor's, with no anchor at (0.5, -0.5).
        ReopenCase {
            "splineAnchorsThatAreNotOddWrittenBefore",
            writtenBefore (splineProject ({ { -1.0, -1.0 }, { -0.5, 0.5 }, { 1.0, 1.0 } })),
            false,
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
        // Written before, with odd symmetry on: it is on again, so the nudged anchor's twin moves with it.
        ReopenCase {
            "splineAnchorsThatAreOddWrittenBefore",
            writtenBefore (splineProject ({ { -1.0, -1.0 }, { -0.5, 0.3 }, { 0.5, -0.3 }, { 1.0, 1.0 } })),
            true,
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
        // Mirrored anchors placed with the switch off: it stays off, and the nudge moves one anchor only.
        ReopenCase {
            "mirroredAnchorsSavedWithTheSwitchOff",
            withSwitch (splineProject ({ { -1.0, -1.0 }, { -0.5, 0.25 }, { 0.5, -0.25 }, { 1.0, 1.0 } }), false),
            false,
            [] (ReopenedProjectOnScreen& test)
            { selectAndNudgeRight (test, { -0.5, 0.25 }); },
            [] (const host_test::CurveState& saved, const host_test::CurveState& now)
            {
                ASSERT_EQ (now.anchors.size(), 4u);
                for (const size_t k : { 0u, 2u, 3u })
                    expectSameAnchor (saved.anchors[k], now.anchors[k]);
                EXPECT_NEAR (now.anchors[1].x, -0.47, 1.0e-9);
            } },
        // Harmonic 2 at 0.5, written before: the even sliders show, and a touch of harmonic 1 leaves harmonic 2 as it was.
        ReopenCase {
            "anEvenHarmonicWrittenBefore",
            writtenBefore ([] (juce::ValueTree& curve)
                           {
                               curve.setProperty ("editingMode", 1, nullptr);
                               juce::Array<juce::var> coefficients;
                               for (int k = 0; k <= 40; ++k)
                                   coefficients.add (k == 1 ? 0.6 : k == 2 ? 0.5
                                                                           : 0.0);
                               curve.setProperty ("coefficients", coefficients, nullptr); }),
            false,
            [] (ReopenedProjectOnScreen& test)
            { test.wheelUp (firstHarmonicSlider, 3); },
            expectOnlyTheCoefficientMoved (1) },
        // A table that is not odd, written before: a short stroke on the right half leaves the left half alone.
        ReopenCase {
            "aBaseTableThatIsNotOddWrittenBefore",
            writtenBefore (drawnProject ([] (double x)
                                         { return 0.6 * x + 0.3 * x * x; })),
            false,
            strokeOnTheRightHalf,
            [] (const host_test::CurveState& saved, const host_test::CurveState& now)
            {
                ASSERT_EQ (now.base.size(), static_cast<size_t> (tableSize));
                EXPECT_EQ (std::memcmp (now.base.data(), saved.base.data(), centre * sizeof (double)), 0) << "the left half is as saved";
                EXPECT_NE (std::memcmp (now.base.data() + centre, saved.base.data() + centre, centre * sizeof (double)), 0);
            } },
        // An odd table, written before: odd symmetry is on again, and the stroke is mirrored onto the left half.
        ReopenCase {
            "aBaseTableThatIsOddWrittenBefore",
            writtenBefore (drawnProject (recalledCurve)),
            true,
            strokeOnTheRightHalf,
            expectTheStrokeMirrored },
        // Saved with the switch on, the pair around x = 0 left uneven by a bake: a stroke is mirrored.
        ReopenCase {
            "aTableBakedAfterTheSwitchWasTurnedOnAgainTakesAMirroredStroke",
            bakedAfterTheSwitchWasTurnedOnAgain(),
            true,
            strokeOnTheRightHalf,
            expectTheStrokeMirrored },
        // The same project in the harmonic mode: the even sliders are hidden, so the third slider is harmonic 3.
        ReopenCase {
            "aTableBakedAfterTheSwitchWasTurnedOnAgainShowsTheOddSliders",
            bakedAfterTheSwitchWasTurnedOnAgain(),
            true,
            [] (ReopenedProjectOnScreen& test)
            {
                test.clickAt (harmonicModeButton);
                test.wheelUp (thirdSliderOfTheRow, 3);
            },
            expectOnlyTheCoefficientMoved (3) },
        // Saved in the painting mode and recalled over another project's anchors: the spline mode
        // fits the recalled curve, with nothing of the other project's anchors.
        ReopenCase {
            "aDrawnProjectRecalledOverOtherAnchorsIsFittedInTheSplineMode",
            withSwitch (drawnProject (recalledCurve), true),
            true,
            [] (ReopenedProjectOnScreen& test)
            { test.clickAt (splineModeButton); },
            [] (const host_test::CurveState&, const host_test::CurveState& now)
            {
                EXPECT_GE (now.anchors.size(), 3u);
                for (const auto& a : now.anchors)
                {
                    EXPECT_NEAR (a.y, recalledCurve (a.x), 0.01) << "anchor at x = " << a.x;
                    EXPECT_FALSE (std::abs (a.x + 0.5) < 1.0e-6 && std::abs (a.y - 0.5) < 1.0e-6) << "the other project's anchor";
                }
            },
            withSwitch (splineProject ({ { -1.0, -1.0 }, { -0.5, 0.5 }, { 1.0, 1.0 } }), false) }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

} // namespace
