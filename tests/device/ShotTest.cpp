// `outposts shot` under a virtual X display: real frames drawn by OpenGL ES, read back into
// a PNG. Skipped where xvfb-run is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <unistd.h>

#include "PngTestReader.h"
#include "UnderDisplay.h"

namespace outposts {
namespace {

using testdisplay::haveXvfb;

std::string tempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()) + ".png")).string();
}

int runShot(const std::string& arguments) {
  std::string command = testdisplay::underXvfb(std::string(OUTPOSTS_BINARY) + " shot " + arguments) + " >/dev/null 2>&1";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool near(const uint8_t* p, int r, int g, int b, int tolerance = 6) {
  return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

TEST(Shot, SplashShowsItsDarkBackgroundAndWhiteTexts) {
  if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string out = tempPath("outposts-splash");
  ASSERT_EQ(runShot("--scene splash --frames 10 --out " + out), 0);
  testing::Picture picture = testing::readPng(out);
  std::filesystem::remove(out);
  ASSERT_EQ(picture.error, "");
  ASSERT_EQ(picture.width, 1280);
  ASSERT_EQ(picture.height, 720);

  std::set<uint32_t> colours;
  for (size_t i = 0; i < picture.rgba.size(); i += 4)
    colours.insert(uint32_t(picture.rgba[i]) << 16 | uint32_t(picture.rgba[i + 1]) << 8 | picture.rgba[i + 2]);
  EXPECT_GT(colours.size(), 10u) << "the picture is (nearly) one colour";

  // The top-down camera shows x -8.89..8.89 and z -5..5: 72 pixels a unit, z = 0 at row 360.
  // Between the title and the spinner: the dark background panel.
  const uint8_t* empty = picture.at(200, 300);
  EXPECT_LT(empty[0], 60);
  EXPECT_LT(empty[1], 60);
  EXPECT_LT(empty[2], 80);
  // White letters: the title "OUTPOSTS" at z = 4.1 (row 65) and "Loading..." at z = -2.6 (row 547).
  auto whiteIn = [&](int x0, int x1, int y0, int y1) {
    int white = 0;
    for (int x = x0; x < x1; ++x)
      for (int y = y0; y < y1; ++y)
        if (near(picture.at(x, y), 255, 255, 255, 20)) ++white;
    return white;
  };
  EXPECT_GT(whiteIn(500, 780, 40, 90), 50);
  EXPECT_GT(whiteIn(580, 700, 535, 560), 20);
}

TEST(Shot, PictureTakesTheAskedSize) {
  if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string out = tempPath("outposts-small");
  ASSERT_EQ(runShot("--scene menu --frames 2 --window 320x200 --out " + out), 0);
  testing::Picture picture = testing::readPng(out);
  std::filesystem::remove(out);
  ASSERT_EQ(picture.error, "");
  EXPECT_EQ(picture.width, 320);
  EXPECT_EQ(picture.height, 200);
}

TEST(Shot, UnknownSceneIsRefused) {
  if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string out = tempPath("outposts-none");
  EXPECT_EQ(runShot("--scene no-such-scene --out " + out), 2);
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(WindowedPlay, WithoutADisplaySaysToPlayHeadless) {
  std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 ") + OUTPOSTS_BINARY +
                        " play --prefs :memory: 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  int status = pclose(pipe);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(output.find("outposts: no display ("), std::string::npos) << output;
  EXPECT_NE(output.find("use --headless to play without a window"), std::string::npos) << output;
}

// Under a virtual display of 1280x1024: a window that does not fit is named as such (the
// display is there, so "no display" would mislead); a screenshot draws offscreen, so its
// picture may be larger than the display.
TEST(WindowedPlay, AWindowLargerThanTheDisplaySaysSo) {
  if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  // `timeout`: a window opened after all would play until closed.
  std::string command = "LSAN_OPTIONS=detect_leaks=0 timeout 60 xvfb-run -a -s '-screen 0 1280x1024x24' " +
                        std::string(OUTPOSTS_BINARY) + " play --prefs :memory: --window 2000x900 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  int status = pclose(pipe);
  EXPECT_EQ(WEXITSTATUS(status), 1) << output;
  EXPECT_NE(output.find("outposts: the window 2000x900 is larger than the display (1280x1024)"), std::string::npos)
      << output;
  EXPECT_EQ(output.find("no display"), std::string::npos) << output;

  const std::string out = tempPath("outposts-wide");
  ASSERT_EQ(std::system(("LSAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1024x24' " +
                         std::string(OUTPOSTS_BINARY) + " shot --scene menu --frames 2 --window 2000x1100 --out " +
                         out + " >/dev/null 2>&1")
                            .c_str()),
            0);
  testing::Picture picture = testing::readPng(out);
  std::filesystem::remove(out);
  ASSERT_EQ(picture.error, "");
  EXPECT_EQ(picture.width, 2000);
  EXPECT_EQ(picture.height, 1100);
}

}  // namespace
}  // namespace outposts
