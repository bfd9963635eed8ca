// DrawOrder: the order in which the drawer lays out one camera's view of the world, and
// which of the world's renderers and texts a frame draws at all. The device draws by it
// (device/GlDrawer.h); tests read it to prove what is drawn over what, headless.
//
// The rule: first the opaque things, in creation order, writing depth; then the see-through
// ones (alpha below 1, a picture with clear texels, every text) with depth tested but not
// written, by sortingOrder, then far to near along the camera's forward, then by texture so
// that level neighbours of one picture go in one draw call. So among see-through things a
// higher sortingOrder always covers a lower one, whatever their heights; an opaque thing
// covers a see-through one only when it is nearer the camera.
//
// Plain functions, called in the drawing stage (or by tests between frames); they change
// nothing in the game. Results stay valid until the objects change.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

namespace outposts {

class Component;
class Game;
class Renderer;
class TextMesh;
struct Material;

// What orders one drawn thing.
struct DrawKey {
  glm::vec3 position{0.0f};  // its object's world position
  int sortingOrder = 0;
  bool seeThrough = false;
  unsigned texture = 0;  // the picture it draws with; only groups equals
};

// A key's place in a camera's order.
struct DrawSlot {
  size_t index = 0;     // into the keys given
  long long depth = 0;  // distance along the camera's forward in steps of 0.1 mm, so that level things tie
};

// `slots` becomes every key's slot in drawing order; the result is the number of opaque
// ones, which come first (the first see-through slot).
size_t orderDraws(const std::vector<DrawKey>& keys, glm::vec3 cameraPosition, glm::vec3 cameraForward,
                  std::vector<DrawSlot>& slots);

// Whether a frame draws it, its object being active and not removed: an enabled, visible
// renderer that is not wholly clear; an enabled text that says something.
bool drawsRenderer(const Renderer& renderer);
bool drawsText(const TextMesh& text);

// A world thing as a frame draws it, for reading the order headless.
struct WorldDraw {
  const Component* what = nullptr;  // its Renderer or TextMesh
  DrawKey key;
};

// Every renderer and text the frame draws, in creation order, keyed as the drawer keys
// them; `pictureSeeThrough` says whether a material's picture has clear texels (the device
// asks its textures; a test asks the pictures). Blob shadows (the device's own) are left out.
std::vector<WorldDraw> worldDraws(const Game& game, const std::function<bool(const Material&)>& pictureSeeThrough);

}  // namespace outposts
