// What a window's frame costs the machine before anything is drawn in it, under the display
// the benchmark runs in (`xvfb-run -a` for Mesa's software GL, as bench/windowed.sh plays):
// a 1280x720 window cleared and swapped, and the same with the whole window copied in from a
// picture of its size (glBlitFramebuffer, GL_NEAREST), as the drawer copies its kept frame
// into the window each frame. The budget of a frame that draws only what changed is what is
// left above these.
//
// Counter cpu_ms: the process's CPU milliseconds a frame, every thread's (the GL driver's
// included), from getrusage. Skipped without a display.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>

#include "device/Window.h"

namespace outposts {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kFrames = 300;

double processCpuSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(use.ru_utime) + seconds(use.ru_stime);
}

// A picture of the window's size to copy from, as the kept frame is.
struct Picture {
  unsigned framebuffer = 0, color = 0, texture = 0;
  explicit Picture(int format) {
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (format == 0) {
      glGenRenderbuffers(1, &color);
      glBindRenderbuffer(GL_RENDERBUFFER, color);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    } else {
      constexpr GLenum kBgra = 0x80E1;
      glGenTextures(1, &texture);
      glBindTexture(GL_TEXTURE_2D, texture);
      glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(kBgra), kWidth, kHeight, 0, kBgra, GL_UNSIGNED_BYTE, nullptr);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
      std::printf("bgra status %x error %x\n", glCheckFramebufferStatus(GL_FRAMEBUFFER), glGetError());
    }
    glClearColor(0.2f, 0.3f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  ~Picture() {
    if (color) glDeleteRenderbuffers(1, &color);
    if (texture) glDeleteTextures(1, &texture);
    glDeleteFramebuffers(1, &framebuffer);
  }
};

void BM_WindowFloor(benchmark::State& state) {
  const bool copied = state.range(0) >= 1;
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
  {
    Picture picture(state.range(0) == 2 ? 1 : 0);
    const double before = processCpuSeconds();
    for (auto _ : state) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      if (copied) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, picture.framebuffer);
        glBlitFramebuffer(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
      } else {
        glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      }
      window->present();
    }
    state.counters["cpu_ms"] = (processCpuSeconds() - before) * 1e3 / static_cast<double>(state.iterations());
  }
}
// 0: clear and swap; 1: copy the kept picture in and swap.
BENCHMARK(BM_WindowFloor)->Arg(0)->Arg(1)->Arg(2)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace outposts
