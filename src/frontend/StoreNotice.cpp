/*
 * Builds, places and finally removes a strip of text at the bottom of the screen.
 * showStoreNotice() creates the holder only when the store gives a reason; from then on update()
 * adds up the time in shown_, makes a strip whenever strip_ is empty, and sizes and colours it
 * again. The holder outlives a scene change and the strip does not, so shown_ carries one
 * countdown through them all.
 */
#include "frontend/StoreNotice.h"

#include <algorithm>
#include <cctype>

#include "platform/Game.h"
#include "platform/UI.h"

namespace outposts {

namespace {

constexpr const char* kStripName = "Store notice strip";
constexpr const char* kTextName = "Store notice text";

// In points, made pixels by the screen's density: clear of the main menu's lowest line and
// of the buttons above it.
constexpr float kWidth = 440.0f;
constexpr float kHeight = 58.0f;
constexpr float kAboveBottom = 64.0f;
constexpr float kMostOfWidth = 0.94f;  // on a narrow (upright) screen
constexpr int kFontSize = 17;

constexpr Color kStripColor{0.05f, 0.06f, 0.09f, 0.88f};
constexpr Color kEdgeColor{0.85f, 0.75f, 0.5f, 0.9f};  // the buttons' amber, to catch the eye
constexpr Color kTextColor{0.95f, 0.93f, 0.85f, 1.0f};

std::string capitalised(std::string text) {
  // The cast to unsigned char matters: toupper is undefined for a negative char other than EOF.
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace

std::string StoreNotice::logLine() const { return "Progress will not be saved: " + reason; }

void StoreNotice::start() { game().log(logLine()); }

void StoreNotice::update() {
  shown_ += game().clock().unscaledDeltaTime();
  if (shown_ >= kShowSeconds) {
    // The strip is no child of the holder, so it has to be removed on its own.
    if (Object* strip = strip_.get()) game().remove(*strip);
    game().remove(object());
    return;
  }
  if (!strip_) makeStrip();
  // Stays at 1 until the last kFadeSeconds: at 7.25 s it is (8 - 7.25) / 1 = 0.75.
  placeStrip(std::min(1.0f, (kShowSeconds - shown_) / kFadeSeconds));
}

void StoreNotice::makeStrip() {
  Game& g = game();
  Object& strip = g.createObject(kStripName);
  UIImage& panel = strip.add<UIImage>();
  // Anchor and pivot both sit at the bottom centre, so placeStrip() can give the gap below the
  // strip directly as anchoredPosition.
  panel.anchorMin = panel.anchorMax = {0.5f, 0.0f};
  panel.pivot = {0.5f, 0.0f};
  panel.raycastTarget = false;
  strip.add<UIOutline>().effectDistance = {2.0f, -2.0f};

  UIText& text = g.createObject(kTextName, &strip).add<UIText>();
  text.anchorMin = {0.0f, 0.0f};
  text.anchorMax = {1.0f, 1.0f};
  // With the anchors at opposite corners, a zero sizeDelta makes the text fill the strip at
  // whatever size it gets.
  text.sizeDelta = {0.0f, 0.0f};
  text.alignment = TextAnchor::MiddleCenter;
  text.fontSize = kFontSize;
  text.raycastTarget = false;
  text.text = "Progress will not be saved\n" + capitalised(reason);
  strip_ = &strip;
}

void StoreNotice::placeStrip(float alpha) {
  Object* strip = strip_.get();
  if (!strip) return;
  const Screen& screen = game().screen();
  auto* panel = strip->get<UIImage>();
  const float scale = screen.dpiScale;
  // At density 2 on a screen 720 pixels wide this is min(880, 676.8), so the screen's width
  // decides.
  panel->sizeDelta = {std::min(kWidth * scale, kMostOfWidth * static_cast<float>(screen.width)), kHeight * scale};
  panel->anchoredPosition = {0.0f, kAboveBottom * scale};
  panel->color = kStripColor.withAlpha(kStripColor.a * alpha);
  strip->get<UIOutline>()->effectColor = kEdgeColor.withAlpha(kEdgeColor.a * alpha);
  for (Object* child : strip->children()) {
    if (auto* text = child->get<UIText>()) text->color = kTextColor.withAlpha(alpha);
  }
}

void showStoreNotice(Game& game) {
  std::string reason = game.prefs().notSavedReason();
  if (reason.empty()) return;
  Object& holder = game.createObject(StoreNotice::kObjectName);
  holder.add<StoreNotice>().reason = std::move(reason);
  game.keepAcrossScenes(holder);
}

}  // namespace outposts
