// What the player must read stays on top: in a conquest battle the bases' counters and the
// selection count are drawn over every column, cloud and effect that passes over them, the
// pause veil over the whole battle, and a column's count never over the HUD. Each case is
// read from the order the drawer draws in (platform/DrawOrder.h), with the pictures' own
// transparency (art/Pictures.h), as the device takes them.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "../results/PresentationFixture.h"
#include "art/Pictures.h"
#include "battle/baseManager.h"
#include "battle/globalTouchManager.h"
#include "battle/troopMover.h"
#include "commanders/enemyMastermind.h"
#include "effects/FXCreator.h"
#include "platform/Camera.h"
#include "platform/DrawOrder.h"
#include "platform/GroundView.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "results/ColumnLabelClearance.h"
#include "scenes/MapLoader.h"

namespace outposts {
namespace {

using presentation::Battle;

// The frame's world draws in the drawer's order.
class DrawnFrame {
 public:
  explicit DrawnFrame(Game& game) : draws_(worldDraws(game, [this](const Material& m) { return seeThrough(m); })) {
    const CameraView view = Camera::main(game)->view();
    std::vector<DrawKey> keys;
    for (const WorldDraw& d : draws_) keys.push_back(d.key);
    firstClear_ = orderDraws(keys, view.position, view.rotation * glm::vec3(0.0f, 0.0f, 1.0f), slots_);
    for (size_t i = 0; i < slots_.size(); ++i) placeOf_[draws_[slots_[i].index].what] = i;
  }

  bool drawn(const Component& c) const { return placeOf_.count(&c) > 0; }

  // `over` covers `under` where they meet: drawn later, and not hidden by the depth that an
  // opaque `under` wrote when it is nearer the camera.
  bool covers(const Component& over, const Component& under) const {
    const size_t a = placeOf_.at(&over), b = placeOf_.at(&under);
    if (a <= b) return false;
    return b >= firstClear_ || slots_[a].depth <= slots_[b].depth;
  }

  // Every drawn renderer and text of `root` and its descendants.
  std::vector<const Component*> partsOf(const Object& root) const {
    std::vector<const Component*> parts;
    for (const auto& c : root.components())
      if (drawn(*c)) parts.push_back(c.get());
    for (const Object* child : root.children()) {
      const std::vector<const Component*> more = partsOf(*child);
      parts.insert(parts.end(), more.begin(), more.end());
    }
    return parts;
  }

 private:
  bool seeThrough(const Material& m) {
    auto found = pictures_.find(m.mainTexture);
    if (found == pictures_.end()) found = pictures_.emplace(m.mainTexture, makePicture(m.mainTexture).seeThrough).first;
    return found->second;
  }

  std::map<std::string, bool> pictures_;
  std::vector<WorldDraw> draws_;
  std::vector<DrawSlot> slots_;
  size_t firstClear_ = 0;
  std::map<const Component*, size_t> placeOf_;
};

class BattleDrawOrder : public testing::Test {
 protected:
  void SetUp() override {
    registerMapScenes(b.game.scenes(), std::string(OUTPOSTS_ASSET_DIR) + "/maps");
    load(1280, 720);
  }

  void load(int width, int height) {
    b.game.screen() = Screen{width, height};
    b.game.setFramesShown(true);  // the counts are kept off the HUD only where frames are seen
    b.game.loadScene("scene11");
    b.frame();
    ASSERT_EQ(b.game.activeSceneName(), "scene11");
  }

  baseManager& base(int32_t node) {
    for (Object* o : b.game.findAllWithTag("Base"))
      if (baseManager* m = o->get<baseManager>(); m && m->nodeID == node) return *m;
    throw std::runtime_error("no base " + std::to_string(node));
  }

  // A column of `kind` from the player's base, held still at `where` (its march switched off).
  Object& columnAt(glm::vec3 where, troopType kind) {
    baseManager& from = base(1);
    troopMover* mover = launchColumn(b.game, from.troops, from.object(), base(2).object(), troopSide::player, 3);
    if (!mover) throw std::runtime_error("no column");
    mover->troopAppliance = kind;
    b.frame();  // awake and start: its look and its count
    mover->setEnabled(false);
    mover->object().setPosition(where);
    return mover->object();
  }

  // The capture burst that a column leaves where it takes a base.
  Prefab captureBurst() {
    Object& column = columnAt({0.0f, 0.21f, 0.0f}, troopType::ground);
    Prefab burst = column.get<troopMover>()->baseCaptureFx;
    b.game.remove(column);
    b.frame();
    return burst;
  }

