// MenuVeil: the dim veil over the whole battle under a menu that holds the battle still
// (the settings menu, the pause menu). It shows exactly while its menu shows and catches the
// pointer, so that a press beside the menu's card reaches neither the battle ground (no
// unit placed, no bomb dropped, no selection box or move order) nor the battle's own
// buttons: the battle stands as it was until the menu closes.
//
// Built by the scene code as a full-screen panel in the menu's layer just before the menu
// (so that the menu lies over it); in each frame's updates, which come after the interface
// stage and before the battle's own updates read the pointer, it follows its menu's active
// flag by switching its picture's element on or off (its own object stays active, so that
// it keeps running).
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

namespace outposts {

class MenuVeil : public Component {
 public:
  ObjectRef menu;  // the menu it lies under

  void start() override { follow(); }
  void update() override { follow(); }

 private:
  void follow();
};

}  // namespace outposts
