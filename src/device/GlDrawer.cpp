#include "device/GlDrawer.h"

#include "art/GraphPictures.h"
#include "platform/LineGraph.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "art/Poses.h"
#include "device/FontFile.h"
#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/Gui.h"
#include "platform/Render.h"
#include "platform/UI.h"

namespace outposts {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kCircleSegments = 64;
constexpr float kGuiFontPixels = 18.0f;

const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv * uUvScale + uUvOffset;
  vColor = aColor;
  gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

// The lit path: the scene's point and spot lights, added per pixel to the light the vertex
// brings (ambient and directional, worked out per object). Vertices with aLight.a = 0 (texts)
// are not lit. Light falls off as (1 - distance / range) squared; a spot's edge softens over
// the outer fifth of its half-angle.
const char* kLitVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aLight;
layout(location = 4) in vec3 aNormal;
uniform mat4 uMvp;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
out vec2 vUv;
out vec4 vColor;
out vec4 vLight;
out vec3 vNormal;
out vec3 vWorld;
void main() {
  vUv = aUv * uUvScale + uUvOffset;
  vColor = aColor;
  vLight = aLight;
  vNormal = aNormal;
  vWorld = aPosition;
  gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

const char* kLitFragmentShader = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec4 vLight;
in vec3 vNormal;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec4 uTint;
uniform int uPointCount;
uniform vec3 uPointPosition[4];
uniform vec4 uPointColor[4];      // rgb: colour times intensity; a: range
uniform int uSpotCount;
uniform vec3 uSpotPosition[4];
uniform vec4 uSpotColor[4];       // as for points
uniform vec3 uSpotDirection[4];   // where the spot shines, unit length
uniform vec2 uSpotCone[4];        // cosines of the outer and the inner half-angle
out vec4 outColor;
float falloff(float distance, float range) {
  float t = clamp(1.0 - distance / range, 0.0, 1.0);
  return t * t;
}
void main() {
  vec4 surface = texture(uTexture, vUv) * uTint;
  if (vLight.a < 0.5) {
    outColor = surface * vColor;
    return;
  }
  vec3 n = normalize(vNormal);
  vec3 light = vLight.rgb;
  for (int i = 0; i < uPointCount; ++i) {
    vec3 to = uPointPosition[i] - vWorld;
    float d = length(to);
    light += uPointColor[i].rgb * max(dot(n, to / max(d, 1e-4)), 0.0) * falloff(d, uPointColor[i].a);
  }
  for (int i = 0; i < uSpotCount; ++i) {
    vec3 to = uSpotPosition[i] - vWorld;
    float d = length(to);
    vec3 l = to / max(d, 1e-4);
    float cone = smoothstep(uSpotCone[i].x, uSpotCone[i].y, dot(-l, uSpotDirection[i]));
    light += uSpotColor[i].rgb * max(dot(n, l), 0.0) * falloff(d, uSpotColor[i].a) * cone;
  }
  outColor = surface * vec4(vColor.rgb * min(light, vec3(1.0)), vColor.a);
}
)";

const char* kFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uTint;
out vec4 outColor;
void main() {
  // No discard: see-through items are drawn without writing depth, so their clear texels
  // hide nothing, and a shader without discard lets software renderers skip whole tiles.
  outColor = texture(uTexture, vUv) * uTint * vColor;
}
)";

unsigned compile(GLenum kind, const char* source) {
  unsigned shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "outposts: shader does not compile: %s\n", log);
  }
  return shader;
}

float anchorColumn(TextAnchor a) {  // 0 left, 0.5 centre, 1 right
  switch (a) {
    case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter: return 0.5f;
    case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: return 1.0f;
    default: return 0.0f;
  }
}

float anchorRow(TextAnchor a) {  // 0 bottom, 0.5 middle, 1 top
  switch (a) {
    case TextAnchor::UpperLeft: case TextAnchor::UpperCenter: case TextAnchor::UpperRight: return 1.0f;
    case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight: return 0.5f;
    default: return 0.0f;
  }
}

TextAlignment alignmentOfAnchor(TextAnchor a) {
  float column = anchorColumn(a);
  return column == 0.0f ? TextAlignment::Left : column == 1.0f ? TextAlignment::Right : TextAlignment::Center;
}

ImU32 imColor(const Color& c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// The tint of a picture that keeps its hue (Picture::keepsHue): the colour's brightness,
// its strongest channel, darkens it by at most 40 %, so that the player's grey body colour
// darkens a column's side colours without hiding them on the dark ground; alpha as given.
glm::vec4 hueKeepingTint(glm::vec4 color) {
  const float brightness = 0.6f + 0.4f * std::clamp(std::max({color.r, color.g, color.b}), 0.0f, 1.0f);
  return {brightness, brightness, brightness, color.a};
}

Color tint(const Color& base, const Color& by) { return {base.r * by.r, base.g * by.g, base.b * by.b, base.a * by.a}; }

uint8_t byte(float c) { return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }
int8_t signedByte(float c) { return static_cast<int8_t>(std::lround(std::clamp(c, -1.0f, 1.0f) * 127.0f)); }

// The animation state a model is posed by: its object's Animator, else its nearest
// ancestor's.
const Animator* animatorOf(const Object& object) {
  for (const Object* o = &object; o; o = o->parent())
    if (const Animator* a = o->get<Animator>(); a && a->enabled()) return a;
  return nullptr;
}

constexpr float kBarWidth = 1.0f, kBarHeight = 0.15f;
constexpr float kBarBorder = 0.2f;  // of the bar's height, dark around the fill

// GL_EXT_texture_filter_anisotropic, which the ES 3.0 headers leave out.
constexpr GLenum kMaxTextureMaxAnisotropy = 0x84FF;
constexpr float kMostAnisotropyUsed = 16.0f;

// Blob shadows: how far above the ground they lie, the radius under a unit (before the
// figure's drawing scale), the growth at 2 and 4 cascades, and the part of shadowDistance
// over which they fade out.
constexpr float kShadowLift = 0.04f;
constexpr float kFigureShadowRadius = 0.42f;
constexpr float kShadowGrowTwo = 1.15f, kShadowGrowFour = 1.4f;
constexpr float kShadowFade = 0.2f;
constexpr int kShadowOrder = -9;  // over the ground (-10), under every other see-through thing

// The interface's controls.
constexpr glm::vec4 kGroove{0.12f, 0.12f, 0.14f, 0.95f};
constexpr glm::vec4 kFill{0.85f, 0.68f, 0.28f, 1.0f};
constexpr glm::vec4 kBox{0.93f, 0.89f, 0.8f, 1.0f};
constexpr glm::vec4 kBoxText{0.12f, 0.1f, 0.08f, 1.0f};
constexpr glm::vec4 kLightText{0.95f, 0.93f, 0.85f, 1.0f};
constexpr glm::vec4 kFocus{1.0f, 0.85f, 0.2f, 1.0f};
constexpr glm::vec4 kHighlight{0.98f, 0.8f, 0.35f, 1.0f};
constexpr float kFaded = 0.45f;      // alpha of a control that is not interactable
constexpr int kControlFontSize = 16;  // points
constexpr float kValueGap = 10.0f;    // points between a slider and its value

bool castleModel(const std::string& mesh) {
  return mesh == "model/wall" || mesh == "model/tower" || mesh == "model/gate";
}

glm::vec4 faded(glm::vec4 c, bool on) { return on ? c : glm::vec4(glm::vec3(c), c.a * kFaded); }

// A stable sort in place, without the scratch buffer std::stable_sort asks for on every call:
// for the frame's short lists (cameras, interface elements), which come mostly in order.
template <class T, class Less>
void sortInPlace(std::vector<T>& items, Less less) {
  for (size_t i = 1; i < items.size(); ++i) {
    if (!less(items[i], items[i - 1])) continue;
    T item = std::move(items[i]);
    size_t j = i;
    for (; j > 0 && less(item, items[j - 1]); --j) items[j] = std::move(items[j - 1]);
    items[j] = std::move(item);
  }
}

}  // namespace

// A renderer or a world text of this frame and what every camera needs of it, gathered
// once per frame (gatherFrame) and read by each camera's pass.
struct GlDrawer::GuiCommands {
  std::vector<ImVector<ImDrawCmd>> lists;
};

struct GlDrawer::Drawable {
  const Renderer* renderer = nullptr;  // or
  const TextMesh* text = nullptr;
  size_t look = 0;           // a renderer's entry in looks_
  glm::vec3 position{0.0f};  // its object's, in the world: how far along each camera's view
  glm::mat4 figure{1.0f};    // figurePlace() of its object
  glm::mat4 place{1.0f};     // figure times its object's localToWorld: where its mesh goes
  glm::vec3 up{0.0f, 1.0f, 0.0f};      // a flat mesh's face, before it is turned to a camera
  const Model* model = nullptr;        // a renderer drawn as a model
  const Animator* animator = nullptr;  // what poses the model
  const GlTexture* picture = nullptr;  // a flat mesh's main texture (resolvePictures)
  unsigned texture = 0;  // what level neighbours are grouped by; texts all alike (most share the atlas)
  int sortingOrder = 0;
  bool seeThrough = false;  // drawn after the opaque ones, far to near (resolvePictures)
  bool shadow = false;      // the blob shadow of the renderer's model, at `place`
  bool still = false;       // drawn into the static layer (Renderer::staticLayer)
};

static_assert(GlDrawer::kMostLights == 4, "the lit shader's light arrays hold four of each kind");

GlDrawer::Program GlDrawer::makeProgram(const char* vertexSource, const char* fragmentSource) {
  Program p;
  p.id = glCreateProgram();
  unsigned vs = compile(GL_VERTEX_SHADER, vertexSource), fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
  glAttachShader(p.id, vs);
  glAttachShader(p.id, fs);
  glLinkProgram(p.id);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
    std::fprintf(stderr, "outposts: shaders do not link: %s\n", log);
  }
  p.mvp = glGetUniformLocation(p.id, "uMvp");
  p.tint = glGetUniformLocation(p.id, "uTint");
  p.uvScale = glGetUniformLocation(p.id, "uUvScale");
  p.uvOffset = glGetUniformLocation(p.id, "uUvOffset");
  p.texture = glGetUniformLocation(p.id, "uTexture");
  glUseProgram(p.id);
  glUniform1i(p.texture, 0);
  return p;
}

