#include "results/ResultsPanelLayout.h"

#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/GroundView.h"
#include "platform/ScreenAnchor.h"

namespace outposts {

namespace {

// A block's place under the holder: its children at p are drawn at offset + scale × p.
struct BlockPlace {
  glm::vec2 offset{0.0f};  // x right, y up (the holder's z), design units
  float scale = 1.0f;
};

struct Layout {
  glm::vec2 panelSize;  // the backdrop, design units
  std::array<BlockPlace, 7> blocks;
  std::array<glm::vec2, 3> buttonSlots;  // in the buttons block: back, replay, next
  glm::vec2 badgePlace;                  // the gold badge's centre, design units
  glm::vec2 keepMin, keepMax;            // what must stay inside the screen
  float smallestTarget;                  // a button's height, design units
  float margin;                          // room to the screen's edges, world units
};

// The badge's frame counts this many design units to its unit (the badge's own animation
// runs in those units).
constexpr float kBadgeUnit = 6.0f;
constexpr float kRowZ = -4.35f;
// How far the backdrop reaches past the screen's edges, design units in all: less than the
// wide panel's own reach past the 16:9 screen (0.22 across, 0.4 up), so that it keeps its
// size there, and little enough that its frame still shows along the edges elsewhere.
constexpr float kBackdropOverlap = 0.2f;

// Made for 16:9: two columns of texts, the rank on the left with the replay's buttons under
// it, the battle's graphs on the right, three buttons in a row; the gold badge by the
// title's right. The longest rank
// title ("Lieutenant [lvl 2]") reaches furthest left.
const Layout kWide{{18.0f, 10.4f},
                   {BlockPlace{}, BlockPlace{}, BlockPlace{}, BlockPlace{}, BlockPlace{}, BlockPlace{{5.9f, -0.2f}, 1.0f},
                    BlockPlace{}},
                   {glm::vec2{-6.145f, kRowZ}, glm::vec2{0.0f, kRowZ}, glm::vec2{6.145f, kRowZ}},
                   {7.5f, 3.6f},
                   {-8.3f, -4.95f},
                   {8.35f, 4.4f},  // the graphs' labels end at 8.2: room to the edge
                   1.2f,
                   // On the 16:9 screen its buttons come within 0.05 of the bottom edge, and
                   // it keeps its design size there.
                   0.04f};

// For screens held upright: the title, the rank under it, the statistics, the bar, the
// graphs, the replay's buttons in a row, and the buttons in a column, half as large
// again, the next one on top.
constexpr float kTallButtonScale = 1.5f;
constexpr float kTallButtonStep = 2.05f / kTallButtonScale;
constexpr float kTallRaise = 3.005f;  // how far the upper blocks stand above the centre, for the graphs below
const Layout kTall{{10.4f, 23.9f},
                   {BlockPlace{{0.0f, 5.4f + kTallRaise}, 0.8f}, BlockPlace{{0.0f, 0.5f + kTallRaise}, 1.0f},
                    BlockPlace{{6.0f, 5.1f + kTallRaise}, 1.0f}, BlockPlace{{0.0f, 0.3775f + kTallRaise}, 0.85f},
                    BlockPlace{{0.0f, -8.975f}, kTallButtonScale}, BlockPlace{{0.0f, -2.425f}, 1.0f},
                    BlockPlace{{5.975f, -3.425f}, 1.0f}},
                   {glm::vec2{0.0f, -kTallButtonStep}, glm::vec2{0.0f, 0.0f}, glm::vec2{0.0f, kTallButtonStep}},
                   {3.3f, 6.7f + kTallRaise},
                   {-4.5f, -11.925f},
                   {4.5f, 8.92f + kTallRaise},
                   1.2f * kTallButtonScale,
                   0.3f};

const Layout& layoutOf(ResultsPanelLayout::Arrangement a) {
  return a == ResultsPanelLayout::Arrangement::Tall ? kTall : kWide;
}

void setKeep(ScreenAnchor& anchor, const Layout& layout) {
  anchor.keepInside = true;
  anchor.keepMin = layout.keepMin;
  anchor.keepMax = layout.keepMax;
  anchor.margin = layout.margin;
  anchor.smallestTarget = layout.smallestTarget;
}

void setScale(Object* o, glm::vec3 scale) {
  if (o && o->localScale() != scale) o->setLocalScale(scale);
}

void setPlace(Object* o, glm::vec3 place) {
  if (o && o->localPosition() != place) o->setLocalPosition(place);
}

}  // namespace

void ResultsPanelLayout::start() {
  started_ = true;
  layOut();
}

void ResultsPanelLayout::viewChanged() {
  if (started_) layOut();
}

void ResultsPanelLayout::layOut() {
  ScreenAnchor* anchor = object().get<ScreenAnchor>();
  Object* cameraObject = camera_.get();
  Camera* camera = cameraObject ? cameraObject->get<Camera>() : nullptr;
  if (!camera) {
    camera = Camera::main(game());
    if (camera) camera_ = &camera->object();
  }
  if (!anchor || !camera) {
    if (!arranged_) arrange(arrangement_, layoutOf(arrangement_).panelSize);
    return;
  }
  const GroundView view = groundViewOf(*camera);
  const Arrangement choice = better(*anchor, view);
  // The backdrop reaches past the screen's edges, like the wide panel on the 16:9 screen, so
  // that nothing of the battle or its HUD shows around the panel.
  const float scale = anchor->scaleFor(view);
  const glm::vec2 size = glm::max(layoutOf(choice).panelSize, 2.0f * view.half / scale + glm::vec2(kBackdropOverlap));
  if (!arranged_ || choice != arrangement_ || size != size_) arrange(choice, size);
  // The panel keeps the world place its owner gave it (parked aside, or shown), whatever
  // the anchor above it did before.
  Object* shown = panel.get();
  const glm::vec3 place = shown ? shown->position() : glm::vec3(0.0f);
  anchor->place();  // for the arrangement's box
  if (shown && shown->position() != place) shown->setPosition(place);
}

ResultsPanelLayout::Arrangement ResultsPanelLayout::better(ScreenAnchor& anchor, const GroundView& view) {
  setKeep(anchor, kTall);
  const float tall = anchor.scaleFor(view);
  setKeep(anchor, kWide);
  const float wide = anchor.scaleFor(view);
  // Wide unless tall shows the panel clearly larger.
  const Arrangement choice = tall > wide * 1.01f ? Arrangement::Tall : Arrangement::Wide;
  setKeep(anchor, layoutOf(choice));
  return choice;
}

void ResultsPanelLayout::arrange(Arrangement a, glm::vec2 size) {
  const Layout& layout = layoutOf(a);
  arrangement_ = a;
  arranged_ = true;
  size_ = size;
  if (ScreenAnchor* anchor = object().get<ScreenAnchor>()) setKeep(*anchor, layout);

  setScale(panel.get(), {size.x, kPanelThickness, size.y});
  // The holder undoes the panel's size, so that its children are placed in design units.
  setScale(holder.get(), {1.0f / size.x, 1.0f, 1.0f / size.y});
  setScale(badgeFrame.get(), {kBadgeUnit / size.x, 1.0f, kBadgeUnit / size.y});
  if (Object* b = badge.get())
    setPlace(b, {layout.badgePlace.x / kBadgeUnit, b->localPosition().y, layout.badgePlace.y / kBadgeUnit});

  for (size_t i = 0; i < blocks.size(); ++i) {
    const BlockPlace& place = layout.blocks[i];
    setPlace(blocks[i].get(), {place.offset.x, 0.0f, place.offset.y});
    setScale(blocks[i].get(), {place.scale, 1.0f, place.scale});
  }

  // After a defeat the replay button stands in the next button's slot; it keeps to it.
  Object* replay = buttons[1].get();
  Object* next = buttons[2].get();
  const bool replayInNextSlot = replay && next && replay->localPosition() == next->localPosition();
  for (size_t i = 0; i < buttons.size(); ++i)
    if (Object* button = buttons[i].get())
      setPlace(button, {layout.buttonSlots[i].x, button->localPosition().y, layout.buttonSlots[i].y});
  if (replayInNextSlot) setPlace(replay, next->localPosition());
}

}  // namespace outposts
