// The pictures the art layer makes from texture names, checked on their pixels without a
// display: which names exist, what stands in for the others, and for each named picture the
// properties the scenes that use it count on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "art/Pictures.h"
#include "art/UnitSheets.h"

namespace outposts {
namespace {

// A texel by coordinates -1..1 across the picture (y up, as rows go from v = 0).
const uint8_t* at(const Picture& p, float x, float y) {
  // Halves the shifted coordinate into 0..1, scales it by the size and truncates: x = 0.5 on a
  // picture 128 wide gives 0.75 * 128, column 96. The clamp matters at x = 1, which would give
  // column 128, one past the end of the row.
  const int column = std::clamp(static_cast<int>((x + 1.0f) * 0.5f * static_cast<float>(p.width)), 0, p.width - 1);
  const int row = std::clamp(static_cast<int>((y + 1.0f) * 0.5f * static_cast<float>(p.height)), 0, p.height - 1);
  // Four bytes a texel in the order red, green, blue, alpha. The pointer aims into the picture's
  // own vector, so a caller that keeps it must hold the picture in a named variable, while one
  // that reads a byte in the same expression may pass a temporary.
  return &p.rgba[(static_cast<size_t>(row) * static_cast<size_t>(p.width) + static_cast<size_t>(column)) * 4];
}

// Packs the four bytes into one key, so alpha counts too: one colour at two opacities is two
// distinct texels.
size_t distinctTexels(const Picture& p) {
  std::set<uint32_t> seen;
  for (size_t i = 0; i < p.rgba.size(); i += 4)
    seen.insert(uint32_t(p.rgba[i]) << 24 | uint32_t(p.rgba[i + 1]) << 16 | uint32_t(p.rgba[i + 2]) << 8 |
                p.rgba[i + 3]);
  return seen.size();
}

// Separate patches of texels for which `inside` holds (4-connected).
template <class F>
int patches(const Picture& p, F inside) {
  // A flood fill with its own stack in place of recursion, so a large patch cannot exhaust the
  // call stack. Each scan hit that is not yet seen starts a new patch.
  std::vector<char> seen(static_cast<size_t>(p.width * p.height), 0);
  int count = 0;
  std::vector<int> stack;
  for (int start = 0; start < p.width * p.height; ++start) {
    if (seen[static_cast<size_t>(start)] || !inside(&p.rgba[static_cast<size_t>(start) * 4])) continue;
    int size = 0;
    stack.push_back(start);
    // A texel is marked when it is pushed, not when it is popped. Otherwise two neighbours could
    // both push it, and it would be counted twice in the patch's size.
    seen[static_cast<size_t>(start)] = 1;
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      ++size;
      const int x = i % p.width, y = i / p.width;
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int nx = x + dx, ny = y + dy;
        // Tested on x and y before they are joined into one index. At x = 0, y = 3 on a width of
        // 10, the left neighbour would otherwise become index 29, the right end of row 2, and
        // patches on opposite edges would merge.
        if (nx < 0 || ny < 0 || nx >= p.width || ny >= p.height) continue;
        const int j = ny * p.width + nx;
        if (seen[static_cast<size_t>(j)] || !inside(&p.rgba[static_cast<size_t>(j) * 4])) continue;
        seen[static_cast<size_t>(j)] = 1;
        stack.push_back(j);
      }
    }
    if (size >= 12) ++count;  // specks at anti-aliased edges do not count
  }
  return count;
}

TEST(Pictures, EveryNamedPictureIsDrawnNotAWhiteSquare) {
  for (const char* name : {"ui/pause", "ui/sound_on", "ui/sound_off", "ui/pause_overlay", "ui/results_backdrop",
                           "ui/pointer", "ui/crosshair", "button/knight", "button/spearman", "button/archer",
                           "button/axeman",
                           "ui/gold_badge", "ui/xp_track", "ui/xp_bar", "ui/arrow", "ui/lock", "ui/spinner", "rank/0",
                           "rank/1", "rank/2", "rank/3", "rank/4", "rank/5", "fx/burst", "fx/wavecircle"}) {
    EXPECT_TRUE(pictureExists(name)) << name;
    const Picture p = makePicture(name);
    EXPECT_GT(p.width, 1) << name;
    EXPECT_EQ(p.rgba.size(), static_cast<size_t>(p.width * p.height) * 4) << name;
    EXPECT_GT(distinctTexels(p), 8u) << name << " is (nearly) one colour";
  }
}