const GlDrawer::Program& GlDrawer::litProgram() {
  if (lit_.id) return lit_;
  lit_ = makeProgram(kLitVertexShader, kLitFragmentShader);
  for (auto [location, name] : {std::pair{&lights_.pointCount, "uPointCount"}, {&lights_.pointPosition, "uPointPosition"},
                                {&lights_.pointColor, "uPointColor"}, {&lights_.spotCount, "uSpotCount"},
                                {&lights_.spotPosition, "uSpotPosition"}, {&lights_.spotColor, "uSpotColor"},
                                {&lights_.spotDirection, "uSpotDirection"}, {&lights_.spotCone, "uSpotCone"}})
    *location = glGetUniformLocation(lit_.id, name);
  return lit_;
}

GlDrawer::GlDrawer() {
  plain_ = makeProgram(kVertexShader, kFragmentShader);

  auto at = [](float x, float z) { return Vertex{x, 0.0f, z, x + 0.5f, z + 0.5f}; };
  quad_ = makeMesh({at(-0.5f, -0.5f), at(0.5f, -0.5f), at(0.5f, 0.5f), at(-0.5f, -0.5f), at(0.5f, 0.5f),
                    at(-0.5f, 0.5f)});
  std::vector<Vertex> disc, ring;
  for (int i = 0; i < kCircleSegments; ++i) {
    float a0 = 2.0f * kPi * static_cast<float>(i) / kCircleSegments;
    float a1 = 2.0f * kPi * static_cast<float>(i + 1) / kCircleSegments;
    auto on = [](float r, float a) { return Vertex{r * std::cos(a), 0.0f, r * std::sin(a), r * std::cos(a) + 0.5f,
                                                   r * std::sin(a) + 0.5f}; };
    disc.insert(disc.end(), {at(0.0f, 0.0f), on(0.5f, a0), on(0.5f, a1)});
    ring.insert(ring.end(), {on(0.4f, a0), on(0.5f, a0), on(0.5f, a1), on(0.4f, a0), on(0.5f, a1), on(0.4f, a1)});
  }
  disc_ = makeMesh(disc);
  ring_ = makeMesh(ring);
  // Text: (0,0)..(1,1) in x-y, the texture's first row (v = 0) at the top.
  textQuad_ = makeMesh({{0, 0, 0, 0, 1}, {1, 0, 0, 1, 1}, {1, 1, 0, 1, 0}, {0, 0, 0, 0, 1}, {1, 1, 0, 1, 0},
                        {0, 1, 0, 0, 0}});
  GLint samples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &samples);
  mostSamples_ = std::max(0, static_cast<int>(samples));
  GLint extensions = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
  for (GLint i = 0; i < extensions; ++i) {
    const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (name && std::strcmp(name, "GL_EXT_texture_filter_anisotropic") == 0) anisotropyExtension_ = true;
  }
  if (anisotropyExtension_) {
    GLfloat most = 1.0f;
    glGetFloatv(kMaxTextureMaxAnisotropy, &most);
    mostAnisotropy_ = std::max(1.0f, static_cast<float>(most));
  }
  IMGUI_CHECKVERSION();
  // A context of its own: a second drawer in the same window (the replay view over the game
  // that asked for it) must not take the first one's GUI with it when it goes.
  ImGuiContext* previous = ImGui::GetCurrentContext();
  gui_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(gui_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of the GUI is saved between runs
  io.LogFilename = nullptr;
  if (!io.Fonts->AddFontFromFileTTF(fontFile(), kGuiFontPixels)) io.Fonts->AddFontDefault();
  ImGui::StyleColorsDark();
  imgui_ = ImGui_ImplOpenGL3_Init("#version 300 es");
  if (previous) ImGui::SetCurrentContext(previous);
}

GlDrawer::~GlDrawer() {
  releaseMultisampled();
  staticLayer_.release();
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(gui_);
  if (imgui_) ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(gui_);
  ImGui::SetCurrentContext(previous == gui_ ? nullptr : previous);
  for (Mesh& m : passBuffers_) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteVertexArrays(1, &m.vao);
  }
  for (Mesh* m : {&quad_, &disc_, &ring_, &textQuad_}) {
    glDeleteBuffers(1, &m->vbo);
    glDeleteVertexArrays(1, &m->vao);
  }
  glDeleteProgram(plain_.id);
  if (lit_.id) glDeleteProgram(lit_.id);
}

GlDrawer::Mesh GlDrawer::makeMesh(const std::vector<Vertex>& vertices) {
  Mesh mesh;
  mesh.vertices = vertices;
  mesh.count = static_cast<int>(vertices.size());
  glGenVertexArrays(1, &mesh.vao);
  glGenBuffers(1, &mesh.vbo);
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(3 * sizeof(float)));
  glVertexAttrib4f(2, 1.0f, 1.0f, 1.0f, 1.0f);  // no colour array: white
  glBindVertexArray(0);
  return mesh;
}

const GlDrawer::Mesh& GlDrawer::meshFor(const std::string& name) const {
  if (name == "disc") return disc_;
  if (name == "ring") return ring_;
  return quad_;
}

void GlDrawer::beginPass(const glm::mat4& viewProjection) {
  passMvp_ = viewProjection;
  litPass_ = false;
  batch_.clear();
  runs_.clear();
  blend_ = true;
}

void GlDrawer::add(const std::vector<Vertex>& vertices, const glm::mat4& model, const GlTexture& texture,
                   glm::vec4 color, glm::vec2 uvScale, glm::vec2 uvOffset, const SurfaceLight* light) {
  if (vertices.empty()) return;
  startRun(texture);
  // The lit path adds its lights to the surface's own light in the shader; the plain one
  // takes the colour lit already.
  const bool perPixel = light && litPass_;
  if (light && !perPixel) color = glm::vec4(glm::vec3(color) * glm::min(light->base, glm::vec3(1.0f)), color.a);
  const uint8_t r = byte(color.r), g = byte(color.g), b = byte(color.b), a = byte(color.a);
  const glm::vec3 base = perPixel ? light->base : glm::vec3(1.0f);
  const glm::vec3 normal = perPixel ? light->normal : glm::vec3(0.0f, 1.0f, 0.0f);
  const uint8_t lr = byte(base.r), lg = byte(base.g), lb = byte(base.b), lit = perPixel ? 255 : 0;
  const int8_t nx = signedByte(normal.x), ny = signedByte(normal.y), nz = signedByte(normal.z);
  for (const Vertex& v : vertices) {
    const glm::vec4 p = model * glm::vec4(v.x, v.y, v.z, 1.0f);
    batch_.push_back({p.x, p.y, p.z, v.u * uvScale.x + uvOffset.x, v.v * uvScale.y + uvOffset.y, r, g, b, a, lr, lg,
                      lb, lit, nx, ny, nz, 0});
  }
  runs_.back().count += static_cast<int>(vertices.size());
}

void GlDrawer::startRun(const GlTexture& texture) {
  if (runs_.empty() || runs_.back().texture != texture.id || runs_.back().blend != blend_)
    runs_.push_back({texture.id, static_cast<int>(batch_.size()), 0, blend_});
}

void GlDrawer::addModel(const Model& model, const Pose& pose, const glm::mat4& world, const GlTexture& texture,
                        glm::vec4 color) {
  startRun(texture);
  const size_t first = batch_.size();
  for (const ModelPart& part : model.parts) {
    glm::mat4 place = world;
    if (const float angle = pose[static_cast<size_t>(part.joint)]; part.joint != Joint::None && angle != 0.0f) {
      place = glm::translate(place, part.pivot);
      place = glm::rotate(place, angle, glm::vec3(1.0f, 0.0f, 0.0f));
      place = glm::translate(place, -part.pivot);
    }
    const glm::mat3 normalPlace = glm::transpose(glm::inverse(glm::mat3(place)));
    for (const ModelVertex& v : part.triangles) {
      const glm::vec4 p = place * glm::vec4(v.position, 1.0f);
      const glm::vec3 n = glm::normalize(normalPlace * v.normal);
      glm::vec4 c = v.color * color;
      glm::vec3 base(1.0f);
      if (anyLight_) {
        base = ambient_;
        for (const Sun& sun : suns_) base += sun.color * std::max(0.0f, glm::dot(n, sun.towards));
        base = glm::min(base, glm::vec3(1.0f));
      }
      // The lit pass adds point and spot lights per pixel on top of `base`; the plain one
      // takes the colour lit already.
      const bool perPixel = anyLight_ && litPass_;
      if (!perPixel) c = glm::vec4(glm::vec3(c) * base, c.a);
      batch_.push_back({p.x, p.y, p.z, 0.5f, 0.5f, byte(c.r), byte(c.g), byte(c.b), byte(c.a),
                        byte(perPixel ? base.r : 1.0f), byte(perPixel ? base.g : 1.0f),
                        byte(perPixel ? base.b : 1.0f), static_cast<uint8_t>(perPixel ? 255 : 0), signedByte(n.x),
                        signedByte(n.y), signedByte(n.z), 0});
    }
  }
  runs_.back().count += static_cast<int>(batch_.size() - first);
}

glm::mat4 GlDrawer::figurePlace(const Object& object) {
  for (const Object* o = &object; o; o = o->parent()) {
    const Renderer* look = o->get<Renderer>();
    if (!look || !modelExists(look->mesh)) continue;
    const Model* model = models_.find(look->mesh);
    if (!model || !model->figure) continue;
    const glm::vec3 feet = o->position();
    glm::mat4 place = glm::translate(glm::mat4(1.0f), feet);
    place = glm::scale(place, glm::vec3(model->drawScale));
    return glm::translate(place, -feet);
  }
  return glm::mat4(1.0f);
}

