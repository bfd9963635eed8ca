// The unit roster: the unit buttons, the gold (start, income, prices, bounties), placing a
// bought unit, the gold warning, the bomb, the selection box and the modes of the touch
// scheme.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CastleBattleScene.h"
#include "castle/Character.h"
#include "castle/Mobile.h"
#include "platform/Render.h"
#include "platform/UI.h"

namespace outposts {
namespace {

using castletest::CastleBattle;
using castletest::SceneSetup;

// Counts the units bought and placed by the player. Those the tests add with addKnight or addEnemy
// do not go under this object, so they do not disturb the count.
size_t placedUnits(CastleBattle& b) { return b.object("Characters").childCount(); }

TEST(RosterButtons, OneButtonPerEntryWithPriceDamageAndLives) {
  CastleBattle b;
  b.open();
  Object& list = b.object("Character buttons");
  ASSERT_EQ(list.childCount(), 2u);
  // The damage and the lives come from the unit itself, the price from the roster's entry; that is
  // why the two texts differ in the price alone.
  const std::vector<std::string> texts{"Price: 100\n Damage: 12.5\n Lives: 100", "Price: 250\n Damage: 12.5\n Lives: 100"};
  for (size_t i = 0; i < 2; ++i) {
    Object& button = *list.child(i);
    EXPECT_EQ(button.name(), std::to_string(i));
    EXPECT_EQ(button.get<UIImage>()->sprite, "unit picture " + std::to_string(i));
    EXPECT_EQ(button.findChild("Text")->get<UIText>()->text, texts[i]);
    EXPECT_EQ(button.get<UIOutline>()->enabled(), i == 0) << "the first entry starts outlined";
    EXPECT_TRUE(b.roster().troops[i].button.is(&button));
  }
  EXPECT_EQ(b.count("Knight"), 0u) << "reading the statistics leaves no unit behind";
  // Checked again a frame later, in case a unit used for reading the statistics was still to
  // appear or to go.
  b.frame();
  EXPECT_EQ(b.count("Knight"), 0u);

  // Choosing the second entry must also take the outline off the first, so that one button at a
  // time is marked.
  list.child(1)->get<UIButton>()->click();
  EXPECT_EQ(b.roster().selectedUnit, 1);
  EXPECT_FALSE(list.child(0)->get<UIOutline>()->enabled());
  EXPECT_TRUE(list.child(1)->get<UIOutline>()->enabled());
}

TEST(RosterButtons, NoOutlineWithoutHighlighting) {
  SceneSetup setup;
  // The choice still works with the highlighting off; what goes is the outline, even the one that
  // the first entry otherwise starts with.
  setup.highlightSelectedButton = false;
  CastleBattle b(setup);
  b.open();
  Object& list = b.object("Character buttons");
  list.child(1)->get<UIButton>()->click();
  EXPECT_EQ(b.roster().selectedUnit, 1);
  for (Object* button : list.children()) EXPECT_FALSE(button->get<UIOutline>()->enabled());
}

TEST(GoldFlow, StartsAtStartGoldWithIncomeAtOneSecondThenEveryFive) {
  CastleBattle b;
  // The gold lies in shared state that outlives a battle, so opening the scene has to overwrite it
  // and not add to it.
  b.command().gold = 42;  // left from an earlier battle
  b.open();
  EXPECT_EQ(b.command().gold, 500);
  const double started = b.game.clock().preciseTime();  // the income timer began here
  // Twenty frames are 1.25 s, more than the one second to the first income, so a timer that
  // ignored the time scale would pay here.
  b.frames(20);
  EXPECT_EQ(b.command().gold, 500) << "no income while the start panel holds the game";

  b.manager().startGame();
  std::vector<double> incomes;
  int gold = b.command().gold;
  // Twelve seconds of battle time hold the incomes at 1, 6 and 11 s; the next would fall at 16.
  while (b.game.clock().preciseTime() - started < 12.0) {
    b.frame();
    if (b.command().gold != gold) {
      EXPECT_EQ(b.command().gold - gold, 100);
      incomes.push_back(b.game.clock().preciseTime() - started);
      gold = b.command().gold;
      EXPECT_TRUE(b.showing("added gold text"));
    }
  }
  ASSERT_EQ(incomes.size(), 3u);
  const std::vector<double> expected{1.0, 6.0, 11.0};
  // A payment is noticed at the end of a frame, so it may seem up to one step late; the tiny extra
  // covers rounding.
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(incomes[i], expected[i], castletest::kStep + 1e-9) << i;
  b.runSeconds(0.75);
  EXPECT_FALSE(b.showing("added gold text")) << "the added-gold text shows for 0.7 s";
}

TEST(GoldFlow, PlacingAUnitPaysItsPrice) {
  CastleBattle b;
  b.open();
  b.startAndFade();
  // Read just before the click, so the checks measure the price and do not depend on what the
  // start of the battle brought in.
  const int before = b.command().gold;
  b.clickWorld({2.0f, 0.0f, 1.0f});
  ASSERT_EQ(placedUnits(b), 1u);
  Object& unit = *b.object("Characters").child(0);
  EXPECT_EQ(unit.tag(), "Knight");
  EXPECT_EQ(b.command().gold, before - 100);
  EXPECT_NE(b.game.find("New unit effect"), nullptr);

  // The second entry costs 250, so both units together take 350.
  b.roster().selectUnit(1);
  b.clickWorld({-2.0f, 0.0f, 1.0f});
  EXPECT_EQ(placedUnits(b), 2u);
  EXPECT_EQ(b.command().gold, before - 350);
}

TEST(GoldFlow, PlacedUnitStandsWhereThePlayerClicked) {
  CastleBattle b;
  b.open();
  b.startAndFade();
  // The click is handled by the roster even at time scale 0; what stops is the movement.
  b.game.clock().setTimeScale(0.0f);  // keep it from marching off before it is measured
  b.clickWorld({2.0f, 0.0f, 1.0f});
  ASSERT_EQ(placedUnits(b), 1u);
  const glm::vec3 at = b.object("Characters").child(0)->position();
  EXPECT_NEAR(at.x, 2.0f, 0.05f);
  EXPECT_NEAR(at.z, 1.0f, 0.05f);
}

TEST(GoldFlow, BountiesOfBothSidesGoToThePlayer) {
  CastleBattle b;
  b.open();
  b.startAndFade();
  b.game.clock().setTimeScale(0.0f);
  Object& knight = b.addKnight({-3.0f, 0.0f, 0.0f}, {.addGold = 7});
  Object& enemy = b.addEnemy({3.0f, 0.0f, 0.0f}, {.addGold = 30});
  const int before = b.command().gold;
  // Half a life is not enough to live on: this knight dies like the enemy with 0, and both
  // bounties, 7 and 30, are paid in the same frame.
  knight.get<Character>()->lives = 0.5f;
  enemy.get<Character>()->lives = 0.0f;
  b.frame();
  EXPECT_EQ(b.command().gold, before + 37);
  EXPECT_EQ(b.battle().enemiesKilled, 1) << "only the enemy counts as a kill";
}

TEST(GoldWarning, ShortOfGoldPlacesNothingAndWarnsForTwoSeconds) {
  CastleBattle b;
  b.open();
  b.startAndFade();
  // One short of the price of 100, the tightest case that has to be refused.
  b.command().gold = 99;
  b.clickWorld({1.0f, 0.0f, 0.0f});
  EXPECT_EQ(placedUnits(b), 0u);
  EXPECT_EQ(b.command().gold, 99);
  EXPECT_TRUE(b.showing("gold warning"));
  b.runSeconds(0.5);
  b.clickWorld({1.0f, 0.0f, 0.0f});  // neither extends nor repeats it
  b.runSeconds(0.5);
  EXPECT_TRUE(b.showing("gold warning"));
  // The three runs add up to 1.9 s and the frames of the clicks bring it past 2. Had the second
  // click extended the warning, it would still be showing for about another half second.
  b.runSeconds(0.9);
  EXPECT_FALSE(b.showing("gold warning")) << "two seconds from the first click";
  b.command().gold = 0;  // the income came meanwhile
  b.clickWorld({1.0f, 0.0f, 0.0f});  // a new warning, with its own two seconds
  // The ignored click came about 0.6 s after the first. If it had left a hiding step behind, that
  // step would fall due within this second and take the new warning away too early.
  b.runSeconds(1.0);
  EXPECT_TRUE(b.showing("gold warning")) << "no step left over from the ignored click hides it";
  b.runSeconds(1.0);
  EXPECT_FALSE(b.showing("gold warning"));
}

TEST(GoldWarning, TheInterfaceTakesTheClick) {
  struct Row {
    const char* what;
    int gold;
  };
  // Both purses are tried because a click that got through would show differently: with enough
  // gold it would buy a unit, and short of it the warning would appear.
  for (const Row& row : {Row{"enough gold", 500}, Row{"short of gold", 10}}) {
    CastleBattle b;
    b.open();
    b.startAndFade();
    b.command().gold = row.gold;
    b.clickScreen(b.interfacePoint());
    EXPECT_EQ(placedUnits(b), 0u) << row.what;
    EXPECT_EQ(b.command().gold, row.gold) << row.what;
    EXPECT_FALSE(b.showing("gold warning")) << row.what;
  }
}

TEST(GoldWarning, WarnsInEveryModeButPlacesOnlyInDeployMode) {
  CastleBattle b;
  b.open();
  b.startAndFade();
  b.roster().selectCharacters();
  b.command().gold = 500;
  b.clickWorld({1.0f, 0.0f, 0.0f});
  EXPECT_EQ(placedUnits(b), 0u) << "selection mode places nothing";
  // The lack of gold is noticed before the mode is looked at, so the warning appears even where a
  // press could not place a unit.
  b.command().gold = 0;
  b.clickWorld({1.0f, 0.0f, 0.0f});
  EXPECT_TRUE(b.showing("gold warning"));
}

TEST(Bomb, LoadsAndUnlocksTheButtonWhenFull) {
  CastleBattle b;
  b.open();
  b.startAndFade();
  UIImage& bar = *b.object("Loading bar").get<UIImage>();
  UIButton& button = *b.object("Bomb button").get<UIButton>();
  // Emptied by hand, so the first frame's gain is the whole of the bar: 0.5 * 0.0625 = 0.03125.
  b.roster().bombProgress = 0.0f;
  b.frame();
  EXPECT_FLOAT_EQ(bar.fillAmount, 0.5f * 0.0625f);  // bombLoadingSpeed 0.5
  EXPECT_FALSE(button.interactable);
  EXPECT_EQ(bar.color, (Color{1.0f, 0.0f, 0.0f, 1.0f}));
  // At half a bar per second the bar is full after 2 s. The extra time would carry it past 1, so
  // the exact comparison below shows that the progress is held at 1.
  b.runSeconds(2.1);
  b.frame();
  EXPECT_EQ(b.roster().bombProgress, 1.0f);
  EXPECT_TRUE(button.interactable);
  EXPECT_EQ(bar.color, (Color{0.0f, 1.0f, 1.0f, 1.0f}));
}

// The reach is a radius measured as a distance, and its edge counts. An enemy at exactly 2 is hit
// and one at 2.1 is not. The one at (1.5, 1.5) is about 2.12 away and is spared, though a square
// of the same reach would contain it. The player's own knight is unhurt half a unit from the
// middle.
TEST(Bomb, KillsEnemiesWithinHalfItsRangeOnly) {
  CastleBattle b;  // BombRange 4: reach 2
  b.open();
  b.startAndFade();
  b.game.clock().setTimeScale(0.0f);  // units stand where they are put
  struct Row {
    glm::vec3 at;
    bool enemy;
    bool hit;
  };
  const std::vector<Row> rows{{{0.0f, 0.0f, 0.0f}, true, true},
                              {{2.0f, 0.0f, 0.0f}, true, true},
                              {{0.0f, 0.0f, -1.9f}, true, true},
                              {{2.1f, 0.0f, 0.0f}, true, false},
                              {{1.5f, 0.0f, 1.5f}, true, false},
                              {{0.5f, 0.0f, 0.0f}, false, false}};
  // References and not pointers: a reference turns empty once its object is destroyed, which is
  // how the deaths are read below.
  std::vector<ObjectRef> units;
  for (const Row& row : rows) units.emplace_back(row.enemy ? &b.addEnemy(row.at) : &b.addKnight(row.at));
  b.roster().bombProgress = 1.0f;
  b.roster().placeBomb();
  // The press is sent without its release, so everything checked below follows from the button
  // going down.
  b.game.input().beginFrame();
  b.game.input().mouseMoved(b.screenOf({0.0f, 0.0f, 0.0f}));
  b.game.input().mouseButtonDown(MouseButton::Primary);
  b.game.tick(castletest::kStep);
  b.frame();  // the units hit die in their own update
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(!units[i], rows[i].hit) << i;
    if (units[i]) {
      // The survivors keep their full 100 lives; there is no weaker damage farther out.
      EXPECT_EQ(units[i]->get<Character>()->lives, 100.0f) << i;
    }
  }
  EXPECT_EQ(b.battle().enemiesKilled, 3);
  EXPECT_FALSE(b.roster().isPlacingBomb);
  EXPECT_EQ(b.roster().bombProgress, 0.0f);
  EXPECT_FALSE(b.showing("Bomb range"));
  EXPECT_NE(b.game.find("Explosion"), nullptr);
  EXPECT_EQ(placedUnits(b), 0u) << "the bomb's click places no unit";
}

TEST(Bomb, RangeMarkerFollowsThePointerWhilePending) {
  CastleBattle b;
  b.open();
  b.startAndFade();
  b.roster().placeBomb();
  b.game.input().beginFrame();
  // The pointer moves without a press, so the bomb stays pending and the marker alone reacts.
  b.game.input().mouseMoved(b.screenOf({3.0f, 0.0f, -2.0f}));
  b.game.tick(castletest::kStep);
  ASSERT_TRUE(b.showing("Bomb range"));
  Object& marker = b.object("Bomb range");
  EXPECT_NEAR(marker.position().x, 3.0f, 0.05f);
  // The marker is a light that hangs high above the pointed place; its x and z follow the pointer
  // while the height is fixed.
  EXPECT_EQ(marker.position().y, 75.0f);
  EXPECT_NEAR(marker.position().z, -2.0f, 0.05f);
  EXPECT_EQ(marker.get<Light>()->spotAngle, 4.0f);
}

TEST(Bomb, ClickOnTheInterfaceCancelsIt) {
  CastleBattle b;
  b.open();
  b.startAndFade();
  b.game.clock().setTimeScale(0.0f);
  Object& enemy = b.addEnemy({0.0f, 0.0f, -4.5f});
  b.roster().bombProgress = 1.0f;
  b.roster().placeBomb();
  b.clickScreen(b.interfacePoint());
  EXPECT_FALSE(b.roster().isPlacingBomb);
  // A bomb called off costs nothing: the progress goes back to 0 when it falls, not when it is
  // armed, so the player can arm it again at once.
  EXPECT_EQ(b.roster().bombProgress, 1.0f) << "the loading bar stays full";
  EXPECT_FALSE(b.showing("Bomb range"));
  EXPECT_GT(enemy.get<Character>()->lives, 0.0f);
  EXPECT_EQ(placedUnits(b), 0u);
}

// The bomb button armed by a click and the bomb dropped by the next click on the field,
// whether the arming click's press and release come in two frames or in one (the
// interface's click, which arms the bomb, runs before the roster sees that same press).
TEST(Bomb, ArmedByItsButtonItFallsWhereTheFieldIsClickedNext) {
  // Both ways of clicking are run because they reach the roster differently: spread over two
  // frames, the press is past before the bomb is armed; in one frame, the roster meets that press
  // with the bomb already pending.
  for (const bool quick : {false, true}) {
    SCOPED_TRACE(quick ? "press and release in one frame" : "press and release in two frames");
    CastleBattle b;
    b.open();
    b.startAndFade();
    b.game.clock().setTimeScale(0.0f);
    const ObjectRef enemy(&b.addEnemy({5.0f, 0.0f, -3.0f}));
    b.roster().bombProgress = 1.0f;
    b.frame();  // the full bar unlocks the button
    // Compared after the field click, to show that this click is spent on the bomb and does not
    // pay for a unit as well.
    const int gold = b.command().gold;
    if (quick)
      b.quickClickScreen(b.bombButtonPoint());
    else
      b.clickScreen(b.bombButtonPoint());
    ASSERT_TRUE(b.roster().isPlacingBomb) << "the click that arms the bomb does not also cancel it";
    // A frame without any click, which must leave the bomb pending.
    b.frame();

    b.clickWorld({5.0f, 0.0f, -3.0f});
    EXPECT_FALSE(b.roster().isPlacingBomb);
    EXPECT_EQ(b.roster().bombProgress, 0.0f);
    EXPECT_EQ(placedUnits(b), 0u) << "the field click drops the bomb, it buys no unit";
    EXPECT_EQ(b.command().gold, gold);
    ASSERT_NE(b.game.find("Explosion"), nullptr);
    EXPECT_NEAR(b.game.find("Explosion")->position().x, 5.0f, 0.05f);
    EXPECT_NEAR(b.game.find("Explosion")->position().z, -3.0f, 0.05f);
    b.frame();  // the enemy hit dies in its own update
    EXPECT_FALSE(enemy) << "the bomb fell on the enemy";
  }
}

// Only the press of the arming click is passed over: a quick click on the interface while
// the bomb is already pending still cancels it.
TEST(Bomb, AQuickClickOnTheInterfaceLaterStillCancelsIt) {
  CastleBattle b;
  b.open();
  b.startAndFade();
  b.roster().bombProgress = 1.0f;
  b.frame();
  b.quickClickScreen(b.bombButtonPoint());
  // By this frame the arming press is over. If the roster went on passing over presses, the click
  // on the interface below would be missed and the bomb would stay pending.
  b.frame();
  ASSERT_TRUE(b.roster().isPlacingBomb);
  b.quickClickScreen(b.interfacePoint());
  EXPECT_FALSE(b.roster().isPlacingBomb);
  EXPECT_EQ(b.roster().bombProgress, 1.0f);
  EXPECT_EQ(placedUnits(b), 0u);
}

TEST(Selection, BoxOnlyAddsUnits) {
  CastleBattle b;
  b.open();
  b.startAndFade();
  b.game.clock().setTimeScale(0.0f);
  Object& inside = b.addKnight({1.0f, 0.0f, 1.0f});
  Object& outside = b.addKnight({-6.0f, 0.0f, -3.0f});
  // Inside the box like the first knight, so it shows that the box takes the player's units and
  // leaves enemies out.
  Object& enemy = b.addEnemy({1.5f, 0.0f, 1.5f});
  b.roster().selectCharacters();
  ASSERT_TRUE(b.command().selectionMode);
  outside.get<Character>()->selected = true;  // chosen by an earlier box
  // The drag spans the ground from (0, 0) to (2, 2): the first knight at (1, 1) is within it, the
  // second at (-6, -3) far outside.
  b.dragScreen(b.screenOf({0.0f, 0.0f, 0.0f}), b.screenOf({2.0f, 0.0f, 2.0f}));
  EXPECT_TRUE(inside.get<Character>()->selected);
  EXPECT_TRUE(outside.get<Character>()->selected) << "the box never clears a selection";
  EXPECT_FALSE(enemy.get<Character>()->selected);
  // The box is put away with the release that ends the drag.
  EXPECT_FALSE(b.roster().visible);
  EXPECT_EQ(placedUnits(b), 0u);
}

TEST(Selection, BoxIsDrawnBetweenPressAndPointer) {
  CastleBattle b;
  b.open();
  b.startAndFade();
  b.roster().selectCharacters();
  b.game.input().beginFrame();
  b.game.input().mouseMoved({100.0f, 600.0f});
  b.game.input().mouseButtonDown(MouseButton::Primary);
  b.game.tick(castletest::kStep);
  b.game.input().beginFrame();
  // Dragged to the left and down from the press, so the corners have to be put in order. The box
  // runs from x 40 to 100, 60 wide, and is 100 high. Pointer heights count from the bottom and the
  // drawn rectangle from the top, so its upper edge is 720 - 600 = 120.
  b.game.input().mouseMoved({40.0f, 500.0f});
  b.game.tick(castletest::kStep);
  bool drawn = false;
  for (const Gui::Command& c : b.game.gui().commands())
    drawn |= c.kind == Gui::Command::Kind::Box && c.rect == GuiRect{40.0f, 720.0f - 600.0f, 60.0f, 100.0f};
  EXPECT_TRUE(drawn);
}

TEST(Selection, HoldingXClearsAndLeavingTheModeClears) {
  CastleBattle b;
  b.open();
  b.startAndFade();
  b.game.clock().setTimeScale(0.0f);
  Object& knight = b.addKnight({1.0f, 0.0f, 1.0f});
  b.roster().selectCharacters();
  // Set directly on the unit, as a drag would have done; the mode is already on, so X is the one
  // thing that can clear it here.
  knight.get<Character>()->selected = true;
  b.game.input().beginFrame();
  b.game.input().keyDown(Key::X);
  b.game.tick(castletest::kStep);
  EXPECT_FALSE(knight.get<Character>()->selected);

  // X has to be up again before the second half, or it would clear the selection by itself and
  // hide whether leaving the mode does.
  b.game.input().beginFrame();
  b.game.input().keyUp(Key::X);
  b.game.tick(castletest::kStep);
  knight.get<Character>()->selected = true;
  b.object("target").setActive(true);
  b.game.input().beginFrame();
  // Space switches the selection mode off. That also has to undo all that goes with it: the chosen
  // units, the target marker, the pointer's picture and the tint of the button.
  b.game.input().keyDown(Key::Space);
  b.game.tick(castletest::kStep);
  EXPECT_FALSE(b.command().selectionMode);
  EXPECT_FALSE(knight.get<Character>()->selected);
  EXPECT_FALSE(b.showing("target"));
  EXPECT_EQ(b.roster().pointerPicture, b.roster().cursorTexture);
  EXPECT_EQ(b.object("Character selection button").get<UIImage>()->color, (Color{1.0f, 1.0f, 1.0f, 1.0f}));
}

TEST(Selection, ModeCarriesOverToTheNextBattleButGoldDoesNot) {
  CastleBattle b;
  b.open();
  b.roster().selectCharacters();
  b.command().gold = 3;
  // The same game opens a second battle. The mode and the gold share one state object, and the
  // start of a battle resets the gold in it but leaves the mode alone.
  b.open();
  EXPECT_TRUE(b.command().selectionMode);
  EXPECT_EQ(b.command().gold, 500);
}

TEST(Selection, TouchSchemeKeepsDeployAndSelectionApart) {
  SceneSetup setup;
  setup.mobile = true;
  CastleBattle b(setup);
  // The modes live in shared state, so they are put to their defaults before the scene opens and
  // reads them.
  b.game.shared<MobileState>() = MobileState{};
  b.game.shared<CharacterState>().selectionMode = false;
  b.open();
  Mobile& mobile = *b.object("Mobile").get<Mobile>();
  MobileState& modes = b.game.shared<MobileState>();
  // A reference into the button's picture, so each comparison below sees the colour of that moment
  // without another lookup.
  Color& deployColor = b.object("Deploy units button").get<UIImage>()->color;

  // Selection takes over the drag of a finger for its box, so it switches off both deploying and
  // the camera's movement.
  b.roster().selectCharacters();
  EXPECT_TRUE(b.command().selectionMode);
  EXPECT_FALSE(modes.deployMode);
  EXPECT_FALSE(modes.camEnabled);
  EXPECT_EQ(deployColor, (Color{1.0f, 1.0f, 1.0f, 1.0f}));

  mobile.toggleDeployMode();
  EXPECT_TRUE(modes.deployMode);
  EXPECT_FALSE(b.command().selectionMode) << "deploy mode turns selection mode off";
  EXPECT_TRUE(modes.camEnabled);
  EXPECT_EQ(deployColor, (Color{1.0f, 0.0f, 0.0f, 1.0f}));

  // The second toggle leads to the idle state: neither deploying nor selecting, with the camera
  // still free to move.
  mobile.toggleDeployMode();
  EXPECT_FALSE(modes.deployMode);
  EXPECT_TRUE(modes.camEnabled);

  // This switch chooses what a tap means within selection mode: drawing a box or giving move
  // orders. The picture on the button goes with the choice.
  mobile.switchSelectionMode();
  EXPECT_TRUE(modes.selectionModeMove);
  EXPECT_EQ(b.object("Switch selection mode button").get<UIImage>()->sprite, mobile.moveUnits);
  mobile.switchSelectionMode();
  EXPECT_EQ(b.object("Switch selection mode button").get<UIImage>()->sprite, mobile.selectUnits);
}

TEST(Selection, TouchSchemePlacesOnlyInDeployModeAndBoxesOnlyInSelectMode) {
  SceneSetup setup;
  setup.mobile = true;
  CastleBattle b(setup);
  b.game.shared<MobileState>() = MobileState{};
  b.open();
  b.startAndFade();
  Mobile& mobile = *b.object("Mobile").get<Mobile>();

  // A touch on the ground places the chosen unit in deploy mode.
  b.game.input().beginFrame();
  // No mode has been switched on before this touch: deploying is on by default, which is also why
  // the first toggle below ends in the idle state.
  b.game.input().touchBegan(1, b.screenOf({1.0f, 0.0f, 1.0f}));
  b.game.tick(castletest::kStep);
  b.game.input().beginFrame();
  b.game.input().touchEnded(1, b.screenOf({1.0f, 0.0f, 1.0f}));
  b.game.tick(castletest::kStep);
  EXPECT_EQ(placedUnits(b), 1u);

  mobile.toggleDeployMode();  // idle
  b.clickWorld({-1.0f, 0.0f, 1.0f});
  EXPECT_EQ(placedUnits(b), 1u) << "idle mode places nothing";

  b.roster().selectCharacters();
  mobile.switchSelectionMode();  // taps give move orders
  b.game.input().beginFrame();
  b.game.input().mouseMoved(b.screenOf({0.0f, 0.0f, 0.0f}));
  b.game.input().mouseButtonDown(MouseButton::Primary);
  b.game.tick(castletest::kStep);
  EXPECT_FALSE(b.roster().visible) << "move mode starts no box";
  // Switched back while the button is still down. The release and the new press that follow are
  // sent in frames of their own, so the box starts from a press made in select mode.
  mobile.switchSelectionMode();
  b.game.input().beginFrame();
  b.game.input().mouseButtonUp(MouseButton::Primary);
  b.game.tick(castletest::kStep);
  b.game.input().beginFrame();
  b.game.input().mouseButtonDown(MouseButton::Primary);
  b.game.tick(castletest::kStep);
  EXPECT_TRUE(b.roster().visible);
}

}  // namespace
}  // namespace outposts

