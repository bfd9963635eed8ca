// rankManager: turns the player's total experience into one of six ranks and stores it.
//
// Its fields are process-wide (game.shared<rankManager::Shared>()) and filled anew by every
// call of updateRankState(); the results panel calls it after each saved battle result.
#pragma once

#include <cstdint>
#include <string>

namespace outposts {

class Game;

class rankManager {
 public:
  struct Shared {
    int32_t rank_lvl_1_min = 0;
    int32_t rank_lvl_2_min = 0;
    int32_t rank_lvl_3_min = 0;
    int32_t rank_lvl_4_min = 0;
    int32_t rank_lvl_5_min = 0;
    std::string rank_lvl_0_lable;
    std::string rank_lvl_1_lable;
    std::string rank_lvl_2_lable;
    std::string rank_lvl_3_lable;
    std::string rank_lvl_4_lable;
    std::string rank_lvl_5_lable;
  };

  // Writes "rankIndex" (0..5) and then "currentRank" (the title) for `exp`; a negative
  // `exp` writes nothing and leaves the stored rank as it was.
  static void updateRankState(Game& game, int32_t exp);
};

}  // namespace outposts
