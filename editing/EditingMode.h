#pragma once

#include <cstdint>

namespace transfer_function_editor
{

/** The editor's editing modes, as held by the mode coordinator and stored in snapshots and the host state. */
enum class EditingMode : int32_t
{
    Draw = 0,
    Harmonic = 1,
    Spline = 2,
    Equation = 3
};

} // namespace transfer_function_editor