namespace outposts {
namespace {

// Units in a band across the view only (the top-down view spans z from -5 to 5): x from -6
// to 6, z from -4 to 1.
SceneSetup zoneSetup(bool mobile = false) {
  SceneSetup setup;
  // The two corners are given as x and z, the lower one first. Both edges in z lie inside the
  // view, so clicks in front of and behind the zone still hit the ground.
  setup.placementZone = PlacementZone{{-6.0f, -4.0f}, {6.0f, 1.0f}};
  setup.mobile = mobile;
  return setup;
}

// A refused click leaves the gold as it was and brings up the placement warning, not the one for
// gold. The zone is left on three sides in turn: z 3 is past 1, x 7.5 past 6 and z -4.3 below -4.
TEST(PlacementZone, InsideItPlacesOutsideItSaysWhyAndCostsNothing) {
  struct Case {
    const char* what;
    glm::vec3 at;
    bool placed;
  };
  const Case cases[] = {
      {"inside", {2.0f, 0.0f, -2.0f}, true},
      {"near a corner, inside", {5.8f, 0.0f, 0.8f}, true},
      {"beyond the far edge", {2.0f, 0.0f, 3.0f}, false},
      {"beside it", {7.5f, 0.0f, -2.0f}, false},
      {"behind it", {-2.0f, 0.0f, -4.3f}, false},
  };
  for (const Case& c : cases) {
    // Each case has a battle of its own, so neither a warning still showing nor gold already spent
    // reaches the next one.
    CastleBattle b(zoneSetup());
    b.open();
    b.startAndFade();
    const int before = b.command().gold;
    b.clickWorld(c.at);
    EXPECT_EQ(placedUnits(b), c.placed ? 1u : 0u) << c.what;
    EXPECT_EQ(b.command().gold, c.placed ? before - 100 : before) << c.what;
    EXPECT_EQ(b.showing("placement warning"), !c.placed) << c.what;
    EXPECT_FALSE(b.showing("gold warning")) << c.what;
  }
}

TEST(PlacementZone, TheWarningShowsTwoSecondsAndGoldComesFirst) {
  CastleBattle b(zoneSetup());
  b.open();
  b.startAndFade();
  b.clickWorld({0.0f, 0.0f, 3.0f});
  EXPECT_TRUE(b.showing("placement warning"));
  b.runSeconds(1.0);
  b.clickWorld({0.0f, 0.0f, 3.0f});  // neither extends nor repeats it
  // About 2.1 s after the first click but little more than 1.1 s after the second. A warning
  // renewed by the second click would still be up.
  b.runSeconds(1.1);
  EXPECT_FALSE(b.showing("placement warning")) << "two seconds from the first click";
  // Short of gold, the gold is what the player hears of, wherever they click.
  b.command().gold = 10;
  // The click is wrong in two ways, ten gold against a price of 100 and a point outside the zone;
  // a single warning must come of it.
  b.clickWorld({0.0f, 0.0f, 3.0f});
  EXPECT_TRUE(b.showing("gold warning"));
  EXPECT_FALSE(b.showing("placement warning"));
}

TEST(PlacementZone, ShowsOnlyWhileAPressWouldPlaceTheChosenUnit) {
  CastleBattle b(zoneSetup());
  b.open();
  EXPECT_FALSE(b.showing("Placement zone")) << "behind the start panel";
  b.startAndFade();
  EXPECT_TRUE(b.showing("Placement zone"));
  b.roster().selectCharacters();
  b.frame();
  EXPECT_FALSE(b.showing("Placement zone")) << "selection mode";
  // The same call leaves the selection mode again, and the zone has to return in the next frame.
  b.roster().selectCharacters();
  b.frame();
  EXPECT_TRUE(b.showing("Placement zone"));
  b.roster().placeBomb();
  b.frame();
  EXPECT_FALSE(b.showing("Placement zone")) << "the bomb pending";
  // Cleared by hand and not by a click, so the display of the zone is tested without a press that
  // might drop the bomb or place a unit.
  b.roster().isPlacingBomb = false;
  b.frame();
  EXPECT_TRUE(b.showing("Placement zone"));
  b.manager().surrender();
  b.frame();
  EXPECT_FALSE(b.showing("Placement zone")) << "the battle is over";
}

TEST(PlacementZone, TheTouchSchemeShowsItInDeployModeOnly) {
  CastleBattle b(zoneSetup(true));
  b.game.shared<MobileState>() = MobileState{};
  b.open();
  b.startAndFade();
  EXPECT_TRUE(b.showing("Placement zone"));
  // The default is deploy mode, so one toggle turns it off.
  b.object("Mobile").get<Mobile>()->toggleDeployMode();
  b.frame();
  EXPECT_FALSE(b.showing("Placement zone")) << "idle: a tap places nothing";
  // Outside the zone on purpose: in deploy mode this very tap would bring up the warning.
  b.clickWorld({0.0f, 0.0f, 3.0f});
  EXPECT_FALSE(b.showing("placement warning")) << "a tap that would not place says nothing of the zone";
}

TEST(PlacementZone, WithoutOneTheWholeGroundTakesUnits) {
  CastleBattle b;
  b.open();
  b.startAndFade();
  // Both points lie outside the band that the other tests use, one beyond z 1 and one beyond x -6,
  // and the starting gold covers two units at 100 each.
  for (glm::vec3 at : {glm::vec3(2.0f, 0.0f, 3.0f), glm::vec3(-8.0f, 0.0f, -4.3f)}) b.clickWorld(at);
  EXPECT_EQ(placedUnits(b), 2u);
  EXPECT_FALSE(b.showing("placement warning"));
}

}  // namespace
}  // namespace outposts
