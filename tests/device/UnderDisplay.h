// Drawing tests need a display and a GL context. Each one runs itself again, alone, in a
// child of this test binary under xvfb-run, with an environment flag that tells the child
// to draw and check; the parent only asserts the child's exit status. A machine without
// xvfb-run skips them.
//
//   constexpr const char* kUnderDisplay = "OUTPOSTS_SOMETHING_TEST_UNDER_DISPLAY";
//   TEST(Something, Draws) {
//     RUN_UNDER_DISPLAY("Something.Draws");
//     ... the drawing and its checks, run in the child ...
//   }
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace outposts::testdisplay {

inline bool haveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// `command` run under a virtual display. In a sanitizer build the leak check is off in
// that process: the system's GL drivers and D-Bus leave allocations behind at exit, and a
// driver unloaded by then cannot be named in a suppression. Address errors still stop it.
inline std::string underXvfb(const std::string& command) {
  return "LSAN_OPTIONS=detect_leaks=0 xvfb-run -a " + command;
}

inline bool underDisplay(const char* flag) { return std::getenv(flag) != nullptr; }

// The exit status of this test binary run again, for the one test, under a virtual display.
inline int runUnderDisplay(const char* flag, const std::string& test) {
  std::string command = std::string(flag) + "=1 " +
                        underXvfb("/proc/" + std::to_string(getpid()) + "/exe --gtest_filter=" + test) +
                        " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace outposts::testdisplay

// Uses the including file's kUnderDisplay.
#define RUN_UNDER_DISPLAY(test)                                                                      \
  if (!::outposts::testdisplay::underDisplay(kUnderDisplay)) {                                       \
    if (!::outposts::testdisplay::haveXvfb()) GTEST_SKIP() << "no xvfb-run";                         \
    ASSERT_EQ(::outposts::testdisplay::runUnderDisplay(kUnderDisplay, test), 0)                      \
        << "the drawing checks failed under the display";                                            \
    return;                                                                                          \
  }