void GlDrawer::addBar(const Renderer& renderer, const glm::quat& cameraRotation, const glm::mat4& place,
                      float grow) {
  const Object& object = renderer.object();
  const glm::vec3 scale = object.lossyScale() * grow;
  const glm::vec3 right = cameraRotation * glm::vec3(scale.x, 0.0f, 0.0f);
  const glm::vec3 up = cameraRotation * glm::vec3(0.0f, scale.y, 0.0f);
  const glm::vec3 towardsCamera = cameraRotation * glm::vec3(0.0f, 0.0f, -0.005f);
  const glm::vec3 centre = glm::vec3(place * glm::vec4(object.position(), 1.0f));
  const float fill = std::clamp(renderer.material.textureScale.x, 0.0f, 1.0f);
  const Color& look = renderer.material.color;
  const glm::vec4 back(0.08f, 0.08f, 0.08f, look.a);
  // A rectangle from (x0, y0) to (x1, y1), bar units about the centre, as the camera sees it.
  auto rectangle = [&](float x0, float y0, float x1, float y1, glm::vec3 lift) {
    auto at = [&](float x, float y) {
      const glm::vec3 p = centre + right * x + up * y + lift;
      return Vertex{p.x, p.y, p.z, 0.5f, 0.5f};
    };
    interfaceVertices_ = {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y0), at(x1, y1), at(x0, y1)};
  };
  const GlTexture& white = this->white();
  const float halfW = kBarWidth * 0.5f, halfH = kBarHeight * 0.5f, border = kBarHeight * kBarBorder;
  rectangle(-halfW, -halfH, halfW, halfH, glm::vec3(0.0f));
  add(interfaceVertices_, glm::mat4(1.0f), white, back);
  if (fill <= 0.0f) return;
  const float inner = kBarWidth - 2.0f * border;
  rectangle(-halfW + border, -halfH + border, -halfW + border + inner * fill, halfH - border, towardsCamera);
  add(interfaceVertices_, glm::mat4(1.0f), white, look.toVec4());
}

template <class Draw>
void GlDrawer::eachDamaged(const glm::ivec4& clip, bool clipped, Draw&& draw) {
  if (damaged_.empty() || intoLayer_) {
    draw();
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  for (const glm::ivec4& r : damaged_) {
    const int x0 = std::max(r.x, clip.x), y0 = std::max(r.y, clip.y);
    const int x1 = std::min(r.x + r.z, clip.x + clip.z), y1 = std::min(r.y + r.w, clip.y + clip.w);
    if (x1 <= x0 || y1 <= y0) continue;
    glScissor(x0, y0, x1 - x0, y1 - y0);
    draw();
  }
  if (clipped)
    glScissor(clip.x, clip.y, clip.z, clip.w);
  else
    glDisable(GL_SCISSOR_TEST);
}

void GlDrawer::endPass(bool keep) {
  if (dry_ || batch_.empty() || runs_.empty()) {
    batch_.clear();
    runs_.clear();
    return;
  }
  // Each pass of the frame has a buffer of its own, filled once: a software renderer that
  // saw one buffer refilled between draws would have to finish every draw before the next.
  if (passIndex_ == passBuffers_.size()) {
    Mesh buffer;
    glGenVertexArrays(1, &buffer.vao);
    glGenBuffers(1, &buffer.vbo);
    glBindVertexArray(buffer.vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BatchVertex),
                          reinterpret_cast<void*>(5 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BatchVertex),
                          reinterpret_cast<void*>(offsetof(BatchVertex, lr)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 3, GL_BYTE, GL_TRUE, sizeof(BatchVertex), reinterpret_cast<void*>(offsetof(BatchVertex, nx)));
    passBuffers_.push_back(std::move(buffer));
  }
  const Mesh& buffer = passBuffers_[passIndex_++];
  glBindVertexArray(buffer.vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffer.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(BatchVertex)), batch_.data(),
               GL_STREAM_DRAW);
  const Program& program = litPass_ ? litProgram() : plain_;
  glUseProgram(program.id);
  glUniformMatrix4fv(program.mvp, 1, GL_FALSE, glm::value_ptr(passMvp_));
  glUniform4f(program.tint, 1.0f, 1.0f, 1.0f, 1.0f);
  glUniform2f(program.uvScale, 1.0f, 1.0f);
  glUniform2f(program.uvOffset, 0.0f, 0.0f);
  glActiveTexture(GL_TEXTURE0);
  eachDamaged(passArea_, passClipped_, [this] {
    bool blending = true;
    glEnable(GL_BLEND);
    for (const Run& run : runs_) {
      if (run.blend != blending) {
        blending = run.blend;
        // Opaque runs write depth and skip blending (it would change nothing but cost a read of
        // every pixel); see-through ones blend and leave depth alone.
        if (blending) glEnable(GL_BLEND); else glDisable(GL_BLEND);
      }
      glDepthMask(blending ? GL_FALSE : GL_TRUE);
      glBindTexture(GL_TEXTURE_2D, run.texture);
      glDrawArrays(GL_TRIANGLES, run.first, run.count);
      ++drawCalls_;
    }
  });
  glEnable(GL_BLEND);
  glDepthMask(GL_TRUE);
  if (keep) return;
  batch_.clear();
  runs_.clear();
}

void GlDrawer::paintGraphs(Game& game) {
  for (const auto& [name, entry] : game.shared<PaintedGraphs>().entries()) {
    uint64_t& painted = paintedGraphs_[name];
    if (painted == entry.revision) continue;
    textures_.replace(name, paintGraph(entry.graph));
    painted = entry.revision;
  }
}

void GlDrawer::draw(Game& game) {
  if (drawsDamage_ && (targetKeeps_ || !kept_.broken())) {
    drawTracked(game);
    return;
  }
  kept_.release();
  damage_.forget();
  // After a frame drawn the same as the one before, the next is worked out without GL first;
  // drawn only when it differs. A changing battle never repeats, and pays nothing for this.
  if (skipsRepeats_ && !redraw_ && repeats_ > 0) {
    dry_ = true;
    const uint64_t dry = drawFrame(game);
    dry_ = false;
    if (dry == lastFrame_) {
      drew_ = false;
      return;
    }
  }
  const uint64_t frame = drawFrame(game);
  repeats_ = frame == lastFrame_ ? repeats_ + 1 : 0;
  lastFrame_ = frame;
  drew_ = true;
  redraw_ = false;
}

void GlDrawer::drawTracked(Game& game) {
  const Screen& screen = game.screen();
  // First without GL: the frame's signature, and each tile's.
  dry_ = tracking_ = true;
  damage_.begin(screen.width, screen.height);
  const uint64_t frame = drawFrame(game);
  dry_ = tracking_ = false;
  if (skipsRepeats_ && !redraw_ && frame == lastFrame_) {
    drew_ = false;  // the window keeps showing it
    return;
  }
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  const RenderSettings& rs = game.renderSettings();
  const int samples =
      rs.antiAliasing > 0 && !multisampled_.broken && mostSamples_ > 0 ? std::min(rs.antiAliasing, mostSamples_) : 0;
  bool held = false;
  if (targetKeeps_) {
    kept_.release();
    keeping_ = true;
    held = targetHeld_ && heldTarget_ == static_cast<unsigned>(target);
  } else {
    keeping_ = intoKept_ = kept_.begin(screen.width, screen.height, samples, static_cast<unsigned>(target), held);
  }
  lastDamage_ = keeping_ && held && !redraw_ ? damage_.damage() : FrameDamage::Damage{};
  // Mesa's software rasteriser does not give a multisampled triangle cut by the scissor the
  // same edge pixels as the whole one: such a frame is drawn whole when anything changed.
  if (lastDamage_.kind == FrameDamage::Kind::Part && samples > 0) lastDamage_ = FrameDamage::Damage{};
  countDamage(screen);
  if (lastDamage_.kind == FrameDamage::Kind::Part) damaged_ = lastDamage_.rectangles;
  if (lastDamage_.kind == FrameDamage::Kind::None) {
    drawCalls_ = 0;
  } else {
    signs_ = false;  // the frame's signature is known already
    drawFrame(game);
    signs_ = true;
  }
  damaged_.clear();
  if (intoKept_) kept_.show();
  if (keeping_)
    damage_.keep();
  else
    damage_.forget();
  targetHeld_ = targetKeeps_;
  heldTarget_ = static_cast<unsigned>(target);
  keeping_ = intoKept_ = false;
  lastFrame_ = frame;
  drew_ = true;
  redraw_ = false;
}

void GlDrawer::setTargetKeepsPicture(bool on) {
  if (on == targetKeeps_) return;
  targetKeeps_ = on;
  targetHeld_ = false;
  damage_.forget();
}

void GlDrawer::countDamage(const Screen& screen) {
  switch (lastDamage_.kind) {
    case FrameDamage::Kind::None: ++damageCounts_.none; break;
    case FrameDamage::Kind::Whole: ++damageCounts_.whole; break;
    case FrameDamage::Kind::Part: {
      ++damageCounts_.part;
      double pixels = 0.0;
      for (const glm::ivec4& r : lastDamage_.rectangles) pixels += static_cast<double>(r.z) * r.w;
      damageCounts_.partShare += pixels / (static_cast<double>(screen.width) * screen.height);
      break;
    }
  }
}

uint64_t GlDrawer::drawFrame(Game& game) {
  const Screen& screen = game.screen();
  frameSignature_ = kSignatureSeed;
  const RenderSettings& rs = game.renderSettings();
  const float frameLook[12] = {static_cast<float>(screen.width), static_cast<float>(screen.height), screen.dpiScale,
                               static_cast<float>(rs.antiAliasing), static_cast<float>(rs.textureLimit),
                               static_cast<float>(rs.anisotropic), static_cast<float>(rs.shadowCascades),
                               rs.shadowDistance, static_cast<float>(rs.qualityLevel), rs.clearColor.r,
                               rs.clearColor.g, rs.clearColor.b};
  foldWide(frameLook, sizeof frameLook);
  applySettings(game);
  passArea_ = {0, 0, screen.width, screen.height};
  passClipped_ = false;
  passOrdinal_ = 0;
  if (!dry_) {
    paintGraphs(game);
    drawCalls_ = 0;
    passIndex_ = 0;
    if (!intoKept_) beginMultisampled(screen, game.renderSettings().antiAliasing);
    glViewport(0, 0, screen.width, screen.height);
    glUseProgram(plain_.id);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    // A graph painted anew makes the frame differ: it is drawn, and painted then.
    for (const auto& [name, entry] : game.shared<PaintedGraphs>().entries())
      foldWide(&entry.revision, sizeof entry.revision);
  }

  gatherFrame(game);
  if (cameras_.empty() && !dry_) {
    const Color& c = game.renderSettings().clearColor;
    glClearColor(c.r, c.g, c.b, 1.0f);
    eachDamaged(passArea_, false, [] { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); });
  }
  for (size_t i = 0; i < cameras_.size(); ++i) drawCamera(game, *cameras_[i], i == 0);

  drawInterface(game);
  drawGui(game);
  drawPointer(game);
  if (!dry_) {
    resolveMultisampled(screen);
    textures_.endFrame();
  }
  return frameSignature_;
}

