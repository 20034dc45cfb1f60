// What a rebuild does to the saves in the game folder: a save names each
// script level by its line in spt/project (and, from the version that
// added them, by the script's name too). A new list that gives a saved
// line to another script, or drops a saved script, changes where such a
// save goes on; the build says so for each save it touches.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace gamebuild {

// The lines (without "zor-build: ") on each save of `game`'s save folder
// ("sav" in any letter case) whose scripts `stage`, the new game folder,
// lists in another order or lacks. `game_shown` is how the messages name
// the game folder. Empty when nothing changes for any save, when either
// folder has no project list, or when there are no saves; a file that is
// no save the game can read is left to the game, which names it.
std::vector<std::string> SavedScriptsMoved(const std::filesystem::path& game, const std::filesystem::path& stage,
                                           const std::string& game_shown);

}  // namespace gamebuild
