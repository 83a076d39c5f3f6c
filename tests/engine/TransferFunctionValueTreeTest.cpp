/*
 * Checks that the layered transfer function model's tree serialization is written in the expected
 * layout and read back field by field: the whole state survives a binary stream round trip bit for
 * bit, and hostile or partial trees are read without touching what they leave out. Helpers build
 * raw trees by hand, so the reading side is fed shapes the writing side never produces: short or
 * odd table bytes, non-finite numbers, wrong types and oversized anchor lists. Each test starts
 * from a fresh standard model and inspects it only through its public getters.
 */
#include "ModelTestHelpers.h"
#include "engine/LayeredTransferFunction.h"
#include "engine/SplineFitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using dsp_core::LayeredTransferFunction;
using dsp_core::SplineAnchor;
using test_support::makeStandardModel;
using test_support::standardTableSize;

namespace
{
constexpr int N = standardTableSize;
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// Copies the raw bits so that comparisons can tell -0.0 from 0.0 and a subnormal from zero, which
// == on doubles cannot.
uint64_t bitsOf (double v)
{
    uint64_t bits;
    std::memcpy (&bits, &v, sizeof (bits));
    return bits;
}

// Lays out each sample's bits low byte first, so sample i occupies bytes i*8 to i*8+7 whatever the
// host's byte order. 100 samples give an 800-byte block.
juce::MemoryBlock tableBytes (const std::vector<double>& samples)
{
    juce::MemoryBlock block (samples.size() * sizeof (double));
    for (size_t i = 0; i < samples.size(); ++i)
    {
        const auto bits = bitsOf (samples[i]);
        for (int b = 0; b < 8; ++b)
            static_cast<uint8_t*> (block.getData())[i * 8 + static_cast<size_t> (b)] = static_cast<uint8_t> (bits >> (8 * b));
    }
    return block;
}

// Builds SplineLayer > Anchors > Anchor children with the stored tangent and custom flag copied
// verbatim, so tests can feed in anchors the model would never write itself.
juce::ValueTree anchorsTree (const std::vector<SplineAnchor>& anchors)
{
    juce::ValueTree spline ("SplineLayer"), list ("Anchors");
    for (const auto& a : anchors)
    {
        juce::ValueTree child ("Anchor");
        child.setProperty ("x", a.x, nullptr);
        child.setProperty ("y", a.y, nullptr);
        child.setProperty ("tangent", a.tangent, nullptr);
        child.setProperty ("hasCustomTangent", a.hasCustomTangent, nullptr);
        list.appendChild (child, nullptr);
    }
    spline.appendChild (list, nullptr);
    return spline;
}

/** A tree of the right type holding only the given children and properties. */
juce::ValueTree partialTree (std::initializer_list<juce::ValueTree> children = {})
{
    juce::ValueTree tree ("LayeredTransferFunction");
    for (const auto& child : children)
        tree.appendChild (child, nullptr);
    return tree;
}

//==============================================================================
TEST (TransferFunctionValueTree, NewModelWritesTheDocumentedTree)
{
    const auto tree = makeStandardModel()->toValueTree();

    ASSERT_TRUE (tree.hasType ("LayeredTransferFunction"));
    // Properties are checked by index, so the order in which the writer sets them is part of what
    // is tested.
    EXPECT_EQ (tree.getPropertyName (0).toString(), "coefficients");
    EXPECT_EQ (tree.getPropertyName (1).toString(), "normalizationScalar");
    EXPECT_EQ (tree.getPropertyName (2).toString(), "normalizationEnabled");
    EXPECT_EQ (tree.getPropertyName (3).toString(), "extrapolationMode");

    const auto* coefficients = tree["coefficients"].getArray();
    ASSERT_NE (coefficients, nullptr);
    // Indices 0 to 40 give 41 entries, and a fresh model has only coefficient 1 set to 1.0.
    ASSERT_EQ (coefficients->size(), 41);
    for (int i = 0; i < 41; ++i)
        EXPECT_EQ (static_cast<double> (coefficients->getReference (i)), i == 1 ? 1.0 : 0.0);

    EXPECT_EQ (static_cast<double> (tree["normalizationScalar"]), 1.0);
    EXPECT_TRUE (static_cast<bool> (tree["normalizationEnabled"]));
    EXPECT_EQ (static_cast<int> (tree["extrapolationMode"]), 0);

    ASSERT_EQ (tree.getNumChildren(), 3);
    EXPECT_TRUE (tree.getChild (0).hasType ("BaseLayer"));
    ASSERT_NE (tree.getChild (0)["tableData"].getBinaryData(), nullptr);
    // 131072 bytes is 16384 samples of 8 bytes each.
    EXPECT_EQ (tree.getChild (0)["tableData"].getBinaryData()->getSize(), 131072u);
    EXPECT_TRUE (tree.getChild (1).hasType ("HarmonicLayer"));
    EXPECT_EQ (static_cast<int> (tree.getChild (1)["numHarmonics"]), 40);
    EXPECT_EQ (tree.getChild (1)["algorithm"].toString(), "trig");
    EXPECT_TRUE (tree.getChild (2).hasType ("SplineLayer"));
    EXPECT_EQ (tree.getChild (2).getNumChildren(), 0);
}

TEST (TransferFunctionValueTree, RoundTripThroughTheBinaryStreamIsBitExact)
{
    auto source = makeStandardModel();
    std::mt19937_64 random (3);
    for (int i = 0; i < N; ++i)
        source->setBaseLayerValue (i, std::uniform_real_distribution<double> (-2.0, 2.0) (random));
    // Negative zero, the smallest subnormal and a tiny normal value are the cases where a lossy
    // encoding would go wrong; the bitwise check below catches all three.
    source->setBaseLayerValue (1, -0.0);
    source->setBaseLayerValue (2, std::numeric_limits<double>::denorm_min());
    source->setBaseLayerValue (3, 1e-300);
    for (int h = 0; h <= 40; ++h)
        source->setCoefficient (h, std::uniform_real_distribution<double> (-1.0, 1.0) (random));
    source->updateNormalization();
    source->setNormalizationEnabled (false);

    std::vector<SplineAnchor> anchors { { -1.0, -0.9, false, 0 }, { -0.2, 0.1, true, 0 }, { 0.5, 0.3, false, 0 }, { 1.0, 1.0, false, 0 } };
    dsp_core::SplineFitter::computeTangentsFritschCarlson (anchors, {});
    source->getSplineLayer().setAnchors (anchors);

    auto tree = source->toValueTree();
    // These values are set in the tree rather than on the model, so the reader is tested with
    // non-default values of both.
    tree.getChildWithName ("HarmonicLayer").setProperty ("algorithm", "polynomial", nullptr);
    tree.setProperty ("extrapolationMode", 1, nullptr);

    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    const auto restoredTree = juce::ValueTree::readFromData (out.getData(), out.getDataSize());

    auto target = makeStandardModel();
    target->fromValueTree (restoredTree);

    // A fresh model is at version 0, so a successful restore counts as exactly one change.
    EXPECT_EQ (target->getVersion(), 1u);
    for (int i = 0; i < N; ++i)
        ASSERT_EQ (bitsOf (target->getBaseLayerValue (i)), bitsOf (source->getBaseLayerValue (i))) << i;
    for (int h = 0; h <= 40; ++h)
        EXPECT_EQ (target->getCoefficient (h), source->getCoefficient (h)) << h;
    EXPECT_EQ (target->getSplineLayer().getAnchors(), anchors);
    EXPECT_EQ (target->getNormalizationScalar(), source->getNormalizationScalar());
    EXPECT_FALSE (target->isNormalizationEnabled());
    EXPECT_EQ (target->getExtrapolationMode(), LayeredTransferFunction::ExtrapolationMode::Linear);
    EXPECT_EQ (target->getHarmonicLayer().getAlgorithm(), dsp_core::HarmonicLayer::Algorithm::Polynomial);
    // Switching the algorithm on restore must also leave the harmonic basis usable.
    EXPECT_TRUE (target->getHarmonicLayer().isBasisValid());
}

TEST (TransferFunctionValueTree, WrongTypeChangesNothing)
{
    auto model = makeStandardModel();
    auto tree = model->toValueTree();
    juce::ValueTree preset ("Preset");
    // Everything except the tree's type matches a valid tree, so only the type check can reject
    // it. The coefficient change shows whether anything was read.
    preset.copyPropertiesAndChildrenFrom (tree, nullptr);
    preset.setProperty ("coefficients", juce::Array<juce::var> { 5.0, 5.0 }, nullptr);

    model->fromValueTree (preset);
    EXPECT_EQ (model->getVersion(), 0u);
    EXPECT_EQ (model->getCoefficient (1), 1.0);
}

TEST (TransferFunctionValueTree, PartialTreesKeepWhatTheyDoNotMention)
{
    auto model = makeStandardModel();
    model->setCoefficient (1, 2.0);
    model->updateNormalization(); // stored scalar 0.5
    model->setNormalizationEnabled (false);
    const std::vector<SplineAnchor> anchors { { -1.0, -1.0, false, 1.0 }, { 1.0, 1.0, false, 1.0 } };
    model->getSplineLayer().setAnchors (anchors);
    const double base100 = model->getBaseLayerValue (100);

    // Both children are present but empty, so nothing inside them may change the model.
    model->fromValueTree (partialTree ({ juce::ValueTree ("SplineLayer"), juce::ValueTree ("BaseLayer") }));

    EXPECT_TRUE (model->isNormalizationEnabled()); // absent: enabled
    EXPECT_EQ (model->getNormalizationScalar(), 0.5); // absent: kept
    EXPECT_EQ (model->getCoefficient (1), 0.0); // coefficients start from zeros
    EXPECT_EQ (model->getSplineLayer().getAnchors(), anchors); // no "Anchors": kept
    EXPECT_EQ (model->getBaseLayerValue (100), base100); // no "tableData": kept

    // An Anchors list with no Anchor children also leaves the existing anchors in place.
    auto emptyAnchors = partialTree ({ juce::ValueTree ("SplineLayer") });
    emptyAnchors.getChild (0).appendChild (juce::ValueTree ("Anchors"), nullptr);
    model->fromValueTree (emptyAnchors);
    EXPECT_EQ (model->getSplineLayer().getAnchors(), anchors);

    // A model whose anchors were cleared writes a tree that does not clear them elsewhere.
    auto cleared = makeStandardModel();
    // A fresh model writes a SplineLayer with no children, as the first test shows. Restoring that
    // tree therefore keeps the anchors.
    model->fromValueTree (cleared->toValueTree());
    EXPECT_EQ (model->getSplineLayer().getAnchors(), anchors);
}

TEST (TransferFunctionValueTree, CoefficientArraysOfOtherLengths)
{
    const struct
    {
        int length;
        int expectedFilled;
    } cases[] = { { 50, 41 }, { 41, 41 }, { 3, 3 }, { 0, 0 } };

    for (const auto& c : cases)
    {
        juce::Array<juce::var> values;
        for (int i = 0; i < c.length; ++i)
            values.add (i + 1.0);

        auto tree = partialTree();
        tree.setProperty ("coefficients", values, nullptr);
        auto model = makeStandardModel();
        model->fromValueTree (tree);

        for (int i = 0; i < 41; ++i)
            EXPECT_EQ (model->getCoefficient (i), i < c.expectedFilled ? i + 1.0 : 0.0) << "length " << c.length << " index " << i;
    }

    // A restored neutral set of coefficients needs no bake.
    auto neutral = partialTree();
    neutral.setProperty ("coefficients", juce::Array<juce::var> { 1.0 }, nullptr);
    auto restored = makeStandardModel();
    restored->fromValueTree (neutral);
    EXPECT_FALSE (restored->bakeCompositeIfNeeded());

    auto notAnArray = partialTree();
    // A string is not an array, yet the coefficients are still reset to zero, as for any tree.
    notAnArray.setProperty ("coefficients", "1, 2, 3", nullptr);
    auto model = makeStandardModel();
    model->fromValueTree (notAnArray);
    for (int i = 0; i < 41; ++i)
        EXPECT_EQ (model->getCoefficient (i), 0.0);
}

TEST (TransferFunctionValueTree, ShortTableDataReplacesOnlyItsSamples)
{
    auto model = makeStandardModel();
    juce::ValueTree base ("BaseLayer");
    // 100 samples are 800 bytes, which replace only samples 0 to 99.
    base.setProperty ("tableData", tableBytes (std::vector<double> (100, 0.25)), nullptr);
    model->fromValueTree (partialTree ({ base }));

    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (model->getBaseLayerValue (i), 0.25);
    // Sample 100 keeps the standard model's tanh(2x) curve.
    EXPECT_EQ (model->getBaseLayerValue (100), std::tanh (2.0 * model->indexToX (100)));

    // Odd byte counts and oversized tables are cut, never overrun.
    juce::MemoryBlock odd (13, true);
    base.setProperty ("tableData", odd, nullptr);
    model->fromValueTree (partialTree ({ base }));
    EXPECT_EQ (model->getBaseLayerValue (0), 0.0);
    EXPECT_EQ (model->getBaseLayerValue (1), 0.25);

    // N+500 samples are sent, only the first N are read, and the last table slot gets -0.5.
    base.setProperty ("tableData", tableBytes (std::vector<double> (N + 500, -0.5)), nullptr);
    model->fromValueTree (partialTree ({ base }));
    EXPECT_EQ (model->getBaseLayerValue (N - 1), -0.5);
}

TEST (TransferFunctionValueTree, NonFiniteNumbersAreReadAsZero)
{
    std::vector<double> samples (N, 0.5);
    samples[0] = nan;
    samples[1] = inf;
    samples[2] = -inf;

    juce::ValueTree base ("BaseLayer");
    base.setProperty ("tableData", tableBytes (samples), nullptr);
    auto tree = partialTree ({ base });
    tree.setProperty ("coefficients", juce::Array<juce::var> { nan, inf, -inf, 0.5 }, nullptr);
    tree.setProperty ("normalizationScalar", inf, nullptr);
    // NaN is read as 0, which is Clamp.
    tree.setProperty ("extrapolationMode", nan, nullptr);

    auto model = makeStandardModel();
    model->fromValueTree (tree);

    EXPECT_EQ (model->getBaseLayerValue (0), 0.0);
    EXPECT_EQ (model->getBaseLayerValue (1), 0.0);
    EXPECT_EQ (model->getBaseLayerValue (2), 0.0);
    EXPECT_EQ (model->getBaseLayerValue (3), 0.5);
    EXPECT_EQ (model->getCoefficient (0), 0.0);
    EXPECT_EQ (model->getCoefficient (1), 0.0);
    EXPECT_EQ (model->getCoefficient (2), 0.0);
    EXPECT_EQ (model->getCoefficient (3), 0.5);
    EXPECT_EQ (model->getNormalizationScalar(), 0.0);
    EXPECT_EQ (model->getExtrapolationMode(), LayeredTransferFunction::ExtrapolationMode::Clamp);

    // These doubles lie far outside the int range, so the conversion to the mode cannot rely on a
    // plain cast.
    for (const double huge : { 1e300, -1e300 })
    {
        tree.setProperty ("extrapolationMode", huge, nullptr);
        model->fromValueTree (tree);
        EXPECT_NE (static_cast<int> (model->getExtrapolationMode()), 0); // any non-zero value is Linear
    }
}

TEST (TransferFunctionValueTree, RestoredAnchorsAreSortedCleanedAndGetFreshTangents)
{
    // The non-finite x, y and tangent values, the duplicate x of 0.5 (the first occurrence is
    // kept), the x only 1e-12 past 0.5 and the unsorted order are each expected to be handled.
    // Only x = -1, -0.5, 0.5 and 1 remain.
    const std::vector<SplineAnchor> hostile { { 0.5, 0.5, false, 100.0 }, { -1.0, -1.0, true, nan }, { nan, 0.3, false, 0.0 }, { 0.5, 0.9, false, 0.0 }, { 0.0, inf, false, 0.0 }, { 1.0, 1.0, false, -3.0 }, { -0.5, -0.2, false, 7.0 }, { -inf, 0.0, false, 0.0 }, { 0.5 + 1e-12, 0.1, false, 0.0 } };

    auto model = makeStandardModel();
    model->fromValueTree (partialTree ({ anchorsTree (hostile) }));

    const auto restored = model->getSplineLayer().getAnchors();
    // The stored tangents, even the custom one on the first anchor, are replaced by tangents
    // recomputed over the cleaned set.
    std::vector<SplineAnchor> expected { { -1.0, -1.0, true, 0 }, { -0.5, -0.2, false, 0 }, { 0.5, 0.5, false, 0 }, { 1.0, 1.0, false, 0 } };
    dsp_core::SplineFitter::computeTangentsFritschCarlson (expected, {});

    EXPECT_EQ (restored, expected);
    for (const auto& a : restored)
        EXPECT_TRUE (std::isfinite (a.tangent));
}

// Reading stops at the cap, so a hostile list costs no more than the cap: the anchors kept are the
// first ones of the tree, not the lowest of a sort over all of them.
TEST (TransferFunctionValueTree, HugeAnchorListsKeepOnlyTheFirstAnchorsRead)
{
    std::vector<SplineAnchor> many;
    // The x values fall from 1.0 in steps of 2e-5 down to -0.99998. They are all distinct and all
    // finite, so only the cap can drop any of them.
    for (int k = 0; k < 100000; ++k)
        many.push_back ({ 1.0 - k * 2e-5, 0.0, false, 0.0 }); // descending x

    const auto tree = partialTree ({ anchorsTree (many) });
    auto model = makeStandardModel();
    model->fromValueTree (tree);

    const auto restored = model->getSplineLayer().getAnchors();
    const int cap = dsp_core::SplineLayer::maxRestoredAnchors;
    ASSERT_EQ (static_cast<int> (restored.size()), cap);
    EXPECT_TRUE (std::is_sorted (restored.begin(), restored.end(), [] (const auto& a, const auto& b)
                                 { return a.x < b.x; }));

    // The first cap anchors of the tree have the highest x, so after the ascending sort tree
    // anchor k sits at index cap-1-k. Tree anchor 0 (x = 1.0) ends up last.
    for (int k = 0; k < cap; ++k)
        ASSERT_EQ (restored[static_cast<size_t> (cap - 1 - k)].x, many[static_cast<size_t> (k)].x) << "anchor " << k << " of the tree";
}
} // namespace
