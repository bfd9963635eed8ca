// A window shown by copying parts of its back buffer (Window::presentParts) keeps in the back
// buffer every pixel drawn into it, whatever was shown: what lets the drawer draw into it
// only what changed. Runs itself again under xvfb-run (skipped where that is not installed,
// and where the display offers no such copy).
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "UnderDisplay.h"
#include "device/Window.h"

namespace outposts {
namespace {

constexpr const char* kUnderDisplay = "OUTPOSTS_WINDOW_PARTS_TEST_UNDER_DISPLAY";

std::array<int, 3> pixelAt(int x, int y) {
  std::array<uint8_t, 4> p{};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
  return {p[0], p[1], p[2]};
}

void fill(int x, int y, int width, int height, float r, float g, float b) {
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, width, height);
  glClearColor(r, g, b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

TEST(WindowParts, TheBackBufferKeepsItsPictureThroughCopiesOfItsParts) {
  RUN_UNDER_DISPLAY("WindowParts.TheBackBufferKeepsItsPictureThroughCopiesOfItsParts");
  WindowOptions options;
  options.width = 320;
  options.height = 200;
  WindowFault fault;
  std::unique_ptr<Window> window = Window::open(options, fault);
  ASSERT_TRUE(window) << fault.message;
  if (!window->canPresentParts()) GTEST_SKIP() << "this display shows no parts of a back buffer";
  const glm::ivec2 size = window->sizeInPixels();
  fill(0, 0, size.x, size.y, 0.0f, 1.0f, 0.0f);
  window->presentParts({}, true);
  const std::vector<glm::ivec4> parts = {{10, 10, 40, 30}, {200, 100, 20, 20}};
  for (const glm::ivec4& r : parts) fill(r.x, r.y, r.z, r.w, 1.0f, 0.0f, 0.0f);
  window->presentParts(parts, false);
  EXPECT_TRUE(window->presented());
  // Shown, and still there, more than once.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const std::array<int, 3> green{0, 255, 0}, red{255, 0, 0};
    EXPECT_EQ(pixelAt(5, 5), green);
    EXPECT_EQ(pixelAt(size.x - 1, size.y - 1), green);
    EXPECT_EQ(pixelAt(60, 20), green);
    EXPECT_EQ(pixelAt(10, 10), red);
    EXPECT_EQ(pixelAt(49, 39), red);
    EXPECT_EQ(pixelAt(210, 110), red);
    window->presentParts({}, true);
  }
}

}  // namespace
}  // namespace outposts
