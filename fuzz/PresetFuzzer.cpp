// libFuzzer target over everything that reads untrusted preset and state bytes: the value-tree
// scanner (trees back to back, as a host state holds them), the preset decoder and the bounded
// inflate. Besides crashes, leaks, undefined behaviour and large allocations, it traps when a
// property below does not hold.
#include "presets/BoundedInflate.h"
#include "presets/PresetFormat.h"
#include "presets/ValueTreeScanner.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{
void check (bool condition)
{
    if (! condition)
        std::abort();
}

juce::MemoryBlock bytesOf (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

void decode (const juce::ValueTree& tree)
{
    for (const auto size : { 16, 16384 })
    {
        const auto result = Service::deserializePreset (tree, size);
        check (result.success == result.errorMessage.isEmpty());
        check (result.baseLayer.size() == (result.success ? static_cast<size_t> (size) : 0u));

        for (const auto sample : result.baseLayer)
            check (std::isfinite (sample));
    }
}

/** An accepted tree is exactly the bytes the reader takes, and what the writer makes of it is accepted again. */
void checkAcceptedTree (const uint8_t* data, size_t length)
{
    juce::MemoryInputStream input (data, length, false);
    const auto tree = juce::ValueTree::readFromStream (input);
    check (tree.isValid());
    check (input.getPosition() == static_cast<juce::int64> (length));

    const auto rewritten = bytesOf (tree);
    Service::ValueTreeScanner again (rewritten.getData(), rewritten.getSize());
    check (again.measureNextTree() == rewritten.getSize());
    check (bytesOf (again.readNextTree()) == rewritten);

    decode (tree);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    Service::ValueTreeScanner scanner (data, size);

    while (const auto length = scanner.measureNextTree())
    {
        const auto start = scanner.getPosition();
        checkAcceptedTree (data + start, *length);
        check (scanner.readNextTree().isValid());
        check (scanner.getPosition() == start + *length);
    }

    decode (Service::readPresetTree (data, size));

    std::vector<uint8_t> inflated;
    const auto outcome = Service::inflateBounded (data, size, 4096, inflated);
    check (inflated.size() <= 4096);
    check (outcome != Service::InflateOutcome::tooLarge || inflated.size() == 4096);

    return 0;
}
