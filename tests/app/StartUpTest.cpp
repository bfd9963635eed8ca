// The windowed start-up as the player meets it: the first frame is shown before the sound
// device is opened (opening one that is not there took longer than all the rest of the
// start-up), and OUTPOSTS_QUIT_AFTER_FIRST_FRAME, the start-up benchmark's switch, ends the
// run at that frame. Run as the shipped binary under a virtual display.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../device/UnderDisplay.h"

namespace outposts {
namespace {

namespace fs = std::filesystem;

TEST(StartUp, ShowsTheFirstFrameBeforeItOpensTheSoundDevice) {
  if (!testdisplay::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path dir = fs::temp_directory_path() / ("outposts-start-up-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path log = dir / "log.txt";
  // A sound driver that is not there: the mixer's refusal is logged when the device opens.
  // The time limit turns a switch that does not end the run into a failure, not a hang.
  const std::string command = "HOME='" + dir.string() + "' XDG_DATA_HOME='" + dir.string() +
                              "/data' SDL_AUDIODRIVER=none-such OUTPOSTS_QUIT_AFTER_FIRST_FRAME=1 " +
                              testdisplay::underXvfb("timeout 120 " + std::string(OUTPOSTS_BINARY) +
                                                     " play --scene scene18 --prefs :memory: --log") +
                              " >/dev/null 2>'" + log.string() + "'";
  const int status = std::system(command.c_str());
  std::ostringstream text;
  text << std::ifstream(log).rdbuf();
  const std::string lines = text.str();
  fs::remove_all(dir);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the run did not end by itself at its first frame:\n" << lines;
  const size_t shown = lines.find("First frame shown ");
  const size_t sound = lines.find("No sound: the mixer does not open (");
  ASSERT_NE(shown, std::string::npos) << lines;
  ASSERT_NE(sound, std::string::npos) << lines;
  EXPECT_LT(shown, sound) << "the sound device was opened before the first frame was shown:\n" << lines;
  EXPECT_NE(lines.find("Frames shown: 1 in "), std::string::npos) << "more than the first frame was shown:\n" << lines;
}

}  // namespace
}  // namespace outposts