void GlDrawer::fold(const void* bytes, size_t size) {
  if (signs_) frameSignature_ = hashWords(bytes, size, frameSignature_);
}

void GlDrawer::foldWide(const void* bytes, size_t size) {
  fold(bytes, size);
  if (tracking_) damage_.foldWide(bytes, size);
}

void GlDrawer::foldTiles() {
  // A triangle's signature holds its pass (its place in the frame, view, lighting and part of
  // the screen), its run's texture and blending, and its vertices: the same triangle drawn in
  // another pass, or under another, changes its tiles.
  const int header[6] = {static_cast<int>(++passOrdinal_), litPass_ ? 1 : 0, passArea_.x, passArea_.y, passArea_.z,
                         passArea_.w};
  const uint64_t pass = hashWords(&passMvp_, sizeof passMvp_, hashWords(header, sizeof header, 0));
  const PixelBox whole{passArea_.x, passArea_.y, passArea_.x + passArea_.z, passArea_.y + passArea_.w};
  for (const Run& run : runs_) {
    const int look[2] = {static_cast<int>(run.texture), run.blend ? 1 : 0};
    const uint64_t runSignature = hashWords(look, sizeof look, pass);
    for (int i = run.first; i + 3 <= run.first + run.count; i += 3) {
      const BatchVertex* v = &batch_[static_cast<size_t>(i)];
      const glm::vec3 corners[3] = {{v[0].x, v[0].y, v[0].z}, {v[1].x, v[1].y, v[1].z}, {v[2].x, v[2].y, v[2].z}};
      PixelBox box;
      if (!screenBox(passMvp_, corners, 3, passArea_, box)) box = whole;
      damage_.foldBox(box, hashWords(v, 3 * sizeof(BatchVertex), runSignature));
    }
  }
}

void GlDrawer::foldGuiTiles(const void* look, size_t size, const std::string& text, float x, float y, float width,
                            float height, int screenHeight) {
  // GUI rectangles count from the top; a box's border and its text's edges may reach a pixel
  // or so past it.
  constexpr int kMargin = 2;
  const PixelBox box{static_cast<int>(std::floor(x)) - kMargin,
                     screenHeight - static_cast<int>(std::ceil(y + height)) - kMargin,
                     static_cast<int>(std::ceil(x + width)) + kMargin,
                     screenHeight - static_cast<int>(std::floor(y)) + kMargin};
  const uint64_t pass = ~passOrdinal_;
  damage_.foldBox(box, hashWords(text.data(), text.size(), hashWords(look, size, pass)));
}

void GlDrawer::foldBatch() {
  if (tracking_) foldTiles();
  fold(batch_.data(), batch_.size() * sizeof(BatchVertex));
  for (const Run& run : runs_) {
    const int fields[4] = {static_cast<int>(run.texture), run.first, run.count, run.blend ? 1 : 0};
    fold(fields, sizeof fields);
  }
  fold(&passMvp_, sizeof passMvp_);
  const int lit = litPass_ ? 1 : 0;
  fold(&lit, sizeof lit);
}

void GlDrawer::applySettings(Game& game) {
  RenderSettings& rs = game.renderSettings();
  RenderAbilities& can = rs.abilities;
  can.known = true;
  can.mostSamples = multisampled_.broken ? 0 : mostSamples_;
  can.anisotropy = anisotropyExtension_;
  can.mostAnisotropy = mostAnisotropy_;
  textures_.setFiltering(rs.textureLimit, rs.anisotropic,
                         anisotropyExtension_ ? std::min(mostAnisotropy_, kMostAnisotropyUsed) : 1.0f);
  shadows_ = rs.shadowCascades > 0 && rs.shadowDistance > 0.0f;
  shadowGrow_ = rs.shadowCascades >= 4 ? kShadowGrowFour : kShadowGrowTwo;
  shadowDistance_ = rs.shadowDistance;
  textureLimit_ = rs.textureLimit;
  anisotropic_ = rs.anisotropic;
  perPixelLights_ = rs.qualityLevel >= 2;
}

bool GlDrawer::beginMultisampled(const Screen& screen, int samples) {
  Multisampled& m = multisampled_;
  m.active = false;
  if (samples <= 0 || m.broken || mostSamples_ <= 0 || screen.width <= 0 || screen.height <= 0) return false;
  samples = std::min(samples, mostSamples_);
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  if (!m.framebuffer || m.samples != samples || m.width != screen.width || m.height != screen.height ||
      m.target != target) {
    releaseMultisampled();
    // A resolve copies between framebuffers of one colour format: the target's, with or
    // without alpha.
    GLint alpha = 8;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, target == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenFramebuffers(1, &m.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m.framebuffer);
    glGenRenderbuffers(1, &m.color);
    glBindRenderbuffer(GL_RENDERBUFFER, m.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, alpha > 0 ? GL_RGBA8 : GL_RGB8, screen.width,
                                     screen.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m.color);
    glGenRenderbuffers(1, &m.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, screen.width, screen.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m.depth);
    m.samples = samples;
    m.width = screen.width;
    m.height = screen.height;
    m.target = target;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE || glGetError() != GL_NO_ERROR) {
      releaseMultisampled();
      m.broken = true;
      glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
      return false;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, m.framebuffer);
  m.active = true;
  return true;
}

void GlDrawer::resolveMultisampled(const Screen& screen) {
  Multisampled& m = multisampled_;
  if (!m.active) return;
  m.active = false;
  while (glGetError() != GL_NO_ERROR) {
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(m.target));
  glBlitFramebuffer(0, 0, screen.width, screen.height, 0, 0, screen.width, screen.height, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  if (glGetError() != GL_NO_ERROR) m.broken = true;  // reported as no samples from the next frame
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m.target));
  if (m.broken) releaseMultisampled();
}

void GlDrawer::releaseMultisampled() {
  Multisampled& m = multisampled_;
  if (m.depth) glDeleteRenderbuffers(1, &m.depth);
  if (m.color) glDeleteRenderbuffers(1, &m.color);
  if (m.framebuffer) glDeleteFramebuffers(1, &m.framebuffer);
  m.depth = m.color = m.framebuffer = 0;
  m.samples = m.width = m.height = 0;
}

