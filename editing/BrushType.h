#pragma once

#include <cstdint>

namespace transfer_function_editor
{

/** The five brushes; the brush menu's item ids are these values plus 1. */
enum class BrushType : int32_t
{
    Standard = 0,
    Roller = 1,
    Spray = 2,
    Smudge = 3,
    Texture = 4
};

/** The three brush sizes; the size menu's item ids are these values plus 1. */
enum class BrushSize : int32_t
{
    Small = 0,
    Medium = 1,
    Large = 2
};

} // namespace transfer_function_editor
