// MenuMusic: "music/menu", the front end's track, composed by code (Score.h): D major,
// calm, 32 bars at 96 beats a minute (80 seconds), looping without a seam.
#pragma once

#include "art/Score.h"

namespace outposts {

Score menuScore();

}  // namespace outposts
