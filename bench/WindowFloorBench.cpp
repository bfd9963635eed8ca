// What a window's frame costs the machine before anything is drawn in it, under the display
// the benchmark runs in (`xvfb-run -a -s "-screen 0 1280x720x24"` for Mesa's software GL, as
// bench/windowed.sh plays): the floor under the drawer's frames. Three ways of showing a
// 1280x720 frame:
//   /0  the window cleared and swapped (a frame drawn whole pays at least this);
//   /1  the whole window copied in from a picture of its size (glBlitFramebuffer, GL_NEAREST)
//       and swapped: the drawer's kept picture, where the window cannot show parts;
//   /2  a 64x64 part cleared and only that part shown (Window::presentParts, the back buffer
//       never swapped): a frame that draws what changed, where the window can show parts
//       (skipped where it cannot).
//
// Counter cpu_ms: the process's CPU milliseconds a frame, every thread's (the GL driver's
// included), from getrusage. Skipped without a display.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <sys/resource.h>

#include <memory>
#include <vector>

#include "device/Window.h"

namespace outposts {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kFrames = 300;
constexpr int kPart = 64;

double processCpuSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(use.ru_utime) + seconds(use.ru_stime);
}

// A picture of the window's size to copy from, as the kept picture is.
struct Picture {
  unsigned framebuffer = 0, color = 0;
  Picture() {
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glClearColor(0.2f, 0.3f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  ~Picture() {
    glDeleteRenderbuffers(1, &color);
    glDeleteFramebuffers(1, &framebuffer);
  }
};

void showFrame(Window& window, const Picture& picture, int way, int frame) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  switch (way) {
    case 0:
      glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      window.present();
      break;
    case 1:
      glBindFramebuffer(GL_READ_FRAMEBUFFER, picture.framebuffer);
      glBlitFramebuffer(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      window.present();
      break;
    default: {
      const glm::ivec4 part(100 + frame % 50, 100, kPart, kPart);
      glEnable(GL_SCISSOR_TEST);
      glScissor(part.x, part.y, part.z, part.w);
      glClearColor(static_cast<float>(frame % 2), 0.1f, 0.1f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      glDisable(GL_SCISSOR_TEST);
      window.presentParts({part}, false);
      break;
    }
  }
}

void BM_WindowFloor(benchmark::State& state) {
  const int way = static_cast<int>(state.range(0));
  WindowOptions options;
  options.width = kWidth;
  options.height = kHeight;
  WindowFault fault;
  std::unique_ptr<Window> window = Window::open(options, fault);
  if (!window) {
    state.SkipWithError(("no window: " + fault.message).c_str());
    return;
  }
  window->setVsync(0);
  if (way == 2 && !window->canPresentParts()) {
    state.SkipWithError("this display shows no parts of a back buffer");
    return;
  }
  Picture picture;
  int frame = 0;
  const double before = processCpuSeconds();
  for (auto _ : state) showFrame(*window, picture, way, frame++);
  state.counters["cpu_ms"] = (processCpuSeconds() - before) * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WindowFloor)->DenseRange(0, 2)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace outposts
