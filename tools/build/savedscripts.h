// What a rebuild does to the player's files in the game folder. A save
// names each script level by its line in spt/project and, from the version
// that added them, by the script's name and fingerprint too, and since
// this version where it stands in each script (savedata/slotscripts.h,
// read as the game reads it). A new list that gives a saved line to
// another script, drops a saved script, or a script whose words changed
// under its name changes where such a save goes on, or whether it loads;
// the build says so for each save it touches. The read marks of the system
// file go by the line of spt/project; the build names the marks a new list
// gives to another script.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace gamebuild {

// The slot of a save file's name ("data9.sav", any letter case: 9), or -1
// for any other name.
int SaveSlotOf(const std::string& fileName);

// The lines (without "zor-build: ") on each save of `game`'s save folder
// ("sav" in any letter case) whose scripts `stage`, the new game folder,
// lists in another order, lacks or makes with other words; each save named
// by its file and its slot as the player counts it. `game_shown` is how the messages name
// the game folder. Empty when nothing changes for any save, when either
// folder has no project list, or when there are no saves; a file that is
// no save the game can read is left to the game, which names it.
std::vector<std::string> SavedScriptsMoved(const std::filesystem::path& game, const std::filesystem::path& stage,
                                           const std::string& game_shown);

// The lines on the read marks of `game`'s system file ("sav/sysfile.sav")
// that `stage`'s project list gives to other scripts: a script's marks on a
// line that now holds another script, or every mark when the count of the
// list changes the room each script's marks take. Empty when no marked
// line changes.
std::vector<std::string> ReadMarksMoved(const std::filesystem::path& game, const std::filesystem::path& stage,
                                        const std::string& game_shown);

}  // namespace gamebuild
