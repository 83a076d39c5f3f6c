#pragma once

namespace ui_test
{

/** A 24-unit icon that is one solid square in the tintable colour (the SVG default fill). */
inline constexpr const char* solidSquareIcon = R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24"><rect width="24" height="24"/></svg>)";

/** A logo layer covering the whole 6.35-unit canvas. */
inline constexpr const char* fullCanvasLayer = R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 6.35 6.35"><rect width="6.35" height="6.35" fill="#000000"/></svg>)";

/** A logo layer covering the middle of the canvas only. */
inline constexpr const char* centreLayer = R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 6.35 6.35"><rect x="2.175" y="2.175" width="2" height="2" fill="#000000"/></svg>)";

} // namespace ui_test
