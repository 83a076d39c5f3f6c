/*
 * Tests ValueTreeScanner, which measures and reads trees in the value-tree stream form:
 * measureNextTree gives the length of the next tree or nothing, and readNextTree reads it, moving
 * the position only on success. Accepted input comes from juce::ValueTree::writeToStream and must
 * read back equal; hostile input comes from TreeBytes, which writes counts, markers and strings
 * one by one so malformed forms can be stated exactly. Parameterised tables check the depth, item
 * and size limits one step either side of each bound, and a list of malformed forms that must all
 * be refused.
 */
#include "presets/ValueTreeScanner.h"
#include "presets/PresetTestHelpers.h"

#include <gtest/gtest.h>

using Service::ValueTreeScanner;
using test_support::TreeBytes;
using test_support::treeToBytes;

namespace
{
/** A tree using every kind of value the writer produces, nested a few levels. */
juce::ValueTree richTree (int seed)
{
    // The type name carries the seed, so trees built from different seeds differ and a mix-up
    // between them shows.
    juce::ValueTree root ("Root" + juce::String (seed));
    root.setProperty ("int", 42 + seed, nullptr);
    // A value beyond 32 bits, so the 64-bit integer form gets written.
    root.setProperty ("int64", juce::int64 (1) << 40, nullptr);
    root.setProperty ("double", 0.25 * seed, nullptr);
    root.setProperty ("yes", true, nullptr);
    root.setProperty ("no", false, nullptr);
    const auto* text = "Gr\xc3\xbc\xc3\x9f"
                       "e \xe2\x82\xac \xf0\x9f\x8e\xb8"; // two, three and four bytes
    root.setProperty ("text", juce::String (juce::CharPointer_UTF8 (text)), nullptr);
    // An empty string and a void var, the smallest value forms.
    root.setProperty ("empty", juce::String(), nullptr);
    root.setProperty ("void", juce::var(), nullptr);

    // 300 bytes needs more than one byte to hold its size, and the pattern depends on seed so the
    // blobs of two trees differ.
    juce::MemoryBlock blob (300);
    for (size_t i = 0; i < blob.getSize(); ++i)
        blob[i] = static_cast<char> (i * 7 + static_cast<size_t> (seed));
    root.setProperty ("binary", blob, nullptr);

    // Arrays nested two deep, holding an int, a string, a double, a void and a bool.
    juce::Array<juce::var> inner { 1, "two", 3.0 };
    juce::Array<juce::var> outer { juce::var (inner), juce::var(), true };
    root.setProperty ("array", outer, nullptr);

    juce::ValueTree child ("Child");
    child.setProperty ("x", 0.5, nullptr);
    juce::ValueTree grandChild ("GrandChild");
    grandChild.setProperty ("y", "deep", nullptr);
    child.appendChild (grandChild, nullptr);
    root.appendChild (child, nullptr);
    // A child with no properties and no children, the smallest tree form.
    root.appendChild (juce::ValueTree ("Empty"), nullptr);
    return root;
}

/** A chain of trees `levels` deep. */
juce::MemoryBlock nestedTrees (int levels)
{
    // Each level but the last is a type, zero properties and one child; the last has no children.
    // For 4 levels that is three one-child trees and a leaf, depth 4.
    TreeBytes bytes;
    for (int i = 1; i < levels; ++i)
        bytes.text ("t").count (0).count (1);
    return bytes.text ("t").count (0).count (0).block();
}

/** One tree whose single property holds arrays nested `levels` deep (the tree itself is depth 1). */
juce::MemoryBlock nestedArrays (int levels)
{
    // Starts from 1 and wraps it once per level, so 3 levels give [[[1]]].
    juce::var value (1);
    for (int i = 0; i < levels; ++i)
        value = juce::Array<juce::var> { value };

    juce::ValueTree tree ("t");
    tree.setProperty ("a", value, nullptr);
    return treeToBytes (tree);
}

juce::MemoryBlock treeWithProperties (int count)
{
    juce::ValueTree tree ("t");
    // Names p0, p1 and onward are distinct, so each setProperty adds a property instead of
    // overwriting one.
    for (int i = 0; i < count; ++i)
        tree.setProperty ("p" + juce::String (i), i, nullptr);
    return treeToBytes (tree);
}

// Scans from the start of the block and gives the first tree's length, or nothing when the tree is
// refused.
std::optional<size_t> measure (const juce::MemoryBlock& bytes, ValueTreeScanner::Limits limits = ValueTreeScanner::defaultLimits)
{
    return ValueTreeScanner (bytes.getData(), bytes.getSize(), limits).measureNextTree();
}

/** "t" with one property "p" whose value is the given bytes, and no children. */
juce::MemoryBlock withValue (const TreeBytes& value)
{
    // The value bytes follow the name unchanged, so each case states the value's size, marker and
    // payload itself.
    return TreeBytes().text ("t").count (1).text ("p").raw (value.block()).count (0).block();
}
} // namespace

