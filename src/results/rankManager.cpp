/*
 * Counts how many experience thresholds a total reaches and stores that count with its title. The
 * shared table is filled before the check for a negative total, so it is complete even when
 * nothing is stored.
 */
#include "results/rankManager.h"

#include <array>

#include "platform/Game.h"

namespace outposts {

void rankManager::updateRankState(Game& game, int32_t exp) {
  Shared& s = game.shared<Shared>();
  s.rank_lvl_1_min = 4000;
  s.rank_lvl_2_min = 8000;
  s.rank_lvl_3_min = 12000;
  s.rank_lvl_4_min = 16000;
  s.rank_lvl_5_min = 20000;
  s.rank_lvl_0_lable = "Soldier [lvl 0]";
  s.rank_lvl_1_lable = "Private [lvl 1]";
  s.rank_lvl_2_lable = "Lieutenant [lvl 2]";
  s.rank_lvl_3_lable = "Captain [lvl 3]";
  s.rank_lvl_4_lable = "Colonel [lvl 4]";
  s.rank_lvl_5_lable = "General [lvl 5]";

  if (exp < 0) return;
  const std::array<int32_t, 5> mins{s.rank_lvl_1_min, s.rank_lvl_2_min, s.rank_lvl_3_min, s.rank_lvl_4_min,
                                    s.rank_lvl_5_min};
  const std::array<const std::string*, 6> titles{&s.rank_lvl_0_lable, &s.rank_lvl_1_lable, &s.rank_lvl_2_lable,
                                                 &s.rank_lvl_3_lable, &s.rank_lvl_4_lable, &s.rank_lvl_5_lable};
  // The thresholds must stay in rising order: 7999 stops at index 1, 8000 passes two of them and
  // gives 2, and 20000 or more ends at 5, the last title.
  int32_t index = 0;
  while (index < 5 && exp >= mins[static_cast<size_t>(index)]) ++index;
  game.prefs().setInt("rankIndex", index);
  game.prefs().setString("currentRank", *titles[static_cast<size_t>(index)]);
}

}  // namespace outposts
