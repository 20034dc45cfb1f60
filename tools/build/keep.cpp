#include "tools/build/keep.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "savedata/savedatafile.h"
#include "tools/build/savedscripts.h"
#include "tools/common/names.h"

namespace fs = std::filesystem;

namespace gamebuild {

void Say(const std::string& text) { std::fprintf(stderr, "zor-build: %s\n", text.c_str()); }

bool Within(const fs::path& inner, const fs::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // a trailing separator
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

bool SameBytes(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  const auto size = fs::file_size(a, ec);
  if (ec || size != fs::file_size(b, ec) || ec) return false;
  std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
  if (!x || !y) return false;
  std::vector<char> p(1 << 16), q(1 << 16);
  for (;;) {
    x.read(p.data(), static_cast<std::streamsize>(p.size()));
    y.read(q.data(), static_cast<std::streamsize>(q.size()));
    const std::streamsize n = x.gcount();
    if (n != y.gcount() || !std::equal(p.begin(), p.begin() + n, q.begin())) return false;
    if (n == 0 || x.eof() || y.eof()) return x.eof() == y.eof() && !x.bad() && !y.bad();
  }
}

namespace {

// The nanoseconds of the modification time the build gives each flow chart
// it writes. A chart the game saves later (its edit mode rewrites the
// file) carries the time of that save instead; a file system that keeps
// coarser times drops the mark, and its charts then count as saved by the
// game, which only keeps more.
constexpr long kBuiltMark = 314159000;

// The entries of `dir`, sorted, so that the messages come in one order.
std::vector<fs::path> Entries(const fs::path& dir, std::error_code& ec) {
  std::vector<fs::path> entries;
  for (const auto& entry : fs::directory_iterator(dir, ec)) entries.push_back(entry.path());
  std::sort(entries.begin(), entries.end());
  return entries;
}

// A free name beside `target` for the other of two different files of its
// name: data0.sav gives data0.older.sav (then data0.older2.sav, ...),
// chart1 gives chart1.older. The ending stays, so a build still knows the
// file for the player's.
fs::path Beside(const fs::path& target) {
  const std::string name = target.filename().string();
  const size_t dot = name.find('.', 1);
  const std::string stem = name.substr(0, dot);
  const std::string tail = dot == std::string::npos ? "" : name.substr(dot);
  std::error_code ec;
  for (int n = 1;; ++n) {
    const fs::path path = target.parent_path() / (stem + ".older" + (n > 1 ? std::to_string(n) : "") + tail);
    if (!fs::exists(fs::symlink_status(path, ec))) return path;
  }
}

// Renames from to to; on failure names both and says what stays where
// (`rest`: "the player's files not yet kept stay in FOLDER").
bool Move(const fs::path& from, const fs::path& to, const std::string& rest) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (!ec) return true;
  Say("cannot keep " + from.string() + " (to " + to.string() + "): " + ec.message() + "; " + rest +
      (ec == std::errc::cross_device_link ? ", on another file system: move them yourself"
                                          : ", and the next zor-build moves them"));
  return false;
}

// Puts the folder `from` in the place of the symbolic link `to`: the two
// exchanged in one step where the file system can, so that the name never
// leads nowhere (else the link is removed first); the link, now at `from`,
// is removed.
bool MoveOverLink(const fs::path& from, const fs::path& to, const std::string& rest) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
    std::error_code ec;
    fs::remove(from, ec);
    return true;
  }
  std::error_code ec;
  fs::remove(to, ec);
  return Move(from, to, rest);
}