//==============================================================================
TEST (ValueTreeScanner, ReadsTreesWrittenBackToBackOneAtATime)
{
    const juce::ValueTree trees[] = { richTree (1), juce::ValueTree ("Small"), richTree (2) };

    juce::MemoryOutputStream out;
    std::vector<size_t> lengths;
    for (const auto& tree : trees)
    {
        // Each length is taken from the stream's growth, so measureNextTree is compared with
        // exactly what the writer produced.
        const auto before = out.getDataSize();
        tree.writeToStream (out);
        lengths.push_back (out.getDataSize() - before);
    }
    const auto bytes = out.getMemoryBlock();

    ValueTreeScanner scanner (bytes.getData(), bytes.getSize());
    for (size_t i = 0; i < std::size (trees); ++i)
    {
        SCOPED_TRACE (i);
        // Measuring does not move the position, since the read after it still returns the same
        // tree.
        EXPECT_EQ (scanner.measureNextTree(), lengths[i]);
        const auto read = scanner.readNextTree();
        ASSERT_TRUE (read.isValid());
        EXPECT_TRUE (read.isEquivalentTo (trees[i]));
    }

    // With nothing left, both calls give nothing instead of reading past the end.
    EXPECT_EQ (scanner.getNumBytesRemaining(), 0u);
    EXPECT_FALSE (scanner.measureNextTree().has_value());
    EXPECT_FALSE (scanner.readNextTree().isValid());
}

TEST (ValueTreeScanner, RefusedTreeLeavesThePositionWhereItWas)
{
    auto bytes = treeToBytes (richTree (1));
    const auto firstLength = bytes.getSize();
    // Seven bytes of text after the tree, which do not form a tree.
    bytes.append ("garbage", 7);

    ValueTreeScanner scanner (bytes.getData(), bytes.getSize());
    ASSERT_TRUE (scanner.readNextTree().isValid());
    EXPECT_EQ (scanner.getPosition(), firstLength);
    EXPECT_FALSE (scanner.readNextTree().isValid());
    // The failed read leaves the position at the end of the first tree.
    EXPECT_EQ (scanner.getPosition(), firstLength);
}

// Cut anywhere, the reader would run off the end and fill in zeros; the scanner refuses every cut.
TEST (ValueTreeScanner, RefusesEveryTruncation)
{
    const auto bytes = treeToBytes (richTree (3));

    // Every cut from zero bytes up to one byte short must be refused.
    for (size_t length = 0; length < bytes.getSize(); ++length)
        ASSERT_FALSE (measure (juce::MemoryBlock (bytes.getData(), length)).has_value()) << "length " << length;

    // The whole block measures as exactly its own length.
    EXPECT_EQ (measure (bytes), bytes.getSize());
}

//==============================================================================
struct LimitCase
{
    const char* name;
    juce::MemoryBlock bytes;
    ValueTreeScanner::Limits limits;
    // Whether measure is expected to accept these bytes under these limits.
    bool accepted;
};

class ValueTreeScannerLimits : public ::testing::TestWithParam<LimitCase>
{
};

TEST_P (ValueTreeScannerLimits, AcceptsUpToTheLimitAndNoFurther)
{
    const auto& c = GetParam();
    EXPECT_EQ (measure (c.bytes, c.limits).has_value(), c.accepted);
}

// Fields are total bytes, depth and items, in that order; this one allows depth 4, with the other
// two far above what the cases need.
constexpr ValueTreeScanner::Limits depth4 { 1 << 20, 4, 1000 };
constexpr ValueTreeScanner::Limits items10 { 1 << 20, 32, 10 };
// A one-property tree whose own byte length sets the size limit of the last two cases.
const auto oneProperty = treeWithProperties (1);

