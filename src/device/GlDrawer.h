// GlDrawer: draws a Game's render data with OpenGL ES 3.0, once per frame, in the frame's
// drawing stage (install it with Game::setDrawer). Owned by the runner; needs the window's
// GL context current from construction to destruction.
//
// What it draws, in this order, into the whole drawable:
//  1. every live camera in increasing depth (Camera::main is one of them), each into its
//     viewport: the first clears the screen to its background, later ones clear depth only
//     (or, drawing into part of the screen, that part to their background); no camera: the
//     render settings' clear colour. Through each: the visible Renderers of active objects, the
//     opaque ones first in creation order, then the see-through ones (alpha below 1, or a
//     texture with transparent texels, and all TextMesh text) by sortingOrder, then far
//     to near, and items at the same distance grouped by texture (platform/DrawOrder.h).
//
// The static layer: a camera's renderers marked staticLayer (the ground and what lies still
// on it) are drawn first, under everything else it draws. For the first camera (the one that
// clears the screen) in a pass without per-pixel lights, their batch is drawn once into a
// picture of the camera's size, the static layer, and while the batch stays the same (every
// vertex, colour, texture and the camera's view, checked by a signature each frame) that
// picture is copied into the frame instead of drawing them again: a software renderer spares
// the ground's filtering and every route segment's blending. A batch is drawn into the layer
// once it has been the same for two frames running; one that changes every frame (a camera
// sweeping) is drawn straight into the frame, as it would be without the layer. Static
// renderers are drawn into the layer in their usual order, without depth against each other.
//
// Drawing is batched: meshes are transformed on the CPU into one stream of vertices, and
// each run of items with the same texture is one GL draw call (texts share an atlas), so a
// battle of a hundred columns takes a few dozen calls, not hundreds. The objects are walked
// once a frame, whatever the number of cameras: what they draw is gathered by kind, and
// each camera only orders and batches that.
//  2. the retained interface (UIImage, UIText, UIButton, UISlider, UIDropdown) in stacking
//     order (UI.h: by layer, then creation), screen pixels. An enabled UIOutline frames its
//     object's image (or bare button) in its effectColor, just outside the element,
//     |effectDistance| wide but at least kLeastOutline points; on an object with a text and
//     no image it outlines the text's letters instead. A slider is a groove, its fill up to
//     the value and a round knob, with its value (UISlider::valueText) written just right of
//     its rectangle; a drop-down a light box with the chosen option's text and an arrow.
//     Controls that are not interactable are drawn faded. The control with the keyboard's
//     focus is framed; an open drop-down's list, its highlighted option marked and its
//     greyed options faded, lies over every element.
//  3. the immediate-mode GUI list of this frame, through Dear ImGui.
//  4. the pointer picture that UISystem holds, kPointerPixels points a side, its hot spot on
//     the mouse position, over everything; while it holds one the system's pointer is
//     hidden, and shown again when it holds none.
//
// Built-in meshes, in the object's local space:
//   "quad"  1 x 1 in the x-z plane, facing +y (so it is seen from above by the top-down
//           camera without turning the object); texture u along +x, v along +z
//   "disc"  radius 0.5 in the x-z plane, facing +y
//   "ring"  from radius 0.4 to 0.5 in the x-z plane, facing +y
//   "bar"   a health bar: a billboard facing the camera, 1 wide and 0.15 tall at object
//           scale 1 (x and y of its object's world scale stretch it), centred on its object.
//           Its left part, material.textureScale.x (0..1) of its width, is the fill in the
//           material's colour; the rest is dark. Not lit, textures ignored.
//   "model/..."  the castle battle's low-polygon models (art/Models.h lists them): per-part
//           colours tinted by the material, flat-shaded, lit per face. Units are posed by the
//           Animator on their object or the nearest of its ancestors that has one. A unit is
//           drawn its model's drawScale times its size about its object's position (its
//           feet), and so is everything its object's children draw (its health bar,
//           selection ring, held arrow); colliders, picking and navigation keep the true
//           size.
//   other names: drawn as "quad"
// Cameras draw into their viewport (Camera::viewport, normalized screen units from the
// bottom-left): the lens's aspect is the viewport's, and a camera drawing into part of the
// screen clears that part to its background first, so a minimap is a picture of its own.
// Lighting: each flat mesh is tinted by the scene's ambient light plus its directional
// lights on the side facing the camera, at most white; a scene with no Light is unlit.
// Point and spot lights light each pixel (a second, lit shader, used only by camera passes
// of scenes that have such lights): the kMostLights nearest the camera of each kind, with
// a falloff of (1 - distance / range) squared, a spot's cone of spotAngle degrees (full
// angle) along its object's forward, softened over the outer fifth of its half-angle.
// Text is not lit.
//
// The render settings (Render.h) are read every frame and what changed is applied: the
// pictures' mip levels and anisotropy, a multisampled framebuffer (made when first asked
// for, made again when the screen's size changes) that the whole frame is drawn into and
// that is resolved at its end into the framebuffer bound when draw() began (the window's,
// or a screenshot's offscreen target), blob shadows ("fx/shadow" on the ground under every
// model, round under units, the part's footprint under castle parts, fading out towards
// shadowDistance from the camera), and the per-pixel lights by quality level. The device's
// abilities (most samples, anisotropy) are written into RenderSettings::abilities each
// frame; a multisampled frame that cannot be resolved switches multisampling off for good
// and reports no samples.
//
// World text (TextMesh) lies in its object's x-y plane, its letters' tops towards +y, and
// is read by a camera looking along the object's forward (+z), as world text is in common
// engines: turn the object 90 degrees about x to lay it flat, readable from above. A line
// of text is characterSize * 0.1 * (fontSize, or 10 when 0) world units tall, so with
// fontSize 0 a line is characterSize units.
//
// Graphs the game puts on its board (platform/LineGraph.h, PaintedGraphs) are painted by the
// art layer into the texture of their name before the frame is drawn, and again whenever
// their revision changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <glm/vec3.hpp>

