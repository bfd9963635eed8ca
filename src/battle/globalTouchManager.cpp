/*
 * Turns taps into selections and launch orders. In single play a press is picked and goes straight
 * to tapObject() for the player's seat; in a network match it only becomes a command in the
 * SeatOutbox, and taps act when they arrive as seat commands in Input. tapObject() holds the rules
 * for both: it selects a base of the seat's side, or writes an order into the selected base for
 * that base's own update to launch. Each seat has its own Selection, but the selection and
 * highlight flags sit on the bases, which therefore record whose they are.
 */
#include "battle/globalTouchManager.h"

#include <optional>

#include "battle/baseManager.h"
#include "battle/gameManager.h"
#include "battle/globalTextMeshManager.h"
#include "battle/sceneGraph.h"
#include "game/MatchSeats.h"
#include "game/SeatOutbox.h"
#include "platform/GroundView.h"
#include "platform/Physics.h"
#include "platform/PrefStore.h"
#include "platform/TapPick.h"

namespace outposts {

namespace {

baseManager* baseOf(Object* object) {
  if (!object || object->tag() != "Base") return nullptr;
  return object->get<baseManager>();
}

// One bit per seat, so several seats can light the same base: seat 2 gives binary 100.
uint8_t seatBit(int seat) { return static_cast<uint8_t>(1u << seat); }

// The bases that `selected` reaches, as highlightNeighbours() lights them, marked as
// lit by `seat` too, so that the seat's clearing puts out its own lights only.
void markHighlightsOf(Game& game, const Object& selected, int seat) {
  const baseManager* base = selected.get<baseManager>();
  if (!base) return;
  for (int32_t id : base->nodesInReach) {
    Object* neighbour = sceneGraph::findObjectFromNodeID(game, id);
    if (baseManager* node = neighbour ? neighbour->get<baseManager>() : nullptr)
      node->highlightSeats = static_cast<uint8_t>(node->highlightSeats | seatBit(seat));
  }
}

void parkRing(Game& game) {
  if (Object* manager = game.findWithTag("GlobalTouchManager")) {
    if (auto* input = manager->get<globalTouchManager>()) {
      if (Object* ring = input->selectionCircle.get())
        ring->setPosition({globalTouchManager::kRingParkX, globalTouchManager::kRingParkY,
                           globalTouchManager::kRingParkZ});
    }
  }
}

}  // namespace

// The player's seat uses Shared, and so does any number that is not a playing seat. A caller with
// an unchecked number must therefore test it first, as runSeatCommand() does, or it would change
// the player's selection.
globalTouchManager::Selection& globalTouchManager::selectionOf(Game& game, int seat) {
  if (seat <= kPlayerSeat || seat >= kPlayingSeats) return game.shared<Shared>();
  return game.shared<SeatSelections>().seats[static_cast<size_t>(seat)];
}

void globalTouchManager::awake() {
  Game& g = game();
  auto& s = g.shared<Shared>();
  s.tapEnabled = true;
  g.findAllWithTag("Base", s.baseObjects);
  // Every seat's last tap starts on the ground object, so no tap from an earlier battle is carried
  // over.
  s.objectTapped = g.findWithTag("Deactivator");
  for (Selection& other : g.shared<SeatSelections>().seats) other = Selection{{}, {}, 0, s.objectTapped};
}

void globalTouchManager::start() {
  for (int seat = kPlayerSeat; seat < kPlayingSeats; ++seat) {
    Selection& s = selectionOf(game(), seat);
    s.selectedBase = ObjectRef();
    s.selectionLevel = 0;
    s.selectionCircleTarget = ObjectRef();
  }
}

void globalTouchManager::update() {
  Game& g = game();
  if (g.shared<gameManager::Shared>().GameIsFinished) return;
  if (!isNetworked(g)) {
    // A frame without a tap would start a step that ends at once: most frames have none.
    if (tapPoint(g.input(), TapMoment::Press)) startStep(touchManager());
    return;
  }
  sendLocalTap();
  // A seat that its computer plays takes no orders from the match (a command that was on
  // its way when its person left).
  for (const SeatCommand& command : g.input().seatCommands())
    if (personPlays(g, command.seat)) runSeatCommand(command);
}

Step globalTouchManager::touchManager() {
  Game& g = game();
  if (!g.shared<Shared>().tapEnabled) co_return;
  // In battle the mouse taps as its button goes down.
  const std::optional<RaycastHit> hit = pickTap(g, TapMoment::Press);
  if (!hit || !hit->object) co_return;
  // True means that an order was placed. Only then is the selection cleared after the delay; a
  // first or second tap on an own base has to leave it standing for the next tap.
  if (!tapObject(kPlayerSeat, *hit->object)) co_return;
  co_await wait(kClearDelay);
  deactiveSelection(game());
}

Step globalTouchManager::seatTap(int seat, ObjectRef tapped) {
  Object* object = tapped.get();
  if (!object || !game().shared<Shared>().tapEnabled) co_return;
  if (!tapObject(seat, *object)) co_return;
  co_await wait(kClearDelay);
  // Clears this seat's marks alone, so another seat's selection survives the order.
  deactiveSelection(game(), seat);
}

void globalTouchManager::runSeatCommand(const SeatCommand& command) {
  const int seat = command.seat;
  // Stops numbers that play no side before they reach selectionOf(), which would give them the
  // player's selection.
  if (sideOfSeat(seat) == baseSide::neutral) return;
  switch (command.kind) {
    case SeatCommandKind::TapBase:
      if (Object* base = baseWithNode(command.arg0)) startStep(seatTap(seat, base));
      break;
    case SeatCommandKind::TapGround:
      if (Object* ground = game().findWithTag("Deactivator")) startStep(seatTap(seat, ground));
      break;
    case SeatCommandKind::Speed:
      // A speed outside 1 to kMostGameSpeed is ignored, not clamped, so the time scale stays as it
      // was.
      if (command.arg0 >= 1 && command.arg0 <= kMostGameSpeed)
        game().clock().setTimeScale(static_cast<float>(command.arg0));
      break;
    // Who plays a seat is settled behind personPlays(), so nothing is left to do here.
    case SeatCommandKind::Leave:
    case SeatCommandKind::Join:
      break;
  }
}

bool globalTouchManager::tapObject(int seat, Object& tapped) {
  Game& g = game();
  Selection& s = selectionOf(g, seat);
  const baseSide side = sideOfSeat(seat);
  // This has to come before select(), which takes the base to select from objectTapped.
  s.objectTapped = &tapped;

  baseManager* target = baseOf(&tapped);
  // The ring goes under a base of any side but neutral, as long as nothing is selected; an
  // opponent's base gets it too, though it cannot be selected.
  if (target && !s.selectedBase && target->baseAlliance != baseSide::neutral) {
    g.log("Tapped base name: " + tapped.name() + " - " + prefFloatText(g.clock().time()));
    moveSelectionCircle(seat, tapped);
  }
  if (tapped.tag() == "Deactivator") deactiveSelection(g, seat);
  if (!target) return false;

  // With nothing selected, tapping own base A selects half and tapping it again selects all. A tap
  // on own base B while A is selected matches neither branch below, so B becomes the target of an
  // order just as an opponent's base would.
  Object* selected = s.selectedBase.get();
  const bool tappedIsOwn = target->baseAlliance == side;
  if (tappedIsOwn && !selected) {
    select(seat, 1);
    return false;
  }
  if (tappedIsOwn && selected == &tapped) {
    select(seat, 2);
    return false;
  }
  // Every order needs a selected base of the seat's side other than the tapped one.
  baseManager* sender = baseOf(selected);
  // The side is checked again because the selected base may have been taken since it was selected.
  if (!sender || sender->baseAlliance != side || selected == &tapped) return false;

  // Only ground bases need a route between the two; an aerial base skips this test. Without a
  // route the selection is dropped at once, as no order follows that would clear it later.
  if (sender->baseAppliance == baseType::ground && !sceneGraph::checkPathBetweenBases(&tapped, selected)) {
    g.log("There is no way!");
    showNoRoute(seat, tapped);
    deactiveSelection(g, seat);
    return false;
  }
  sender->canCreateTroops = true;
  sender->orderSender = selected;
  sender->orderTarget = &tapped;
  sender->orderSide = side;
  return true;
}

void globalTouchManager::showNoRoute(int seat, const Object& tapped) {
  Game& g = game();
  if (!noRouteText || seat != localSeatOf(g)) return;
  // It starts just above the base's counter, towards the screen's top, and drifts on from
  // there; the template lays it flat and keeps it upright with the view.
  const glm::vec3 lift = groundTurn(g) * glm::vec3(0.0f, 0.0f, kNoRouteLift);
  Object& text = g.instantiate(noRouteText, tapped.position() + lift);
  text.setName("NoRouteText");
  text.setPerScreen(true);  // what one screen says to its player, not the battle's
  if (auto* floating = text.get<globalTextMeshManager>()) floating->textOutput = noRouteWords;
}

void globalTouchManager::moveSelectionCircle(int seat, Object& base) {
  Game& g = game();
  if (seat != kPlayerSeat) {
    // Only the player's ring is an object of the battle; a screen draws its seat's own ring
    // where the seat's target is.
    selectionOf(g, seat).selectionCircleTarget = &base;
    return;
  }
  Object* ring = selectionCircle.get();
  if (!ring) return;
  placeRingUnder(g, *ring, base);
  g.shared<Shared>().selectionCircleTarget = &base;
}

void globalTouchManager::viewChanged() {
  Object* ring = selectionCircle.get();
  Object* target = game().shared<Shared>().selectionCircleTarget.get();
  if (ring && target) placeRingUnder(game(), *ring, *target);
}

// The ring sits slightly below the base and 0.35 towards the bottom of the screen, an offset that
// turns with the view: on an unturned view a base at (4, 0, 2) puts it at (4, -0.05, 1.65). Its
// width and depth follow the base's scale, so 1.9 gives 2.47 by 1.14, while its own height is
// kept.
void globalTouchManager::placeRingUnder(Game& game, Object& ring, const Object& base) {
  const glm::quat turn = groundTurn(game);
  ring.setPosition(base.position() - turn * glm::vec3(0.0f, 0.05f, 0.35f));
  if (ring.rotation() != turn) ring.setRotation(turn);
  const glm::vec3 baseScale = base.localScale();
  ring.setLocalScale({baseScale.x * 1.3f, ring.localScale().y, baseScale.z * 0.6f});
}

void globalTouchManager::makeBaseHalfSelected(int seat) { select(seat, 1); }

void globalTouchManager::makeBaseFullSelected(int seat) { select(seat, 2); }

void globalTouchManager::select(int seat, int32_t level) {
  Selection& s = selectionOf(game(), seat);
  Object* tapped = s.objectTapped.get();
  baseManager* base = baseOf(tapped);
  if (!base) return;
  if (level == 2)
    base->isDoubleSelected = true;  // the half flag stays as it was
  else
    base->isHalfSelected = true;
  base->selectionSeat = seat;
  // The count reads the flags, so it must follow them: a base of 9 units counts 4 at level 1 and 9
  // at level 2.
  base->getTotalSelectedUnits();
  sceneGraph::highlightNeighbours(game(), tapped);
  markHighlightsOf(game(), *tapped, seat);
  s.selectedBase = tapped;
  s.selectionLevel = level;
}

// Clears every base whichever seat marked it, which suits single play, where one selection exists.
// totalSelectedUnit is left alone, so an order that has not been launched yet keeps its count.
void globalTouchManager::deactiveSelection(Game& game) {
  auto& s = game.shared<Shared>();
  for (Object* object : s.baseObjects) {
    if (auto* base = object ? object->get<baseManager>() : nullptr) {
      base->isHalfSelected = false;
      base->isDoubleSelected = false;
      base->isHighlighted = false;
      base->selectionSeat = -1;
      base->highlightSeats = 0;
    }
  }
  s.selectedBase = ObjectRef();
  s.selectionLevel = 0;
  parkRing(game);
  s.selectionCircleTarget = ObjectRef();
  game.log("Deselected all bases !");
}

void globalTouchManager::deactiveSelection(Game& game, int seat) {
  if (!isNetworked(game)) {
    deactiveSelection(game);
    return;
  }
  for (Object* object : game.shared<Shared>().baseObjects) {
    auto* base = object ? object->get<baseManager>() : nullptr;
    if (!base) continue;
    // The half and full flags belong to the seat that selected the base last; another seat's
    // clearing must not touch them.
    if (base->selectionSeat == seat) {
      base->isHalfSelected = false;
      base->isDoubleSelected = false;
      base->selectionSeat = -1;
    }
    // A base lit by seats 0 and 1 holds binary 011; clearing seat 1 leaves 001 and the base stays
    // lit for seat 0.
    base->highlightSeats = static_cast<uint8_t>(base->highlightSeats & ~seatBit(seat));
    base->isHighlighted = base->highlightSeats != 0;
  }
  Selection& s = selectionOf(game, seat);
  s.selectedBase = ObjectRef();
  s.selectionLevel = 0;
  if (seat == kPlayerSeat) parkRing(game);
  s.selectionCircleTarget = ObjectRef();
  game.log("Deselected all bases !");
}

// Matches the last object a seat tapped, not its selected base, so a seat that had just tapped
// this base as a target loses its selection as well. Several seats can be cleared in one call; in
// single play only the player's is looked at.
bool globalTouchManager::deactiveSelectionsThatTapped(Game& game, const Object& base) {
  bool cleared = false;
  const int seats = isNetworked(game) ? kPlayingSeats : 1;
  for (int seat = kPlayerSeat; seat < seats; ++seat) {
    Object* tapped = selectionOf(game, seat).objectTapped.get();
    if (!tapped || tapped->name() != base.name()) continue;
    deactiveSelection(game, seat);
    cleared = true;
  }
  return cleared;
}

void globalTouchManager::sendLocalTap() {
  Game& g = game();
  // The raw localSeat is used here because localSeatOf() falls back to seat 0, and a peer without
  // a playing seat would then send commands for the player's side. Such a peer fails personPlays()
  // and sends nothing.
  const int seat = g.shared<MatchSeats>().localSeat;
  if (!g.shared<Shared>().tapEnabled || !personPlays(g, seat)) return;
  const std::optional<RaycastHit> hit = pickTap(g, TapMoment::Press);
  if (!hit || !hit->object) return;
  auto& outbox = g.shared<SeatOutbox>().pending;
  const auto from = static_cast<uint8_t>(seat);
  // A base travels as its node ID, since an object pointer means nothing to another peer;
  // baseWithNode() turns the ID back into the base when the command is run.
  if (const baseManager* base = baseOf(hit->object))
    outbox.push_back(SeatCommand::tapBase(from, base->nodeID));
  else if (hit->object->tag() == "Deactivator")
    outbox.push_back(SeatCommand::tapGround(from));
  // Anything else under the finger (a button of the HUD) is not the battle's.
}

Object* globalTouchManager::baseWithNode(int32_t nodeID) const {
  Object* found = nullptr;
  for (Object* object : game().shared<Shared>().baseObjects) {
    const baseManager* base = baseOf(object);
    if (base && base->nodeID == nodeID) found = object;  // duplicates: the later one wins, as in the graph
  }
  return found;
}

}  // namespace outposts
