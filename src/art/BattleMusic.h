// BattleMusic: "music/battle" and "music/battle-tense", the battle's track in its calm and
// its tense layer, composed by code (Score.h): A minor, driving, 32 bars at 120 beats a
// minute (64 seconds). The two layers are beat for beat the same length, so that the device
// plays them in step and fades from one into the other as the battle's tension changes.
#pragma once

#include "art/Score.h"

namespace outposts {

Score battleScore(bool tense);

}  // namespace outposts
