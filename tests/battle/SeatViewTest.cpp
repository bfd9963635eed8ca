// Each peer's view of a network match: its own seat's side is drawn as the player's side of
// single play (looks, counters, selection, columns, ring) and the player's side as that
// seat's would be, while the battle stays the same on every peer, digest for digest, also
// with one of them paused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MatchFixture.h"
#include "battle/baseManager.h"
#include "battle/troopMover.h"
#include "platform/Render.h"
#include "platform/StateDigest.h"

namespace outposts {
namespace {

using match::Peer;

constexpr const char* kMap = "scene16";  // player 1; outlanders 5, 8 (aerial); enemy 9, 10, 11

SeatCommand tap(uint8_t seat, int32_t node) { return SeatCommand::tapBase(seat, node); }

const Renderer& lookOf(Peer& peer, int32_t node) { return *peer.base(node)->findChild("seatLook")->get<Renderer>(); }

bool shown(const ObjectRef& ref) { return ref.get() && ref.get()->activeInHierarchy(); }

const baseManager& baseAt(Peer& peer, int32_t node) { return *peer.base(node)->get<baseManager>(); }

// The colour of the body of the first column of `side` on the map.
Color columnColour(Peer& peer, troopSide side) {
  for (Object* o : peer.game.findAllWithTag("Troop"))
    if (const troopMover* column = o->get<troopMover>(); column->troopAlliance == side)
      return column->troopBody.get()->get<Renderer>()->material.color;
  ADD_FAILURE() << "no column of " << sideWord(side);
  return {};
}

const Color kGrey{0.5f, 0.5f, 0.5f, 1.0f}, kRed{1.0f, 0.0f, 0.0f, 1.0f}, kOrange{1.0f, 0.6f, 0.0f, 1.0f};

// Each row: the seat of the screen, and the look that the player's base 1, the outlanders'
// base 5, the enemy's base 9 and the neutral base 2 wear on it.
struct ViewCase {
  int localSeat;
  std::string player, outlanders, enemy, neutral;
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << "seat " << c.localSeat; }

class SeatView : public testing::TestWithParam<ViewCase> {};

TEST_P(SeatView, DrawsTheLocalSidesBasesAsThePlayers) {
  const ViewCase& c = GetParam();
  Peer peer(kMap, 1, match::kEverySeat, c.localSeat);
  peer.frame();
  EXPECT_EQ(lookOf(peer, 1).material.mainTexture, c.player);
  EXPECT_EQ(lookOf(peer, 5).material.mainTexture, c.outlanders);
  EXPECT_EQ(lookOf(peer, 9).material.mainTexture, c.enemy);
  EXPECT_EQ(lookOf(peer, 2).material.mainTexture, c.neutral);
  for (int32_t node = 1; node <= 11; ++node)
    EXPECT_FALSE(baseAt(peer, node).renderer()->visible) << "the battle's own disc of node " << node << " shows";
}

INSTANTIATE_TEST_SUITE_P(
    Scene16, SeatView,
    testing::Values(ViewCase{0, "base/player/ground/1", "base/outlander/ground/1", "base/enemy/ground/1",
                             "base/neutral/ground/1"},
                    ViewCase{1, "base/enemy/ground/1", "base/outlander/ground/1", "base/player/ground/1",
                             "base/neutral/ground/1"},
                    ViewCase{2, "base/outlander/ground/1", "base/player/ground/1", "base/enemy/ground/1",
                             "base/neutral/ground/1"}),
    [](const testing::TestParamInfo<ViewCase>& row) { return "seat" + std::to_string(row.param.localSeat); });

// On the enemy's screen its bases count their units and show its selection; the player's
// do not, and the player's selection shows nowhere there. Columns wear the colour of the
// side they are shown as, and the ring marks the enemy's seat's tap.
TEST(SeatViewOfTheEnemy, ShowsItsCountersSelectionColumnsAndRing) {
  Peer enemy(kMap, 1, match::kEverySeat, 1);
  Peer player(kMap, 1, match::kEverySeat, 0);
  const std::vector<SeatCommand> commands = {tap(1, 10), tap(1, 10), tap(1, 9), tap(0, 1)};
  enemy.frame(commands);
  player.frame(commands);

  const baseManager& ten = baseAt(enemy, 10);
  EXPECT_TRUE(shown(ten.populationCounter));
  EXPECT_EQ(ten.populationCounter.get()->get<TextMesh>()->text, std::to_string(ten.baseCurrentPopulation));
  EXPECT_FALSE(shown(baseAt(enemy, 1).populationCounter)) << "the player's garrison is hidden from the enemy";
  EXPECT_TRUE(shown(baseAt(player, 1).populationCounter));
  EXPECT_FALSE(shown(baseAt(player, 10).populationCounter));

  // Seat 1 ordered from 10, full, and seat 0 selected 1 by half: each screen shows its own.
  EXPECT_EQ(lookOf(enemy, 10).material.color.g, 0.0f) << "a full selection";
  EXPECT_TRUE(shown(ten.selectedUnitBubble));
  EXPECT_EQ(ten.selectedUnitCounter.get()->get<TextMesh>()->text, std::to_string(ten.totalSelectedUnit));
  EXPECT_EQ(lookOf(enemy, 1).material.color.g, 1.0f) << "the player's selection shows on the enemy's screen";
  EXPECT_FALSE(shown(baseAt(enemy, 1).selectedUnitBubble));
  EXPECT_EQ(lookOf(player, 1).material.color.g, 0.5f) << "a half selection";
  EXPECT_FALSE(shown(baseAt(player, 10).selectedUnitBubble));

  const glm::vec3 ringOnEnemy = enemy.game.find("SelectionCircle")->position();
  const glm::vec3 ringOnPlayer = player.game.find("SelectionCircle")->position();
  EXPECT_NEAR(ringOnEnemy.x, enemy.base(10)->position().x, 1e-4f);
  EXPECT_NEAR(ringOnPlayer.x, player.base(1)->position().x, 1e-4f);

  const std::vector<SeatCommand> orders = {tap(0, 1), tap(0, 4), tap(2, 8), tap(2, 6)};
  enemy.frame(orders);
  player.frame(orders);
  enemy.frames(10);
  player.frames(10);
  EXPECT_EQ(columnColour(enemy, troopSide::enemy), kGrey);
  EXPECT_EQ(columnColour(enemy, troopSide::player), kRed);
  EXPECT_EQ(columnColour(enemy, troopSide::outlander), kOrange);
  EXPECT_EQ(columnColour(player, troopSide::enemy), kRed);
  EXPECT_EQ(columnColour(player, troopSide::player), kGrey);
}

// Three peers, one per seat, the same commands: the same battle after every frame, though
// each draws it its own way and the player's peer opens its pause page halfway.
TEST(SeatViewOfEveryPeer, LeavesTheBattleTheSameOnEveryPeer) {
  Peer a(kMap, 7, match::kEverySeat, 0), b(kMap, 7, match::kEverySeat, 1), c(kMap, 7, match::kEverySeat, 2);
  const std::vector<std::vector<SeatCommand>> script = {
      {tap(1, 9), tap(1, 9), tap(1, 7)}, {tap(0, 1), tap(0, 4)}, {tap(2, 8), tap(2, 6)}, {}, {tap(1, 10)}};
  for (int frame = 0; frame < 900; ++frame) {
    const std::vector<SeatCommand>& commands = script[static_cast<size_t>(frame / 45) % script.size()];
    a.frame(commands, [frame](Input& input) {
      if (frame == 300) input.keyDown(Key::Escape);  // pause on one screen only
      if (frame == 301) input.keyUp(Key::Escape);
    });
    b.frame(commands);
    c.frame(commands);
    ASSERT_EQ(stateDigest(b.game), stateDigest(a.game)) << "frame " << frame;
    ASSERT_EQ(stateDigest(c.game), stateDigest(a.game)) << "frame " << frame;
  }
  EXPECT_TRUE(a.game.find("pausePlane")->activeInHierarchy()) << "the pause page did not open";
  EXPECT_EQ(a.game.clock().timeScale(), 1.0f) << "a paused screen stopped the match";
  EXPECT_GT(match::columnsOf(a.game).size(), 0u);
}

}  // namespace
}  // namespace outposts
