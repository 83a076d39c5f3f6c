#pragma once

#include <cstdint>

namespace transfer_function_editor
{

/** One sample a brush wants written: the table index and its new value. */
struct BrushSample
{
    int32_t index = 0;
    double value = 0.0;
};

} // namespace transfer_function_editor