void GlDrawer::gatherFrame(Game& game) {
  cameras_.clear();
  suns_.clear();
  sceneLights_.clear();
  drawables_.clear();
  looks_.beginFrame();
  anyLight_ = false;
  picturesResolved_ = false;
  for (const auto& object : game.objects()) {
    if (!object->activeInHierarchy() || object->isRemoved()) continue;
    // Only an object's first camera and first light count (as Object::get finds them): a
    // second one behind a switched-off first stays dark.
    bool cameraSeen = false, lightSeen = false;
    for (const auto& component : object->components()) {
      Component* c = component.get();
      if (const auto* renderer = c->as<Renderer>()) {
        gatherRenderer(*renderer);
      } else if (const auto* text = c->as<TextMesh>()) {
        gatherText(*text);
      } else if (const auto* light = c->as<Light>(); light && !lightSeen) {
        lightSeen = true;
        if (light->enabled()) gatherLight(*light);
      } else if (auto* camera = c->as<Camera>(); camera && !cameraSeen) {
        cameraSeen = true;
        if (camera->enabled()) cameras_.push_back(camera);
      }
    }
  }
  sortInPlace(cameras_, [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  const Color& ambient = game.renderSettings().ambientLight;
  ambient_ = glm::vec3(ambient.r, ambient.g, ambient.b);
}

void GlDrawer::gatherRenderer(const Renderer& r) {
  // Wholly clear: nothing to see, and skipping it spares a fill (a veil waiting at alpha 0
  // covers the whole screen).
  if (!drawsRenderer(r)) return;
  const Object& object = r.object();
  const size_t lookIndex = recallLook(r);
  const Look& look = looks_[lookIndex];
  Drawable& d = drawables_.emplace_back();
  d.renderer = &r;
  d.look = lookIndex;
  d.sortingOrder = r.sortingOrder;
  d.still = r.staticLayer;
  d.position = object.position();
  d.figure = figurePlace(object);
  if (look.bar) return;
  d.place = d.figure * object.localToWorld();
  d.model = look.model;
  if (d.model)
    d.animator = animatorOf(object);
  else
    d.up = glm::normalize(object.rotation() * glm::vec3(0.0f, 1.0f, 0.0f));
  // Shadows under the units and the castle's parts; arrows and markers cast none.
  if (!d.model || !shadows_ || !(d.model->figure || castleModel(r.mesh))) return;
  // Copied out first: the next emplace may move the drawables.
  const Model& model = *d.model;
  const glm::mat4 place = d.place;
  const glm::vec3 feet = object.position();
  Drawable& shadow = drawables_.emplace_back();
  shadow.renderer = &r;
  shadow.look = lookIndex;
  shadow.shadow = true;
  shadow.position = feet;
  shadow.place = shadowPlace(model, place, feet, model.figure);
  shadow.sortingOrder = kShadowOrder;
}

size_t GlDrawer::recallLook(const Renderer& r) {
  bool kept = false;
  const size_t index = looks_.recall(r.object().serial(), &r, kept);
  Look& look = looks_[index];
  if (!kept || look.mesh != r.mesh) {
    look.mesh = r.mesh;
    look.bar = r.mesh == "bar";
    look.model = look.bar ? nullptr : models_.find(r.mesh);
    look.own = look.bar || modelExists(r.mesh);  // colours of their own, no picture
    look.shape = &meshFor(r.mesh);
    look.drawn = nullptr;
  }
  if (!kept || look.texture != r.material.mainTexture) {
    look.texture = r.material.mainTexture;
    look.drawn = look.material = nullptr;
  }
  return index;
}

const GlTexture& GlDrawer::spritePicture(const UIImage& image, int layer) {
  bool kept = false;
  SpriteLook& look = sprites_[sprites_.recall({layer, image.object().serial()}, &image, kept)];
  if (!kept || !look.picture || look.sprite != image.sprite) {
    look.sprite = image.sprite;
    look.picture = &textures_.texture(image.sprite);
  }
  return *look.picture;
}

const GlTexture& GlDrawer::pictureNamed(NamedPicture& slot, std::string_view name) {
  if (!slot.picture || slot.name != name) {
    slot.name = name;
    slot.picture = &textures_.texture(slot.name);
  }
  return *slot.picture;
}

const GlTexture& GlDrawer::white() {
  if (!white_) white_ = &textures_.texture(std::string());
  return *white_;
}

glm::mat4 GlDrawer::shadowPlace(const Model& model, const glm::mat4& place, glm::vec3 feet, bool figure) {
  auto found = footprints_.find(&model);
  if (found == footprints_.end()) {
    glm::vec4 f(1e9f, 1e9f, -1e9f, -1e9f);
    for (const ModelPart& part : model.parts)
      for (const ModelVertex& v : part.triangles)
        f = {std::min(f.x, v.position.x), std::min(f.y, v.position.z), std::max(f.z, v.position.x),
             std::max(f.w, v.position.z)};
    found = footprints_.emplace(&model, f).first;
  }
  const glm::vec4 f = found->second;
  glm::vec3 centre, across, along;
  if (figure) {
    // Round under the unit's feet, as wide as it is drawn: its weapons reach out of it.
    const float radius = kFigureShadowRadius * glm::length(glm::vec3(place[0]));
    centre = feet;
    across = glm::vec3(2.0f * radius, 0.0f, 0.0f);
    along = glm::vec3(0.0f, 0.0f, 2.0f * radius);
  } else {
    centre = glm::vec3(place * glm::vec4(0.5f * (f.x + f.z), 0.0f, 0.5f * (f.y + f.w), 1.0f));
    across = glm::vec3(place * glm::vec4(f.z - f.x, 0.0f, 0.0f, 0.0f));
    along = glm::vec3(place * glm::vec4(0.0f, 0.0f, f.w - f.y, 0.0f));
    across.y = along.y = 0.0f;  // flat on the ground, whatever the part's tilt
  }
  return glm::mat4(glm::vec4(across * shadowGrow_, 0.0f), glm::vec4(0.0f, 1.0f, 0.0f, 0.0f),
                   glm::vec4(along * shadowGrow_, 0.0f), glm::vec4(centre.x, feet.y + kShadowLift, centre.z, 1.0f));
}

void GlDrawer::addShadow(const Drawable& d, const CameraView& view) {
  const float distance = glm::distance(d.position, view.position);
  const float fade = std::clamp((shadowDistance_ - distance) / (kShadowFade * shadowDistance_), 0.0f, 1.0f);
  if (fade <= 0.0f) return;
  add(quad_.vertices, d.place, *d.picture, glm::vec4(1.0f, 1.0f, 1.0f, fade));
}

void GlDrawer::gatherText(const TextMesh& t) {
  if (!drawsText(t)) return;
  const Object& object = t.object();
  Drawable& d = drawables_.emplace_back();
  d.text = &t;
  d.position = object.position();
  d.figure = figurePlace(object);
  d.place = d.figure * object.localToWorld();
  d.texture = ~0u;
  d.sortingOrder = t.sortingOrder;
  d.seeThrough = true;
}

void GlDrawer::gatherLight(const Light& light) {
  anyLight_ = true;
  const Object& object = light.object();
  const glm::vec3 color = glm::vec3(light.color.r, light.color.g, light.color.b) * light.intensity;
  if (light.type == Light::Type::Directional)
    suns_.push_back({-object.forward(), color});
  else if (light.range > 0.0f && light.intensity > 0.0f)
    sceneLights_.push_back({&light, object.position(), 0.0f});
}

void GlDrawer::resolvePictures() {
  // Pictures are made on first use and numbered as they are made, and the number orders level
  // neighbours: so they are asked for in one fixed order (every drawable's own first, then
  // the material's), and not at all in a frame that no camera draws. A look resolved in an
  // earlier frame asks for nothing: its pictures are made already.
  picturesResolved_ = true;
  for (Drawable& d : drawables_) {
    if (!d.renderer) continue;
    if (d.shadow) {
      if (!shadowPicture_) shadowPicture_ = &textures_.texture("fx/shadow");
      d.texture = shadowPicture_->id;
      continue;
    }
    Look& look = looks_[d.look];
    if (!look.drawn) look.drawn = look.own ? &white() : &textures_.texture(look.texture);
    d.texture = look.drawn->id;
  }
  for (Drawable& d : drawables_) {
    if (!d.renderer) continue;
    if (d.shadow) {
      d.seeThrough = true;
      d.picture = shadowPicture_;
      continue;
    }
    Look& look = looks_[d.look];
    if (!look.material) look.material = &textures_.texture(look.texture);
    d.seeThrough = d.renderer->material.color.a < 0.999f || look.material->seeThrough;
    if (!d.model && !look.bar) d.picture = look.material;
  }
  keys_.clear();
  for (const Drawable& d : drawables_) keys_.push_back({d.position, d.sortingOrder, d.seeThrough, d.texture});
}

void GlDrawer::useNearLights() {
  sortInPlace(nearLights_, [](const NearLight& a, const NearLight& b) { return a.distance < b.distance; });
  std::array<glm::vec3, kMostLights> pointPosition{}, spotPosition{}, spotDirection{};
  std::array<glm::vec4, kMostLights> pointColor{}, spotColor{};
  std::array<glm::vec2, kMostLights> spotCone{};
  int points = 0, spots = 0;
  for (const NearLight& near : nearLights_) {
    const Light& light = *near.light;
    const glm::vec4 color(light.color.r * light.intensity, light.color.g * light.intensity,
                          light.color.b * light.intensity, light.range);
    if (light.type == Light::Type::Point && points < kMostLights) {
      pointPosition[static_cast<size_t>(points)] = near.position;
      pointColor[static_cast<size_t>(points)] = color;
      ++points;
    } else if (light.type == Light::Type::Spot && spots < kMostLights) {
      const size_t i = static_cast<size_t>(spots++);
      spotPosition[i] = near.position;
      spotColor[i] = color;
      spotDirection[i] = glm::normalize(light.object().forward());
      const float half = glm::radians(std::clamp(light.spotAngle, 1.0f, 179.0f) * 0.5f);
      spotCone[i] = {std::cos(half), std::cos(half * 0.8f)};
    }
  }
  const int counts[2] = {points, spots};
  foldWide(counts, sizeof counts);
  foldWide(pointPosition.data(), sizeof pointPosition);
  foldWide(pointColor.data(), sizeof pointColor);
  foldWide(spotPosition.data(), sizeof spotPosition);
  foldWide(spotColor.data(), sizeof spotColor);
  foldWide(spotDirection.data(), sizeof spotDirection);
  foldWide(spotCone.data(), sizeof spotCone);
  if (dry_) return;
  glUseProgram(litProgram().id);
  glUniform1i(lights_.pointCount, points);
  glUniform3fv(lights_.pointPosition, kMostLights, glm::value_ptr(pointPosition[0]));
  glUniform4fv(lights_.pointColor, kMostLights, glm::value_ptr(pointColor[0]));
  glUniform1i(lights_.spotCount, spots);
  glUniform3fv(lights_.spotPosition, kMostLights, glm::value_ptr(spotPosition[0]));
  glUniform4fv(lights_.spotColor, kMostLights, glm::value_ptr(spotColor[0]));
  glUniform3fv(lights_.spotDirection, kMostLights, glm::value_ptr(spotDirection[0]));
  glUniform2fv(lights_.spotCone, kMostLights, glm::value_ptr(spotCone[0]));
  glUseProgram(plain_.id);
}

void GlDrawer::drawCamera(Game& game, Camera& camera, bool first) {
  const Screen& screen = game.screen();
  CameraView view;
  glm::ivec4 area(0);
  if (!openViewport(screen, camera, first, view, area)) return;
  if (!picturesResolved_) resolvePictures();
  const glm::mat4 viewProjection = projectionMatrix(view) * viewMatrix(view);
  const glm::vec3 cameraForward = view.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  lightForCamera(view);
  orderForCamera(view, cameraForward);
  // The static layer's items go first, under the others, each part in its own order.
  const size_t firstMoving = static_cast<size_t>(
      std::stable_partition(slots_.begin(), slots_.end(), [this](const DrawSlot& s) { return drawables_[s.index].still; }) -
      slots_.begin());
  const bool lit = perPixelLights_ && !nearLights_.empty();
  beginPass(viewProjection);
  litPass_ = lit;
  batchItems(view, cameraForward, 0, firstMoving);
  foldBatch();
  if (dry_ && tracking_ && first && !lit) {
    // Drawn through the layer or straight, the static part may differ by a smoothed edge.
    foreseen_ = staticLayer_.foresee(batch_.empty() ? 0 : staticSignature(area, camera.background), area.z, area.w);
    const int layered = foreseen_ == StaticLayer::Use::Straight ? 0 : 1;
    foldWide(&layered, sizeof layered);
  }
  if (dry_)
    endPass();
  else if (first && !lit)
    drawStaticBatch(area, camera.background);
  else
    endPass();
  beginPass(viewProjection);
  litPass_ = lit;
  batchItems(view, cameraForward, firstMoving, slots_.size());
  foldBatch();
  endPass();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, screen.width, screen.height);
  passArea_ = {0, 0, screen.width, screen.height};
  passClipped_ = false;
}

uint64_t GlDrawer::staticSignature(const glm::ivec4& viewport, const Color& background) const {
  uint64_t h = signatureOf(batch_.data(), batch_.size() * sizeof(BatchVertex), kSignatureSeed);
  for (const Run& run : runs_) {
    const int fields[4] = {static_cast<int>(run.texture), run.first, run.count, run.blend ? 1 : 0};
    h = signatureOf(fields, sizeof fields, h);
  }
  h = signatureOf(&passMvp_, sizeof passMvp_, h);
  h = signatureOf(&viewport, sizeof viewport, h);
  const float look[3] = {background.r, background.g, background.b};
  h = signatureOf(look, sizeof look, h);
  // How the pictures are filtered changes how the ground looks.
  const int filtering[2] = {textureLimit_, anisotropic_};
  h = signatureOf(filtering, sizeof filtering, h);
  return h == 0 ? 1 : h;  // 0 says "nothing static"
}

void GlDrawer::drawStaticBatch(const glm::ivec4& viewport, const Color& background) {
  const uint64_t signature = batch_.empty() ? 0 : staticSignature(viewport, background);
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  const StaticLayer::Use use = staticLayer_.decide(signature, viewport.z, viewport.w);
  // The damage took the other way: what it kept may not be what this way draws.
  if (keeping_ && (use == StaticLayer::Use::Straight) != (foreseen_ == StaticLayer::Use::Straight)) damage_.forget();
  switch (use) {
    case StaticLayer::Use::Straight:
      endPass();
      return;
    case StaticLayer::Use::Redraw: {
      const bool scissor = glIsEnabled(GL_SCISSOR_TEST);
      staticLayer_.beginRedraw(glm::vec3(background.r, background.g, background.b));
      intoLayer_ = true;
      endPass(true);
      intoLayer_ = false;
      staticLayer_.endRedraw(static_cast<unsigned>(target), viewport, scissor);
      break;
    }
    case StaticLayer::Use::Copy:
      break;
  }
  giveStaticDepth();  // first: the copy's pass takes the batch's place
  // A frame drawn in damaged rectangles takes the quad too: it is drawn under each one's
  // scissor like the rest, where each copy would make a software renderer finish all the
  // frame's drawing before it (and the quad shows the same pixels).
  if (multisampled_.active || keeping_)
    drawStaticLayerQuad();
  else
    eachDamaged(passArea_, passClipped_, [&] { staticLayer_.copyInto(static_cast<unsigned>(target), viewport); });
}

void GlDrawer::giveStaticDepth() {
  // The opaque ones still hide what lies beneath them (a panel waiting under the ground): they
  // give the frame their depth, without colour. A ground that covers the view facing an
  // orthographic camera lies at one depth, and clearing the depth to it costs no drawing.
  std::erase_if(runs_, [](const Run& run) { return run.blend; });
  if (float depth = 1.0f; coveringDepth(depth)) {
    glClearDepthf(depth);
    eachDamaged(passArea_, passClipped_, [] { glClear(GL_DEPTH_BUFFER_BIT); });
    glClearDepthf(1.0f);
    batch_.clear();
    runs_.clear();
    return;
  }
  const unsigned white = textures_.texture("").id;  // what is not shown need not be filtered
  for (Run& run : runs_) run.texture = white;
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  endPass();
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

bool GlDrawer::coveringDepth(float& depth) const {
  // One quad: two triangles on a shared diagonal (a b c, a c d), as "quad" is made.
  if (runs_.size() != 1 || runs_[0].count != 6) return false;
  std::array<glm::vec3, 6> at{};
  for (size_t i = 0; i < at.size(); ++i) {
    const BatchVertex& v = batch_[static_cast<size_t>(runs_[0].first) + i];
    const glm::vec4 clip = passMvp_ * glm::vec4(v.x, v.y, v.z, 1.0f);
    if (std::abs(clip.w - 1.0f) > 1e-6f) return false;  // not an orthographic view
    at[i] = glm::vec3(clip);
  }
  if (at[3] != at[0] || at[4] != at[2]) return false;
  const std::array<glm::vec3, 4> quad{at[0], at[1], at[2], at[5]};
  for (const glm::vec3& p : quad)
    if (std::abs(p.z - quad[0].z) > 1e-6f) return false;  // not facing the camera
  // Convex, and each corner of the view inside it: it covers the whole view.
  auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  float turn = 0.0f;
  for (size_t i = 0; i < quad.size(); ++i) {
    const float c = cross(quad[i], quad[(i + 1) % 4], quad[(i + 2) % 4]);
    if (c == 0.0f || (turn != 0.0f && (c > 0.0f) != (turn > 0.0f))) return false;
    turn = c;
  }
  for (const glm::vec2 corner : {glm::vec2(-1.0f, -1.0f), glm::vec2(1.0f, -1.0f), glm::vec2(1.0f, 1.0f), glm::vec2(-1.0f, 1.0f)})
    for (size_t i = 0; i < quad.size(); ++i)
      if ((cross(quad[i], quad[(i + 1) % 4], corner) > 0.0f) != (turn > 0.0f)) return false;
  // A hair farther than the quad drew, so that what lay level with it still shows.
  depth = std::clamp(quad[0].z * 0.5f + 0.5f + 1e-6f, 0.0f, 1.0f);
  return true;
}

void GlDrawer::drawStaticLayerQuad() {
  const glm::mat4 pass = passMvp_;
  beginPass(glm::mat4(1.0f));  // the viewport's corners, as the picture's
  blend_ = false;
  interfaceVertices_ = {{-1, -1, 0, 0, 0}, {1, -1, 0, 1, 0}, {1, 1, 0, 1, 1},
                        {-1, -1, 0, 0, 0}, {1, 1, 0, 1, 1}, {-1, 1, 0, 0, 1}};
  GlTexture picture;
  picture.id = staticLayer_.texture();
  glDisable(GL_DEPTH_TEST);  // under everything, and no depth of its own
  add(interfaceVertices_, glm::mat4(1.0f), picture, glm::vec4(1.0f));
  endPass();
  glEnable(GL_DEPTH_TEST);
  passMvp_ = pass;
}

bool GlDrawer::openViewport(const Screen& screen, const Camera& camera, bool first, CameraView& view,
                            glm::ivec4& area) {
  // The camera's part of the screen, in pixels.
  const float screenW = static_cast<float>(screen.width), screenH = static_cast<float>(screen.height);
  const glm::vec4 part = glm::clamp(camera.viewport, glm::vec4(0.0f), glm::vec4(1.0f));
  const int x0 = static_cast<int>(std::lround(part.x * screenW));
  const int y0 = static_cast<int>(std::lround(part.y * screenH));
  const int x1 = static_cast<int>(std::lround(std::min(1.0f, part.x + part.z) * screenW));
  const int y1 = static_cast<int>(std::lround(std::min(1.0f, part.y + part.w) * screenH));
  const bool wholeScreen = x0 == 0 && y0 == 0 && x1 == screen.width && y1 == screen.height;
  const float look[8] = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y1),
                         camera.background.r, camera.background.g, camera.background.b, first ? 1.0f : 0.0f};
  foldWide(look, sizeof look);
  if (dry_) {
    if (x1 <= x0 || y1 <= y0) return false;
    view = camera.view();
    view.screenSize = {static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)};
    area = {x0, y0, x1 - x0, y1 - y0};
    passArea_ = area;
    passClipped_ = !wholeScreen;
    return true;
  }
  const glm::ivec4 screenArea(0, 0, screen.width, screen.height);
  if (first) {
    glClearColor(camera.background.r, camera.background.g, camera.background.b, 1.0f);
    eachDamaged(screenArea, false, [] { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); });
  }
  if (x1 <= x0 || y1 <= y0) return false;
  view = camera.view();
  view.screenSize = {static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)};
  area = {x0, y0, x1 - x0, y1 - y0};
  passArea_ = area;
  passClipped_ = !wholeScreen;
  glViewport(x0, y0, x1 - x0, y1 - y0);
  if (!wholeScreen) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glClearColor(camera.background.r, camera.background.g, camera.background.b, 1.0f);
    eachDamaged(area, true, [] { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); });
  } else if (!first) {
    eachDamaged(screenArea, false, [] { glClear(GL_DEPTH_BUFFER_BIT); });
  }
  return true;
}

