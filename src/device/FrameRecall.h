// FrameRecall: what the drawer worked out for each element it drew last frame (the pictures
// and meshes a renderer's names stand for, say), found again this frame without a look-up by
// name or by address.
//
// Owned by GlDrawer, one per kind of element, and used in its gathering stage. Each frame
// walks its elements in an order given by a key that only rises along the walk (creation
// order; for the interface, stacking layer then creation), so this frame's list and last
// frame's are walked together: an element met again takes back its entry, one that is new
// gets a fresh one, and the entries of elements that are gone (or not drawn this frame) are
// passed by and dropped. The caller checks what an entry was worked out from (the names it
// keeps) before trusting the rest of it. Entries are valid until the next beginFrame().
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace outposts {

template <class Key, class Entry>
class FrameRecall {
 public:
  // This frame's entries become last frame's, to be recalled.
  void beginFrame() {
    std::swap(now_, last_);
    now_.clear();
    next_ = 0;
  }
  // The index of this frame's entry for `who`, at `key` in the walk: last frame's entry when
  // it had one there (`kept` true), else a fresh one.
  size_t recall(const Key& key, const void* who, bool& kept) {
    while (next_ < last_.size() && last_[next_].key < key) ++next_;
    kept = false;
    // Several elements may share a key (the renderers of one object): the one that is `who`.
    for (size_t i = next_; i < last_.size() && !(key < last_[i].key); ++i)
      if (last_[i].who == who) {
        now_.push_back(std::move(last_[i]));
        next_ = i + 1;
        kept = true;
        return now_.size() - 1;
      }
    now_.push_back({key, who, Entry{}});
    return now_.size() - 1;
  }
  Entry& operator[](size_t index) { return now_[index].entry; }
  const Entry& operator[](size_t index) const { return now_[index].entry; }
  // This frame's entries so far.
  size_t size() const { return now_.size(); }

 private:
  struct Slot {
    Key key;
    const void* who;
    Entry entry;
  };
  std::vector<Slot> now_, last_;
  size_t next_ = 0;  // how far this frame's walk has matched last_
};

}  // namespace outposts