#include "art/Model.h"
#include "art/Models.h"
#include "device/FrameDamage.h"
#include "device/FrameRecall.h"
#include "device/GlTextures.h"
#include "device/KeptFrame.h"
#include "device/StaticLayer.h"
#include "platform/DrawOrder.h"

struct ImGuiContext;

namespace outposts {

class Camera;
class Game;
class Light;
class Object;
class Renderer;
class TextMesh;
class UIOutline;
class UIDropdown;
class UIImage;
class UIRect;
class UISlider;
struct CameraView;
struct Color;
struct Rect;
struct Screen;
enum class TextAnchor;

class GlDrawer {
 public:
  static constexpr int kMostLights = 4;  // point lights, and spot lights, lit at once
  static constexpr float kLeastOutline = 3.0f;   // points: the thinnest outline drawn
  static constexpr float kPointerPixels = 32.0f;  // points: the side of a pointer picture

  GlDrawer();
  GlDrawer(const GlDrawer&) = delete;
  GlDrawer& operator=(const GlDrawer&) = delete;
  ~GlDrawer();

  // One frame of the game into the current framebuffer, sized as game.screen() says.
  void draw(Game& game);

  GlTextures& textures() { return textures_; }
  // GL draw calls of the last draw(), Dear ImGui's included.
  int drawCalls() const { return drawCalls_; }
  // Frames the same as the last one drawn are not drawn again (the window keeps showing it):
  // after a frame drawn the same as the one before, each frame is first worked out without
  // GL, to a signature of everything it would draw, and drawn only when that differs. Off by
  // default (an offscreen picture is read back every time); the window's output turns it on.
  void setSkipsRepeats(bool on) { skipsRepeats_ = on; }
  // Whether the last draw() drew (false: it was the same as the one before and was skipped).
  bool drewLastFrame() const { return drew_; }
  // The next draw() draws whatever it finds: the window lost what it showed (it was
  // uncovered, or shown again).
  void redrawNext() { redraw_ = true; }
  // Only what changed is drawn again: each frame is first worked out without GL, to a
  // signature of each tile of the screen (device/FrameDamage.h), drawn into a picture of the
  // drawer's own that keeps it (device/KeptFrame.h), in the rectangles whose tiles differ
  // from the last frame (the whole frame when much differs), and copied whole into the
  // framebuffer bound when draw() began. Off by default (an offscreen picture is drawn whole
  // each time); the window's output turns it on.
  void setDrawsDamage(bool on) { drawsDamage_ = on; }
  bool drawsDamage() const { return drawsDamage_; }
  // The framebuffer bound when draw() begins keeps what is drawn into it until the next
  // draw() (a window shown by copying its back buffer, never swapping it): the damage is
  // drawn straight into it, and the drawer keeps no picture of its own.
  void setTargetKeepsPicture(bool on);
  // What the last draw() drew again, with damage tracking on: nothing, its rectangles, or all.
  const FrameDamage::Damage& lastDamage() const { return lastDamage_; }
  // Frames drawn with damage tracking since construction, by what they drew again, and the
  // share of the screen the partly drawn ones drew, summed.
  struct DamageCounts {
    long whole = 0, part = 0, none = 0;
    double partShare = 0.0;
  };
  const DamageCounts& damageCounts() const { return damageCounts_; }
  // The renderers whose looks are remembered from the last frame gathered (what a renderer
  // gone must not be among).
  size_t lookCount() const { return looks_.size(); }
  size_t spriteCount() const { return sprites_.size(); }  // the same for interface images
  // How often the static layer was drawn into its picture since construction, and whether
  // the last draw() showed the picture instead of drawing the static renderers.
  int staticLayerDraws() const { return staticLayer_.draws(); }
  bool staticLayerShown() const { return staticLayer_.shown(); }

