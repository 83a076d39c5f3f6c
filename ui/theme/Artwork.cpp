/*
 * Maps each icon and each skier pose to a short name and its SVG text from the compiled asset
 * table. One switch per enum returns both from the same case, so a name cannot end up paired with
 * another drawing. The four public getters are one-line lookups into those switches and hand out
 * the asset pointers as they are. The logo's layers come from a function-local static array that
 * is built on the first call and returned by reference.
 */
#include "ui/theme/Artwork.h"

#include "VeltraneAssets.h"

namespace ui_core
{
namespace
{
    // Pairs the short name of an icon or pose with its SVG text.
    struct IconEntry
    {
        const char* name;
        const char* svg;
    };

    IconEntry entryOf (Icon icon)
    {
        namespace a = VeltraneAssets;

        // Every enumerator has a case and there is no default, so a compiler that warns on
        // unhandled enumerators flags a new icon that has no case here.
        switch (icon)
        {
            case Icon::paintbrush:
                return { "paintbrush", a::paintbrush_svg };
            case Icon::harmonicSliders:
                return { "harmonicSliders", a::harmonic_sliders_svg };
            case Icon::splineCurve:
                return { "splineCurve", a::spline_curve_svg };
            case Icon::equation:
                return { "equation", a::equation_svg };
            case Icon::normalize:
                return { "normalize", a::normalize_svg };
            case Icon::magnet:
                return { "magnet", a::magnet_svg };
            case Icon::grid:
                return { "grid", a::grid_svg };
            case Icon::paintRoller:
                return { "paintRoller", a::paint_roller_svg };
            case Icon::sprayCan:
                return { "sprayCan", a::spray_can_svg };
            case Icon::smudge:
                return { "smudge", a::smudge_svg };
            case Icon::texture:
                return { "texture", a::texture_svg };
            case Icon::brushSizeSmall:
                return { "brushSizeSmall", a::brush_size_small_svg };
            case Icon::brushSizeMedium:
                return { "brushSizeMedium", a::brush_size_medium_svg };
            case Icon::brushSizeLarge:
                return { "brushSizeLarge", a::brush_size_large_svg };
            case Icon::oddSymmetry:
                return { "oddSymmetry", a::odd_symmetry_svg };
            case Icon::magicWand:
                return { "magicWand", a::magic_wand_svg };
            case Icon::undo:
                return { "undo", a::undo_svg };
            case Icon::redo:
                return { "redo", a::redo_svg };
            case Icon::save:
                return { "save", a::save_svg };
            case Icon::chevronUp:
                return { "chevronUp", a::chevron_up_svg };
            case Icon::chevronDown:
                return { "chevronDown", a::chevron_down_svg };
        }
        // A value outside the enumerators, such as one cast from an integer, falls through to an
        // empty name and empty SVG text.
        return { "", "" };
    }

    IconEntry entryOf (SkierPose pose)
    {
        namespace a = VeltraneAssets;

        // Handles the four poses in the same way as the icons, also without a default.
        switch (pose)
        {
            case SkierPose::upright0:
                return { "upright0", a::skier_upright_0_svg };
            case SkierPose::upright1:
                return { "upright1", a::skier_upright_1_svg };
            case SkierPose::tucked0:
                return { "tucked0", a::skier_tucked_0_svg };
            case SkierPose::tucked1:
                return { "tucked1", a::skier_tucked_1_svg };
        }
        return { "", "" };
    }
} // namespace

// Each getter runs the switch again on every call; nothing is cached.
const char* getIconSvg (Icon icon) { return entryOf (icon).svg; }
const char* getIconName (Icon icon) { return entryOf (icon).name; }
const char* getSkierSvg (SkierPose pose) { return entryOf (pose).svg; }
const char* getSkierPoseName (SkierPose pose) { return entryOf (pose).name; }

const std::array<const char*, logoLayerCount>& getLogoLayerSvgs()
{
    namespace a = VeltraneAssets;
    // Bottom layer first; the six initialisers fill the logoLayerCount slots, and the static is
    // initialised once, on the first call, even when several threads call at once.
    static const std::array<const char*, logoLayerCount> layers { a::logo_layer_0_svg, a::logo_layer_1_svg, a::logo_layer_2_svg, a::logo_layer_3_svg, a::logo_layer_4_svg, a::logo_layer_5_svg };
    return layers;
}

} // namespace ui_core
