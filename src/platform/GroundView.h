// GroundView: what a top-down orthographic camera shows of the ground, and how such a
// camera is fitted to a screen.
//
// The conquest battle and the menus are seen straight down the -y axis. The game's layouts
// were made for a 16:9 screen with a half-height of 5 world units (x from -8.89 to 8.89, z
// from -5 to 5): the design frame. On other screens the camera chooses its half-height so
// that what matters is in view, and on a screen held upright it may turn a quarter about y
// so that the map's long side runs along the screen's. Screen-fixed elements (the HUD, the
// panels) are placed in the screen's axes and scaled by interfaceScale().
//
// Everything here is plain math on a camera's current state: a GroundView is a copy taken
// when asked and does not follow later moves of the camera or changes of the screen.
#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace outposts {

class Camera;
class Game;

// The design frame: half its width and height, world units.
inline constexpr float kDesignHalfHeight = 5.0f;
inline constexpr float kDesignAspect = 16.0f / 9.0f;
inline constexpr float kDesignHalfWidth = kDesignHalfHeight * kDesignAspect;
// The least touch target: 9 mm, in points of 1/160 inch (a phone's density-independent
// pixel; Screen::dpiScale counts pixels per such point).
inline constexpr float kTouchTargetPoints = 9.0f / 25.4f * 160.0f;

struct GroundView {
  glm::vec3 centre{0.0f};     // the camera's foot on the ground (y = 0)
  glm::vec2 half{kDesignHalfWidth, kDesignHalfHeight};  // along the screen's right and up
  glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};  // about world y; identity: screen up is +z
  glm::vec2 screen{1280.0f, 720.0f};       // pixels

  glm::vec3 right() const { return turn * glm::vec3(1.0f, 0.0f, 0.0f); }  // the screen's right
  glm::vec3 up() const { return turn * glm::vec3(0.0f, 0.0f, 1.0f); }     // the screen's up
  // The world point `onScreen` world units right of and above the centre, at `height`.
  glm::vec3 toWorld(glm::vec2 onScreen, float height) const;
  // A world point in the screen's axes: world units right of and above the centre.
  glm::vec2 toScreenAxes(glm::vec3 world) const;
  // Half the view's extent along world x and z (a quarter-turned view swaps them).
  glm::vec2 worldHalf() const;
  float pixelsPerUnit() const { return screen.y / (2.0f * half.y); }
};

// The view of a camera looking straight down (any turn about y), at the current screen.
GroundView groundViewOf(const Camera& camera);

// A component that follows the main camera's view (an anchor, a cover, a panel's layout):
// told when the view changes, it lays its object out again. It costs nothing in frames
// where the view stays as it is.
class FollowsView {
 public:
  virtual void viewChanged() = 0;

 protected:
  ~FollowsView() = default;
};
// Tells every started FollowsView component of the game, in creation order, that the view
// changed. The camera's fit (TopDownFit) calls it after it refits to a changed screen.
void tellViewChanged(Game& game);

// The turn about y of a camera looking straight down: identity when it is not turned, or
// when `camera` is null.
glm::quat groundTurnOf(const Camera* camera);
// The main camera's turn (Camera::main), identity when the scene has none.
glm::quat groundTurn(Game& game);

// What a top-down camera is fitted to: a box about its foot, and the points that must stay
// clear of a band of screen-fixed elements (a HUD) along the screen's top edge.
struct GroundFitRequest {
  // The box |x| <= contentHalf.x, |z| <= contentHalf.y to keep in view, world units,
  // margin included.
  glm::vec2 contentHalf{kDesignHalfWidth, kDesignHalfHeight};
  // The half-height never goes below this, so a small map is not blown up past the design.
  float leastHalfHeight = kDesignHalfHeight;
  // The band's height in design units of a screen-fixed element (0: no band), and the
  // element's least touch target (interfaceScale), which decides its size on the screen.
  float topBand = 0.0f;
  float bandTarget = 0.0f;
  // Points (x, z, reach) whose reach about them must stay below the band: a base's counter,
  // which a HUD button must not cover.
  std::vector<glm::vec3> belowBand;
  // The rectangle of the band's buttons in the screen's top-right corner, design units from
  // that corner (its width leftwards, its height downwards; 0: none), and points (x, z,
  // reach) whose square of that reach about them must stay clear of it: a base's disc,
  // which lies under a button or beside it, never both. A point is clear when it lies below
  // the rectangle or left of it.
  glm::vec2 corner{0.0f};
  std::vector<glm::vec3> clearOfCorner;
  // Half the width, design units, of the texts in the middle of the band (a clock); 0: none.
  // A point of clearOfCorner whose square reaches across under them lies below the band.
  float middleHalf = 0.0f;
  // Whether the view may turn a quarter. A network match keeps it straight on every peer:
  // the labels a turned view turns are part of the state the peers compare.
  bool mayTurn = true;
};

// The lens for a request on a screen of `screen` pixels at `dpiScale` pixels per point: the
// least half-height that holds the box, keeps the points below the band and the others
// clear of the corner. The view turns a quarter when that half-height is smaller by more
// than a hundredth (so shows the map larger), which happens on screens held upright and on
// maps whose bases crowd the corner.
struct GroundFit {
  float orthographicSize = kDesignHalfHeight;
  bool quarterTurn = false;
};
GroundFit fitGround(const GroundFitRequest& request, glm::vec2 screen, float dpiScale);

// The quarter turn about y that a fit may ask for, applied to the camera's own rotation:
// the screen's up becomes world +x and its right world -z.
glm::quat quarterTurnAboutY();

// How many world units a design unit of a screen-fixed element takes in `view`: 1 on the
// design screen. It keeps the element as large against the screen's short side as on the
// design screen, and large enough that `smallestTarget` design units span at least
// kTouchTargetPoints at `dpiScale` pixels per point (0: no touch target to keep).
float interfaceScale(const GroundView& view, float dpiScale, float smallestTarget);
// The same rule in pixels per design unit, for a screen of `screen` pixels.
float interfacePixels(glm::vec2 screen, float dpiScale, float smallestTarget);

}  // namespace outposts