 private:
  struct Vertex {
    float x, y, z, u, v;
  };
  struct Mesh {
    unsigned vao = 0, vbo = 0;
    int count = 0;
    std::vector<Vertex> vertices;  // a copy for the batch
  };
  struct BatchVertex {
    float x, y, z, u, v;
    uint8_t r, g, b, a;
    uint8_t lr, lg, lb, lit;  // the lit path: ambient and directional light; lit 0: not lit
    int8_t nx, ny, nz, pad;   // the lit path: the side's normal, facing the camera
  };
  // The light a flat mesh's seen side gets from ambient and directional lights, and its normal.
  struct SurfaceLight {
    glm::vec3 base;
    glm::vec3 normal;
  };
  struct Program {
    unsigned id = 0;
    int mvp = -1, tint = -1, uvScale = -1, uvOffset = -1, texture = -1;
  };
  struct LightUniforms {
    int pointCount = -1, pointPosition = -1, pointColor = -1;
    int spotCount = -1, spotPosition = -1, spotColor = -1, spotDirection = -1, spotCone = -1;
  };
  struct NearLight {  // a point or spot light of the scene
    const Light* light;
    glm::vec3 position;
    float distance;  // from the camera
  };
  struct Drawable;
  struct Sun {  // a directional light of the scene
    glm::vec3 towards;  // from the surface to the light
    glm::vec3 color;
  };

  static Program makeProgram(const char* vertexSource, const char* fragmentSource);
  // The lit program, made the first time a scene with lights draws: most scenes have none,
  // and the first frame need not wait for its compiling.
  const Program& litProgram();
  // Sorts nearLights_ nearest first and hands the nearest of each kind to the lit shader.
  void useNearLights();