TEST(Pictures, ResultsBackdropIsOpaqueWithALighterFrame) {
  const Picture p = makePicture("ui/results_backdrop");
  EXPECT_FALSE(p.seeThrough);
  // Starts at the first alpha byte and steps by whole texels, so i / 4 is the texel's number: byte
  // 7 belongs to texel 1. The assertion ends the test at the first failure instead of reporting
  // one for every texel.
  for (size_t i = 3; i < p.rgba.size(); i += 4) ASSERT_EQ(p.rgba[i], 255) << "texel " << i / 4 << " is see-through";
  // Only red is compared. The bytes widen to int before the 60 is added, so a bright centre cannot
  // wrap round and pass.
  EXPECT_GT(at(p, 0.0f, 0.995f)[0], at(p, 0.0f, 0.0f)[0] + 60) << "no frame at the top edge";
  EXPECT_GT(at(p, -0.998f, 0.0f)[0], at(p, 0.0f, 0.0f)[0] + 60) << "no frame at the left edge";
}

TEST(Pictures, PauseOverlayIsATranslucentVeilWithoutHoles) {
  const Picture p = makePicture("ui/pause_overlay");
  EXPECT_TRUE(p.seeThrough);
  int lowest = 255;
  // The minimum over the whole picture finds even a single hole. A floor of 180 out of 255 means
  // the veil covers at least about 70 per cent everywhere, while the centre's alpha below 255
  // still lets the scene through.
  for (size_t i = 3; i < p.rgba.size(); i += 4) lowest = std::min<int>(lowest, p.rgba[i]);
  EXPECT_GT(lowest, 180);
  EXPECT_LT(at(p, 0.0f, 0.0f)[3], 255);
}

TEST(Pictures, GoldBadgeIsAGoldMedalThatIsRoundWhenDrawnTwiceAsTallAsWide) {
  const Picture p = makePicture("ui/gold_badge");
  ASSERT_EQ(p.height, 2 * p.width);
  // The high alpha bound leaves out the soft edges. The low blue bound rules out white and pale
  // marks, and the band on green keeps the hue between orange and yellow.
  auto gold = [](const uint8_t* t) { return t[3] > 250 && t[0] > 200 && t[1] > 130 && t[1] < 230 && t[2] < 100; };
  // The medal's rim is the widest run of gold across and the tallest run up a column.
  int widest = 0, widestRow = 0;
  // Measures from the first gold texel to the last in each row, so a face of another shade inside
  // the rim does not break the run. A value of -1 means the row has no gold yet.
  for (int row = 0; row < p.height; ++row) {
    int first = -1, last = -1;
    for (int x = 0; x < p.width; ++x)
      if (gold(&p.rgba[(static_cast<size_t>(row) * p.width + x) * 4])) last = x, first = first < 0 ? x : first;
    if (first >= 0 && last - first > widest) widest = last - first, widestRow = row;
  }
  // The same rim-to-rim measure up the middle column. Both runs are last minus first, one less
  // than the texels they span, so the two stay comparable.
  int first = -1, last = -1;
  for (int row = 0; row < p.height; ++row)
    if (gold(&p.rgba[(static_cast<size_t>(row) * p.width + p.width / 2) * 4])) last = row, first = first < 0 ? row : first;
  // Without a medal of real size the roundness check would mean nothing: with no gold at all, both
  // runs would be 0 and would agree.
  ASSERT_GT(widest, p.width / 2);
  // Stretched 1:2 on its quad, a texel row is half as tall as a column is wide.
  const float across = static_cast<float>(widest) / static_cast<float>(p.width);
  // Puts the upright run in units of the quad's width, as the run across is; the quad is twice
  // that high, so a share of its height counts double. On a 64 by 128 picture, runs of 48 texels
  // give 48 / 64 = 0.75 across and 2 * 48 / 128 = 0.75 up.
  const float up = 2.0f * static_cast<float>(last - first) / static_cast<float>(p.height);
  EXPECT_NEAR(up, across, 0.08f) << "the medal is not round on its quad";
  // Row 0 is the bottom of the picture, so a row below the halfway number lies in its lower half.
  EXPECT_LT(widestRow, p.height / 2) << "the medal should hang below its ribbon";
}

