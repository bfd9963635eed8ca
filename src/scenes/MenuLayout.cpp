#include "scenes/MenuLayout.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/Render.h"
#include "scenes/TextWrap.h"

namespace outposts {

namespace {

constexpr float kEdge = 0.12f;      // between the groups and the screen's sides [units]
constexpr float kTitleDrop = 0.9f, kSubtitleDrop = 1.7f;  // below the top edge, at 16:9
constexpr float kHintRise = 0.5f;   // the hint's middle above the bottom edge, at 16:9
constexpr float kTextHeight = 0.1f;
constexpr float kLeastShrink = 0.7f;
constexpr float kLeastDrop = 0.6f;    // the top's heights shrink with the chrome, this far  // a text shrinks this far before it breaks into lines
// The back button as a 16:9 screen shows it: 3.8 x 0.9, its corner 0.39 and 0.35 from the
// screen's bottom-left corner; the page turner mirrors it at the bottom right.
constexpr float kBackWidth = 3.8f, kBackHeight = 0.9f, kBackSide = 0.39f, kBackBottom = 0.35f;
constexpr float kPageButtonWidth = 1.7f, kPageLabelWidth = 1.7f;
constexpr float kArrowHeight = 0.55f;  // the scroll arrows' slots at 16:9

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (lines.empty()) lines.emplace_back();
  return lines;
}

void placeSlot(Object* slot, glm::vec2 at, float scale) {
  if (!slot) return;
  slot->setLocalPosition({at.x, slot->localPosition().y, at.y});
  slot->setLocalScale({scale, 1.0f, scale});
}

// The text broken to `width` at `size`, shrunk when a word is still too wide; at (x, z).
void placeText(const MenuText& t, float size, float width, glm::vec2 at) {
  Object* object = t.object.get();
  if (!object) return;
  auto* mesh = object->get<TextMesh>();
  if (!mesh) return;
  // Smaller letters first, down to kLeastShrink of the size; then the words break into lines.
  size = std::max(kLeastShrink * size, std::min(size, fittedSize(t.text, size, width, 1e6f)));
  const size_t letters = static_cast<size_t>(std::max(1.0f, std::floor(width / (kLetterWidth * size))));
  mesh->text = wrapText(t.text, letters);
  mesh->characterSize = fittedSize(mesh->text, size, width, 1e6f);
  object->setLocalPosition({at.x, kTextHeight, at.y});
}

float heightOf(const GridFlowResult& flow, int rows) {
  return rows <= 0 ? 0.0f : static_cast<float>(rows) * flow.pitch.y - (flow.pitch.y - flow.cell.y);
}

// The hint, the back button and the page turner along the bottom edge; gives the lowest z a
// group of buttons may reach.
float layOutBottom(const MenuPlan& plan, const ViewFrame& frame) {
  const float chrome = frame.chromeScale();
  const float bar = std::max(chrome, frame.touchTarget() / kBackHeight);  // the buttons' scale
  const float barTop = frame.bottom + (kBackBottom + kBackHeight) * bar;
  const float barMiddle = frame.bottom + (kBackBottom + 0.5f * kBackHeight) * bar;
  float leftUsed = frame.left, rightUsed = frame.right;
  if (Object* back = plan.back.get()) {
    placeSlot(back, {frame.left + (kBackSide + 0.5f * kBackWidth) * bar, barMiddle}, bar);
    leftUsed = frame.left + (kBackSide + kBackWidth) * bar;
  }
  if (plan.pageNext.get()) {
    const float right = frame.right - kBackSide * bar;
    placeSlot(plan.pageNext.get(), {right - 0.5f * kPageButtonWidth * bar, barMiddle}, bar);
    const float labelAt = right - (kPageButtonWidth + 0.5f * kPageLabelWidth) * bar;
    placeText(plan.pageLabel, 0.24f * bar, kPageLabelWidth * bar, {labelAt, barMiddle});
    placeSlot(plan.pagePrevious.get(), {right - (1.5f * kPageButtonWidth + kPageLabelWidth) * bar, barMiddle}, bar);
    rightUsed = right - (2.0f * kPageButtonWidth + kPageLabelWidth) * bar;
  }
  const bool hasBar = plan.back.get() || plan.pageNext.get();
  float bottom = hasBar ? barTop : frame.bottom + 2.0f * kHintRise * chrome;
  if (plan.hint.object.get()) {
    // Beside the buttons when it fits between them, else above them.
    const float size = plan.hint.size * chrome;
    const float between = 2.0f * std::min(frame.centre().x - leftUsed, rightUsed - frame.centre().x) - 0.4f;
    const float besideWidth = textWidth(plan.hint.text, size);
    if (!hasBar || besideWidth <= between) {
      const float z = hasBar ? std::min(barMiddle, frame.bottom + kHintRise) : frame.bottom + kHintRise * chrome;
      placeText(plan.hint, size, hasBar ? between : frame.width() - 2.0f * kEdge, {frame.centre().x, z});
    } else {
      placeText(plan.hint, size, frame.width() - 2.0f * kEdge, {frame.centre().x, 0.0f});
      const auto* mesh = plan.hint.object->get<TextMesh>();
      const float tall = mesh ? static_cast<float>(linesOf(mesh->text).size()) * mesh->characterSize : size;
      Object* hint = plan.hint.object.get();
      hint->setLocalPosition({frame.centre().x, kTextHeight, barTop + 0.1f + 0.5f * tall});
      bottom = barTop + 0.2f + tall;
    }
  }
  return bottom + 0.1f;
}

// A height given for a 16:9 screen, as far below the top edge as the chrome is scaled.
float dropped(const ViewFrame& frame, float designZ) {
  return frame.top - (5.0f - designZ) * std::max(kLeastDrop, frame.chromeScale());
}

void layOutTop(const MenuPlan& plan, const ViewFrame& frame) {
  const float chrome = frame.chromeScale();
  const float width = frame.width() - 2.0f * kEdge;
  const float x = frame.centre().x;
  placeText(plan.title, plan.title.size * chrome, width, {x, frame.top - kTitleDrop * chrome});
  placeText(plan.subtitle, plan.subtitle.size * chrome, width, {x, frame.top - kSubtitleDrop * chrome});
  for (const MenuText& note : plan.notes) placeText(note, note.size * chrome, width, {x, dropped(frame, note.at)});
}

void placeGroup(const MenuGroup& group, const GridFlowResult& flow) {
  if (group.scroll) {
    group.scroll->flow = flow;
    group.scroll->cells = group.slots;
    for (const ObjectRef& slot : group.slots)
      if (Object* s = slot.get()) s->setLocalScale({flow.scale, 1.0f, flow.scale});
    group.scroll->place();
    return;
  }
  for (size_t i = 0; i < group.slots.size(); ++i)
    placeSlot(group.slots[i].get(), flow.centreOf(static_cast<int>(i)), flow.scale);
}

GridSpec specOf(const MenuGroup& group, const ViewFrame& frame) {
  GridSpec spec = group.grid;
  if (spec.count <= 0) spec.count = static_cast<int>(group.slots.size());
  spec.minHeight = std::max(spec.minHeight, frame.touchTarget());
  return spec;
}

}  // namespace

