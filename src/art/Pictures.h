// Pictures: every picture of the game, made by code from its name (no picture files ship
// with the game). The device uploads what makePicture() returns as a texture; tests read the
// pixels directly. Plain functions with no state and no display: the same name gives the
// same bytes on every machine.
//
// The names:
//   ""            white (the material's tint alone)
//   "troop/tank", "troop/sheet", "troop/plane"
//                 a unit's sprite sheet (UnitSheets.h): a tank (a plane) seen from above in
//                 36 headings, as the columns pick their frame from their yaw
//   "troop/tank/SIDE", "troop/plane/SIDE", each with an optional "/VISION"
//                 the same in a side's colours with its emblem, in the palette of VISION
//                 (SidePalettes.h); they keep their hue under a tint (Picture::keepsHue)
//   "base/SIDE/KIND/LEVEL[/VISION]"  a base in its side's shape and colour, marked by kind
//                 and level (BaseLooks.h), in the palette of VISION (normal without one)
//   "fx/selection" a bright ring with a soft glow (for the "ring" mesh)
//   "fx/capture"  a burst of rays about a ring; "fx/cloud" a cloud; "fx/route" a route dash;
//                 "fx/route_arrow" a chevron pointing to +v; "fx/road" a band with two edges
//   "fx/siren"    a screen veil, clear in the middle; "fx/scanline" repeating lines
//   "fx/burst"    an explosion: hot core, rays, a shock ring near the rim (in colour)
//   "fx/wavecircle" a warning ring of dashes with a glow (for the "ring" mesh)
//   "fx/shadow"   a blob shadow: a soft black disc, darkest in the middle (in colour)
//   "fx/..."      any other: a soft puff
//   "ui/button", "ui/panel"  rounded boxes with a border
//   "ui/pause", "ui/sound_on", "ui/sound_off"  icons on round HUD buttons (in colour)
//   "ui/pause_overlay" a veil, nearly even; "ui/results_backdrop" an opaque framed panel
//   "ui/gold_badge" a medal on a ribbon, drawn for a quad twice as tall as wide (in colour)
//   "ui/xp_track" a rounded groove, long along v; "ui/xp_bar" its fill, even along v
//   "ui/arrow"    an arrow pointing to +u; "ui/lock" a padlock on a dark plate (in colour)
//   "ui/spinner"  a loading ring brightening clockwise to its head at the top
//   "ui/pointer"  an arrow pointer, its tip at the top-left corner (in colour)
//   "ui/crosshair" the selection pointer: a ring, four ticks and a dot in the middle (in colour)
//   "ui/knob"     a slider's round knob with a dark rim
//   "button/KIND" a castle battle's unit button (UnitButtons.h), KIND one of knight,
//                 spearman, archer, axeman (in colour)
//   "rank/0" .. "rank/5"  rank badges (RankBadges.h), each rank in a colour of its own
//   "ground/..."  a faint mottle, opaque, repeating
// Pictures marked "in colour" and the bases are drawn in their own colours (their materials
// leave the tint white); every other one is white or grey, to be tinted by the material.
//
// A name that is none of these still gets a picture, so that nothing a scene names is ever
// missing on screen: a white texel for an unknown name, the tank's sheet for any other
// "troop/...", a grey base for an unknown side, a grey button for an unknown kind. Only
// pictureExists() tells them apart.
#pragma once

#include <string>
#include <string_view>

#include "art/Picture.h"

namespace outposts {

// The picture for a texture name.
Picture makePicture(const std::string& name);
// True when `name` is one of the names above ("" and every "fx/..." and "ground/..."
// included; a base only with a known side and kind, a level of 1 to 5 and a known vision;
// a side sheet only with a side that has columns and a known vision), false when
// makePicture() answers it with a stand-in.
bool pictureExists(std::string_view name);

}  // namespace outposts