TEST(Pictures, RankBadgesCarryMoreMarksWithRankAndEachHasItsColour) {
  std::set<uint32_t> colours;
  int previousMarks = 0;
  for (int rank = 0; rank <= 5; ++rank) {
    const Picture p = makePicture("rank/" + std::to_string(rank));
    const uint8_t* body = at(p, -0.6f, 0.55f);  // the shield, beside the marks
    EXPECT_EQ(body[3], 255) << rank;
    // Sixteen steps a channel, so 200 and 205 both become 12 and a faint difference does not pass
    // for a new colour. Each step fits in four bits, which keeps the three channels apart in the
    // key.
    colours.insert(uint32_t(body[0] / 16) << 8 | uint32_t(body[1] / 16) << 4 | uint32_t(body[2] / 16));
    // Counts marks by their near-white colour, so a shield that came close to it would be counted
    // as a mark as well.
    const int marks = patches(p, [](const uint8_t* t) { return t[3] > 250 && t[0] > 235 && t[1] > 225 && t[2] > 180; });
    // Rank 3 begins a new series, and its count drops instead of rising. The others must beat the
    // rank before: at least 1, 2 and 3 marks for ranks 0 to 2, exactly 2 for rank 3, then at least
    // 3 and 4.
    if (rank == 3) {
      EXPECT_EQ(marks, 2) << "a star over a chevron";
    } else {
      EXPECT_GT(marks, previousMarks) << "rank " << rank;
    }
    previousMarks = marks;
  }
  EXPECT_EQ(colours.size(), 6u) << "two ranks share a colour";
}

TEST(Pictures, ArrowPointsRight) {
  const Picture p = makePicture("ui/arrow");
  auto height = [&](float x) {
    int n = 0;
    // Counts the opaque texels in one column. The half aims at the row's centre, so at() comes
    // back to the same row despite rounding: row 10 of 64 becomes -0.672, which maps to 10.5 and
    // truncates to 10.
    for (int row = 0; row < p.height; ++row) n += at(p, x, (static_cast<float>(row) + 0.5f) / static_cast<float>(p.height) * 2.0f - 1.0f)[3] > 128;
    return n;
  };
  EXPECT_GT(height(0.0f), 2 * height(-0.5f)) << "the head is not on the right";
  EXPECT_GT(height(0.0f), 2 * height(0.7f)) << "the head does not narrow to a point on the right";
  // The shaft must be there at all: with nothing at -0.5, the first comparison would hold for a
  // head alone.
  EXPECT_GT(height(-0.5f), 0);
}

TEST(Pictures, SoundButtonsShowTheCrossOnlyWhenOff) {
  // Wants strong red with little green and blue, so white, grey and gold parts of a button do not
  // count.
  auto redTexels = [](const Picture& p) {
    int n = 0;
    for (size_t i = 0; i < p.rgba.size(); i += 4) n += p.rgba[i] > 180 && p.rgba[i + 1] < 80 && p.rgba[i + 2] < 80;
    return n;
  };
  EXPECT_EQ(redTexels(makePicture("ui/sound_on")), 0);
  EXPECT_GT(redTexels(makePicture("ui/sound_off")), 100);
  // Both are round buttons: clear in the corners, opaque in the middle.
  for (const char* name : {"ui/pause", "ui/sound_on", "ui/sound_off"}) {
    const Picture p = makePicture(name);
    EXPECT_EQ(at(p, -0.98f, 0.98f)[3], 0) << name;
    EXPECT_EQ(at(p, 0.0f, 0.6f)[3], 255) << name;
  }
}