// Moves from's entries into to (see MergeSaves). At the top of a save
// folder a file the game does not write for the player is moved only where
// the new game has none of its name (the new game ships its own); below
// the top everything is the player's.
bool MergeFolder(const fs::path& from, const fs::path& to, bool top, bool only_players, const std::string& rest) {
  std::error_code ec;
  const std::vector<fs::path> entries = Entries(from, ec);
  if (ec) {
    Say("cannot read " + from.string() + ": " + ec.message() + "; " + rest);
    return false;
  }
  for (const fs::path& entry : entries) {
    const fs::file_status own = fs::symlink_status(entry, ec);
    const bool players = !top || IsPlayersSaveName(entry.filename().string()) || fs::is_directory(entry, ec);
    if (top && only_players && !players) continue;
    const fs::path target = to / entry.filename();
    const fs::file_status there = fs::symlink_status(target, ec);
    if (!fs::exists(there)) {
      fs::create_directories(to, ec);
      if (!Move(entry, target, rest)) return false;
      continue;
    }
    if (!players) continue;  // the new game ships its own
    if (fs::is_directory(own) && fs::is_directory(there)) {
      if (!MergeFolder(entry, target, false, only_players, rest)) return false;
      fs::remove(entry, ec);  // empty now
      continue;
    }
    if (fs::is_regular_file(own) && fs::is_regular_file(there) && SameBytes(entry, target)) {
      fs::remove(entry, ec);  // the same file is in place
      continue;
    }
    const fs::path beside = Beside(target);
    const bool from_newer = fs::last_write_time(entry, ec) > fs::last_write_time(target, ec);
    if (from_newer ? !Move(target, beside, rest) || !Move(entry, target, rest) : !Move(entry, beside, rest)) {
      return false;
    }
    const int slot = SaveSlotOf(entry.filename().string());
    Say("the player's " + entry.filename().string() + (slot >= 0 ? " (save " + SlotShown(slot) + ")" : "") +
        " was both in " + to.string() + " and in " + from.string() +
        ", two different files: the newer is " + target.string() + ", the other is kept beside it as " +
        beside.string() + " (give it the name of the first to play with it instead)");
  }
  return true;
}

// True when `path`'s modification time carries the build's mark.
bool BuiltByZorBuild(const fs::path& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && st.st_mtim.tv_nsec == kBuiltMark;
}

// "chart1_20250102_101112.bak" for chart1.xtx saved at that local time
// (other names keep their ending: "chart1.fxf_..."), as the edit mode names
// its own backups.
std::string KeptChartName(const fs::path& path) {
  std::string name = path.filename().string();
  const std::string lower = toolsupport::AsciiLower(name);
  if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".xtx") == 0) name.resize(name.size() - 4);
  struct stat st;
  const time_t when = lstat(path.c_str(), &st) == 0 ? st.st_mtim.tv_sec : 0;
  struct tm local {};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "_%Y%m%d_%H%M%S.bak", &local);
  return name + stamp;
}

}  // namespace

fs::path EntryIn(const fs::path& game, const std::string& name, bool folder_only) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(game, ec)) {
    if (toolsupport::AsciiLower(entry.path().filename().string()) == name && (!folder_only || entry.is_directory(ec))) {
      return entry.path();
    }
  }
  return {};
}

bool SaveFolderIsLink(const fs::path& game) {
  const fs::path sav = EntryIn(game, "sav", false);
  std::error_code ec;
  return !sav.empty() && fs::is_symlink(fs::symlink_status(sav, ec));
}

fs::path SaveLinkText(const fs::path& game) {
  if (!SaveFolderIsLink(game)) return {};
  std::error_code ec;
  return fs::read_symlink(EntryIn(game, "sav", false), ec);
}

fs::path SaveLinkPlace(const fs::path& game, const fs::path& text) {
  if (text.empty()) return {};
  fs::path lexical = (text.is_absolute() ? text : game / text).lexically_normal();
  if (!lexical.has_filename()) lexical = lexical.parent_path();  // "savedata/"
  const std::vector<fs::path> parts(lexical.begin(), lexical.end());
  // The first part of the text that is the game folder: what follows it
  // is the place in the game folder, whatever links those names pass.
  fs::path prefix;
  for (size_t n = 0; n < parts.size(); ++n) {
    prefix /= parts[n];
    std::error_code ec;
    if (!fs::equivalent(prefix, game, ec)) continue;
    fs::path place;
    for (size_t i = n + 1; i < parts.size(); ++i) place /= parts[i];
    return place.empty() ? fs::path(".") : place;
  }
  return {};
}