void GlDrawer::lightForCamera(const CameraView& view) {
  nearLights_.clear();
  if (!perPixelLights_) return;  // a low quality level draws no point or spot light
  nearLights_ = sceneLights_;
  for (NearLight& near : nearLights_) near.distance = glm::distance(near.position, view.position);
  if (!nearLights_.empty()) useNearLights();
}

void GlDrawer::orderForCamera(const CameraView& view, glm::vec3 cameraForward) {
  orderDraws(keys_, view.position, cameraForward, slots_);
}

GlDrawer::SurfaceLight GlDrawer::lightOn(const Drawable& d, glm::vec3 cameraForward) const {
  if (!anyLight_) return SurfaceLight{glm::vec3(1.0f), glm::vec3(0.0f, 1.0f, 0.0f)};
  glm::vec3 normal = d.up;
  if (glm::dot(normal, cameraForward) > 0.0f) normal = -normal;  // the side the camera sees
  glm::vec3 sum = ambient_;
  for (const Sun& sun : suns_) sum += sun.color * std::max(0.0f, glm::dot(normal, sun.towards));
  return SurfaceLight{glm::min(sum, glm::vec3(1.0f)), normal};
}

void GlDrawer::batchItems(const CameraView& view, glm::vec3 cameraForward, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) {
    const Drawable& d = drawables_[slots_[i].index];
    blend_ = d.seeThrough;
    if (d.shadow)
      addShadow(d, view);
    else if (d.renderer)
      addRenderer(d, view, cameraForward);
    else
      addText(d);
  }
}

void GlDrawer::addRenderer(const Drawable& d, const CameraView& view, glm::vec3 cameraForward) {
  const Renderer& r = *d.renderer;
  const Look& look = looks_[d.look];
  const glm::vec4 color = r.material.color.toVec4();
  if (look.bar) {
    addBar(r, view.rotation, d.figure, d.figure[0][0]);  // a uniform scaling: its first entry is the scale
    return;
  }
  if (d.model) {
    addModel(*d.model, animatorPose(d.animator), d.place, white(), color);
    return;
  }
  const SurfaceLight light = lightOn(d, cameraForward);
  const GlTexture& texture = *d.picture;
  const glm::vec4 shown = texture.keepsHue ? hueKeepingTint(color) : color;
  // A round picture shown whole needs no fan: the quad shows the same disc.
  const bool whole = r.material.textureScale == glm::vec2(1.0f) && r.material.textureOffset == glm::vec2(0.0f);
  const Mesh& mesh = look.shape == &disc_ && texture.round && whole ? quad_ : *look.shape;
  add(mesh.vertices, d.place, texture, shown, r.material.textureScale, r.material.textureOffset, &light);
}

void GlDrawer::addText(const Drawable& d) {
  const TextMesh& t = *d.text;
  const GlTexture* texture = textures_.text(t.text, kWorldTextPixels, t.alignment);
  if (!texture) return;
  const float line = t.characterSize * 0.1f * static_cast<float>(t.fontSize > 0 ? t.fontSize : 10);
  const float perPixel = line / static_cast<float>(textures_.lineSkip(kWorldTextPixels));
  const float width = static_cast<float>(texture->width) * perPixel;
  const float height = static_cast<float>(texture->height) * perPixel;
  glm::mat4 place = glm::translate(glm::mat4(1.0f), glm::vec3(-anchorColumn(t.anchor) * width,
                                                              -anchorRow(t.anchor) * height, 0.0f));
  place = glm::scale(place, glm::vec3(width, height, 1.0f));
  add(textQuad_.vertices, d.place * place, *texture, t.color.toVec4(), texture->uvSize(), texture->uvOrigin());
}