// nestedTrees (4) and nestedArrays (3) are both depth 4, since the tree holding the arrays counts
// as a level. Under a limit of 10 items nine properties pass and ten fail, and nine nested arrays
// fail too because array elements are counted as items.
INSTANTIATE_TEST_SUITE_P (
    Bounds,
    ValueTreeScannerLimits,
    ::testing::Values (
        LimitCase { "TreesAtMaxDepth", nestedTrees (4), depth4, true },
        LimitCase { "TreesOneDeeper", nestedTrees (5), depth4, false },
        LimitCase { "ArraysAtMaxDepth", nestedArrays (3), depth4, true },
        LimitCase { "ArraysOneDeeper", nestedArrays (4), depth4, false },
        LimitCase { "DefaultDepthRefusesAThousandLevels", nestedTrees (1000), ValueTreeScanner::defaultLimits, false },
        LimitCase { "ItemsAtMax", treeWithProperties (9), items10, true },
        LimitCase { "ItemsOneMore", treeWithProperties (10), items10, false },
        LimitCase { "ArrayElementsCountAsItems", nestedArrays (9), items10, false },
        LimitCase { "TotalSizeAtMax", oneProperty, { oneProperty.getSize(), 32, 1000 }, true },
        LimitCase { "TotalSizeOneByteOver", oneProperty, { oneProperty.getSize() - 1, 32, 1000 }, false }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

//==============================================================================
struct MalformedCase
{
    const char* name;
    // Raw bytes, handed straight to measure.
    juce::MemoryBlock bytes;
};

class ValueTreeScannerMalformed : public ::testing::TestWithParam<MalformedCase>
{
};

// Each is a place where the reader would misread, allocate what the bytes claim or lose its place.
TEST_P (ValueTreeScannerMalformed, IsRefused)
{
    // Only whether a length comes back is checked; every case must yield nothing.
    EXPECT_FALSE (measure (GetParam().bytes).has_value());
}

// Each value's size counts its marker byte, so DoubleOfFiveBytes declares 5 for one marker and
// four payload bytes, and BinaryBeyondTheBytes declares 100 where only five bytes follow.
INSTANTIATE_TEST_SUITE_P (
    Bytes,
    ValueTreeScannerMalformed,
    ::testing::Values (
        MalformedCase { "Empty", {} },
        MalformedCase { "EmptyType", TreeBytes().text ("").count (0).count (0).block() },
        MalformedCase { "TypeWithoutTerminator", TreeBytes().raw ("Preset", 6).block() },
        MalformedCase { "TypeNotUtf8", TreeBytes().raw ("\xc3(", 3).count (0).count (0).block() },
        // JUCE reads an overlong form as a shorter character and writes the tree back without the type's terminator.
        MalformedCase { "TypeWithOverlongUtf8", TreeBytes().raw ("PA\xc0\xab"
                                                                 "S",
                                                                 6)
                                                    .count (0)
                                                    .count (0)
                                                    .block() },
        MalformedCase { "NegativePropertyCount", TreeBytes().text ("t").count (-1).count (0).block() },
        MalformedCase { "NegativeChildCount", TreeBytes().text ("t").count (0).count (-1).block() },
        MalformedCase { "ChildCountBeyondTheBytes", TreeBytes().text ("t").count (0).count (2).text ("c").count (0).count (0).block() },
        MalformedCase { "CountOfFiveBytes", TreeBytes().text ("t").countBytes ({ 5, 1, 0, 0, 0, 0 }).count (0).block() },
        MalformedCase { "CountOfMinusIntMin", TreeBytes().text ("t").countBytes ({ 0x84, 0, 0, 0, 0x80 }).count (0).block() },
        MalformedCase { "EmptyPropertyName", TreeBytes().text ("t").count (1).text ("").count (0).count (0).block() },
        MalformedCase { "NegativeValueSize", withValue (TreeBytes().count (-5).byte (1).raw ("abcd", 4)) },
        MalformedCase { "IntOfNineBytes", withValue (TreeBytes().count (9).byte (1).raw ("abcdefgh", 8)) },
        MalformedCase { "DoubleOfFiveBytes", withValue (TreeBytes().count (5).byte (4).raw ("abcd", 4)) },
        MalformedCase { "BoolWithPayload", withValue (TreeBytes().count (2).byte (2).byte (1)) },
        MalformedCase { "UnknownMarker", withValue (TreeBytes().count (3).byte (42).raw ("ab", 2)) },
        MalformedCase { "StringWithoutTerminator", withValue (TreeBytes().count (4).byte (5).raw ("abc", 3)) },
        MalformedCase { "StringWithInnerZero", withValue (TreeBytes().count (5).byte (5).raw ("a\0b\0", 4)) },
        MalformedCase { "StringNotUtf8", withValue (TreeBytes().count (4).byte (5).raw ("a\xe2\0", 3)) },
        MalformedCase { "StringWithASurrogate", withValue (TreeBytes().count (5).byte (5).raw ("\xed\xa0\x80", 4)) },
        MalformedCase { "StringBeyondUnicode", withValue (TreeBytes().count (6).byte (5).raw ("\xf4\x90\x80\x80", 5)) },
        MalformedCase { "BinaryBeyondTheBytes", withValue (TreeBytes().count (100).byte (8).raw ("abcd", 4)) },
        MalformedCase { "ArrayShorterThanItsSize", withValue (TreeBytes().count (5).byte (7).count (1).count (0).byte (0)) },
        MalformedCase { "ArrayLongerThanItsSize", withValue (TreeBytes().count (3).byte (7).count (1).count (5).byte (1).raw ("abcd", 4)) },
        MalformedCase { "ArrayCountBeyondItsSize", withValue (TreeBytes().count (3).byte (7).count (5).count (0)) }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });
