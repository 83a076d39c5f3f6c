#pragma once

#include <cstdint>

namespace transfer_function_editor
{

/** The geometry of a base table: its size and the x range it spans. */
struct TableDomain
{
    int32_t tableSize = 0;
    double minX = -1.0;
    double maxX = 1.0;
};

} // namespace transfer_function_editor