void GlDrawer::drawInterface(Game& game) {
  const Screen& screen = game.screen();
  const float dpi = screen.dpiScale;
  const glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(screen.width), 0.0f, static_cast<float>(screen.height));
  const GlTexture& white = this->white();
  std::vector<Vertex>& vertices = interfaceVertices_;
  beginPass(pixels);
  auto rectangle = [&](float x0, float y0, float x1, float y1) {
    vertices = {{x0, y0, 0, 0, 0}, {x1, y0, 0, 1, 0}, {x1, y1, 0, 1, 1},
                {x0, y0, 0, 0, 0}, {x1, y1, 0, 1, 1}, {x0, y1, 0, 0, 1}};
  };
  // Stacking order: by layer, then creation.
  interfaceOrder_.clear();
  for (const auto& object : game.objects())
    if (object->hasUiElement() && object->activeInHierarchy() && !object->isRemoved())
      interfaceOrder_.emplace_back(stackingLayer(*object), object.get());
  sortInPlace(interfaceOrder_, [](const auto& a, const auto& b) { return a.first < b.first; });
  sprites_.beginFrame();
  for (const auto& [layer, object] : interfaceOrder_) {
    const bool hasImage = object->get<UIImage>() != nullptr;
    const UIOutline* outline = object->get<UIOutline>();
    if (outline && !outline->enabled()) outline = nullptr;
    bool outlined = false;  // the object's first image or button look gets the outline
    for (const auto& component : object->components()) {
      if (!component->enabled()) continue;
      const Component& part = *component;
      if (outline && !outlined) {
        const UIRect* framed = part.as<UIImage>();
        if (!framed && !hasImage) framed = part.as<UIButton>();
        if (framed) {
          addOutline(framed->screenRect(), *outline, dpi);
          outlined = true;
        } else if (part.as<UIText>() && !hasImage) {
          outlined = true;  // a text's outline: copies of it, offset, under it (below)
        }
      }
      if (auto* image = part.as<UIImage>()) {
        Rect r = image->screenRect();
        float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
        if (image->fillMethod == UIImage::FillMethod::Radial) {
          // Clockwise from the top, as a fan about the centre.
          vertices.clear();
          glm::vec2 c = r.center();
          int steps = std::max(1, static_cast<int>(std::ceil(fill * kCircleSegments)));
          auto edge = [&](float t) {  // a point on the rectangle's border at turn t (0 top, clockwise)
            float a = t * 2.0f * kPi;
            glm::vec2 d(std::sin(a), std::cos(a));
            float k = 1.0f / std::max(std::abs(d.x) / (r.width * 0.5f), std::abs(d.y) / (r.height * 0.5f));
            glm::vec2 p = c + d * k;
            return Vertex{p.x, p.y, 0, (p.x - r.x) / r.width, (p.y - r.y) / r.height};
          };
          for (int i = 0; i < steps && fill > 0.0f; ++i) {
            float t0 = fill * static_cast<float>(i) / static_cast<float>(steps);
            float t1 = fill * static_cast<float>(i + 1) / static_cast<float>(steps);
            vertices.insert(vertices.end(), {Vertex{c.x, c.y, 0, 0.5f, 0.5f}, edge(t0), edge(t1)});
          }
        } else {
          float x1 = r.x + r.width, y1 = r.y + r.height;
          if (image->fillMethod == UIImage::FillMethod::Horizontal) x1 = r.x + r.width * fill;
          if (image->fillMethod == UIImage::FillMethod::Vertical) y1 = r.y + r.height * fill;
          rectangle(r.x, r.y, x1, y1);
          if (r.width > 0.0f && r.height > 0.0f)
            for (Vertex& v : vertices) {
              v.u = (v.x - r.x) / r.width;
              v.v = (v.y - r.y) / r.height;
            }
        }
        // A button's own picture fades with it when it cannot be pressed.
        const UIButton* own = object->get<UIButton>();
        add(vertices, glm::mat4(1.0f), spritePicture(*image, layer),
            faded(image->color.toVec4(), !own || !own->enabled() || own->interactable));
      } else if (auto* button = part.as<UIButton>()) {
        if (hasImage) continue;  // the button's own picture is its look
        Rect r = button->screenRect();
        rectangle(r.x, r.y, r.x + r.width, r.y + r.height);
        Color look = button->interactable ? Color{0.85f, 0.85f, 0.85f, 1.0f} : Color{0.6f, 0.6f, 0.6f, 1.0f};
        add(vertices, glm::mat4(1.0f), white, look.toVec4());
      } else if (auto* slider = part.as<UISlider>()) {
        addSlider(*slider, dpi);
      } else if (auto* dropdown = part.as<UIDropdown>()) {
        addDropdown(*dropdown, dpi);
      } else if (auto* text = part.as<UIText>()) {
        const FittedText& fit = text->fitted();
        const GlTexture* texture =
            textures_.text(fit.text, textPixels(fit.fontSize, screen.dpiScale), alignmentOfAnchor(text->alignment));
        if (!texture) continue;
        Rect r = text->screenRect();
        float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
        float x = r.x + (r.width - w) * anchorColumn(text->alignment);
        float y = r.y + (r.height - h) * anchorRow(text->alignment);
        x = std::round(x);
        y = std::round(y);
        vertices = {{x, y, 0, 0, 1}, {x + w, y, 0, 1, 1}, {x + w, y + h, 0, 1, 0},
                    {x, y, 0, 0, 1}, {x + w, y + h, 0, 1, 0}, {x, y + h, 0, 0, 0}};
        if (outline && !hasImage) {
          // As common engines outline a text: four copies in the outline's colour, pushed
          // effectDistance out along each diagonal, under the text itself.
          const glm::vec2 d = glm::abs(outline->effectDistance) * dpi;
          for (const glm::vec2 corner : {glm::vec2(d.x, d.y), glm::vec2(-d.x, d.y), glm::vec2(d.x, -d.y), -d})
            add(vertices, glm::translate(glm::mat4(1.0f), glm::vec3(corner, 0.0f)), *texture,
                outline->effectColor.toVec4(), texture->uvSize(), texture->uvOrigin());
        }
        add(vertices, glm::mat4(1.0f), *texture, text->color.toVec4(), texture->uvSize(), texture->uvOrigin());
      }
    }
  }
  if (const UIRect* focused = game.ui().focused()) addFrame(focused->screenRect(), kLeastOutline * dpi, kFocus);
  addOpenList(game, dpi);
  foldBatch();
  endPass();
}

void GlDrawer::addRectangle(float x0, float y0, float x1, float y1, const GlTexture& texture, glm::vec4 color) {
  if (x1 <= x0 || y1 <= y0) return;
  interfaceVertices_ = {{x0, y0, 0, 0, 0}, {x1, y0, 0, 1, 0}, {x1, y1, 0, 1, 1},
                        {x0, y0, 0, 0, 0}, {x1, y1, 0, 1, 1}, {x0, y1, 0, 0, 1}};
  add(interfaceVertices_, glm::mat4(1.0f), texture, color);
}

void GlDrawer::addFrame(const Rect& r, float width, glm::vec4 color) {
  const GlTexture& white = this->white();
  const float x0 = r.x - width, y0 = r.y - width, x1 = r.x + r.width + width, y1 = r.y + r.height + width;
  addRectangle(x0, y0, x1, r.y, white, color);
  addRectangle(x0, r.y + r.height, x1, y1, white, color);
  addRectangle(x0, r.y, r.x, r.y + r.height, white, color);
  addRectangle(r.x + r.width, r.y, x1, r.y + r.height, white, color);
}

void GlDrawer::addTextIn(const std::string& text, int fontSize, TextAnchor alignment, const Rect& r, glm::vec4 color,
                         float dpiScale) {
  const int size = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * dpiScale)));
  const GlTexture* texture = textures_.text(text, size, alignmentOfAnchor(alignment));
  if (!texture) return;
  const float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
  const float x = std::round(r.x + (r.width - w) * anchorColumn(alignment));
  const float y = std::round(r.y + (r.height - h) * anchorRow(alignment));
  interfaceVertices_ = {{x, y, 0, 0, 1}, {x + w, y, 0, 1, 1}, {x + w, y + h, 0, 1, 0},
                        {x, y, 0, 0, 1}, {x + w, y + h, 0, 1, 0}, {x, y + h, 0, 0, 0}};
  add(interfaceVertices_, glm::mat4(1.0f), *texture, color, texture->uvSize(), texture->uvOrigin());
}

void GlDrawer::addSlider(const UISlider& slider, float dpi) {
  const Rect r = slider.screenRect();
  const bool on = slider.interactable;
  const GlTexture& white = this->white();
  // The groove across the middle, filled up to the knob, and the knob as tall as the slider.
  const float mid = r.y + 0.5f * r.height, half = std::max(2.0f * dpi, 0.16f * r.height);
  const float knob = r.height;
  const float x = r.x + 0.5f * knob + slider.normalizedValue() * std::max(0.0f, r.width - knob);
  addRectangle(r.x, mid - half, r.x + r.width, mid + half, white, faded(kGroove, on));
  addRectangle(r.x, mid - half, x, mid + half, white, faded(kFill, on));
  addRectangle(x - 0.5f * knob, r.y, x + 0.5f * knob, r.y + r.height, pictureNamed(knobPicture_, "ui/knob"),
               faded(glm::vec4(1.0f), on));
  const Rect value{r.x + r.width + kValueGap * dpi, r.y, 4.0f * r.height + 40.0f * dpi, r.height};
  addTextIn(slider.valueText(), kControlFontSize, TextAnchor::MiddleLeft, value, faded(kLightText, on), dpi);
}

