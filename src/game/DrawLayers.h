// DrawLayers: the sorting orders that stack a conquest battle's pictures and texts, from
// the ground up. Among see-through things a higher layer covers a lower one whatever their
// heights (platform/DrawOrder.h), so what the player must read — the bases' counters, the
// selection counts — lies above everything that moves over the map, and the pause veil
// above the whole battle. Within a layer, height still decides (far to near).
//
// Constants, and one helper that the scene builders call while a battle is built.
#pragma once

namespace outposts {

class Object;

namespace drawLayer {

inline constexpr int kGround = -10;
inline constexpr int kRoute = -5;
inline constexpr int kSelectionGlow = -1;  // the glow under the selected base, over its routes
inline constexpr int kBase = 0;          // the base discs and the selection ring under them
inline constexpr int kReachMark = 1;     // the ring around each base a selection reaches, and
                                         // the opening rings round the player's own bases
inline constexpr int kBaseFlash = 1;     // an impact's or an attack's flash over a base
inline constexpr int kColumnTrail = 1;   // a column's smoke and trails
inline constexpr int kColumn = 2;        // a column's body
inline constexpr int kEffect = 3;        // capture bursts, wave warnings
inline constexpr int kCloud = 5;
inline constexpr int kColumnLabel = 6;   // the count above a column
inline constexpr int kCounter = 8;       // a base's population counter and selection bubble
inline constexpr int kCounterText = 9;   // the selection count on its bubble
inline constexpr int kFloatingText = 10; // "... Killed in Retreat!", "No route"
inline constexpr int kSiren = 20;        // the red flash of a wave
inline constexpr int kHud = 30;          // buttons, clock, top-row texts
inline constexpr int kPauseVeil = 40;    // dims all of the above while paused
inline constexpr int kPausePage = 41;
inline constexpr int kResults = 50;
inline constexpr int kLoadingFade = 100;

}  // namespace drawLayer

// Puts every Renderer and TextMesh of `root` and its descendants into `layer`.
void drawInLayer(Object& root, int layer);

}  // namespace outposts