bool SaveLinkKeepable(const fs::path& game, const std::vector<std::string>& made, const std::string& game_shown) {
  if (!SaveFolderIsLink(game)) return true;
  const fs::path link = EntryIn(game, "sav", false);
  const fs::path text = SaveLinkText(game);
  const fs::path place = SaveLinkPlace(game, text);
  std::error_code missing;
  const fs::path target = fs::canonical(link, missing);
  const auto shown_in_game = [&](const fs::path& inside) { return game_shown + "/" + inside.generic_string(); };
  std::string why;
  if (missing == std::errc::too_many_symbolic_link_levels) {
    why = "it is a loop of symbolic links, which leads to no folder";
  } else if (place == ".") {
    why = "it leads to the game folder itself, which a build replaces";
  } else if (!place.empty()) {
    const std::string top = toolsupport::AsciiLower(place.begin()->string());
    std::error_code ec;
    if (missing) {
      why = "it leads to " + shown_in_game(place) + ", which is not there";
    } else if (target != game / place) {
      why = "it leads to " + shown_in_game(place) + " by way of another symbolic link in the game folder, which the "
            "new game folder does not have (it ends at " + target.string() + ")";
    } else if (!fs::is_directory(target, ec)) {
      why = "it leads to " + shown_in_game(place) + ", which is not a folder";
    } else if (std::find(made.begin(), made.end(), top) != made.end()) {
      why = "it leads into " + shown_in_game(place.begin()->string()) + ", which the build makes anew";
    }
  } else if (!missing && Within(target, game)) {
    why = "it leads into the game folder (to " + target.string() +
          ") by way of another symbolic link, which zor-build does not follow when it moves the player's files "
          "into the new game folder";
  }
  if (why.empty()) {
    // The folders a build makes beside the game folder and removes.
    const fs::path where = missing ? (text.is_absolute() ? text : game / text).lexically_normal() : target;
    const std::string own = game.filename().string() + ".zor-build-";
    const fs::path folder = game.parent_path();
    if (Within(where, folder) && where != folder) {
      const std::string name = std::next(where.begin(), std::distance(folder.begin(), folder.end()))->string();
      if (name.compare(0, own.size(), own) == 0) {
        why = "it leads into " + (folder / name).string() + ", a folder zor-build makes beside the game folder and removes";
      }
    }
  }
  if (why.empty()) return true;
  Say(game_shown + "/" + link.filename().string() + " is a symbolic link to " + text.string() +
      " that zor-build cannot keep with the player's files behind it: " + why +
      "; nothing was built: make it a link to a folder elsewhere, or to a folder of " + game_shown +
      " that the build does not make (such as " + game_shown + "/savedata)");
  return false;
}

bool HoldsPlayersFiles(const fs::path& game) {
  const fs::path sav = EntryIn(game, "sav", true);
  if (sav.empty() || SaveFolderIsLink(game)) return false;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(sav, ec)) {
    if (IsPlayersSaveName(entry.path().filename().string()) || entry.is_directory(ec)) return true;
  }
  return static_cast<bool>(ec);  // unreadable: assume it does
}

