#include "art/ScoreStream.h"

#include <algorithm>

#include "art/Voices.h"

namespace outposts {

TrackPlan::TrackPlan(const Score& score, int rate)
    : rate_(rate), room_(score.room), frames_(trackFrames(score, rate)) {}

namespace {

// No voice rings longer than this past its held time (the pad's release and the crash are
// the longest, under two and a half seconds). A plan counts on it only to know, without
// playing them, which notes cannot ring into the loop's last seconds, and checks it on
// every note as it plays them.
constexpr float kLongestRing = 4.0f;

size_t warmUpFramesOf(size_t frames, int rate) {
  return std::min(frames, static_cast<size_t>(Hall::kWarmUpSeconds * static_cast<float>(rate)));
}

}  // namespace

std::shared_ptr<const TrackPlan> TrackPlan::make(const Score& score, int rate, std::stop_token stop) {
  if (rate <= 0 || trackFrames(score, rate) == 0) return nullptr;
  bool guessed = false;
  std::shared_ptr<TrackPlan> plan = make(score, rate, stop, true, guessed);
  // A note rang longer than a voice may: play every note first to know how long it rings.
  if (plan && guessed) plan = make(score, rate, stop, false, guessed);
  return plan;
}

std::shared_ptr<TrackPlan> TrackPlan::make(const Score& score, int rate, std::stop_token stop, bool guess,
                                           bool& guessedWrong) {
  std::shared_ptr<TrackPlan> plan(new TrackPlan(score, rate));
  const long frames = static_cast<long>(plan->frames_);
  const long lastSeconds = frames - static_cast<long>(warmUpFramesOf(plan->frames_, rate));
  // How long a note rings is known once it is played. The notes that may ring into the
  // loop's last seconds (and so round its seam) are played first; every other one rings
  // at most its held time and the longest ring, and is played in its turn below.
  std::vector<size_t> longest(score.notes.size(), 0);
  for (size_t i = 0; i < score.notes.size(); ++i) {
    if (stop.stop_requested()) return nullptr;
    const PlayedNote& n = plan->notes_.emplace_back(playedNote(score, i, rate));
    const long start = ((n.start % frames) + frames) % frames;
    size_t length = static_cast<size_t>((n.tone.held + kLongestRing) * static_cast<float>(rate)) + 1;
    if (!guess || start + static_cast<long>(length) > lastSeconds)
      length = playNote(n.voice, n.tone, rate).size();
    else
      longest[i] = length;
    // Its place in the loop, and a loop earlier as often as its ring reaches past the end.
    for (long at = start; at + static_cast<long>(length) > 0; at -= frames)
      plan->placements_.push_back({at, length, static_cast<uint32_t>(i)});
  }
  std::stable_sort(plan->placements_.begin(), plan->placements_.end(),
                   [](const Placement& a, const Placement& b) { return a.start < b.start; });
  // The gain evens the loudness of the whole mix: a pass mixes it, block by block, playing
  // every note, and learns how long each rings.
  std::vector<size_t> rings(score.notes.size(), 0);
  ScoreStream pass(plan);
  pass.rings_ = &rings;
  pass.warmUp();
  double power = 0.0;
  for (size_t at = 0; at < plan->frames_;) {
    if (stop.stop_requested()) return nullptr;
    const size_t n = std::min(ScoreStream::kBlock, plan->frames_ - at);
    pass.mix(n);
    for (size_t i = 0; i < n; ++i)
      power += static_cast<double>(pass.left_[i]) * pass.left_[i] + static_cast<double>(pass.right_[i]) * pass.right_[i];
    pass.advance(n);
    at += n;
  }
  for (Placement& p : plan->placements_) {
    if (longest[p.note] == 0) continue;
    guessedWrong = guessedWrong || rings[p.note] > longest[p.note];
    p.length = rings[p.note];
  }
  plan->gain_ = loudnessGain(score, power, plan->frames_);
  return plan;
}

ScoreStream::ScoreStream(std::shared_ptr<const TrackPlan> plan, size_t from)
    : plan_(std::move(plan)),
      at_(from % plan_->frames_),
      // As many frames as the whole track's room warms up over.
      warmUpFrames_(warmUpFramesOf(plan_->frames_, plan_->rate_)),
      room_(plan_->rate_),
      nextRoom_(plan_->rate_),
      left_(kBlock),
      right_(kBlock),
      send_(kBlock) {}

void ScoreStream::read(float* out, size_t frames) {
  if (!warm_) warmUp();
  while (frames > 0) {
    const size_t n = std::min({kBlock, frames, plan_->frames_ - at_});
    mix(n);
    for (size_t i = 0; i < n; ++i) {
      out[2 * i] = limitPeak(left_[i], plan_->gain_);
      out[2 * i + 1] = limitPeak(right_[i], plan_->gain_);
    }
    advance(n);
    out += 2 * n;
    frames -= n;
  }
}

void ScoreStream::readPcm(int16_t* out, size_t frames) {
  if (!warm_) warmUp();
  while (frames > 0) {
    const size_t n = std::min({kBlock, frames, plan_->frames_ - at_});
    mix(n);
    for (size_t i = 0; i < n; ++i) {
      out[2 * i] = pcmOf(limitPeak(left_[i], plan_->gain_));
      out[2 * i + 1] = pcmOf(limitPeak(right_[i], plan_->gain_));
    }
    advance(n);
    out += 2 * n;
    frames -= n;
  }
}

// The room hears the seconds before the first frame, unheard, as the whole track's room
// hears the loop's last seconds before its first.
void ScoreStream::warmUp() {
  const size_t first = at_, frames = plan_->frames_;
  at_ = (first + frames - warmUpFrames_) % frames;
  restartNotes();
  warming_ = true;
  for (size_t left = warmUpFrames_; left > 0;) {
    const size_t n = std::min({kBlock, left, frames - at_});
    mix(n);
    advance(n);
    left -= n;
  }
  warming_ = false;
  warm_ = true;
}

void ScoreStream::mix(size_t frames) {
  std::fill_n(left_.begin(), frames, 0.0f);
  std::fill_n(right_.begin(), frames, 0.0f);
  std::fill_n(send_.begin(), frames, 0.0f);
  addNotes(frames);
  stepRooms(frames);
}

// Every note sounding in the block, added in the score's order (as the whole track adds
// them: a float sum in another order would differ in its last bits).
void ScoreStream::addNotes(size_t frames) {
  const TrackPlan& plan = *plan_;
  const long from = static_cast<long>(at_), to = from + static_cast<long>(frames);
  while (next_ < plan.placements_.size() && plan.placements_[next_].start < to) {
    const TrackPlan::Placement& p = plan.placements_[next_++];
    if (p.start + static_cast<long>(p.length) <= from) continue;  // rang out before the block
    const PlayedNote& n = plan.notes_[p.note];
    Sounding s{p.note, p.start, playNote(n.voice, n.tone, plan.rate_)};
    if (rings_) (*rings_)[p.note] = s.samples.size();
    // By note; a note's later sounding first, as the whole track adds its ring in order.
    auto before = [](const Sounding& a, const Sounding& b) {
      return a.note != b.note ? a.note < b.note : a.start > b.start;
    };
    sounding_.insert(std::upper_bound(sounding_.begin(), sounding_.end(), s, before), std::move(s));
  }
  for (const Sounding& s : sounding_) {
    const PlayedNote& n = plan.notes_[s.note];
    const long first = s.start + static_cast<long>(s.played), end = std::min(to, s.end());
    for (long f = std::max(from, first); f < end; ++f) {
      const float v = s.samples[static_cast<size_t>(f - first)];
      const size_t i = static_cast<size_t>(f - from);
      left_[i] += v * n.left;
      right_[i] += v * n.right;
      send_[i] += v * n.room;
    }
  }
}

void ScoreStream::stepRooms(size_t frames) {
  const size_t lastSeconds = plan_->frames_ - warmUpFrames_;
  const float level = plan_->room_;
  for (size_t i = 0; i < frames; ++i) {
    float l = 0.0f, r = 0.0f;
    room_.step(send_[i], l, r);
    left_[i] += level * l;
    right_[i] += level * r;
    if (at_ + i >= lastSeconds) nextRoom_.step(send_[i], l, r);
  }
}

// A long note lets go of what it has played once that is more than what it has left to
// play (and a good part of a second): the notes sounding at once hold about half their
// samples, and no sample is moved more than twice on average.
void ScoreStream::dropPlayed() {
  constexpr size_t kLeast = 32768;
  for (Sounding& s : sounding_) {
    const long first = s.start + static_cast<long>(s.played);
    if (static_cast<long>(at_) <= first) continue;
    const size_t done = static_cast<size_t>(static_cast<long>(at_) - first);
    if (done < kLeast || done < s.samples.size() - done) continue;
    std::vector<float>(s.samples.begin() + static_cast<long>(done), s.samples.end()).swap(s.samples);
    s.played += done;
  }
}

bool ScoreStream::rest() {
  if (sounding_.empty()) return false;
  restartNotes();
  std::vector<Sounding>().swap(sounding_);
  return true;
}

void ScoreStream::restartNotes() {
  next_ = 0;
  sounding_.clear();
}

void ScoreStream::advance(size_t frames) {
  at_ += frames;
  std::erase_if(sounding_, [this](const Sounding& s) { return s.end() <= static_cast<long>(at_); });
  dropPlayed();
  if (at_ < plan_->frames_) return;
  // The seam: the notes start again from the loop's first, and the room that heard the
  // last seconds from silence carries on (while warming up, the warmed room itself does).
  at_ = 0;
  restartNotes();
  if (!warming_) room_ = std::move(nextRoom_);
  nextRoom_ = Hall(plan_->rate_);
}

}  // namespace outposts