// Reads the ring at three, six and nine o'clock, where y = -0.78 is the bottom. Each reading must
// beat the one before by more than 20, so a ring of even opacity, or one that turns the other way,
// fails.
TEST(Pictures, SpinnerBrightensClockwiseFromTheTop) {
  const Picture p = makePicture("ui/spinner");
  const int right = at(p, 0.78f, 0.0f)[3], bottom = at(p, 0.0f, -0.78f)[3], left = at(p, -0.78f, 0.0f)[3];
  EXPECT_LT(right + 20, bottom);
  EXPECT_LT(bottom + 20, left);
  EXPECT_EQ(at(p, 0.0f, 0.0f)[3], 0) << "a ring is clear in the middle";
}

TEST(Pictures, RingEffectsShowInTheRingMeshBandAndAreClearPastTheRim) {
  for (const char* name : {"fx/burst", "fx/wavecircle"}) {
    const Picture p = makePicture(name);
    EXPECT_EQ(at(p, 0.99f, 0.99f)[3], 0) << name;
    // Takes the strongest of about 126 samples round a circle of radius 0.9, so a ring with gaps
    // or rays passes as long as some part of it is nearly opaque there.
    int strongest = 0;
    for (float a = 0.0f; a < 6.28f; a += 0.05f)
      strongest = std::max<int>(strongest, at(p, 0.9f * std::cos(a), 0.9f * std::sin(a))[3]);
    EXPECT_GT(strongest, 200) << name << " shows little where the ring mesh samples it";
  }
}

TEST(Pictures, ExperienceBarIsEvenAlongItsLengthAndTheTrackIsRounded) {
  const Picture bar = makePicture("ui/xp_bar");
  // Compares the bottom row with the top row byte for byte, alpha included, which a gradient or a
  // rounded end along the bar's height would break.
  for (int x = 0; x < bar.width; ++x)
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(bar.rgba[static_cast<size_t>(x) * 4 + static_cast<size_t>(c)],
                bar.rgba[(static_cast<size_t>(bar.height - 1) * bar.width + x) * 4 + static_cast<size_t>(c)]);
  const Picture track = makePicture("ui/xp_track");
  EXPECT_GT(track.height, 8 * track.width);
  // This point lies in the bottom left corner, which a rounded end leaves clear and a square one
  // would fill.
  EXPECT_EQ(at(track, -0.97f, -0.999f)[3], 0) << "square ends";
  EXPECT_EQ(at(track, 0.0f, 0.0f)[3], 255);
}

TEST(Pictures, LockIsAGoldPadlockOnADarkPlate) {
  const Picture p = makePicture("ui/lock");
  const uint8_t* body = at(p, 0.35f, -0.45f);
  EXPECT_GT(body[0], 200);
  EXPECT_LT(body[2], 100);
  const uint8_t* plate = at(p, -0.7f, 0.7f);
  EXPECT_EQ(plate[3], 255);
  // The three bytes are added as ints, so the sum can pass 255 without wrapping. The limit means a
  // mean below 50 a channel.
  EXPECT_LT(plate[0] + plate[1] + plate[2], 150);
}

