#pragma once

#include <string_view>
#include <vector>

#include "shell/app.h"

namespace kestrova {

enum class MenuPlace { File, Option, Bar };

// What the window does itself for an entry that is no toolkit-free command.
enum class WindowAction { None, Exit, Help, Plot };

// One entry of the main window's menu, in display order. A separator has an empty caption.
struct MenuEntry {
  MenuPlace place;
  std::string_view caption;
  std::string_view name;  // the component's name
  Command command = nullptr;
  WindowAction window = WindowAction::None;
  bool enabled = false;  // entries whose commands are not built yet stay disabled
};

const std::vector<MenuEntry>& mainMenu();

inline constexpr std::string_view kMainWindowCaption = "Kestrova (2020-04-27)";

}  // namespace kestrova
