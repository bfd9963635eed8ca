// quitmenu: the quit menu. "MenuButton_01" ends the game, "MenuButton_02" goes back to the
// main menu, "MenuButton_03" to "MenuButton_07" open their links at once. Escape does
// nothing here.
#pragma once

#include "frontend/FrontEndMenu.h"

namespace outposts {

class quitmenu : public FrontEndMenu {
 public:
  void update() override;
};

}  // namespace outposts