void GlDrawer::addDropdown(const UIDropdown& dropdown, float dpi) {
  const Rect r = dropdown.screenRect();
  const bool on = dropdown.interactable;
  addRectangle(r.x, r.y, r.x + r.width, r.y + r.height, pictureNamed(boxPicture_, "ui/button"), faded(kBox, on));
  const float pad = 10.0f * dpi, arrow = std::min(r.height, 28.0f * dpi);
  addTextIn(dropdown.selectedText(), kControlFontSize, TextAnchor::MiddleLeft,
            Rect{r.x + pad, r.y, r.width - 2.0f * pad - arrow, r.height}, faded(kBoxText, on), dpi);
  // The arrow: a triangle pointing down at the right end.
  const float cx = r.x + r.width - pad - 0.5f * arrow, cy = r.y + 0.5f * r.height, a = 0.3f * arrow;
  interfaceVertices_ = {{cx - a, cy + 0.5f * a, 0, 0.5f, 0.5f}, {cx + a, cy + 0.5f * a, 0, 0.5f, 0.5f},
                        {cx, cy - 0.6f * a, 0, 0.5f, 0.5f}};
  add(interfaceVertices_, glm::mat4(1.0f), white(), faded(kBoxText, on));
}

void GlDrawer::addOpenList(Game& game, float dpi) {
  const UIDropdown* open = game.ui().openDropdown();
  if (!open) return;
  const GlTexture& white = this->white();
  const Rect list = open->listRect();
  addFrame(list, 2.0f * dpi, glm::vec4(0.1f, 0.1f, 0.1f, 1.0f));
  addRectangle(list.x, list.y, list.x + list.width, list.y + list.height, white, kBox);
  const float pad = 10.0f * dpi;
  for (int i = 0; i < static_cast<int>(open->options.size()); ++i) {
    const Rect row = open->optionRect(i);
    const bool chosen = i == open->value();
    if (i == game.ui().highlightedOption())
      addRectangle(row.x, row.y, row.x + row.width, row.y + row.height, white, kHighlight);
    else if (chosen)
      addRectangle(row.x, row.y, row.x + row.width, row.y + row.height, white, glm::vec4(0.85f, 0.8f, 0.68f, 1.0f));
    addTextIn(open->options[static_cast<size_t>(i)], kControlFontSize, TextAnchor::MiddleLeft,
              Rect{row.x + pad, row.y, row.width - 2.0f * pad, row.height}, faded(kBoxText, open->canChoose(i)), dpi);
  }
}

void GlDrawer::addOutline(const Rect& r, const UIOutline& outline, float dpiScale) {
  // A frame just outside the element, as wide as the outline's offset but never thinner than
  // kLeastOutline: a one-pixel line is lost on a busy battlefield and on a dense screen.
  const glm::vec2 d = glm::abs(outline.effectDistance);
  const float width = std::max(std::max(d.x, d.y), kLeastOutline) * dpiScale;
  const float x0 = r.x - width, y0 = r.y - width, x1 = r.x + r.width + width, y1 = r.y + r.height + width;
  auto strip = [&](float ax, float ay, float bx, float by) {
    interfaceVertices_ = {{ax, ay, 0, 0, 0}, {bx, ay, 0, 1, 0}, {bx, by, 0, 1, 1},
                          {ax, ay, 0, 0, 0}, {bx, by, 0, 1, 1}, {ax, by, 0, 0, 1}};
    add(interfaceVertices_, glm::mat4(1.0f), white(), outline.effectColor.toVec4());
  };
  strip(x0, y0, x1, r.y);                         // below
  strip(x0, r.y + r.height, x1, y1);              // above
  strip(x0, r.y, r.x, r.y + r.height);            // left
  strip(r.x + r.width, r.y, x1, r.y + r.height);  // right
}

void GlDrawer::drawPointer(Game& game) {
  const PointerPicture& picture = game.ui().pointerPicture();
  // The system's pointer shows exactly while no picture stands in for it.
  const bool systemPointer = picture.texture.empty();
  if (systemPointer != systemPointerShown_ && SDL_WasInit(SDL_INIT_VIDEO) && !dry_) {
    SDL_ShowCursor(systemPointer ? SDL_ENABLE : SDL_DISABLE);
    systemPointerShown_ = systemPointer;
  }
  if (systemPointer) return;
  const Screen& screen = game.screen();
  const float size = kPointerPixels * screen.dpiScale;
  const glm::vec2 at = game.input().mousePosition();
  // The hot spot counts from the picture's top-left corner; screen points from the bottom.
  const float x0 = at.x - picture.hotSpot.x * size, y1 = at.y + picture.hotSpot.y * size;
  const float x1 = x0 + size, y0 = y1 - size;
  beginPass(glm::ortho(0.0f, static_cast<float>(screen.width), 0.0f, static_cast<float>(screen.height)));
  interfaceVertices_ = {{x0, y0, 0, 0, 0}, {x1, y0, 0, 1, 0}, {x1, y1, 0, 1, 1},
                        {x0, y0, 0, 0, 0}, {x1, y1, 0, 1, 1}, {x0, y1, 0, 0, 1}};
  add(interfaceVertices_, glm::mat4(1.0f), pictureNamed(pointerPicture_, picture.texture), glm::vec4(1.0f));
  foldBatch();
  endPass();
}

void GlDrawer::drawGui(Game& game) {
  ImGui::SetCurrentContext(gui_);  // left current: the replay view's overlay draws in it after
  const auto& commands = game.gui().commands();
  for (const Gui::Command& command : commands) {
    const GuiRect& r = command.rect;
    const float look[14] = {static_cast<float>(command.kind), r.x, r.y, r.width, r.height,
                            static_cast<float>(command.style.fontSize), command.style.background.r,
                            command.style.background.g, command.style.background.b, command.style.background.a,
                            command.style.textColor.r, command.style.textColor.g, command.style.textColor.b,
                            command.style.textColor.a};
    fold(look, sizeof look);
    fold(command.text.data(), command.text.size());
    const int anchor = static_cast<int>(alignmentOf(command));
    fold(&anchor, sizeof anchor);
    if (tracking_) foldGuiTiles(look, sizeof look, command.text, r.x, r.y, r.width, r.height, game.screen().height);
  }
  // A frame without GUI (most of them) opens no GUI frame: its start, its render and the GL
  // state its backend saves and restores would draw nothing, and Dear ImGui's font texture
  // and shaders are made at its first frame, which a conquest battle never needs.
  if (!imgui_ || dry_ || commands.empty()) return;
  const Screen& screen = game.screen();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(screen.width), static_cast<float>(screen.height));
  io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
  io.DeltaTime = std::max(1e-4f, game.clock().unscaledDeltaTime());
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  ImDrawList* list = ImGui::GetForegroundDrawList();
  ImFont* font = ImGui::GetFont();
  for (const Gui::Command& command : commands) {
    const GuiRect& r = command.rect;
    ImVec2 min(r.x, r.y), max(r.x + r.width, r.y + r.height);
    const float size = (command.style.fontSize > 0 ? static_cast<float>(command.style.fontSize) : kGuiFontPixels) *
                       screen.dpiScale;
    switch (command.kind) {
      case Gui::Command::Kind::Box:
        list->AddRectFilled(min, max, imColor(tint({0.12f, 0.12f, 0.14f, 0.85f}, command.style.background)), 4.0f);
        list->AddRect(min, max, imColor({0.5f, 0.5f, 0.55f, 1.0f}), 4.0f);
        break;
      case Gui::Command::Kind::Button:
        list->AddRectFilled(min, max, imColor(tint({0.30f, 0.32f, 0.38f, 0.95f}, command.style.background)), 4.0f);
        list->AddRect(min, max, imColor({0.65f, 0.65f, 0.7f, 1.0f}), 4.0f);
        break;
      case Gui::Command::Kind::Label:
        break;
    }
    if (command.text.empty()) continue;
    const TextAnchor anchor = alignmentOf(command);
    ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, command.text.c_str());
    const float pad = command.kind == Gui::Command::Kind::Label ? 0.0f : 4.0f;
    float x = r.x + pad + (r.width - 2.0f * pad - extent.x) * anchorColumn(anchor);
    float y = r.y + pad + (r.height - 2.0f * pad - extent.y) * (1.0f - anchorRow(anchor));
    list->PushClipRect(min, max, true);
    list->AddText(font, size, ImVec2(std::round(x), std::round(y)), imColor(tint({0.95f, 0.95f, 0.95f, 1.0f},
                  command.style.textColor)), command.text.c_str());
    list->PopClipRect();
  }
  ImGui::Render();
  const ImDrawData* data = ImGui::GetDrawData();
  for (int i = 0; i < data->CmdListsCount; ++i) drawCalls_ += data->CmdLists[i]->CmdBuffer.Size;
  if (damaged_.empty())
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  else
    renderGuiInDamage(screen.height);
  glUseProgram(plain_.id);
}

void GlDrawer::renderGuiInDamage(int screenHeight) {
  // Each list's commands are repeated once for each damaged rectangle, clipped to it (GUI
  // rectangles count from the top), and drawn in one go: the GUI's vertices are uploaded
  // once, not once a rectangle (a software renderer would finish every draw before each
  // upload). The lists get their own commands back after.
  ImDrawData* data = ImGui::GetDrawData();
  if (!guiCommands_) guiCommands_ = std::make_unique<GuiCommands>();
  std::vector<ImVector<ImDrawCmd>>& lists = guiCommands_->lists;
  lists.resize(static_cast<size_t>(std::max(0, data->CmdListsCount)));
  for (int i = 0; i < data->CmdListsCount; ++i) {
    ImVector<ImDrawCmd>& commands = data->CmdLists[i]->CmdBuffer;
    ImVector<ImDrawCmd>& own = lists[static_cast<size_t>(i)];
    own.swap(commands);
    commands.resize(0);
    for (const glm::ivec4& r : damaged_) {
      const ImVec4 in(static_cast<float>(r.x), static_cast<float>(screenHeight - r.y - r.w),
                      static_cast<float>(r.x + r.z), static_cast<float>(screenHeight - r.y));
      for (const ImDrawCmd& command : own) {
        const ImVec4& c = command.ClipRect;
        ImDrawCmd cut = command;
        cut.ClipRect = ImVec4(std::max(c.x, in.x), std::max(c.y, in.y), std::min(c.z, in.z), std::min(c.w, in.w));
        if (cut.ClipRect.z > cut.ClipRect.x && cut.ClipRect.w > cut.ClipRect.y) commands.push_back(cut);
      }
    }
  }
  ImGui_ImplOpenGL3_RenderDrawData(data);
  for (int i = 0; i < data->CmdListsCount; ++i) data->CmdLists[i]->CmdBuffer.swap(lists[static_cast<size_t>(i)]);
}

}  // namespace outposts
