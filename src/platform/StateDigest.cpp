/*
 * Boils a game, or a run of bytes, down to 64 bits by feeding it word by word to a DigestBuilder.
 * Texts, floats, vectors and quaternions are all broken into words that end in addWord, which
 * stirs each into the state left by the one before. The order of the calls is therefore part of
 * the result: adding, dropping or swapping one changes the digests, and they no longer match those
 * stored earlier.
 */
#include "platform/StateDigest.h"

#include <bit>

#include "platform/Game.h"
#include "platform/Render.h"

namespace outposts {
namespace {

// SplitMix64's finaliser: a bijection of 64 bits in which every input bit reaches every
// output bit. Folding each word through it keeps two states apart once they have parted.
uint64_t mix(uint64_t x) {
  x ^= x >> 30u;
  x *= 0xbf58476d1ce4e5b9ull;
  x ^= x >> 27u;
  x *= 0x94d049bb133111ebull;
  x ^= x >> 31u;
  return x;
}

// Small numbers that mark what follows, so that a renderer's colour cannot pass for a
// text's bytes when one object has the one and another the other.
constexpr uint64_t kObjectMark = 1, kRendererMark = 2, kTextMark = 3, kEngineMark = 4;

void addComponents(DigestBuilder& digest, const Object& object) {
  for (const auto& component : object.components()) {
    if (const auto* renderer = dynamic_cast<const Renderer*>(component.get())) {
      // The flags use bits 4 and 5, clear of the marks 1 to 4: an enabled, visible renderer gives
      // 0x32.
      digest.addWord(kRendererMark | (renderer->enabled() ? 0x10u : 0u) | (renderer->visible ? 0x20u : 0u));
      const Color& c = renderer->material.color;
      digest.addFloat(c.r);
      digest.addFloat(c.g);
      digest.addFloat(c.b);
      digest.addFloat(c.a);
    } else if (const auto* text = dynamic_cast<const TextMesh*>(component.get())) {
      digest.addWord(kTextMark);
      digest.addText(text->text);
    }
  }
}

void addObject(DigestBuilder& digest, const Object& object) {
  digest.addWord(kObjectMark | (object.activeSelf() ? 0x10u : 0u) | (object.activeInHierarchy() ? 0x20u : 0u));
  digest.addText(object.name());
  digest.addText(object.tag());
  digest.addVec3(object.position());
  digest.addQuat(object.rotation());
  digest.addVec3(object.lossyScale());
  addComponents(digest, object);
}

}  // namespace

void DigestBuilder::addWord(uint64_t word) {
  // For a given state, different words give different new states, since both the xor and mix can
  // be undone.
  state_ = mix(state_ ^ word);
  ++words_;
}

void DigestBuilder::addText(std::string_view text) {
  addWord(text.size());
  uint64_t word = 0;
  size_t filled = 0;
  for (unsigned char ch : text) {
    // The first byte goes lowest whatever the machine's byte order, so "ab" adds 2, then 0x6261.
    word |= static_cast<uint64_t>(ch) << (8u * filled);
    if (++filled == 8) {
      addWord(word);
      word = 0;
      filled = 0;
    }
  }
  // Empty text, or a length divisible by 8, leaves no tail to add.
  if (filled > 0) addWord(word);
}

void DigestBuilder::addFloat(float value) { addWord(std::bit_cast<uint32_t>(value)); }

void DigestBuilder::addDouble(double value) { addWord(std::bit_cast<uint64_t>(value)); }

void DigestBuilder::addVec3(glm::vec3 v) {
  addFloat(v.x);
  addFloat(v.y);
  addFloat(v.z);
}

void DigestBuilder::addQuat(glm::quat q) {
  addFloat(q.w);
  addFloat(q.x);
  addFloat(q.y);
  addFloat(q.z);
}

// mix(0) is 0, so zero words would leave a zero state unchanged; the count still tells such
// sequences apart.
uint64_t DigestBuilder::value() const { return mix(state_ ^ mix(words_)); }

uint64_t stateDigest(const Game& game) {
  DigestBuilder digest;
  digest.addText(game.activeSceneName());
  uint64_t counted = 0;
  // This must apply the same test as the loop below, or the count would not match the objects that
  // follow it.
  for (const auto& object : game.objects()) counted += object->perScreenInHierarchy() ? 0 : 1;
  digest.addWord(counted);
  for (const auto& object : game.objects())
    if (!object->perScreenInHierarchy()) addObject(digest, *object);
  digest.addWord(kEngineMark);
  digest.addWord(game.random().state());
  const Clock& clock = game.clock();
  digest.addWord(clock.frameCount());
  digest.addDouble(clock.preciseTime());
  digest.addFloat(clock.timeSinceLevelLoad());
  digest.addFloat(clock.timeScale());
  return digest.value();
}

uint64_t bytesDigest(std::string_view bytes) {
  DigestBuilder digest;
  digest.addText(bytes);
  return digest.value();
}

}  // namespace outposts
