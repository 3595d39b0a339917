// The one-line menu bar with hot letters and a help line.
#pragma once

#include <array>
#include <string>

constexpr int MaxMenuItems = 20;

extern std::string MenuItems;  // item words, each followed by one blank
extern std::string MenuTitle;  // shown in the status field while the menu is active
extern std::array<std::string, MaxMenuItems + 1> MenuHelp;  // help text of item 1..20

// choice: the item to highlight first; on return the chosen item 1..n, or n + 1 for Esc.
void MenuBar(int& choice);

void ResetMenuBar();