  Mesh makeMesh(const std::vector<Vertex>& vertices);
  const Mesh& meshFor(const std::string& name) const;
  // The frame's stages. Gathering walks the objects once a frame and keeps what they draw by
  // kind (cameras, lights, drawables), with all that no camera changes; each camera then
  // opens its viewport, takes its nearest lights, orders the drawables for its view, and
  // batches and draws them.
  // The frame, or without GL (dry_) only its signature, which it returns either way.
  uint64_t drawFrame(Game& game);
  // Folds into the frame's signature: bytes, and the batch of the pass about to end.
  // foldWide: what every pixel depends on, into the damage's frame-wide signature too.
  void fold(const void* bytes, size_t size);
  void foldWide(const void* bytes, size_t size);
  void foldBatch();
  // Damage tracking: the frame worked out without GL, then drawn where it differs.
  void drawTracked(Game& game);
  void countDamage(const Screen& screen);
  // The batch's triangles, and a GUI command, into the tiles they cover.
  void foldTiles();
  void foldGuiTiles(const void* look, size_t size, const std::string& text, float x, float y, float width,
                    float height, int screenHeight);
  // Runs `draw` once, or, when only damaged rectangles are drawn, once in each of them (inside
  // `clip`, the pixels x, y, width, height the pass is scissored to when `clipped`), with the
  // scissor on it.
  template <class Draw>
  void eachDamaged(const glm::ivec4& clip, bool clipped, Draw&& draw);
  void renderGuiInDamage(int screenHeight);
  void gatherFrame(Game& game);
  void gatherRenderer(const Renderer& renderer);
  // The index in looks_ of what `renderer` looks like this frame: last frame's entry when it
  // is the same renderer and its names have not changed, else one resolved anew.
  size_t recallLook(const Renderer& renderer);
  // The picture of no texture (plain white), asked for when first needed.
  const GlTexture& white();
  void gatherText(const TextMesh& text);
  void gatherLight(const Light& light);
  // The drawables' textures, asked for once a frame when the first camera draws.
  void resolvePictures();
  // Paints the game's graphs (platform/LineGraph.h) whose revision is new into their textures.
  void paintGraphs(Game& game);
  void drawCamera(Game& game, Camera& camera, bool first);
  // Clears the camera's part of the screen and draws into it; false when that part is empty.
  // `area`: that part, in pixels (x, y, width, height).
  bool openViewport(const Screen& screen, const Camera& camera, bool first, CameraView& view, glm::ivec4& area);
  // The point and spot lights nearest the camera, for the lit shader.
  void lightForCamera(const CameraView& view);
  // slots_: the drawables in the order of platform/DrawOrder.h, the opaque ones first.
  void orderForCamera(const CameraView& view, glm::vec3 cameraForward);
  // Batches the slots [from, to).
  void batchItems(const CameraView& view, glm::vec3 cameraForward, size_t from, size_t to);
  // The static items' batch of the first camera: drawn into the frame (drawn as it stands),
  // into the static layer and copied from it, or not drawn and copied from the layer.
  void drawStaticBatch(const glm::ivec4& viewport, const Color& background);
  // A signature of the pass's batch and of what else the static layer's picture depends on.
  uint64_t staticSignature(const glm::ivec4& viewport, const Color& background) const;
  // The depth of the static batch's opaque part, without its colour, into the frame; the batch
  // is used up.
  void giveStaticDepth();
  // The depth to clear the frame to when the opaque part of the static batch is one quad that
  // covers the whole viewport at one depth (the ground under an orthographic camera).
  bool coveringDepth(float& depth) const;
  // Puts the layer's picture into the viewport as a quad: into the multisampled framebuffer,
  // which takes no copy of a plain picture, and into a frame that tracks its damage.
  void drawStaticLayerQuad();
  void addRenderer(const Drawable& drawable, const CameraView& view, glm::vec3 cameraForward);
  void addText(const Drawable& drawable);
  // The light of the side of a flat mesh that the camera sees: ambient and directional
  // lights (the lit path adds the others per pixel), and that side's normal.
  SurfaceLight lightOn(const Drawable& drawable, glm::vec3 cameraForward) const;
  void drawInterface(Game& game);
  void drawGui(Game& game);
  void drawPointer(Game& game);
  // The interface's pieces, into its batch.
  void addRectangle(float x0, float y0, float x1, float y1, const GlTexture& texture, glm::vec4 color);
  void addTextIn(const std::string& text, int fontSize, TextAnchor alignment, const Rect& rect, glm::vec4 color,
                 float dpiScale);
  void addSlider(const UISlider& slider, float dpiScale);
  void addDropdown(const UIDropdown& dropdown, float dpiScale);
  void addOpenList(Game& game, float dpiScale);
  void addFrame(const Rect& rect, float width, glm::vec4 color);
  // This frame's render settings: filtering, shadows, lights; the abilities reported.
  void applySettings(Game& game);
  // Binds the multisampled framebuffer for the frame (false: multisampling is off or not to
  // be had, and the frame goes straight to its target), and resolves it into the target.
  bool beginMultisampled(const Screen& screen, int samples);
  void resolveMultisampled(const Screen& screen);
  void releaseMultisampled();
  void addShadow(const Drawable& drawable, const CameraView& view);
  // Where a model's blob shadow lies (a "quad" placed on the ground); `figure`: round.
  glm::mat4 shadowPlace(const Model& model, const glm::mat4& place, glm::vec3 feet, bool figure);
  // The frame of a UIOutline around an element's rectangle, into the interface's batch.
  void addOutline(const Rect& rect, const UIOutline& outline, float dpiScale);
  // The batch of a pass (a camera's view, the interface): add() appends vertices placed by
  // `model`, in runs of one texture and one blend mode (blend_); endPass() uploads them all
  // at once and draws each run with one call.
  void beginPass(const glm::mat4& viewProjection);
  // `light`: the surface is lit (per pixel in a lit pass, else by tinting `tint` here).
  void add(const std::vector<Vertex>& vertices, const glm::mat4& model, const GlTexture& texture, glm::vec4 tint,
           glm::vec2 uvScale = glm::vec2(1.0f), glm::vec2 uvOffset = glm::vec2(0.0f),
           const SurfaceLight* light = nullptr);
  // `keep`: the batch stays, to be drawn again.
  void endPass(bool keep = false);
  // A model's parts, turned about their joints by `pose`, placed by `world`, each face lit
  // by the ambient and directional lights of the camera pass (suns_).
  void addModel(const Model& model, const Pose& pose, const glm::mat4& world, const GlTexture& texture,
                glm::vec4 tint);
  // A "bar" billboard facing the camera of the pass, its centre moved by `place`, its size
  // multiplied by `grow`.
  void addBar(const Renderer& renderer, const glm::quat& cameraRotation, const glm::mat4& place, float grow);
  // Where a unit's drawing puts what `object` draws: a scaling about the feet of the unit it
  // is or belongs to (the nearest of it and its ancestors drawn as a figure); else identity.
  glm::mat4 figurePlace(const Object& object);
  void startRun(const GlTexture& texture);
  struct Run {
    unsigned texture;
    int first, count;
    bool blend;  // see-through: blended, no depth writes
  };

