// SoundEffects: the game's sound effects, each made afresh as mono samples at `rate`
// samples a second (Synth.h). Sounds.h names them.
#pragma once

#include <initializer_list>
#include <vector>

namespace outposts {

std::vector<float> tapSound(int rate);    // a short click of the interface
// An engine hum of one second that loops without a seam: partials of `base` hertz, its
// loudness wobbling `wobble` times a second (both whole numbers).
std::vector<float> engineSound(int rate, float base, float wobble);
std::vector<float> crySound(int rate);    // a battle cry
std::vector<float> sirenSound(int rate);  // a rising and falling wail, two seconds
std::vector<float> burstSound(int rate);  // a burst of five shots
std::vector<float> boomSound(int rate);   // one blast, under a second long
std::vector<float> alarmSound(int rate);  // two short high beeps: one of your bases is attacked
std::vector<float> lostSound(int rate);   // a falling minor line over a low thud: a base lost
// A fanfare: the MIDI `keys` one after another, `step` seconds apart.
std::vector<float> arpeggio(int rate, std::initializer_list<int> keys, float step);

}  // namespace outposts
