#include "app/FrameOutputs.h"

#include <cstdio>

#include "device/GlDrawer.h"
#include "device/GlReadback.h"
#include "device/ProcessAge.h"
#include "device/Window.h"
#include "platform/Game.h"
#include "platform/Render.h"

namespace outposts {

WindowOutput::WindowOutput(Game& game, Window& window, GlDrawer& drawer, bool skipRepeats, bool drawsDamage)
    : game_(game), window_(window), drawer_(drawer) {
  drawer_.setSkipsRepeats(skipRepeats);
  drawer_.setDrawsDamage(drawsDamage);
  game_.setDrawer([&drawer](Game& g) { drawer.draw(g); });
}

WindowOutput::~WindowOutput() {
  game_.setDrawer({});
  drawer_.setSkipsRepeats(false);
  drawer_.setDrawsDamage(false);
  drawer_.setTargetKeepsPicture(false);
  // How often the window was drawn, for measuring its cost per frame and per second.
  if (shown_ && shownFor_.seconds() > 0.0) {
    char line[128];
    std::snprintf(line, sizeof line, "Frames shown: %llu in %.1f s.", static_cast<unsigned long long>(frames_),
                  shownFor_.seconds());
    game_.log(line);
    // What drawing only the changes spared.
    if (const GlDrawer::DamageCounts& d = drawer_.damageCounts(); d.whole + d.part + d.none > 0) {
      std::snprintf(line, sizeof line,
                    "Frames drawn whole: %ld, in part: %ld (%.0f %% of the screen on average), not at all: %ld.",
                    d.whole, d.part, d.part > 0 ? 100.0 * d.partShare / static_cast<double>(d.part) : 0.0, d.none);
      game_.log(line);
    }
  }
}

void WindowOutput::beforeTick(Game& game) {
  RenderAbilities& can = game.renderSettings().abilities;
  can.vsync = window_.canWaitForDisplay();
  can.vsyncMissing = can.vsync ? "" : "this display cannot wait for its refresh";
  // A window that can show parts of its back buffer, never swapping it, keeps the picture
  // in it: the drawer draws what changed straight into it, and only that is shown.
  partsShown_ = drawer_.drawsDamage() && window_.canPresentParts();
  drawer_.setTargetKeepsPicture(partsShown_);
  // Someone else swapped the window (a replay watched in it): what its back buffer holds is
  // not this drawer's last frame.
  if (window_.swaps() != swapsSeen_) drawer_.redrawNext();
}

void WindowOutput::afterTick(Game& game) {
  window_.setVsync(game.renderSettings().vSyncCount);
  if (!drawer_.drewLastFrame()) {
    window_.keepShowing();
    return;
  }
  if (partsShown_) {
    const FrameDamage::Damage& drawn = drawer_.lastDamage();
    window_.presentParts(drawn.rectangles, drawn.kind == FrameDamage::Kind::Whole);
  } else {
    window_.present();
  }
  swapsSeen_ = window_.swaps();
  ++frames_;
  if (shown_) return;
  shown_ = true;
  shownFor_.restart();
  // The start-up time as the player waits it: from the launch to the first picture.
  if (const double age = processAgeSeconds(); age >= 0.0) {
    char line[128];
    std::snprintf(line, sizeof line, "First frame shown %.2f s after the start (%.2f s of CPU).", age,
                  processCpuSeconds());
    game.log(line);
  }
  if (afterFirst_) afterFirst_(game);
}

OffscreenOutput::OffscreenOutput(Game& game, GlDrawer& drawer, OffscreenTarget& target, bool timed)
    : game_(game), drawer_(drawer), target_(target), timed_(timed) {
  game_.setDrawer([this](Game& g) { draw(g); });
}

OffscreenOutput::~OffscreenOutput() { game_.setDrawer({}); }

void OffscreenOutput::draw(Game& game) {
  if (timed_) drawWatch_.restart();
  target_.bind();
  drawer_.draw(game);
  if (timed_) {
    target_.finish();
    drawSeconds_ = drawWatch_.seconds();
  }
}

void OffscreenOutput::beforeTick(Game& game) {
  RenderAbilities& can = game.renderSettings().abilities;
  can.vsync = false;
  can.vsyncMissing = "frames are drawn offscreen";
  if (timed_) tickWatch_.restart();
}

void OffscreenOutput::afterTick(Game&) {
  if (timed_ && ticks_ > 0) {
    const double whole = tickWatch_.seconds();
    timings_.updateMs.push_back((whole - drawSeconds_) * 1000.0);
    timings_.drawMs.push_back(drawSeconds_ * 1000.0);
    timings_.drawCalls.push_back(drawer_.drawCalls());
  }
  ++ticks_;
}

std::vector<uint8_t> OffscreenOutput::picture() const { return target_.readPixels(); }

}  // namespace outposts