// The unit buttons' text (dark, left, three lines down the middle) must read on them; the
// emblem above it must be there and each kind must look its own.
TEST(Pictures, UnitButtonsHaveAPalePlateForTheTextAndAnEmblemOfTheirKindAbove) {
  // Both sets are filled across the four kinds and counted after the loop, so a ground or an
  // emblem that two kinds share leaves a set with fewer than four entries.
  std::set<uint32_t> grounds, emblems;
  for (const char* kind : {"knight", "spearman", "archer", "axeman"}) {
    const Picture p = makePicture(std::string("button/") + kind);
    EXPECT_EQ(at(p, 0.0f, 0.0f)[3], 255) << kind;
    // Where the text's lines run, from near the left edge to past the middle: pale, opaque.
    for (float x : {-0.9f, -0.5f, 0.0f, 0.5f})
      for (float y : {-0.42f, 0.0f, 0.42f}) {
        const uint8_t* t = at(p, x, y);
        // Bounds the sum and not each channel, so the plate may be tinted as long as its mean
        // stays above 215.
        EXPECT_GT(t[0] + t[1] + t[2], 3 * 215) << kind << " at " << x << ", " << y;
        EXPECT_EQ(t[3], 255) << kind << " at " << x << ", " << y;
      }
    // The strip above: the ground's colour with a light emblem in a dark outline.
    int lightTexels = 0, darkTexels = 0;
    // A running hash of where the light texels lie, in scan order: light texels 5 and 7 give 5 *
    // 31 + 7 = 162. Equal emblems on pictures of one size give equal values, and unsigned overflow
    // simply wraps.
    uint32_t shape = 0;
    for (int row = 0; row < p.height; ++row)
      for (int column = 0; column < p.width; ++column) {
        const float x = (static_cast<float>(column) + 0.5f) / static_cast<float>(p.width) * 2.0f - 1.0f;
        const float y = (static_cast<float>(row) + 0.5f) / static_cast<float>(p.height) * 2.0f - 1.0f;
        // Keeps to the strip above the plate and inside the side edges, so neither the pale plate
        // nor a border is counted as part of the emblem.
        if (y < 0.52f || y > 0.92f || std::abs(x) > 0.92f) continue;
        const uint8_t* t = at(p, x, y);
        const bool isLight = t[0] > 220 && t[1] > 200 && t[2] > 170;
        lightTexels += isLight;
        darkTexels += t[0] + t[1] + t[2] < 90;
        if (isLight) shape = shape * 31u + static_cast<uint32_t>(row * p.width + column);
      }
    EXPECT_GT(lightTexels, 60) << kind << ": no emblem";
    EXPECT_GT(darkTexels, 60) << kind << ": the emblem has no outline";
    emblems.insert(shape);
    const uint8_t* ground = at(p, 0.0f, -0.8f);  // below the plate
    // Only eight steps a channel, coarser than the rank colours: 0 to 31 is one step. Grounds must
    // therefore differ plainly to count as different.
    grounds.insert(uint32_t(ground[0] / 32) << 8 | uint32_t(ground[1] / 32) << 4 | uint32_t(ground[2] / 32));
  }
  EXPECT_EQ(grounds.size(), 4u) << "two kinds share a ground colour";
  EXPECT_EQ(emblems.size(), 4u) << "two kinds share an emblem";
}

TEST(Pictures, PointerArrowTipsAtTheTopLeftAndCrosshairCentresOnItsMiddle) {
  const Picture arrow = makePicture("ui/pointer");
  EXPECT_TRUE(arrow.seeThrough);
  // The tip is where a click is expected to land, so it has to sit near the corner; y grows
  // upwards, which makes 0.86 the top.
  EXPECT_GT(at(arrow, -0.88f, 0.86f)[3], 200) << "no tip at the top-left corner";
  EXPECT_GT(at(arrow, -0.7f, 0.3f)[0], 220) << "the arrow's body is not white";
  EXPECT_EQ(at(arrow, 0.8f, -0.8f)[3], 0) << "the bottom-right corner is not clear";
  EXPECT_EQ(at(arrow, 0.6f, 0.8f)[3], 0) << "the top-right corner is not clear";

  const Picture cross = makePicture("ui/crosshair");
  EXPECT_GT(at(cross, 0.0f, 0.0f)[0], 220) << "no dot on the middle";
  // A point on the diagonal, about 0.35 from the middle: beyond the dot, off the four ticks and
  // inside the ring.
  EXPECT_EQ(at(cross, 0.25f, 0.25f)[3], 0) << "the crosshair is not open round its middle";
  // Four-fold: each tick and the ring alike on every side.
  for (float r : {0.55f, 0.7f}) {
    const int right = at(cross, r, 0.0f)[3], left = at(cross, -r, 0.0f)[3];
    const int up = at(cross, 0.0f, r)[3], down = at(cross, 0.0f, -r)[3];
    // The weakest of the four sides has to pass, so a single missing or faint tick fails the check
    // at that radius.
    EXPECT_GT(std::min({right, left, up, down}), 200) << r;
  }
  EXPECT_EQ(at(cross, 0.95f, 0.95f)[3], 0);
}