  GlTextures textures_;
  ModelCache models_;
  // Gathered once a frame.
  std::vector<Camera*> cameras_;         // usable ones, in increasing depth
  std::vector<Sun> suns_;
  std::vector<NearLight> sceneLights_;   // point and spot lights that reach anything
  std::vector<Drawable> drawables_;      // renderers and world texts, in creation order
  // What a renderer's names (its mesh and its material's texture) resolved to, kept from one
  // frame to the next (FrameRecall.h) so that a frame looks up nothing by name unless a name
  // changed; a renderer gone leaves no entry behind.
  struct Look {
    std::string mesh, texture;  // the names the rest was resolved from
    const Mesh* shape = nullptr;          // the built-in mesh it is drawn with
    const Model* model = nullptr;         // or the model
    bool bar = false;                     // or a health bar
    bool own = false;                     // a bar or a model: colours of its own, no picture
    const GlTexture* drawn = nullptr;     // what it is grouped by and drawn with (resolvePictures)
    const GlTexture* material = nullptr;  // its material's picture (resolvePictures)
  };
  FrameRecall<uint64_t, Look> looks_;  // by the object's serial: an address may be reused
  // The picture an interface image's sprite names, kept from frame to frame in the same way,
  // by stacking layer and serial.
  struct SpriteLook {
    std::string sprite;
    const GlTexture* picture = nullptr;
  };
  FrameRecall<std::pair<int, uint64_t>, SpriteLook> sprites_;
  const GlTexture& spritePicture(const UIImage& image, int layer);
  const GlTexture* white_ = nullptr;
  // A picture one place asks for by a name that seldom changes: looked up when it does.
  struct NamedPicture {
    std::string name;
    const GlTexture* picture = nullptr;
  };
  const GlTexture& pictureNamed(NamedPicture& slot, std::string_view name);
  NamedPicture knobPicture_, boxPicture_, pointerPicture_;
  const GlTexture* shadowPicture_ = nullptr;
  bool picturesResolved_ = false;
  glm::vec3 ambient_{1.0f};
  bool anyLight_ = false;       // the scene has a Light: surfaces are lit
  Program plain_, lit_;
  LightUniforms lights_;
  std::vector<NearLight> nearLights_;  // of this camera pass, nearest first
  bool litPass_ = false;  // this pass draws with lit_
  Mesh quad_, disc_, ring_, textQuad_;
  bool imgui_ = false;
  ImGuiContext* gui_ = nullptr;  // its own GUI context, made current for its GUI pass
  bool systemPointerShown_ = true;  // as SDL starts
  std::vector<DrawKey> keys_;    // the drawables' (resolvePictures), in their order
  std::vector<DrawSlot> slots_;  // of this camera pass
  int drawCalls_ = 0;
  std::vector<BatchVertex> batch_;
  std::vector<Run> runs_;
  bool blend_ = true;
  std::vector<Mesh> passBuffers_;  // one per pass of a frame
  size_t passIndex_ = 0;
  glm::mat4 passMvp_{1.0f};
  std::vector<Vertex> interfaceVertices_;
  std::vector<std::pair<int, const Object*>> interfaceOrder_;  // (layer, object), drawing order

