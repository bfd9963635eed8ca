/*
 * Draws one frame of the replay controls as a strip along the bottom edge, using Dear ImGui's
 * foreground list and no ImGui window. Everything is laid out in framebuffer pixels, upwards from
 * the bottom: the bar, the status line, then the note if there is one. The ImGui context and its
 * OpenGL backend must already be set up. The returned rectangle is the one ReplayControls::pump()
 * tests clicks against.
 */
#include "device/ReplayOverlay.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>

#include <imgui.h>
#include <imgui_impl_opengl3.h>

namespace outposts {

namespace {

std::string clock(double seconds) {
  // Cut down to whole seconds and never negative: 75.9 gives "01:15". Minutes are not wrapped into
  // hours, so 6000 seconds read "100:00".
  const long whole = static_cast<long>(std::max(0.0, seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%02ld:%02ld", whole / 60, whole % 60);
  return text;
}

constexpr ImU32 kStrip = IM_COL32(18, 20, 26, 200);
constexpr ImU32 kTrack = IM_COL32(70, 74, 86, 255);
constexpr ImU32 kFill = IM_COL32(230, 180, 60, 255);
constexpr ImU32 kText = IM_COL32(240, 240, 240, 255);
constexpr ImU32 kDim = IM_COL32(170, 170, 178, 255);

}  // namespace

ReplayBar ReplayOverlay::draw(const ReplayOverlayState& state, glm::ivec2 pixels, float density) {
  const float width = static_cast<float>(pixels.x), height = static_cast<float>(pixels.y);
  const float unit = std::max(1.0f, density);
  const float font = 18.0f * unit, margin = 16.0f * unit, barHeight = 8.0f * unit;
  // The strip grows to make room for the note. At density 1 it is 36 + 8 + 24 = 68 pixels high
  // without one and 57.6 + 8 + 24 = 89.6 with one.
  const float stripHeight = font * (state.note.empty() ? 2.0f : 3.2f) + barHeight + margin * 1.5f;
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(width, height);
  // The display size is already in pixels, so ImGui must not scale again; the density enters
  // through `unit` alone.
  io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
  io.DeltaTime = 1.0f / 60.0f;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  ImDrawList* list = ImGui::GetForegroundDrawList();
  ImFont* face = ImGui::GetFont();

  const float top = height - stripHeight;
  list->AddRectFilled(ImVec2(0, top), ImVec2(width, height), kStrip);
  ReplayBar bar{margin, height - margin - barHeight, width - margin, height - margin};
  // A battle of no length shows an empty bar instead of dividing by zero, and the clamp keeps the
  // knob on the track if the time watched runs past the length.
  const float done = state.length > 0 ? static_cast<float>(std::clamp(state.watched / state.length, 0.0, 1.0)) : 0.0f;
  list->AddRectFilled(ImVec2(bar.x0, bar.y0), ImVec2(bar.x1, bar.y1), kTrack, barHeight / 2);
  list->AddRectFilled(ImVec2(bar.x0, bar.y0), ImVec2(bar.x0 + (bar.x1 - bar.x0) * done, bar.y1), kFill, barHeight / 2);
  list->AddCircleFilled(ImVec2(bar.x0 + (bar.x1 - bar.x0) * done, (bar.y0 + bar.y1) / 2), barHeight, kFill);

  const float line = bar.y0 - margin * 0.5f - font;
  const std::string status = state.paused ? "Paused" : std::to_string(state.speed) + "x";
  const std::string times = clock(state.watched) + " / " + clock(state.length);
  list->AddText(face, font, ImVec2(margin, line), kText, (status + "   " + times).c_str());
  // The keys, right-aligned, when they fit beside the status; a narrow screen drops them.
  const char* keys = "Space pause   1-4 speed   Left/Right 10 s   Home start   Esc quit";
  const float keysWidth = face->CalcTextSizeA(font * 0.8f, FLT_MAX, 0.0f, keys).x;
  const float statusWidth = face->CalcTextSizeA(font, FLT_MAX, 0.0f, (status + "   " + times).c_str()).x;
  // Three margins: one at each edge and one between the two texts.
  if (margin * 3 + statusWidth + keysWidth <= width)
    list->AddText(face, font * 0.8f, ImVec2(width - margin - keysWidth, line + font * 0.1f), kDim, keys);
  // The note sits 1.2 font heights above the status line, inside the room stripHeight added for
  // it.
  if (!state.note.empty()) list->AddText(face, font, ImVec2(margin, line - font * 1.2f), kText, state.note.c_str());

  // Render() closes the frame begun above, and only then is its draw data ready for the backend.
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  return bar;
}

}  // namespace outposts