// Every name the art layer lists, and names near them that it does not.
TEST(Pictures, NamesExistAsListedAndNothingElse) {
  struct Row {
    const char* name;
    bool exists;
  };
  // The rows fix the grammar of names. A base takes a side, a kind, a level from 1 to 5 and
  // perhaps a palette; a troop takes a unit, then perhaps a side other than neutral, then perhaps
  // a palette. Extra parts, a leading zero, another case or a trailing space make a name unknown.
  for (const Row& row : {Row{"", true},
                         Row{"ui/pause", true},
                         Row{"ui/crosshair", true},
                         Row{"fx/selection", true},
                         Row{"fx/dust", true},  // any other effect is a puff
                         Row{"ground/conquest", true},
                         Row{"troop/tank", true},
                         Row{"troop/sheet", true},
                         Row{"troop/plane", true},
                         Row{"troop/jeep", false},
                         Row{"base/player/ground/1", true},
                         Row{"base/outlander/aerial/3", true},
                         Row{"base/neutral/ground/5", true},
                         Row{"base/enemy/aerial/0", false},
                         Row{"base/enemy/aerial/6", false},
                         Row{"base/enemy/aerial/12", false},
                         Row{"base/king/ground/1", false},
                         Row{"base/player/sea/1", false},
                         Row{"base/player/ground", false},
                         Row{"base/player/ground/1/2", false},
                         Row{"base/enemy/ground/2/deuteranopia", true},
                         Row{"base/neutral/aerial/1/tritanopia", true},
                         Row{"base/player/ground/1/normal", true},
                         Row{"base/player/ground/1/sepia", false},
                         Row{"base/player/ground/1/tritanopia/x", false},
                         Row{"troop/tank/player", true},
                         Row{"troop/plane/outlander/protanopia", true},
                         Row{"troop/tank/enemy/tritanopia", true},
                         Row{"troop/tank/neutral", false},
                         Row{"troop/tank/enemy/sepia", false},
                         Row{"troop/jeep/enemy", false},
                         Row{"troop/tank/enemy/normal/x", false},
                         Row{"fx/route_arrow", true},
                         Row{"fx/road", true},
                         Row{"base/bubble", false},
                         Row{"rank/0", true},
                         Row{"rank/5", true},
                         Row{"rank/6", false},
                         Row{"rank/00", false},
                         Row{"rank/", false},
                         Row{"button/knight", true},
                         Row{"button/axeman", true},
                         Row{"button/wizard", false},
                         Row{"button/", false},
                         Row{"ui/scanline", false},
                         Row{"UI/pause", false},
                         Row{"ui/pause ", false},
                         Row{"nonsense", false}}) {
    EXPECT_EQ(pictureExists(row.name), row.exists) << '"' << row.name << '"';
    // Made for the unknown names too, since makePicture must return a usable picture even where
    // pictureExists says no.
    const Picture p = makePicture(row.name);
    ASSERT_GT(p.width, 0) << '"' << row.name << '"';
    EXPECT_EQ(p.rgba.size(), static_cast<size_t>(p.width * p.height) * 4) << '"' << row.name << '"';
  }
}

