/*
 * Mixes the entries into 16-bit frames, moving every gain a small step per frame toward its
 * target. The game's calls only add entries or set flags and targets; mix() does the fading,
 * advances the entries and erases the finished ones. A streamed track passes from addTrack(),
 * which stores its plan, to feed(), which gives entries their feeds, to fill(), which makes the
 * frames that mix() takes. The private helpers lock nothing: their callers hold mutex_, which is
 * not recursive, so a helper must not call a public method.
 */
#include "device/MusicDeck.h"

#include <algorithm>
#include <cmath>

namespace outposts {

namespace {

// Never overshoots: from 0.5 toward 0 with `down` 0.25 it gives 0.25, then exactly 0. The tests
// for a gain or master of 0 rely on that landing.
float toward(float value, float target, float up, float down) {
  return value + std::clamp(target - value, -down, up);
}

}  // namespace

// Frame `at` of a track: from its samples, or the next of its feed's. False when a feed
// had not made it in time (silence).
bool MusicDeck::frameOf(const Track& track, TrackFeed* feed, size_t at, float& left, float& right) {
  // Only samples are looked up by `at`. A feed hands out its frames in sequence, so it has to be
  // asked once for each frame its entry advances.
  if (track.samples) {
    left = (*track.samples)[2 * at];
    right = (*track.samples)[2 * at + 1];
    return true;
  }
  int16_t l = 0, r = 0;
  const bool made = feed && feed->take(l, r);
  left = l;
  right = r;
  return made;
}

namespace {

}  // namespace

// Skips leaving entries, so a source that restarted its track finds the new entry and not the one
// still fading out.
MusicDeck::Entry* MusicDeck::find(const void* source) {
  for (Entry& e : entries_)
    if (e.source == source && !e.leaving) return &e;
  return nullptr;
}

const MusicDeck::Entry* MusicDeck::find(const void* source) const {
  for (const Entry& e : entries_)
    if (e.source == source && !e.leaving) return &e;
  return nullptr;
}

// A track of 0 frames counts as not arrived, which covers null samples and a plan refused for its
// rate.
const MusicDeck::Track* MusicDeck::trackOf(const std::string& name) const {
  auto it = tracks_.find(name);
  return it == tracks_.end() || it->second.frames == 0 ? nullptr : &it->second;
}

bool MusicDeck::playable(const Entry& e) const {
  const Track* t = trackOf(e.track);
  return t && (!t->plan || (e.calmFeed && e.calmFeed->started()));
}

// May be called repeatedly: it adds only feeds that are still missing. A tense layer of another
// length gets none, since it could not stay in step.
void MusicDeck::feed(Entry& e) {
  const Track* calm = trackOf(e.track);
  if (!calm || !calm->plan) return;
  if (!e.calmFeed) e.calmFeed = std::make_shared<TrackFeed>(calm->plan, 0);
  // A layer that arrives later joins where its track is.
  const Track* tense = e.tenseLayer.empty() ? nullptr : trackOf(e.tenseLayer);
  if (tense && tense->plan && !e.tenseFeed && tense->frames == calm->frames)
    e.tenseFeed = std::make_shared<TrackFeed>(tense->plan, e.at);
}

const MusicDeck::Entry* MusicDeck::heard() const {
  const Entry* top = nullptr;
  for (const Entry& e : entries_)
    if (!e.leaving && !e.ended && !e.held && playable(e) && (!top || e.serial > top->serial)) top = &e;
  return top;
}

void MusicDeck::play(const void* source, const std::string& track, const std::string& tenseLayer, bool loop,
                     float volume) {
  std::lock_guard lock(mutex_);
  // A restart is a new entry on top; the old one fades out like a stopped one.
  if (Entry* old = find(source)) old->leaving = true;
  entries_.push_back(Entry{source, track, tenseLayer, loop, std::clamp(volume, 0.0f, 1.0f), nextSerial_++});
  // Does nothing if the plan has not arrived; addTrack() then supplies the feed later.
  feed(entries_.back());
}

void MusicDeck::stop(const void* source) {
  std::lock_guard lock(mutex_);
  if (Entry* e = find(source)) e->leaving = true;
}

// False right after stop(), even while the fade is still sounding, because find() passes over
// leaving entries.
bool MusicDeck::isPlaying(const void* source) const {
  std::lock_guard lock(mutex_);
  const Entry* e = find(source);
  return e && !e->ended;
}

void MusicDeck::setVolume(const void* source, float volume) {
  std::lock_guard lock(mutex_);
  if (Entry* e = find(source)) e->volume = std::clamp(volume, 0.0f, 1.0f);
}

void MusicDeck::setLoop(const void* source, bool loop) {
  std::lock_guard lock(mutex_);
  if (Entry* e = find(source)) e->loop = loop;
}

void MusicDeck::setListener(float volume, bool paused) {
  std::lock_guard lock(mutex_);
  listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
  paused_ = paused;
}

void MusicDeck::setTension(float tension) {
  std::lock_guard lock(mutex_);
  tension_ = std::clamp(tension, 0.0f, 1.0f);
}

void MusicDeck::hold() {
  std::lock_guard lock(mutex_);
  for (Entry& e : entries_) e.held = true;
}

void MusicDeck::release() {
  std::lock_guard lock(mutex_);
  // Entries played since hold() are the ones not held, so they leave. Without a hold() before it,
  // this would make every entry leave.
  for (Entry& e : entries_) {
    if (!e.held) e.leaving = true;
    e.held = false;
  }
}

void MusicDeck::addTrack(const std::string& name, Samples frames) {
  std::lock_guard lock(mutex_);
  // Counted before the move below empties `frames`.
  const size_t count = frames ? frames->size() / 2 : 0;
  tracks_[name] = Track{std::move(frames), nullptr, count};
}

void MusicDeck::addTrack(const std::string& name, Plan plan) {
  std::lock_guard lock(mutex_);
  const size_t count = plan && plan->rate() == rate_ ? plan->frames() : 0;
  tracks_[name] = Track{nullptr, std::move(plan), count};
  for (Entry& e : entries_) feed(e);
}

bool MusicDeck::fill() {
  std::vector<std::shared_ptr<TrackFeed>> feeds;
  {
    std::lock_guard lock(mutex_);
    for (const Entry& e : entries_)
      for (const auto& f : {e.calmFeed, e.tenseFeed})
        if (f) feeds.push_back(f);
  }
  bool rested = false;
  // fill() stands left of the || so that every feed is filled; the other way round, the first true
  // would skip the rest. The shared pointers keep a feed alive if mix() erases its entry
  // meanwhile.
  for (const auto& f : feeds) rested = f->fill() || rested;
  return rested;
}

bool MusicDeck::hasTrack(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return trackOf(name) != nullptr;
}

double MusicDeck::trackSeconds(const std::string& name) const {
  std::lock_guard lock(mutex_);
  const Track* t = trackOf(name);
  return t ? static_cast<double>(t->frames) / rate_ : 0.0;
}

void MusicDeck::mix(int16_t* out, size_t frames, int channels) {
  std::lock_guard lock(mutex_);
  // Starts as silence, which is what remains of the buffer when the loop below breaks off for a
  // pause.
  mixed_.assign(frames * 2, 0.0f);
  const Entry* top = heard();
  struct Playing {
    Entry* entry;
    const Track* calm;
    const Track* tense;  // null: none, or not made yet
    float target;
  };
  Playing playing[8];
  size_t count = 0;
  for (Entry& e : entries_) {
    if (!playable(e) || e.ended || count == std::size(playing)) continue;
    const Track* calm = trackOf(e.track);
    const Track* tense = e.tenseLayer.empty() ? nullptr : trackOf(e.tenseLayer);
    if (tense && tense->frames != calm->frames) tense = nullptr;  // not in step: leave it out
    if (tense && calm->plan && !e.tenseFeed) tense = nullptr;  // a streamed layer plays through its feed
    // These pointers hold because the lock is kept and nothing is erased until the loop is over.
    // Targets are fixed for the whole buffer, so when the heard track ends, the one below starts
    // to rise in the next buffer.
    playing[count++] = {&e, calm, tense, &e == top ? 1.0f : 0.0f};
  }
  const float masterTarget = paused_ ? 0.0f : listenerVolume_;
  const float listenerStep = step(kListenerFadeSeconds), fade = step(kCrossFadeSeconds);
  const float rise = step(kTenseRiseSeconds), fall = step(kTenseFallSeconds);
  for (size_t f = 0; f < frames; ++f) {
    master_ = toward(master_, masterTarget, listenerStep, listenerStep);
    // Leaving the loop before any frame is taken keeps `at` and the feeds together. Gains stop as
    // well, so an entry stopped during a pause finishes its fade after it.
    if (paused_ && master_ <= 0.0f) break;  // held: nothing moves on while paused
    blend_ = toward(blend_, tension_, rise, fall);
    float left = 0.0f, right = 0.0f;
    for (size_t p = 0; p < count; ++p) {
      Entry& e = *playing[p].entry;
      if (e.ended || (e.held && e.gain <= 0.0f)) continue;  // set aside: it rests where it is
      // A covered entry sinks to gain 0 but still runs through the lines below, so it keeps its
      // time while unheard.
      e.gain = toward(e.gain, playing[p].target, fade, fade);
      float l = 0.0f, r = 0.0f;
      frameOf(*playing[p].calm, e.calmFeed.get(), e.at, l, r);
      if (const Track* tense = playing[p].tense) {
        float tl = 0.0f, tr = 0.0f;
        // If the tense frame was not made in time, the calm one plays alone. Otherwise blend_
        // weighs them: calm 1000 and tense 3000 at 0.25 give 1500.
        if (frameOf(*tense, e.tenseFeed.get(), e.at, tl, tr)) {
          l += (tl - l) * blend_;
          r += (tr - r) * blend_;
        }
      }
      const float g = e.gain * e.volume;
      left += l * g;
      right += r * g;
      if (++e.at == playing[p].calm->frames) {
        e.at = 0;
        e.ended = !e.loop;
      }
    }
    // Brings 16-bit values to the range -1 to 1. With gain, volume and master all 1, a sample of
    // 16384 becomes 0.35 and is written as 11468.
    const float scale = master_ * kLevel / 32768.0f;
    mixed_[2 * f] = left * scale;
    mixed_[2 * f + 1] = right * scale;
  }
  // Entries that have faded out, or that left before their track arrived, or ended, go.
  std::erase_if(entries_, [this](const Entry& e) {
    // A held entry stays even when leaving, until release() clears the flag. One that cannot play
    // never has its gain moved, so it goes without waiting for a fade.
    return e.ended || (e.leaving && !e.held && (e.gain <= 0.0f || !playable(e)));
  });
  // Several entries can add up to more than full scale, so the sum is clamped before it is
  // narrowed to 16 bits.
  auto sample = [](float v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); };
  for (size_t f = 0; f < frames; ++f) {
    const float l = mixed_[2 * f], r = mixed_[2 * f + 1];
    int16_t* frame = out + f * static_cast<size_t>(channels);
    if (channels == 1) {
      frame[0] = sample(0.5f * (l + r));
      continue;
    }
    frame[0] = sample(l);
    frame[1] = sample(r);
    for (int c = 2; c < channels; ++c) frame[c] = 0;
  }
}

}  // namespace outposts