  // The device's abilities, asked for once.
  int mostSamples_ = 0;
  bool anisotropyExtension_ = false;
  float mostAnisotropy_ = 1.0f;
  struct Multisampled {
    unsigned framebuffer = 0, color = 0, depth = 0;
    int samples = 0, width = 0, height = 0;
    int target = 0;      // the framebuffer it resolves into
    bool active = false;  // this frame draws into it
    bool broken = false;  // it could not be made or resolved: no multisampling from now on
  } multisampled_;
  StaticLayer staticLayer_;
  // Damage tracking.
  bool drawsDamage_ = false;
  bool tracking_ = false;  // this dry frame folds into damage_
  bool keeping_ = false;   // this frame is drawn into a picture that keeps it: kept_ or the target
  bool intoKept_ = false;  // ... into kept_
  bool targetKeeps_ = false;  // setTargetKeepsPicture
  bool targetHeld_ = false;   // the target holds the last frame drawn
  unsigned heldTarget_ = 0;
  bool intoLayer_ = false;  // drawing into the static layer's picture: not scissored to the damage
  FrameDamage damage_;
  FrameDamage::Damage lastDamage_;
  DamageCounts damageCounts_;
  std::vector<glm::ivec4> damaged_;  // this frame's rectangles; empty: the whole frame
  struct GuiCommands;  // the GUI lists' own commands, while theirs are cut to the damage
  std::unique_ptr<GuiCommands> guiCommands_;
  KeptFrame kept_;
  StaticLayer::Use foreseen_ = StaticLayer::Use::Straight;
  glm::ivec4 passArea_{0};  // the pixels the pass draws into
  bool passClipped_ = false;  // ... scissored to them
  uint64_t passOrdinal_ = 0;
  // Repeated frames.
  bool skipsRepeats_ = false;
  bool dry_ = false;    // this frame is worked out without GL
  bool signs_ = true;   // fold() adds to the frame's signature
  bool drew_ = true;    // the last draw() drew
  bool redraw_ = true;  // the next draw() draws
  int repeats_ = 0;     // frames drawn in a row the same as the one before them
  uint64_t lastFrame_ = 0, frameSignature_ = 0;
  int textureLimit_ = 0, anisotropic_ = 0;  // the settings the layer's picture was filtered by
  // From this frame's settings.
  bool shadows_ = false;
  float shadowGrow_ = 1.0f;
  float shadowDistance_ = 50.0f;
  bool perPixelLights_ = true;
  std::unordered_map<const Model*, glm::vec4> footprints_;  // (min x, min z, max x, max z)
  std::unordered_map<std::string, uint64_t> paintedGraphs_;  // the revision each graph was painted at
};

}  // namespace outposts