// A name the art layer does not know still shows something, never nothing.
TEST(Pictures, StandInsKeepWhatAScreenNamesVisible) {
  for (const char* name : {"nonsense", "ui/scanline", "base/bubble", "base/player/ground"}) {
    const Picture p = makePicture(name);
    EXPECT_EQ(p.width, 1) << name;
    EXPECT_EQ(p.rgba, (std::vector<uint8_t>{255, 255, 255, 255})) << name << " is not the plain white texel";
    EXPECT_FALSE(p.seeThrough) << name;
  }
  EXPECT_EQ(makePicture("troop/jeep").rgba, unitSheetPixels(false)) << "an unknown unit is not drawn as a tank";
  EXPECT_EQ(makePicture("troop/sheet").rgba, unitSheetPixels(false));
  EXPECT_EQ(makePicture("troop/plane").rgba, unitSheetPixels(true));
  // A base name with every part in place but an unknown side is still drawn at full size, only
  // without a side's colour. One that lacks its level, as above, falls back to the white texel.
  const Picture grey = makePicture("base/king/ground/1");
  EXPECT_EQ(grey.width, 128);
  const uint8_t* disc = at(grey, 0.5f, 0.5f);
  EXPECT_EQ(disc[0], disc[1]);
  EXPECT_EQ(disc[1], disc[2]) << "an unknown side's base is not grey";
}

// The drawer shows a round picture on a "disc" as a plain quad: whatever the quad shows
// outside the circle must be clear, the corners above all.
TEST(Pictures, RoundPicturesAreClearOutsideTheirCircle) {
  std::vector<std::string> names = {"fx/route", "fx/burst", "fx/wavecircle", "fx/dust", "fx/selection", "fx/cloud",
                                    "ui/pause", "ui/spinner", "rank/3", "nonsense", "base/bubble", "base/a/b"};
  for (const char* side : {"neutral", "player", "enemy", "outlander", "king"})
    for (int level = 1; level <= 5; ++level)
      names.push_back(std::string("base/") + side + "/aerial/" + std::to_string(level));
  int round = 0;
  for (const std::string& name : names) {
    const Picture p = makePicture(name);
    // The list mixes round and other pictures on purpose: the picture's own flag decides whether
    // it is checked, and the count after the loop shows how many were.
    if (!p.round) continue;
    ++round;
    for (float cx : {-0.999f, 0.999f})
      for (float cy : {-0.999f, 0.999f}) EXPECT_EQ(at(p, cx, cy)[3], 0) << name << ": a corner shows";
    // The size of one texel in -1..1 units, 2 / 128 = 0.0156 for a width of 128. It serves rows as
    // well as columns, so it holds for square pictures.
    const float texel = 2.0f / static_cast<float>(p.width);
    for (int row = 0; row < p.height; ++row)
      for (int column = 0; column < p.width; ++column) {
        const float x = (static_cast<float>(column) + 0.5f) * texel - 1.0f;
        const float y = (static_cast<float>(row) + 0.5f) * texel - 1.0f;
        const float r = std::hypot(x, y);
        const uint8_t alpha = p.rgba[(static_cast<size_t>(row) * p.width + column) * 4 + 3];
        // More than one texel beyond the circle, alpha must be exactly 0. Within that last texel
        // the soft edge may leave up to 8 of 255, about 3 per cent.
        if (r > 1.0f + texel) {
          ASSERT_EQ(alpha, 0) << name << " at " << x << ", " << y;
        } else if (r > 1.0f) {
          ASSERT_LE(alpha, 8) << name << " at " << x << ", " << y;
        }
      }
  }
  // Five sides at five levels make the 25 bases, and four of the twelve names listed first are
  // round. The count keeps the loop from passing with everything skipped; a change in which of
  // these pictures are round must change it too.
  EXPECT_EQ(round, 4 + 25) << "the bases and the puffs are round pictures";
}

