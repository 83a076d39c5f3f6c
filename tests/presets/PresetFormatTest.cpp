/*
 * Tests the preset file format end to end. serializePreset writes a table of doubles into a tree
 * of fixed layout with a zlib-compressed base layer. readPresetTree parses file bytes into a tree
 * within bounds on counts, sizes and depth. deserializePreset then checks the version, structure,
 * compression and sample count before returning the table. Round-trip and byte-exact tests pin the
 * writer down. Two parameterized tables feed crafted trees and crafted raw bytes through reader
 * and decoder and compare the exact error message, where an empty message means success.
 */
#include "presets/PresetFormat.h"
#include "presets/PresetTestHelpers.h"
#include "presets/ValueTreeScanner.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

using Service::deserializePreset;
using Service::readPresetTree;
using Service::serializePreset;
using test_support::bitsOf;
using test_support::littleEndianDoubles;
using test_support::TreeBytes;
using test_support::zlibCompress;

namespace
{
// The table size the decoder is asked for in every test; 16384 doubles take 131072 raw bytes.
constexpr int N = 16384;
const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

/** A curve with awkward values in it: signed zero, subnormals, extremes, values with every mantissa bit in use. */
std::vector<double> awkwardTable (int size)
{
    std::vector<double> table (static_cast<size_t> (size));
    // A tanh S-curve from index 0 to size-1, with values within ±tanh(3)/3.
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = std::tanh (3.0 * (2.0 * static_cast<double> (i) / static_cast<double> (size - 1) - 1.0)) / 3.0;

    // The seven specials land at indexes 0, 7, …, 42 and replace curve samples, so the round trip
    // must keep their exact bits.
    const double specials[] = { -0.0, std::numeric_limits<double>::denorm_min(), DBL_MIN, DBL_MAX, -DBL_MAX, 1.0 / 3.0, std::nextafter (1.0, 2.0) };
    for (size_t i = 0; i < std::size (specials) && i < table.size(); ++i)
        table[i * 7] = specials[i];
    return table;
}

std::vector<double> linearTable (int size)
{
    std::vector<double> table (static_cast<size_t> (size));
    // Evenly spaced from -1 at index 0 to 1 at index size-1; for size 3 that gives -1, 0, 1.
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = -1.0 + 2.0 * static_cast<double> (i) / static_cast<double> (size - 1);
    return table;
}

/** A preset tree around a "baseLayer" with the given properties (absent when void). */
juce::ValueTree presetWithBase (const juce::var& compression, const juce::var& data)
{
    juce::ValueTree base ("baseLayer");
    // A void argument leaves its property out, so rows can test a missing compression and a
    // missing data property separately.
    if (! compression.isVoid())
        base.setProperty ("compression", compression, nullptr);
    if (! data.isVoid())
        base.setProperty ("data", data, nullptr);

    juce::ValueTree transferFunction ("transferFunction");
    // tableSize is written, but the decoder takes its size from the caller, as the
    // TableSizeIsNotRead row shows.
    transferFunction.setProperty ("tableSize", N, nullptr);
    transferFunction.appendChild (base, nullptr);

    juce::ValueTree preset ("Preset");
    // Version 3 is the only version the decoder accepts.
    preset.setProperty ("formatVersion", 3, nullptr);
    preset.appendChild (transferFunction, nullptr);
    return preset;
}

// Compresses at level 9, the same level the writer uses.
juce::ValueTree zlibPreset (const juce::MemoryBlock& raw) { return presetWithBase ("zlib", zlibCompress (raw, 9)); }

juce::ValueTree withVersion (const juce::var& version)
{
    // Starts from a valid linear-table preset and alters only formatVersion; a void version
    // removes the property.
    auto tree = zlibPreset (littleEndianDoubles (linearTable (N)));
    if (version.isVoid())
        tree.removeProperty ("formatVersion", nullptr);
    else
        tree.setProperty ("formatVersion", version, nullptr);
    return tree;
}

// A block of count copies of one byte value.
juce::MemoryBlock rawBytes (size_t count, uint8_t value = 0x11)
{
    juce::MemoryBlock block (count);
    block.fillWith (value);
    return block;
}

/** zlib data that inflates to the given number of zero bytes, compressed in pieces to keep memory low. */
juce::MemoryBlock zipBomb (size_t inflatedBytes)
{
    z_stream stream {};
    deflateInit (&stream, 9);
    // Zeros are fed from a 1 MiB buffer and drained through a 64 KiB output buffer, so memory
    // stays small whatever the inflated size.
    std::vector<Bytef> zeros (1 << 20, 0), out (1 << 16);
    juce::MemoryOutputStream result;

    for (size_t done = 0; done < inflatedBytes; done += zeros.size())
    {
        stream.next_in = zeros.data();
        // The last step takes only the remainder; for 256 MiB every step is full.
        stream.avail_in = static_cast<uInt> (std::min (zeros.size(), inflatedBytes - done));
        // Z_FINISH comes only on the step that reaches the total, so the stream ends once, with
        // its checksum.
        const auto flush = done + zeros.size() >= inflatedBytes ? Z_FINISH : Z_NO_FLUSH;
        // The loop calls deflate until it leaves output space unused, which means it has emitted
        // everything for this input.
        do
        {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt> (out.size());
            deflate (&stream, flush);
            // Appends only the bytes deflate wrote: the buffer size minus the space left.
            result.write (out.data(), out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }

    deflateEnd (&stream);
    return result.getMemoryBlock();
}

// A correctly compressed 16384-sample linear table, the base that the damaged-stream rows alter.
juce::MemoryBlock validCompressedTable() { return zlibCompress (littleEndianDoubles (linearTable (N)), 9); }

/** The whole path a preset file's bytes take: the bounded tree read, then the decoder. */
Service::PresetDeserializeResult decodeFileBytes (const juce::MemoryBlock& bytes)
{
    return deserializePreset (readPresetTree (bytes.getData(), bytes.getSize()), N);
}

/** File bytes of a preset tree whose "data" is the given block, as JUCE writes it. */
juce::MemoryBlock fileWithData (const juce::MemoryBlock& data)
{
    // Turns the tree into the bytes the reader takes as a file.
    return test_support::treeToBytes (presetWithBase ("zlib", data));
}

/** "Preset" bytes with one property "formatVersion" whose value is written by the given step, and no children. */
juce::MemoryBlock presetWithRawProperty (const std::function<void (TreeBytes&)>& writeValue)
{
    TreeBytes bytes;
    // The header of a "Preset" tree with one property. writeValue supplies that property's size,
    // type byte and payload, and the trailing zero child count closes the tree.
    bytes.text ("Preset").count (1).text ("formatVersion");
    writeValue (bytes);
    bytes.count (0);
    return bytes.block();
}
} // namespace

//==============================================================================
TEST (PresetFormat, RoundTripIsBitExact)
{
    // Every sample must match bit for bit, not just compare equal. That catches -0.0 turning into
    // 0.0, lost subnormals and rounding in the last mantissa bit.
    const auto table = awkwardTable (N);
    const auto written = serializePreset (table, N);
    ASSERT_TRUE (written.success);
    EXPECT_TRUE (written.errorMessage.isEmpty());

    // Reads through the same bounded tree reader that file bytes take.
    const auto read = deserializePreset (readPresetTree (written.data.getData(), written.data.getSize()), N);
    ASSERT_TRUE (read.success) << read.errorMessage;
    EXPECT_TRUE (read.errorMessage.isEmpty());
    ASSERT_EQ (read.baseLayer.size(), table.size());

    for (size_t i = 0; i < table.size(); ++i)
        ASSERT_EQ (bitsOf (read.baseLayer[i]), bitsOf (table[i])) << "sample " << i;
}

// The four trees in order, each property in order with its type, around a zlib stream. Level 9 with
// a 32 KiB window, memory level 8 and the default strategy is exactly what zlib's compress2 at
// level 9 produces, so the whole file can be stated byte for byte.
TEST (PresetFormat, FileIsTheFourTreesInOrderAroundALevelNineZlibStream)
{
    const auto table = awkwardTable (N);
    const auto written = serializePreset (table, N);
    ASSERT_TRUE (written.success);

    // The expected file is rebuilt independently: the raw table as little-endian doubles,
    // compressed the same way.
    const auto raw = littleEndianDoubles (table);
    const auto compressed = zlibCompress (raw, 9);
    ASSERT_EQ (static_cast<uint8_t> (compressed[0]), 0x78);
    ASSERT_EQ (static_cast<uint8_t> (compressed[1]), 0xda); // FLEVEL 3: maximum compression

    TreeBytes expected; // ints are 4 bytes, little-endian
    // Each property value is written as its size, a type byte and its payload, so the int version
    // takes 5 bytes: one type byte and four for the value. The last count is the number of
    // children.
    expected.text ("Preset").count (1).text ("formatVersion").count (5).byte (1).countBytes ({ 3, 0, 0, 0 }).count (2);
    expected.text ("metadata").count (3);
    // An empty string is a type byte and a terminating zero, so its size is 2.
    expected.text ("name").count (2).byte (5).byte (0);
    expected.text ("author").count (10).byte (5).text ("Kestrune");
    expected.text ("tags").count (2).byte (5).byte (0).count (0);
    // tableSize 16384 as four little-endian bytes.
    expected.text ("transferFunction").count (1).text ("tableSize").count (5).byte (1).countBytes ({ 0, 0x40, 0, 0 }).count (1);
    expected.text ("baseLayer").count (2).text ("compression").count (6).byte (5).text ("zlib");
    // The binary size includes the type byte, hence the compressed size plus one.
    expected.text ("data").count (static_cast<int> (compressed.getSize()) + 1).byte (8).raw (compressed).count (0);

    EXPECT_TRUE (written.data == expected.block());

    // Inflating with room for twice the raw size shows the stream ends at exactly 131072 bytes,
    // 16384 × 8.
    const auto inflated = test_support::zlibUncompress (compressed, 2 * raw.getSize());
    ASSERT_TRUE (inflated.has_value());
    EXPECT_EQ (inflated->getSize(), 131072u);
    EXPECT_TRUE (*inflated == raw);
}

TEST (PresetFormat, WriterRefusesATableOfTheWrongSize)
{
    // A 100-sample table against N: the writer refuses it and produces no bytes.
    const auto written = serializePreset (std::vector<double> (100, 0.5), N);

    EXPECT_FALSE (written.success);
    EXPECT_EQ (written.errorMessage, "Base layer size mismatch: expected 16384, got 100");
    EXPECT_EQ (written.data.getSize(), 0u);
}

//==============================================================================
namespace
{
// Tree builders for the message table, each altering one thing in an otherwise valid preset; a
// default tree is invalid.
juce::ValueTree noTree() { return {}; }
juce::ValueTree otherType() { return juce::ValueTree ("LayeredTransferFunction"); }
juce::ValueTree versionMissing() { return withVersion ({}); }
juce::ValueTree versionTwo() { return withVersion (2); }
juce::ValueTree versionAsString() { return withVersion ("3"); }
juce::ValueTree versionAsDouble() { return withVersion (3.0); }
// The decoder reports a version too large for int as 2147483647 and a NaN version as 0, as the
// table's messages show.
juce::ValueTree versionAsHugeDouble() { return withVersion (1e300); }
juce::ValueTree versionAsNaN() { return withVersion (notANumber); }

juce::ValueTree transferFunctionMissing()
{
    auto tree = withVersion (3);
    tree.removeChild (tree.getChildWithName ("transferFunction"), nullptr);
    return tree;
}

juce::ValueTree baseLayerMissing()
{
    auto tree = withVersion (3);
    // Removing every child of transferFunction leaves it without a baseLayer.
    tree.getChildWithName ("transferFunction").removeAllChildren (nullptr);
    return tree;
}

juce::ValueTree dataMissing() { return presetWithBase ("zlib", {}); }
// Text data fails the binary extraction before the compression name is looked at. With binary data
// the next row fails on the name instead.
juce::ValueTree dataIsTextUnderUpperCaseZlib() { return presetWithBase ("ZLIB", "not binary"); }
juce::ValueTree compressionUpperCase() { return presetWithBase ("ZLIB", validCompressedTable()); }
// Under "none", or with no compression property, the raw doubles are stored as they are.
juce::ValueTree compressionNone() { return presetWithBase ("none", littleEndianDoubles (linearTable (N))); }
juce::ValueTree compressionAbsent() { return presetWithBase ({}, littleEndianDoubles (linearTable (N))); }
// 131071 bytes hold 16383 whole doubles plus 7 bytes, and the message counts 16383.
juce::ValueTree compressionNoneOneByteShort() { return presetWithBase ("none", rawBytes (131071)); }
juce::ValueTree zlibOfTooFewSamples() { return zlibPreset (littleEndianDoubles (linearTable (100))); }
// One sample over is reported as "more than 16384", so the decoder stops at the expected size
// instead of counting.
juce::ValueTree zlibOfOneSampleTooMany() { return zlibPreset (littleEndianDoubles (linearTable (N + 1))); }

juce::ValueTree zlibWithSevenSpareBytes()
{
    auto raw = littleEndianDoubles (linearTable (N));
    // Seven bytes over the table are less than one double; they are dropped and the table decodes.
    raw.append ("1234567", 7);
    return zlibPreset (raw);
}

juce::ValueTree zlibDamaged()
{
    auto data = validCompressedTable();
    // Flipping every bit of the middle byte damages the deflate data, so decompression fails.
    static_cast<uint8_t*> (data.getData())[data.getSize() / 2] ^= 0xff;
    return presetWithBase ("zlib", data);
}

juce::ValueTree tableSizeSaysEight()
{
    auto tree = withVersion (3);
    tree.getChildWithName ("transferFunction").setProperty ("tableSize", 8, nullptr);
    return tree;
}

juce::ValueTree extraChildrenAndProperties()
{
    auto tree = withVersion (3);
    // An unknown child is put first and an unknown property is added to the base layer. The
    // decoder finds children by type rather than by position and ignores the extras.
    tree.addChild (juce::ValueTree ("extra"), 0, nullptr);
    tree.getChildWithName ("transferFunction").getChild (0).setProperty ("other", 1, nullptr);
    return tree;
}
} // namespace

/** One row: the bytes of a file and the decoder's exact message ("" when it decodes). */
struct DecodingCase
{
    const char* name;
    // Builds the file bytes afresh for each run.
    juce::MemoryBlock (*bytes)();
    const char* message;
};

class PresetDecoding : public ::testing::TestWithParam<DecodingCase>
{
};

/** The bytes a tree is written as. */
template <juce::ValueTree (*makeTree)()>
juce::MemoryBlock fileOf()
{
    return test_support::treeToBytes (makeTree());
}

// Hostile rows may not crash, recurse without end or allocate what the bytes claim.
TEST_P (PresetDecoding, AnswersWithItsExactMessage)
{
    const auto& c = GetParam();
    const auto result = decodeFileBytes (c.bytes());

    EXPECT_EQ (result.errorMessage, juce::String (c.message));
    EXPECT_EQ (result.success, juce::String (c.message).isEmpty());
    // A successful decode returns exactly N samples; a failure returns none.
    EXPECT_EQ (result.baseLayer.size(), result.success ? static_cast<size_t> (N) : 0u);
}

INSTANTIATE_TEST_SUITE_P (
    Messages,
    PresetDecoding,
    ::testing::Values (
        DecodingCase { "InvalidTree", fileOf<noTree>, "Invalid ValueTree" },
        DecodingCase { "OtherType", fileOf<otherType>, "ValueTree is not a Preset type" },
        DecodingCase { "VersionMissing", fileOf<versionMissing>, "Unsupported format version: 0 (expected 3)" },
        DecodingCase { "VersionTwo", fileOf<versionTwo>, "Unsupported format version: 2 (expected 3)" },
        DecodingCase { "VersionAsStringThree", fileOf<versionAsString>, "" },
        DecodingCase { "VersionAsDoubleThree", fileOf<versionAsDouble>, "" },
        DecodingCase { "VersionAsHugeDouble", fileOf<versionAsHugeDouble>, "Unsupported format version: 2147483647 (expected 3)" },
        DecodingCase { "VersionAsNaN", fileOf<versionAsNaN>, "Unsupported format version: 0 (expected 3)" },
        DecodingCase { "TransferFunctionMissing", fileOf<transferFunctionMissing>, "Missing transferFunction element" },
        DecodingCase { "BaseLayerMissing", fileOf<baseLayerMissing>, "Missing or invalid baseLayer element" },
        DecodingCase { "DataMissing", fileOf<dataMissing>, "Missing or invalid baseLayer element" },
        DecodingCase { "DataIsTextUnderUpperCaseZlib", fileOf<dataIsTextUnderUpperCaseZlib>, "Failed to extract binary data from baseLayer" },
        DecodingCase { "CompressionUpperCase", fileOf<compressionUpperCase>, "Unsupported compression type: ZLIB" },
        DecodingCase { "CompressionNone", fileOf<compressionNone>, "" },
        DecodingCase { "CompressionAbsentCountsAsNone", fileOf<compressionAbsent>, "" },
        DecodingCase { "CompressionNoneOneByteShort", fileOf<compressionNoneOneByteShort>, "Table size mismatch: expected 16384, got 16383" },
        DecodingCase { "ZlibOfTooFewSamples", fileOf<zlibOfTooFewSamples>, "Table size mismatch: expected 16384, got 100" },
        DecodingCase { "ZlibSevenSpareBytesRoundDown", fileOf<zlibWithSevenSpareBytes>, "" },
        DecodingCase { "ZlibOfOneSampleTooMany", fileOf<zlibOfOneSampleTooMany>, "Table size mismatch: expected 16384, got more than 16384" },
        DecodingCase { "ZlibDamaged", fileOf<zlibDamaged>, "Failed to decompress baseLayer data" },
        DecodingCase { "TableSizeIsNotRead", fileOf<tableSizeSaysEight>, "" },
        DecodingCase { "ChildrenFoundByType", fileOf<extraChildrenAndProperties>, "" }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST (PresetFormat, SamplesThatAreNotFiniteReadAsZero)
{
    // NaN, both infinities and a negated signalling NaN fill the first four samples. Under both
    // encodings they must read as +0.0, bit for bit, while sample 4 stays as written.
    auto table = linearTable (N);
    table[0] = notANumber;
    table[1] = inf;
    table[2] = -inf;
    table[3] = -std::numeric_limits<double>::signaling_NaN();
    const auto raw = littleEndianDoubles (table);

    for (const auto& tree : { presetWithBase ("none", raw), zlibPreset (raw) })
    {
        // Decodes the tree directly, skipping the byte reader.
        const auto result = deserializePreset (tree, N);
        ASSERT_TRUE (result.success) << result.errorMessage;
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ (bitsOf (result.baseLayer[i]), bitsOf (0.0)) << "sample " << i;
        EXPECT_EQ (result.baseLayer[4], table[4]);
    }
}

//==============================================================================
namespace
{
// A small stream that inflates to 256 MiB of zeros. The decoder must stop after the expected size
// instead of inflating it all, and it reports the one-sample-too-many message.
juce::MemoryBlock zipBombOf256MiB() { return fileWithData (zipBomb (256u << 20)); }

juce::MemoryBlock badChecksum()
{
    auto data = validCompressedTable();
    // The last byte belongs to the stream's trailing checksum, so only the checksum check can
    // catch this change.
    static_cast<uint8_t*> (data.getData())[data.getSize() - 1] ^= 0x01;
    return fileWithData (data);
}

juce::MemoryBlock truncatedStream()
{
    auto data = validCompressedTable();
    // Cutting 10 bytes removes the end of the stream.
    data.setSize (data.getSize() - 10);
    return fileWithData (data);
}

juce::MemoryBlock bytesAfterTheStream()
{
    auto data = validCompressedTable();
    // One byte after a complete stream is refused, not ignored.
    data.append ("x", 1);
    return fileWithData (data);
}

// Filler bytes that are no zlib stream at all.
juce::MemoryBlock notZlibAtAll() { return fileWithData (rawBytes (4096)); }
// Claims 0x7fffffff children with nothing behind them; the reader must refuse without allocating
// for them.
juce::MemoryBlock childCountOf0x7fffffff() { return TreeBytes().text ("Preset").count (0).count (0x7fffffff).block(); }
// Claims 0x7fffffff properties with nothing behind them.
juce::MemoryBlock propertyCountOf0x7fffffff() { return TreeBytes().text ("Preset").count (0x7fffffff).block(); }

juce::MemoryBlock nestingOf100000Levels()
{
    TreeBytes bytes;
    // Nests 100000 Preset trees, each with one child; the reader must refuse this depth instead of
    // recursing through it.
    for (int i = 0; i < 100000; ++i)
        bytes.text ("Preset").count (0).count (1);
    return bytes.text ("Preset").count (0).count (0).block();
}

// An array's size, its count, and a binary size, each as the reader's int sees them.
juce::MemoryBlock arrayCountOf2To31Minus1()
{
    return presetWithRawProperty ([] (TreeBytes& b)
                                  { b.count (6).byte (7).count (0x7fffffff); });
}

juce::MemoryBlock arrayCountOf2To31()
{
    return presetWithRawProperty ([] (TreeBytes& b)
                                  { b.count (6).byte (7).countBytes ({ 4, 0, 0, 0, 0x80 }); });
}

juce::MemoryBlock binarySizeOf2To31Minus1()
{
    // A binary value that claims far more bytes than the 64 that follow it.
    return presetWithRawProperty ([] (TreeBytes& b)
                                  { b.count (0x7fffffff).byte (8).raw (rawBytes (64)); });
}

juce::MemoryBlock binarySizeOf2To31()
{
    return presetWithRawProperty ([] (TreeBytes& b)
                                  { b.countBytes ({ 4, 0, 0, 0, 0x80 }).byte (8).raw (rawBytes (64)); });
}

juce::MemoryBlock bytesAfterTheTree()
{
    // A valid file plus one trailing byte; the tree must end exactly where the bytes end.
    auto bytes = test_support::treeToBytes (zlibPreset (littleEndianDoubles (linearTable (N))));
    bytes.append ("x", 1);
    return bytes;
}

juce::MemoryBlock randomBytes()
{
    // A fixed seed gives the same 64 KiB of noise on every run.
    std::mt19937 random (20240613);
    juce::MemoryBlock bytes (65536);
    for (size_t i = 0; i < bytes.getSize(); ++i)
        bytes[i] = static_cast<char> (random());
    return bytes;
}
} // namespace

// These rows build raw bytes directly rather than from a tree, so they reach the reader's own
// bounds checks as well as the decoder's.
INSTANTIATE_TEST_SUITE_P (
    HostileInputs,
    PresetDecoding,
    ::testing::Values (
        DecodingCase { "ZipBombOf256MiB", zipBombOf256MiB, "Table size mismatch: expected 16384, got more than 16384" },
        DecodingCase { "BadChecksum", badChecksum, "Failed to decompress baseLayer data" },
        DecodingCase { "TruncatedStream", truncatedStream, "Failed to decompress baseLayer data" },
        DecodingCase { "BytesAfterTheStream", bytesAfterTheStream, "Failed to decompress baseLayer data" },
        DecodingCase { "NotZlibAtAll", notZlibAtAll, "Failed to decompress baseLayer data" },
        DecodingCase { "ChildCountOf0x7fffffff", childCountOf0x7fffffff, "Invalid ValueTree" },
        DecodingCase { "PropertyCountOf0x7fffffff", propertyCountOf0x7fffffff, "Invalid ValueTree" },
        DecodingCase { "NestingOf100000Levels", nestingOf100000Levels, "Invalid ValueTree" },
        DecodingCase { "ArrayCountOf2To31Minus1", arrayCountOf2To31Minus1, "Invalid ValueTree" },
        DecodingCase { "ArrayCountOf2To31", arrayCountOf2To31, "Invalid ValueTree" },
        DecodingCase { "BinarySizeOf2To31Minus1", binarySizeOf2To31Minus1, "Invalid ValueTree" },
        DecodingCase { "BinarySizeOf2To31", binarySizeOf2To31, "Invalid ValueTree" },
        DecodingCase { "BytesAfterTheTree", bytesAfterTheTree, "Invalid ValueTree" },
        DecodingCase { "RandomBytes", randomBytes, "Invalid ValueTree" }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });
