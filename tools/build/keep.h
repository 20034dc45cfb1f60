// What a build keeps of the game folder it replaces: the player's files in
// its save folder, a save folder that is a symbolic link, and the flow
// charts the game's edit mode saved. Each function names on stderr what it
// keeps where, and what it could not move.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/build/plan.h"

namespace gamebuild {

// "zor-build: TEXT" on stderr.
void Say(const std::string& text);

// True when `inner` is `outer` or lies inside it (both absolute, without
// "." or ".." in them).
bool Within(const std::filesystem::path& inner, const std::filesystem::path& outer);

// True when two files hold the same bytes; read a piece at a time, and not
// at all when their sizes differ.
bool SameBytes(const std::filesystem::path& a, const std::filesystem::path& b);

// The entry `name` of `game` in any letter case ("sav", "SAV"), or an empty
// path when it has none. With folder_only, only a folder (a link to one
// counts) is found.
std::filesystem::path EntryIn(const std::filesystem::path& game, const std::string& name, bool folder_only);

// True when `game`'s save folder (a real one, not a link) holds a file the
// game writes for the player or a folder.
bool HoldsPlayersFiles(const std::filesystem::path& game);

// True when the save folder of `game` is a symbolic link.
bool SaveFolderIsLink(const std::filesystem::path& game);

// The text of `game`'s save folder link ("savedata", "/media/saves"), or
// an empty path when its save folder is no link.
std::filesystem::path SaveLinkText(const std::filesystem::path& game);

// Where a save folder link with the text `text` leads inside `game`, as the
// system follows it from there: the place relative to the game folder
// ("savedata", "player/saves"), "." for the game folder itself, or an
// empty path when the text does not lead into the game folder. Only the
// names up to the game folder are followed, so the place is where the
// text leads in any game folder put at that name.
std::filesystem::path SaveLinkPlace(const std::filesystem::path& game, const std::filesystem::path& text);

// Names a save folder link of `game` whose player's files a build cannot
// carry into the new game folder: a loop of links; one that leads to the
// game folder itself, into a folder of it that the build makes anew (`made`:
// the top names of the new game folder, small letters), to a place there
// that is missing or no folder, or there by way of another link; one that
// leads into the build's own folders beside the game folder. True when the
// link can be kept (a link that leads to a folder of the game folder the
// build does not make, such as "savedata", or elsewhere), or there is
// none.
bool SaveLinkKeepable(const std::filesystem::path& game, const std::vector<std::string>& made,
                      const std::string& game_shown);

// Moves what `from_game`'s save folder holds into `to_game`'s: the player's
// files (saves, the system file, the flow chart's folders) and, unless
// only_players, whatever else it holds that the new game does not ship.
// A folder on both sides is merged; a file on both sides with the same
// bytes is there once already; two different files of the same name are
// both kept, the newer in place and the other beside it (data0.sav and
// data0.older.sav), each such pair named. A save folder that is a link is
// left alone: its files stay where it points, and when that is a folder of
// the game folder (SaveLinkPlace), that folder moves to the same place in
// `to_game`, merged as the save folder is (a link there that leads to it,
// put there by KeepSaveLink, is replaced by it). Returns false after naming
// the first entry that could not be moved; every entry not moved stays
// where it was, and a later call moves it.
bool MergeSaves(const std::filesystem::path& from_game, const std::filesystem::path& to_game, bool only_players);

// The flow charts of `old_game` that the game saved since they were built
// (its edit mode writes chart/chartN.xtx) and that differ from the new
// game's are kept in `new_game`'s chart/bak (as the edit mode's own backups
// are, "chart1_YYYYMMDD_hhmmss.bak" after the time of the save), each named
// with the source file that makes it; the folder chart/bak (the edit mode's
// backups) is merged as the save folder is. Returns false after naming
// what could not be moved.
bool KeepChartEdits(const std::filesystem::path& old_game, const std::filesystem::path& new_game,
                    const Plan& plan, const std::string& source_shown);

// Marks the flow charts the build wrote in `stage` (chart/*) as its own, so
// that a later build tells them from a chart the game saved over them.
void MarkBuiltCharts(const std::filesystem::path& stage);

// When `game`'s save folder is a symbolic link, the staging folder's save
// folder becomes the same link, and each file the build ships there that
// the link's folder lacks or holds otherwise is named (the build writes
// nothing behind the link). When the link leads to a folder of the game
// folder, the staging folder gets a link at that place to the same folder
// of `old` (where the last game goes while the new one takes its place),
// which MergeSaves replaces with the folder itself. Returns false after
// naming what failed.
bool KeepSaveLink(const std::filesystem::path& game, const std::filesystem::path& stage,
                  const std::filesystem::path& old, const std::string& game_shown);

// Names a save folder of `game` that is another file system mounted there:
// the build moves saves by renaming, which cannot leave it. True when the
// save folder is a link, a plain folder or missing.
bool SaveFolderMovable(const std::filesystem::path& game, const std::string& game_shown);

}  // namespace gamebuild