bool MergeSaves(const fs::path& from_game, const fs::path& to_game, bool only_players) {
  std::error_code ec;
  if (SaveFolderIsLink(from_game)) {
    // The player's files behind a link stay where it leads; a folder it
    // leads to in the game folder moves to the same place in the new one,
    // so that the link leads to it there.
    const fs::path text = SaveLinkText(from_game);
    const fs::path place = SaveLinkPlace(to_game, text);
    const fs::path left = from_game / place;
    if (!place.empty() && place != "." && fs::exists(fs::symlink_status(left, ec))) {
      const fs::path there = to_game / place;
      const std::string rest = "the player's files not yet kept stay in " + left.string();
      if (!fs::exists(fs::symlink_status(there, ec))) {
        fs::create_directories(there.parent_path(), ec);
        if (!Move(left, there, rest)) return false;
      } else if (fs::is_symlink(fs::symlink_status(there, ec)) && fs::equivalent(there, left, ec)) {
        // The link the build put there so that the new game saves into
        // this folder until it is moved.
        if (!MoveOverLink(left, there, rest)) return false;
      } else if (fs::is_directory(fs::symlink_status(left, ec)) && fs::is_directory(fs::symlink_status(there, ec))) {
        if (!MergeFolder(left, there, false, false, rest)) return false;
        fs::remove(left, ec);  // empty now
      } else {
        Say("cannot keep " + left.string() + " (to " + there.string() + ", where " + (to_game / "sav").string() +
            " leads): something else is there; " + rest);
        return false;
      }
    }
    const fs::path to_link = EntryIn(to_game, "sav", false);
    if (to_link.empty() || SaveLinkText(to_game) != text) {
      Say(EntryIn(from_game, "sav", false).string() + " is a symbolic link to " + text.string() +
          ", where the player's files stay; " + (to_link.empty() ? to_game / "sav" : to_link).string() +
          " is not that link: make it that link again to play with them");
    }
    return true;
  }
  const fs::path from = EntryIn(from_game, "sav", true);
  if (from.empty()) return true;
  fs::path to = EntryIn(to_game, "sav", true);
  if (to.empty()) to = to_game / "sav";
  return MergeFolder(from, to, true, only_players, "the player's files not yet kept stay in " + from.string());
}

bool KeepChartEdits(const fs::path& old_game, const fs::path& new_game, const Plan& plan,
                    const std::string& source_shown) {
  const fs::path from = EntryIn(old_game, "chart", true);
  std::error_code ec;
  if (from.empty() || fs::is_symlink(fs::symlink_status(from, ec))) return true;
  fs::path to = EntryIn(new_game, "chart", true);
  if (to.empty()) to = new_game / "chart";
  const std::string rest = "what is not yet kept stays in " + from.string();
  const std::vector<fs::path> entries = Entries(from, ec);
  for (const fs::path& entry : entries) {
    const std::string name = entry.filename().string();
    const fs::file_status own = fs::symlink_status(entry, ec);
    if (fs::is_directory(own)) {
      if (toolsupport::AsciiLower(name) != "bak") continue;  // a folder of the build's own lists
      fs::path bak = EntryIn(to, "bak", true);
      if (bak.empty()) bak = to / name;
      if (!MergeFolder(entry, bak, false, false, rest)) return false;
      continue;
    }
    if (!fs::is_regular_file(own) || BuiltByZorBuild(entry)) continue;
    const fs::path made = EntryIn(to, toolsupport::AsciiLower(name), false);
    if (!made.empty() && fs::is_regular_file(made, ec) && SameBytes(entry, made)) continue;
    fs::path bak = EntryIn(to, "bak", true);
    if (bak.empty()) bak = to / "bak";
    fs::create_directories(bak, ec);
    fs::path kept = bak / KeptChartName(entry);
    if (fs::exists(fs::symlink_status(kept, ec))) {
      if (SameBytes(entry, kept)) continue;  // kept already
      kept = Beside(kept);
    }
    if (!Move(entry, kept, rest)) return false;
    std::string source;
    const std::string output = "chart/" + toolsupport::AsciiLower(name);
    for (const Step& step : plan.steps) {
      if (toolsupport::AsciiLower(step.output) == output) source = source_shown + "/" + step.source;
    }
    Say("the flow chart " + (new_game / "chart" / name).string() +
        " was saved after it was built (the chart's edit mode saves there) and " +
        (source.empty() ? "no file of " + source_shown + " makes it now"
                        : "is not what " + source + " makes") +
        ": it is kept as " + kept.string() +
        (source.empty() ? "" : "; copy what you want of it (CP932 text) into " + source));
  }
  return true;
}