void layOutMenu(const MenuPlan& plan, const ViewFrame& frame) {
  if (Object* back = plan.background.get()) {
    back->setLocalPosition({frame.centre().x, back->localPosition().y, frame.centre().y});
    back->setLocalScale({frame.width() + 0.4f, 1.0f, frame.height() + 0.4f});
  }
  if (Object* plane = plan.loadingPlane.get()) plane->setLocalScale({frame.width() + 2.0f, 1.0f, frame.height() + 2.0f});
  layOutTop(plan, frame);
  const float contentBottom = layOutBottom(plan, frame);
  const glm::vec2 box{frame.width() - 2.0f * kEdge, 0.0f};
  const float left = frame.left + kEdge;
  // The fixed groups take the height their rows take; the scrolling group gets the rest.
  std::vector<float> heights(plan.groups.size(), 0.0f);
  for (size_t i = 0; i < plan.groups.size(); ++i) {
    if (plan.groups[i].scroll) continue;
    const GridFlowResult f = flowGrid(specOf(plan.groups[i], frame), {left, 0.0f}, {box.x, 1e6f});
    heights[i] = heightOf(f, f.rows);
  }
  auto heightBelow = [&](size_t i) {
    float sum = 0.0f;
    for (size_t j = i + 1; j < plan.groups.size(); ++j) sum += plan.groups[j].gapAbove + heights[j];
    return sum;
  };
  std::vector<GridFlowResult> flows(plan.groups.size());
  float z = dropped(frame, plan.contentTop);
  for (size_t i = 0; i < plan.groups.size(); ++i) {
    const MenuGroup& group = plan.groups[i];
    if (i > 0) z -= group.gapAbove;
    if (!group.scroll) {
      flows[i] = flowGrid(specOf(group, frame), {left, z}, {box.x, 1e6f});
      placeGroup(group, flows[i]);
      z -= heightOf(flows[i], flows[i].rows);
      continue;
    }
    const GridSpec spec = specOf(group, frame);
    const float room = std::max(0.0f, z - contentBottom - heightBelow(i));
    GridFlowResult flow = flowGrid(spec, {left, z}, {box.x, room});
    const float arrow = std::max(kArrowHeight * frame.chromeScale(), frame.touchTarget());
    if (flow.scrolls()) {
      // Room for the arrows above and below the rows.
      flow = flowGrid(spec, {left, z - arrow - 0.1f}, {box.x, std::max(0.0f, room - 2.0f * (arrow + 0.1f))});
      placeSlot(plan.scrollUp.get(), {frame.centre().x, z - 0.5f * arrow}, arrow / kArrowHeight);
      const float rowsBottom = z - arrow - 0.1f - heightOf(flow, flow.visibleRows);
      placeSlot(plan.scrollDown.get(), {frame.centre().x, rowsBottom - 0.1f - 0.5f * arrow}, arrow / kArrowHeight);
      z = rowsBottom - 0.2f - arrow;
    } else {
      z -= heightOf(flow, flow.rows);
    }
    placeGroup(group, flow);
  }
}

}  // namespace outposts