// Side, kind and level each read from above at a glance.
TEST(Pictures, BaseLooksShowTheirSideKindAndLevel) {
  std::set<uint32_t> sides;
  for (const char* side : {"neutral", "player", "enemy", "outlander"}) {
    const Picture base = makePicture(std::string("base/") + side + "/ground/1");
    const uint8_t* disc = at(base, 0.5f, 0.5f);  // into `base`: the picture must outlive it
    sides.insert(uint32_t(disc[0]) << 16 | uint32_t(disc[1]) << 8 | disc[2]);
  }
  EXPECT_EQ(sides.size(), 4u) << "two sides share a colour";
  EXPECT_NE(makePicture("base/player/ground/1").rgba, makePicture("base/player/aerial/1").rgba);
  // Each level above the first adds a tower: the darkest shade of the side's colour.
  const auto towerBlue = static_cast<uint8_t>(235 * 0.45f);
  auto towerTexels = [towerBlue](const Picture& p) {
    int n = 0;
    // Full alpha and that one blue value pick out the towers' solid texels; blended edges are left
    // out, so this measures tower area and not a number of towers.
    for (size_t i = 0; i < p.rgba.size(); i += 4) n += p.rgba[i + 3] == 255 && p.rgba[i + 2] == towerBlue;
    return n;
  };
  // Starts below zero so that level 1 may have no tower texels at all; from level 2 on, the area
  // has to grow.
  int previous = -1;
  for (int level = 1; level <= 5; ++level) {
    const int towers = towerTexels(makePicture("base/player/ground/" + std::to_string(level)));
    EXPECT_GT(towers, previous) << "level " << level << " adds no tower";
    previous = towers;
  }
}

// Without their colours the sides' bases still differ: each silhouette covers texels that
// another leaves clear, and a base in another palette keeps its side's shape.
TEST(Pictures, EverySideHasABaseShapeOfItsOwn) {
  const char* sides[] = {"neutral", "player", "enemy", "outlander"};
  auto shape = [](const std::string& name) {
    const Picture p = makePicture(name);
    std::vector<bool> covered;
    // Reduces the picture to covered or clear at half opacity, so colour drops out and only the
    // outline and its holes are compared.
    for (size_t i = 3; i < p.rgba.size(); i += 4) covered.push_back(p.rgba[i] > 128);
    return covered;
  };
  for (size_t i = 0; i < 4; ++i) {
    const std::vector<bool> one = shape(std::string("base/") + sides[i] + "/ground/1");
    // Vector equality also compares lengths, so a palette that altered the picture's size would
    // fail here as well.
    EXPECT_EQ(shape(std::string("base/") + sides[i] + "/ground/1/deuteranopia"), one) << sides[i];
    for (size_t j = i + 1; j < 4; ++j) {
      const std::vector<bool> two = shape(std::string("base/") + sides[j] + "/ground/1");
      size_t differing = 0;
      // Counts texels covered in just one of the two shapes. The sum indexes both with one
      // counter, so the sides' pictures must be the same size.
      for (size_t t = 0; t < one.size(); ++t) differing += one[t] != two[t];
      // More than a twentieth of the picture must differ: on 128 by 128 texels, over 819 of 16384.
      EXPECT_GT(differing, one.size() / 20) << sides[i] << " and " << sides[j] << " have nearly one shape";
    }
  }
}

// A palette changes a base's colour and nothing else about it; a side's sheet keeps its hue
// under the column's tint, the plain sheets take the tint.
TEST(Pictures, PalettesRecolourBasesAndSideSheetsKeepTheirHue) {
  const Picture normal = makePicture("base/enemy/ground/1"), tritan = makePicture("base/enemy/ground/1/tritanopia");
  EXPECT_NE(normal.rgba, tritan.rgba);
  // The flag that tells the drawer how to show the picture has to survive a palette change, or a
  // recoloured base would be drawn in another way.
  EXPECT_EQ(normal.round, tritan.round);
  EXPECT_TRUE(makePicture("troop/tank/enemy").keepsHue);
  EXPECT_TRUE(makePicture("troop/plane/player/deuteranopia").keepsHue);
  EXPECT_FALSE(makePicture("troop/tank").keepsHue);
  EXPECT_FALSE(makePicture("base/enemy/ground/1").keepsHue);
  // Ties the name's parts to the arguments of sideSheetPixels: false for the tank, then the side,
  // then the palette. The next check shows that the palette really alters the pixels.
  EXPECT_EQ(makePicture("troop/tank/enemy/deuteranopia").rgba, sideSheetPixels(false, "enemy", "deuteranopia"));
  EXPECT_NE(makePicture("troop/tank/enemy/deuteranopia").rgba, makePicture("troop/tank/enemy").rgba);
}

}  // namespace
}  // namespace outposts