void MarkBuiltCharts(const fs::path& stage) {
  const fs::path chart = EntryIn(stage, "chart", true);
  if (chart.empty()) return;
  std::error_code ec;
  for (const fs::path& entry : Entries(chart, ec)) {
    if (!fs::is_regular_file(fs::symlink_status(entry, ec))) continue;
    const struct timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr), kBuiltMark}};
    utimensat(AT_FDCWD, entry.c_str(), times, AT_SYMLINK_NOFOLLOW);
  }
}

bool KeepSaveLink(const fs::path& game, const fs::path& stage, const fs::path& old, const std::string& game_shown) {
  if (!SaveFolderIsLink(game)) return true;
  const fs::path link = EntryIn(game, "sav", false);
  std::error_code ec;
  const fs::path points = fs::read_symlink(link, ec);
  const std::string shown = game_shown + "/" + link.filename().string();
  const fs::path staged = EntryIn(stage, "sav", true);
  if (!fs::is_directory(link, ec)) {
    Say(shown + " is a symbolic link to " + points.string() +
        ", which is not a folder: the game cannot save there until it is; the build keeps the link as it is");
  } else if (!staged.empty()) {
    for (const fs::path& file : Entries(staged, ec)) {
      const fs::path behind = link / file.filename();
      const bool there = fs::exists(fs::symlink_status(behind, ec));
      if (there && SameBytes(file, behind)) continue;
      Say(shown + " is a symbolic link (to " + points.string() +
          "), kept as it is with every file behind it: the " + file.filename().string() +
          " this build makes is left out, " +
          (there ? "and the one there differs" : "and there is none there") +
          " (a build into a folder without the link ships it in its sav/)");
    }
  }
  if (!staged.empty()) fs::remove_all(staged, ec);
  if (!ec) fs::create_symlink(points, stage / link.filename(), ec);
  if (ec) {
    Say("cannot make " + (stage / link.filename()).string() + " the link " + shown + " is: " + ec.message());
    return false;
  }
  // A link to a folder of the game folder: the new game gets a link there
  // to where that folder will be while the game is swapped, the last game
  // moved aside, so that from the moment the new game takes its place it
  // saves with the player's files until the folder itself moves over.
  const fs::path place = SaveLinkPlace(game, points);
  if (place.empty() || place == ".") return true;
  const fs::path meanwhile = stage / place;
  fs::create_directories(meanwhile.parent_path(), ec);
  if (!ec) fs::create_symlink(old / place, meanwhile, ec);
  if (ec) {
    Say("cannot make " + meanwhile.string() + " a link to " + (old / place).string() + ": " + ec.message());
    return false;
  }
  return true;
}

bool SaveFolderMovable(const fs::path& game, const std::string& game_shown) {
  const fs::path sav = EntryIn(game, "sav", false);
  struct stat outer, inner;
  if (sav.empty() || SaveFolderIsLink(game) || stat(game.c_str(), &outer) != 0 || lstat(sav.c_str(), &inner) != 0) {
    return true;
  }
  bool mounted = outer.st_dev != inner.st_dev;
#ifdef STATX_ATTR_MOUNT_ROOT
  // A folder of the same file system mounted there (a bind mount).
  struct statx about;
  if (statx(AT_FDCWD, sav.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &about) == 0 &&
      (about.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0) {
    mounted |= (about.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
  }
#endif
  if (!mounted) return true;
  const std::string shown = game_shown + "/" + sav.filename().string();
  Say(shown + ": a file system is mounted there, and zor-build moves the player's files into a new game "
              "folder by renaming them, which cannot take them off it; nothing was built: make " +
      shown + " a symbolic link to that place instead (a build keeps a link and every file behind it as they are)");
  return false;
}

}  // namespace gamebuild
