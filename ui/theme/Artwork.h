#pragma once

#include <array>

namespace ui_core
{

/** The editor's icons: line drawings and filled shapes on a 24-unit view box, tintable parts in black. */
enum class Icon
{
    paintbrush,
    harmonicSliders,
    splineCurve,
    equation,
    normalize,
    magnet,
    grid,
    paintRoller,
    sprayCan,
    smudge,
    texture,
    brushSizeSmall,
    brushSizeMedium,
    brushSizeLarge,
    oddSymmetry,
    magicWand,
    undo,
    redo,
    save,
    chevronUp, // on a 12 x 6 canvas
    chevronDown // on a 12 x 6 canvas
};

/** Every icon, in declaration order. */
inline constexpr std::array<Icon, 21> allIcons {
    Icon::paintbrush,
    Icon::harmonicSliders,
    Icon::splineCurve,
    Icon::equation,
    Icon::normalize,
    Icon::magnet,
    Icon::grid,
    Icon::paintRoller,
    Icon::sprayCan,
    Icon::smudge,
    Icon::texture,
    Icon::brushSizeSmall,
    Icon::brushSizeMedium,
    Icon::brushSizeLarge,
    Icon::oddSymmetry,
    Icon::magicWand,
    Icon::undo,
    Icon::redo,
    Icon::save,
    Icon::chevronUp,
    Icon::chevronDown
};

/** The skier's drawings: upright and crouched, two animation frames each, in black and white on 24 x 24. */
enum class SkierPose
{
    upright0,
    upright1,
    tucked0,
    tucked1
};

inline constexpr std::array<SkierPose, 4> allSkierPoses { SkierPose::upright0, SkierPose::upright1, SkierPose::tucked0, SkierPose::tucked1 };

/** The logo's layer count. */
inline constexpr int logoLayerCount = 6;

/** The SVG text of an icon (null-terminated, compiled into the library). */
const char* getIconSvg (Icon icon);

/** The logo's six layers, bottom first, each drawn in black on a 6.35-unit canvas. */
const std::array<const char*, logoLayerCount>& getLogoLayerSvgs();

/** The SVG text of a skier drawing. */
const char* getSkierSvg (SkierPose pose);

/** A short name of an icon or pose, for pictures and test names. */
const char* getIconName (Icon icon);
const char* getSkierPoseName (SkierPose pose);

} // namespace ui_core