  Battle b;
};

const Component& textOf(Object& o) { return *o.get<TextMesh>(); }

TEST_F(BattleDrawOrder, CountersAndTheSelectionCountCoverWhateverPassesOverTheirBase) {
  // The player's base 1, selected, shows its counter, its bubble and the selection count.
  baseManager& own = base(1);
  b.game.shared<globalTouchManager::Shared>().objectTapped = &own.object();
  b.game.findWithTag("GlobalTouchManager")->get<globalTouchManager>()->makeBaseHalfSelected();
  b.frame();
  const glm::vec3 at = own.populationCounter->position();

  const Prefab cloud = b.game.find("FXCreator")->get<FXCreator>()->cloudFX.front();
  const Prefab waveCircle = b.game.find("EnemyAI")->get<enemyMastermind>()->waveCircle;
  struct Passer {
    const char* what;
    std::function<Object&()> make;
  };
  const Passer passers[] = {
      {"a ground column", [&]() -> Object& { return columnAt({at.x, 0.21f, at.z}, troopType::ground); }},
      {"an aerial column", [&]() -> Object& { return columnAt({at.x, 0.25f, at.z}, troopType::aerial); }},
      {"a column flying higher than the counter", [&]() -> Object& { return columnAt({at.x, 2.0f, at.z}, troopType::aerial); }},
      {"a cloud", [&]() -> Object& { return b.game.instantiate(cloud, {at.x, 0.6f, at.z}); }},
      {"a capture burst", [&]() -> Object& { return b.game.instantiate(captureBurst(), at); }},
      {"a wave warning", [&]() -> Object& { return b.game.instantiate(waveCircle, {at.x, 0.1f, at.z}); }},
  };
  for (const Passer& passer : passers) {
    SCOPED_TRACE(passer.what);
    Object& over = passer.make();
    const DrawnFrame frame(b.game);
    const std::vector<const Component*> parts = frame.partsOf(over);
    ASSERT_FALSE(parts.empty()) << "nothing of it is drawn";
    for (Object* shown : {own.populationCounter.get(), own.selectedUnitCounter.get()}) {
      ASSERT_TRUE(frame.drawn(textOf(*shown))) << shown->name();
      for (const Component* part : parts)
        EXPECT_TRUE(frame.covers(textOf(*shown), *part)) << shown->name() << " is under " << part->object().name();
    }
    EXPECT_TRUE(frame.covers(textOf(*own.selectedUnitCounter.get()), *own.selectedUnitBubble.get()->get<Renderer>()));
    b.game.remove(over);
    b.frame();
  }
}

bool under(const Object& o, const Object& root) {
  for (const Object* p = &o; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

TEST_F(BattleDrawOrder, ThePauseVeilDimsTheWholeBattleAndThePausePageLiesOverIt) {
  const glm::vec3 middle = base(5).object().position();
  Object& column = columnAt({middle.x, 0.25f, middle.z}, troopType::aerial);
  b.game.instantiate(b.game.find("FXCreator")->get<FXCreator>()->cloudFX.front(), {middle.x, 0.6f, middle.z});
  b.pressKey(Key::Escape);
  b.frame();  // the pause page moves in a frame after the toggle

  const DrawnFrame frame(b.game);
  Object& veilObject = *b.game.find("pausePlane");
  const Component& veil = *veilObject.get<Renderer>();
  ASSERT_TRUE(frame.drawn(veil)) << "no veil while paused";
  ASSERT_FALSE(frame.partsOf(column).empty());
  const Object& page = *b.game.find("pauseHolder");
  int dimmed = 0, onTop = 0;
  for (const auto& object : b.game.objects()) {
    if (object.get() == &veilObject || under(*object, *b.game.find("ResultsFrame")) ||
        under(*object, *b.game.find("LoadingPlane")))
      continue;
    for (const Component* part : frame.partsOf(*object)) {
      if (&part->object() != object.get()) continue;  // each part once, at its own object
      if (under(*object, page)) {
        EXPECT_TRUE(frame.covers(*part, veil)) << object->name() << " of the pause page is dimmed";
        ++onTop;
      } else {
        EXPECT_TRUE(frame.covers(veil, *part)) << object->name() << " is left bright";
        ++dimmed;
      }
    }
  }
  EXPECT_GT(onTop, 0);
  EXPECT_GT(dimmed, 10);
}

// A column whose count would fall on a HUD rectangle: its count is hidden there and shown
// again once it is clear; a button the HUD gains counts as one of its rectangles at once.
TEST_F(BattleDrawOrder, AColumnsCountNeverCoversTheClockOrTheHud) {
  struct Place {
    const char* what;
    const char* object;  // where the count is put: on this object's position
    bool shown;
  };
  const Place places[] = {
      {"on the clock", "GUIClockText", false},
      {"on the pause button", "pauseBtn", false},
      {"on the sound button", "_sound", false},
      {"on the speed button", "speedBtn", false},
      {"on a button the HUD gained", "newBtn", false},
      {"on a base in the middle of the map", "", true},
  };
  // Wide, and held upright (where the view is turned a quarter).
  for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(720, 1280)}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    load(size.x, size.y);
    Object& hud = *b.game.find("HUD");
    Object& extra = b.game.createObject("newBtn", &hud);
    extra.setLocalPosition({-3.8f, 1.0f, -0.85f});
    extra.setLocalScale({0.9f, 1.0f, 0.9f});
    extra.add<BoxCollider>().size = {1.0f, 0.1f, 1.0f};
    b.frame();
    Object& column = columnAt(base(5).object().position(), troopType::aerial);
    Object& label = *column.get<troopMover>()->troopNumberIndicator.get();
    const glm::vec3 up = groundViewOf(*Camera::main(b.game)).up();
    for (const Place& place : places) {
      SCOPED_TRACE(place.what);
      glm::vec3 target = *place.object ? b.game.find(place.object)->position() : base(5).object().position();
      if (std::string(place.object) == "GUIClockText") target -= 0.2f * up;  // the clock hangs below its place
      for (int settle = 0; settle < 2; ++settle) {
        const glm::vec3 off = target - label.position();
        column.setPosition(column.position() + glm::vec3(off.x, 0.0f, off.z));
        b.frame();
      }
      EXPECT_EQ(label.get<TextMesh>()->enabled(), place.shown);
    }
  }
}

}  // namespace
}  // namespace outposts
