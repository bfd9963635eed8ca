// Render: what the game wants drawn, as plain data — colours, materials, mesh renderers,
// world-space text, lights, and the quality settings.
//
// Renderer, TextMesh and Light are components, owned by their objects and valid for as
// long as the object lives. RenderSettings is owned by Game (Game::renderSettings()) and
// lives as long as it. Game code writes all of them in any stage of the frame; the device
// reads them in the drawing stage (nothing in the engine itself reads them, so headless
// only tests do). None of them holds anything of the device: meshes and textures are
// named, and the device looks the names up in its own asset store.
#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/Component.h"

namespace outposts {

// A colour with straight (not premultiplied) alpha, each channel 0..1. A struct with named
// channels rather than a glm::vec4 so that game code reads `color.a`, not `color.w`, and so
// that a default-made colour is opaque white, the neutral tint.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  // Colours written as 0..255 per channel, as art tools and colour pickers give them.
  static Color fromBytes(int red, int green, int blue, int alpha = 255);
  Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
  glm::vec4 toVec4() const { return {r, g, b, a}; }
  bool operator==(const Color&) const = default;
};

// Channel by channel from a (t = 0) to b (t = 1); t is clamped to 0..1 so that fades driven
// by an overshooting timer end on the target colour rather than past it.
Color lerp(const Color& a, const Color& b, float t);

// Where a block of text sits relative to its position (world text) or in its rect
// (interface and GUI text).
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// How the lines of a multi-line text line up with each other.
enum class TextAlignment { Left, Center, Right };

// How a surface looks: a tint times a texture. The texture is named ("" is none: the tint
// alone); offset and scale place it in the mesh's texture coordinates, uv * scale + offset,
// which is how scrolling water or a health bar's fill are animated.
struct Material {
  std::string name;
  Color color;
  std::string mainTexture;
  glm::vec2 textureOffset{0.0f};
  glm::vec2 textureScale{1.0f};
};

// Draws a mesh at its object's transform. The mesh is a name: the built-in "quad" (1 x 1),
// "disc" and "ring" (radius 0.5), all three in the object's x-z plane facing +y, so that the
// top-down camera sees them without turning the object, or a model the device makes by
// that name ("model/knight", "model/wall", ...; units are posed by the Animator on their
// object or an ancestor).
//
// "bar" is a health bar: a flat strip 1 wide and 0.15 tall (times the object's scale),
// centred on its object and always turned to face the camera. Its fill runs from its left
// end over material.textureScale.x (0 empty .. 1 full) of its length, in material.color;
// the rest is dark. A unit shows its lives with a child object placed above its head
// carrying such a Renderer, whose textureScale.x the game sets to lives / starting lives. The drawer skips it unless it is visible, the component is
// enabled and the object active; lower sortingOrder draws first among see-through ones.
//
// `staticLayer` marks what keeps still under a still camera (the ground, the routes drawn on
// it, fixed decor): the device may draw all such renderers of a camera once into a picture
// of their own and show that picture again while none of them (nor the camera, the screen
// or the picture settings) changes. They are drawn under everything else the camera draws,
// in their own order, whatever their sortingOrder says beside the others; anything that
// moves, animates or must lie over something that is not static keeps it false.
class Renderer final : public Component {
 public:
  bool visible = true;
  std::string mesh = "quad";
  Material material;
  int sortingOrder = 0;
  bool staticLayer = false;
};

// Text drawn in the world, facing the way its object faces (damage numbers, unit labels):
// it lies in the object's x-y plane, tops of the letters towards +y, read by a camera
// looking along the object's forward; turned 90 degrees about x it lies flat, read from
// above. A line is characterSize * 0.1 * (fontSize, or 10 for the font's own size 0) world
// units tall, so a fontSize 0 line is characterSize units. The device draws it from a
// raster of kWorldTextPixels a line, scaled to that. Text is always see-through: it draws
// among the see-through renderers by its sortingOrder, as they do (platform/DrawOrder.h).
inline constexpr int kWorldTextPixels = 64;

class TextMesh final : public Component {
 public:
  using Anchor = TextAnchor;
  using Alignment = TextAlignment;

  std::string text;
  float characterSize = 1.0f;
  int fontSize = 0;
  Color color;
  Anchor anchor = Anchor::UpperLeft;
  Alignment alignment = Alignment::Left;
  int sortingOrder = 0;
};

// A light at its object. Directional lights shine along the object's forward from
// infinitely far; point lights reach `range` units around the object; spot lights shine
// along the forward in a cone of `spotAngle` degrees (full angle) up to `range`.
class Light final : public Component {
 public:
  enum class Type { Directional, Point, Spot };

  Type type = Type::Directional;
  Color color;
  float intensity = 1.0f;
  float range = 10.0f;
  float spotAngle = 30.0f;
};

// What the device that draws can do, as it reports it every frame it draws (before that,
// and headless, `known` is false and nothing is ruled out). The settings menu greys what
// the device cannot honour and says why.
struct RenderAbilities {
  bool known = false;          // a device has reported
  int mostSamples = 0;         // the most multisamples per pixel it resolves (0: none)
  bool anisotropy = false;     // anisotropic texture filtering
  float mostAnisotropy = 1.0f;
  bool vsync = false;          // its window can wait for the display before showing a frame
  std::string vsyncMissing;    // why not, when it cannot ("frames are drawn offscreen")
  bool skinnedModels = false;  // models whose vertices follow several bones (blendWeights)
  bool shadowMaps = false;     // shadows drawn from shadow maps (shadowProjection)
};

// The picture's quality and the scene-wide lighting. The settings menu writes the quality
// fields from the player's saved choices; the device applies them as its hardware allows
// when it next draws, and ignores what it cannot do. Fields are ints, as they are stored in
// the preferences. What the device does with each:
//   qualityLevel    below 2, no per-pixel point and spot lights
//   antiAliasing    a multisampled framebuffer of that many samples (at most mostSamples),
//                   resolved into the window's (or the screenshot's) at the end of the frame
//   vSyncCount      the window's swap interval; 0 lets frames come as fast as they are drawn
//   textureLimit    the pictures' first mip levels left out (GL base level)
//   shadowCascades  0: no shadows; else soft blob shadows on the ground under the units and
//                   castle parts, wider at 4 than at 2; shadowDistance: none beyond it
//   anisotropic     1: on the repeating ground and wall pictures, 2: on every picture
//   blendWeights, shadowProjection  nothing: models are rigid, shadows are blobs
struct RenderSettings {
  Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};  // added to every lit surface
  int qualityLevel = 3;        // 0 (fastest) .. 5 (best), the preset the fields below came from
  int antiAliasing = 0;        // multisamples per pixel: 0 (off), 2, 4 or 8
  int vSyncCount = 1;          // 0: draw as fast as possible; n: wait for every n-th refresh
  int textureLimit = 0;        // mip levels dropped: 0 full size, 1 half, 2 a quarter, ...
  int shadowCascades = 2;      // 0 (no shadows), 1, 2 or 4 shadow maps along the view
  float shadowDistance = 50.0f;  // world units from the camera beyond which no shadows
  int blendWeights = 2;        // bones that may move one vertex of a skinned model: 1, 2 or 4
  int anisotropic = 1;         // anisotropic filtering: 0 off, 1 where textures ask, 2 always
  int shadowProjection = 1;    // 0: close fit (sharper), 1: stable fit (no shimmer on turns)
  Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};  // behind everything when no camera clears
  RenderAbilities abilities;   // written by the device
};

}  // namespace outposts
