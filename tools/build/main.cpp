// zor-build SOURCE_DIR GAME_DIR: makes a whole game folder from an author's
// source folder with the tools found beside this program, ships the system
// file a first start writes, and runs zor-check over the result.
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/headless/headless.h"
#include "savedata/systemfile.h"
#include "tools/build/keep.h"
#include "tools/build/plan.h"
#include "tools/build/savedscripts.h"
#include "tools/common/hostfile.h"
#include "tools/common/names.h"
#include "tools/common/printable.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

const char kUsage[] =
    "usage: zor-build [-j N] SOURCE_DIR GAME_DIR\n"
    "Makes the game folder GAME_DIR from the source folder SOURCE_DIR (see\n"
    "tools/build/README.md for its layout and the options file zor-build.txt),\n"
    "then checks it with zor-check. Exit status: 0 built and clean, 1 a\n"
    "problem (named on stderr), 2 a wrong command line. -j N runs N\n"
    "conversions at a time (by default one for each core); the game folder\n"
    "and the messages are the same for every N.\n";

using gamebuild::Say;
using gamebuild::Within;

// Runs program with args and the given extra environment; stdout and stderr
// go to log_path when it is not empty. Returns the exit status, or -1 when
// the program could not be started or died of a signal (said on stderr).
int Run(const std::string& program, const std::vector<std::string>& args,
        const std::vector<std::string>& extra_env = {}, const std::string& log_path = "",
        const std::string& err_path = "", std::string* said = nullptr) {
  const auto say = [said](const std::string& text) {
    if (said) *said += "zor-build: " + text + "\n";
    else Say(text);
  };
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env_store;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const std::string& extra : extra_env) {
      replaced |= entry.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0;
    }
    if (!replaced) env_store.push_back(entry);
  }
  env_store.insert(env_store.end(), extra_env.begin(), extra_env.end());
  std::vector<char*> envp;
  for (std::string& e : env_store) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!log_path.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err_path.empty()) posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  if (!err_path.empty()) {
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  pid_t pid = 0;
  const int err = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) {
    say(program + " cannot be started: " + std::strerror(err));
    return -1;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      say(program + ": lost track of the program: " + std::strerror(errno));
      return -1;
    }
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  say(program + " was ended by signal " + std::to_string(WTERMSIG(status)));
  return -1;
}

bool Executable(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec) && access(path.c_str(), X_OK) == 0;
}

// A folder that holds init, init2 or spt in any letter case: a game folder
// the build may replace.
bool LooksLikeGame(const fs::path& dir) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = toolsupport::AsciiLower(entry.path().filename().string());
    if (name == "init" || name == "init2" || name == "spt") return true;
  }
  return false;
}

// True when dir holds no file, only (empty) folders at most: a build tool
// may make GAME_DIR/sav before the build runs.
bool HoldsNoFiles(const fs::path& dir) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_directory(ec)) return false;
  }
  return !ec;
}

// True when the files dir holds all lie in its save folder (or the folder
// of dir that its save folder links to): what is left of a game folder
// whose game is gone, the player's files, which a build keeps.
bool HoldsOnlySaves(const fs::path& dir) {
  std::error_code ec;
  bool saves = false;
  const fs::path place = gamebuild::SaveLinkPlace(dir, gamebuild::SaveLinkText(dir));
  const fs::path linked = place.empty() || place == "." ? fs::path() : *place.begin();
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (toolsupport::AsciiLower(entry.path().filename().string()) == "sav" && entry.is_directory(ec)) {
      saves = true;
    } else if (!linked.empty() && entry.path().filename() == linked) {
      continue;
    } else if (!entry.is_directory(ec) || !HoldsNoFiles(entry.path())) {
      return false;
    }
  }
  return saves && !ec;
}

// The system file a first start writes, run on a copy of the lists and
// scripts in a scratch folder with its own runtime folder. Its installation
// identifier is cleared, so every player's first start makes its own (an
// identifier already in the file is kept), and two builds of one source
// ship the same bytes: the headless clock is the same at every run.
bool MakeSysfile(const std::string& tools, const fs::path& stage) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/zor-build.XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    Say("cannot make a scratch folder for the system file (" + pattern + "): " + std::strerror(errno));
    return false;
  }
  const fs::path scratch = pattern;
  std::error_code ec;
  fs::create_directories(scratch / "run", ec);
  fs::permissions(scratch / "run", fs::perms::owner_all, ec);
  fs::create_directories(scratch / "game", ec);
  for (const auto& entry : fs::directory_iterator(stage, ec)) {
    const std::string name = toolsupport::AsciiLower(entry.path().filename().string());
    if (name == "init" || name == "init2" || name == "spt" || name == "mok") {
      fs::copy(entry.path(), scratch / "game" / entry.path().filename(), fs::copy_options::recursive, ec);
      if (ec) break;
    }
  }
  const fs::path log = scratch / "first-start.txt";
  bool ok = !ec;
  if (!ok) Say("cannot copy the lists to " + scratch.string() + ": " + ec.message());
  if (ok) {
    const int status = Run(tools + "/zorgame", {(scratch / "game").string(), "--headless", "--frames", "1"},
                           {"XDG_RUNTIME_DIR=" + (scratch / "run").string()}, log.string());
    const fs::path written = scratch / "game" / "sav" / "sysfile.sav";
    if (status != 0 || !fs::is_regular_file(written, ec)) {
      Say("the first start that makes sav/sysfile.org failed (exit " + std::to_string(status) +
          "); what it printed is in " + log.string());
      return false;  // the scratch folder stays for the author to read
    }
    using Sys = CCommonSystemFile;
    constexpr size_t kId = Sys::kBlocks[Sys::kSystemData].offset + Sys::kUniqueIdOffset;
    std::string bytes;
    if (!toolsupport::ReadHostFile(written.string(), &bytes) || bytes.size() != Sys::kFileSize) {
      Say("the first start wrote " + written.string() + " without the system file's " +
          std::to_string(Sys::kFileSize) + " bytes");
      return false;  // the scratch folder stays for the author to read
    }
    std::fill_n(bytes.begin() + kId, 16, '\0');
    fs::create_directories(stage / "sav", ec);
    if (!toolsupport::WriteHostFile((stage / "sav" / "sysfile.org").string(), bytes.data(), bytes.size())) {
      Say("cannot write " + (stage / "sav" / "sysfile.org").string() + ": " + std::strerror(errno));
      ok = false;
    }
  }
  fs::remove_all(scratch, ec);
  return ok;
}

// One build at a time for each game folder: the lock file
// GAME_DIR.zor-build-lock beside it (never followed when it is a link) is
// held for the whole build and removed at its end. A build that finds it
// held says which build holds it and since when, and waits for it to end,
// so the last build started makes the game folder from the source folder
// as it is then.
class GameLock {
 public:
  GameLock() = default;
  GameLock(const GameLock&) = delete;
  GameLock& operator=(const GameLock&) = delete;
  ~GameLock() { Release(); }

  bool Take(const fs::path& path, const std::string& game_shown);
  void Release();

 private:
  int fd_ = -1;
  fs::path path_;
};

// "pid 1234, since 2025-01-02 10:11:12": what the build holding the lock
// wrote in it (it writes right after it takes the lock, so a moment is
// given for that).
std::string LockHolder(int fd) {
  for (int tries = 0; tries < 40; ++tries) {
    char text[64] = {};
    long long pid = 0, since = 0;
    if (pread(fd, text, sizeof text - 1, 0) > 0 && std::sscanf(text, "%lld %lld", &pid, &since) == 2) {
      const time_t when = static_cast<time_t>(since);
      struct tm local {};
      localtime_r(&when, &local);
      char stamp[32];
      std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
      return "pid " + std::to_string(pid) + ", since " + stamp;
    }
    usleep(25000);
  }
  return "which has not written its pid there";
}

// What the lock file holds once this build has locked it.
enum class LockText {
  kBuild,    // "PID TIME\n", as a build writes it
  kNew,      // empty, made a moment ago: a build's that had not locked it yet
  kEmpty,    // empty, and older: a build's that ended before it wrote there
  kZeroed,   // only zero bytes: a build's whose text never reached the disk
  kTorn,     // "PID TIME" cut short, of a process that no longer runs
  kRunning,  // "PID TIME" cut short, of a process that runs
  kForeign,  // anything else
};

struct LockFound {
  LockText kind = LockText::kForeign;
  std::string text;  // kTorn, kRunning: what it holds
  long long pid = 0;
  std::string readError;
};

// A build writes "PID TIME\n" into the lock right after it takes it; a
// crash can leave that cut short, or (on a file system that writes the
// size before the data) as zero bytes. An empty file is a build's too:
// one made a few seconds ago is another build's that has not locked it
// yet, an older one was left by a build that ended first.
LockFound ReadLockText(int fd) {
  LockFound found;
  char text[4096];
  const ssize_t n = pread(fd, text, sizeof text, 0);
  if (n < 0) {
    found.readError = std::strerror(errno);
    return found;
  }
  if (n == 0) {
    struct stat st;
    const bool fresh = fstat(fd, &st) == 0 && std::time(nullptr) - st.st_mtim.tv_sec < 5;
    found.kind = fresh ? LockText::kNew : LockText::kEmpty;
    return found;
  }
  if (n == static_cast<ssize_t>(sizeof text)) return found;
  const std::string all(text, static_cast<size_t>(n));
  if (all.find_first_not_of('\0') == std::string::npos) {
    found.kind = LockText::kZeroed;
    return found;
  }
  // The text up to the zero bytes a crash may leave behind it.
  const size_t end = all.find('\0');
  if (end != std::string::npos && all.find_first_not_of('\0', end) != std::string::npos) return found;
  std::string line = all.substr(0, end);
  const bool whole = line.back() == '\n';
  if (whole) line.pop_back();
  const auto digits = [](const std::string& word) {
    return !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
  };
  const size_t blank = line.find(' ');
  const std::string pid = line.substr(0, blank);
  const std::string time = blank == std::string::npos ? "" : line.substr(blank + 1);
  if (!digits(pid) || pid.size() > 9 || (!time.empty() && !digits(time))) return found;
  if (whole) {
    if (!time.empty()) found.kind = LockText::kBuild;
    return found;
  }
  found.text = line;
  found.pid = std::stoll(pid);
  const bool runs = found.pid > 0 && (kill(static_cast<pid_t>(found.pid), 0) == 0 || errno == EPERM);
  found.kind = runs ? LockText::kRunning : LockText::kTorn;
  return found;
}

bool SameFile(int fd, const fs::path& path) {
  struct stat held, named;
  return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

bool GameLock::Take(const fs::path& path, const std::string& game_shown) {
  for (bool told = false;;) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
      Say(path.string() + (errno == ELOOP ? ": a symbolic link; zor-build locks the game folder with a file of "
                                            "its own there and follows no link: delete it"
                                          : ": cannot be opened to lock the game folder: " +
                                                std::string(std::strerror(errno))));
      return false;
    }
    struct stat held;
    if (fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
      Say(path.string() + ": not a file; zor-build locks the game folder with a file of its own there: move it away");
      close(fd);
      return false;
    }
    if (held.st_nlink == 0) {  // removed by the build that held it as it ended: open the one there now
      close(fd);
      continue;
    }
    if (held.st_nlink != 1) {
      Say(path.string() + ": a file that has another name too (a hard link); zor-build locks the game folder with "
                          "a file of its own there and writes into no other: move it away");
      close(fd);
      return false;
    }
    int locked = flock(fd, LOCK_EX | LOCK_NB);
    if (locked != 0 && errno == EWOULDBLOCK) {
      if (!told) Say(game_shown + " is being built by another zor-build (" + LockHolder(fd) + "); this one waits for it to end");
      told = true;
      while ((locked = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
      }
    }
    if (locked != 0) {
      Say("cannot lock " + path.string() + ": " + std::strerror(errno));
      close(fd);
      return false;
    }
    if (SameFile(fd, path)) {
      const LockFound found = ReadLockText(fd);
      std::string refused;
      if (!found.readError.empty()) {
        refused = ": cannot be read to lock the game folder: " + found.readError;
      } else if (found.kind == LockText::kForeign) {
        refused = ": not a lock zor-build made (it holds something else than a build's pid and time); zor-build "
                  "locks the game folder with a file of its own there and writes into no other: move it away";
      } else if (found.kind == LockText::kRunning) {
        refused = ": holds \"" + found.text + "\", a build's pid and time cut short, but process " +
                  std::to_string(found.pid) +
                  " runs and zor-build takes over such a lock only from a build that has ended: move it away "
                  "when no zor-build of this game runs";
      }
      if (!refused.empty()) {
        Say(path.string() + refused);
        close(fd);
        return false;
      }
      const std::string takes = "; this build takes it over";
      if (found.kind == LockText::kEmpty) {
        Say(path.string() + " was empty (left by a build that ended before it wrote its pid there)" + takes);
      } else if (found.kind == LockText::kZeroed) {
        Say(path.string() + " held only zero bytes (left by a build whose pid and time never reached the disk)" +
            takes);
      } else if (found.kind == LockText::kTorn) {
        Say(path.string() + " held \"" + found.text + "\", a build's pid and time cut short (left by a build that "
                            "ended; process " + std::to_string(found.pid) + " runs no more)" + takes);
      }
      fd_ = fd;
      path_ = path;
      // For the message of a build that waits: the lock holds without it.
      const std::string text = std::to_string(getpid()) + " " + std::to_string(std::time(nullptr)) + "\n";
      if (ftruncate(fd, 0) != 0 || pwrite(fd, text.data(), text.size(), 0) < 0) {
      }
      return true;
    }
    close(fd);  // the build that held it removed it as it ended: lock the file there now
  }
}

void GameLock::Release() {
  if (fd_ < 0) return;
  if (SameFile(fd_, path_)) unlink(path_.c_str());
  close(fd_);
  fd_ = -1;
}

// The staging folders a build makes beside the game folder:
// GAME_DIR.zor-build-new.PID (and GAME_DIR.zor-build-new, which builds
// before the lock used).
bool IsStagingFolder(const std::string& name, const std::string& game_name) {
  const std::string prefix = game_name + ".zor-build-new";
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string rest = name.substr(prefix.size());
  return rest.empty() || (rest.size() > 1 && rest[0] == '.' &&
                          rest.find_first_not_of("0123456789", 1) == std::string::npos);
}

// True when `folder`, a name a build gives the folders it makes beside the
// game folder, is a folder (no link) and, for the last game moved aside
// (`last_game`), one a build could have moved there: a game folder, or one
// holding only the player's files or nothing. Else names it.
bool BuildsOwnFolder(const fs::path& folder, bool last_game) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(folder, ec);
  const std::string what = last_game ? "zor-build moves the last game there while it builds, in a folder of its own,"
                                     : "zor-build makes the new game there, in a folder of its own,";
  if (fs::is_symlink(status)) {
    Say(folder.string() + ": a symbolic link; " + what + " and follows no link: move the link away");
  } else if (!fs::is_directory(status)) {
    Say(folder.string() + ": not a folder; " + what + " and writes into nothing else: move it away");
  } else if (last_game && !HoldsNoFiles(folder) && !LooksLikeGame(folder) && !HoldsOnlySaves(folder)) {
    Say(folder.string() + ": not a game folder (no init or spt); " + what +
        " and takes the player's files back from there before it removes it: move it away");
  } else {
    return true;
  }
  return false;
}

// Finishes what an interrupted or failed build left beside the game folder,
// before anything there is replaced: the old game folder moved aside (the
// player's files in it, and the flow charts the game saved), and the
// staging folders, removed once the player's files an older build put
// there are back. Sets *touched when the game folder changed. Returns
// false, after naming where the player's files are, when they cannot all
// be put back in the game folder; they then stay where they are, for the
// next build.
bool Recover(const fs::path& game, const fs::path& old, const gamebuild::Plan& plan,
             const std::string& source_shown, bool* touched) {
  std::error_code ec;
  std::vector<fs::path> stages;
  for (const auto& entry : fs::directory_iterator(game.parent_path(), ec)) {
    if (IsStagingFolder(entry.path().filename().string(), game.filename().string())) stages.push_back(entry.path());
  }
  std::sort(stages.begin(), stages.end());
  // Only what a build made there is taken back: a folder of its own,
  // never a link, which no build makes and none follows; the last game
  // only when it is one. Each other name is refused before anything moves.
  bool own = true;
  for (const fs::path& folder : stages) own &= BuildsOwnFolder(folder, false);
  if (fs::exists(fs::symlink_status(old, ec))) own &= BuildsOwnFolder(old, true);
  if (!own) return false;
  if (fs::exists(fs::symlink_status(old, ec))) {
    if (!fs::exists(fs::symlink_status(game, ec))) {
      fs::rename(old, game, ec);
      if (ec) {
        Say("an earlier build was interrupted and left the last game in " + old.string() +
            "; it cannot be moved back to " + game.string() + ": " + ec.message());
        return false;
      }
      Say("an earlier build was interrupted: the last game, with the player's files, is back in " + game.string());
    } else {
      const fs::path place = gamebuild::SaveLinkPlace(game, gamebuild::SaveLinkText(old));
      const bool saves = gamebuild::HoldsPlayersFiles(old) ||
                         (!place.empty() && place != "." && fs::exists(fs::symlink_status(old / place, ec)));
      if (!gamebuild::MergeSaves(old, game, false) ||
          !gamebuild::KeepChartEdits(old, game, plan, source_shown)) {
        return false;
      }
      Say(saves ? "an earlier build was interrupted: the player's files it left in " + old.string() +
                      " are back in " + game.string()
                : "an earlier build was interrupted after it had moved the player's files: the last game it "
                  "left in " + old.string() + " is removed");
      fs::remove_all(old, ec);
    }
    *touched = true;
  }
  for (const fs::path& stage : stages) {
    if (gamebuild::HoldsPlayersFiles(stage)) {
      if (!fs::exists(game, ec)) fs::create_directories(game, ec);
      if (!gamebuild::MergeSaves(stage, game, true)) return false;
      Say("an earlier build failed: the player's files it left in " + stage.string() + " are back in " +
          game.string());
      *touched = true;
    }
    fs::remove_all(stage, ec);
  }
  return true;
}

// A file's whole content, or "" when it cannot be read.
std::string ReadAll(const fs::path& path) {
  std::string text;
  return toolsupport::ReadHostFile(path.string(), &text) ? text : "";
}

// Why the file system of `folder` has no room for a file, such as "No
// space left on device" (or a quota, or the size limit on the files this
// process writes), learnt by reserving a megabyte there under the name
// `probe`; "" when it has that room.
std::string NoRoom(const fs::path& folder, const std::string& probe) {
  const fs::path path = folder / probe;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  int err = fd < 0 ? errno : posix_fallocate(fd, 0, 1 << 20);
  if (fd >= 0) {
    close(fd);
    unlink(path.c_str());
  }
  return err == ENOSPC || err == EDQUOT || err == EFBIG ? std::strerror(err) : "";
}

// What one conversion printed and whether it failed, kept until the steps
// before it have been told. `no_room`: the reason its game file could not
// be written for want of room, told once for the whole build.
struct StepResult {
  std::string out, err, no_room;
  bool failed = false;
  bool done = false;
};

// How the conversions went: how many failed, and whether the build
// stopped for want of room (named then, once).
struct StepsRun {
  int failed = 0;
  bool no_room = false;
};

// Runs the plan's conversions into `stage`, up to `jobs` at a time. Each
// step's tool writes its stdout and stderr into files of a scratch folder;
// they are passed on in the plan's order once every step before has been
// passed on, so the messages and their order do not depend on `jobs`. A
// game file that could not be written for want of room (a full disk) stops
// the build: no further step starts, the first such file is named with the
// reason, and the steps that met the same are not told one by one.
StepsRun RunSteps(const std::vector<gamebuild::Step>& steps, const std::string& tools, const fs::path& source,
                  const fs::path& source_abs, const fs::path& stage, int jobs) {
  std::error_code ec;
  for (const gamebuild::Step& step : steps) fs::create_directories((stage / step.output).parent_path(), ec);
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/zor-build-logs.XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    Say("cannot make a scratch folder for the tools' messages (" + pattern + "): " + std::strerror(errno));
    return {1, false};
  }
  const fs::path logs = pattern;
  std::vector<StepResult> results(steps.size());
  std::mutex lock;
  std::condition_variable changed;
  std::atomic<size_t> next{0};
  // The first step, in the plan's order, whose file met a want of room:
  // the steps after it are not started, those before it all run, so the
  // file named is the same for any number of jobs.
  std::atomic<size_t> stop_at{steps.size()};
  const auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < steps.size();) {
      const gamebuild::Step& step = steps[i];
      // The source as the author named its folder: the tools' lines then
      // name it as zor-check's do ("src/spt/a.spt.txt:3: ...").
      const fs::path in = source / step.source;
      const fs::path out = stage / step.output;
      StepResult r;
      if (i > stop_at) {
        // Not started: the build stops at an earlier file.
      } else if (step.tool.empty()) {
        std::error_code copy;
        fs::copy_file(in, out, fs::copy_options::overwrite_existing, copy);
        if (copy) {
          r.err = source.string() + "/" + step.source + ": cannot be copied: " + copy.message() + "\n";
          r.failed = true;
          const int why = copy.value();
          if (why == ENOSPC || why == EDQUOT || why == EFBIG) r.no_room = copy.message();
        }
      } else {
        std::vector<std::string> args;
        for (const std::string& a : step.args) {
          if (a == "{in}") {
            args.push_back(in.string());
          } else if (a == "{out}") {
            args.push_back(out.string());
          } else if (a == "{game}") {
            args.push_back(stage.string());
          } else if (a.rfind("{root}", 0) == 0) {
            args.push_back(source_abs.string() + a.substr(6));
          } else {
            args.push_back(a);
          }
        }
        const fs::path out_log = logs / (std::to_string(i) + ".out");
        const fs::path err_log = logs / (std::to_string(i) + ".err");
        std::string said;
        const int status = Run(tools + "/" + step.tool, args, {}, out_log.string(), err_log.string(), &said);
        r.out = ReadAll(out_log);
        r.err = ReadAll(err_log) + said;
        std::error_code gone;
        fs::remove(out_log, gone);
        fs::remove(err_log, gone);
        if (status != 0) {
          // A tool that cannot write its game file says so without the
          // reason: the file system is asked whether it is out of room.
          if (r.err.empty() || r.err.find("cannot write") != std::string::npos) {
            r.no_room = NoRoom(stage, ".zor-build-room." + std::to_string(i));
          }
          r.err += source.string() + "/" + step.source + ": refused by " + step.tool + " (its message is above)\n";
          r.failed = true;
        }
      }
      for (size_t at = stop_at; !r.no_room.empty() && i < at && !stop_at.compare_exchange_weak(at, i);) {
      }
      r.done = true;
      std::lock_guard<std::mutex> hold(lock);
      results[i] = std::move(r);
      changed.notify_all();
    }
  };
  const size_t workers = std::min(static_cast<size_t>(std::max(jobs, 1)), std::max<size_t>(steps.size(), 1));
  std::vector<std::thread> threads;
  for (size_t w = 0; w < workers; ++w) threads.emplace_back(work);
  StepsRun run;
  for (size_t i = 0; i < results.size(); ++i) {
    StepResult r;
    {
      std::unique_lock<std::mutex> hold(lock);
      changed.wait(hold, [&] { return results[i].done; });
      r = std::move(results[i]);
    }
    std::fwrite(r.out.data(), 1, r.out.size(), stdout);
    std::fflush(stdout);
    if (r.failed) ++run.failed;
    if (!r.no_room.empty()) {
      if (!run.no_room) {
        Say("cannot write " + (stage / steps[i].output).string() + " (made from " + source.string() + "/" +
            steps[i].source + "): " + r.no_room);
      }
      run.no_room = true;
    } else {
      std::fwrite(r.err.data(), 1, r.err.size(), stderr);
    }
  }
  for (std::thread& t : threads) t.join();
  fs::remove_all(logs, ec);
  return run;
}

int Build(const fs::path& source, const fs::path& game, int jobs) {
  std::error_code ec;
  if (!fs::is_directory(source, ec)) {
    Say(source.string() + ": not a folder");
    return 1;
  }
  const fs::path cwd = fs::current_path(ec);
  const fs::path source_abs = fs::weakly_canonical(fs::absolute(source), ec);
  fs::path game_abs = fs::weakly_canonical(fs::absolute(game), ec);
  if (!game_abs.has_filename()) game_abs = game_abs.parent_path();  // "game/": the folder beside goes beside it
  if (Within(game_abs, source_abs) || Within(source_abs, game_abs)) {
    Say(game.string() + ": the game folder and the source folder must lie apart (neither inside the other)");
    return 1;
  }

  // The lock lies beside the game folder: the folders above it are made
  // first, and removed again when nothing is written.
  std::vector<fs::path> made;
  for (fs::path up = game_abs.parent_path(); !up.empty() && !fs::exists(up, ec); up = up.parent_path()) {
    made.push_back(up);
    if (up == up.parent_path()) break;
  }
  fs::create_directories(game_abs.parent_path(), ec);
  fs::path lock_path = game_abs;
  lock_path += ".zor-build-lock";
  GameLock lock;
  const auto nothing_written = [&] {
    lock.Release();
    for (const fs::path& folder : made) fs::remove(folder, ec);  // the deepest first; only empty ones go
    return 1;
  };
  if (!lock.Take(lock_path, game.string())) return nothing_written();

  if (fs::exists(game_abs, ec)) {
    if (!fs::is_directory(game_abs, ec)) {
      Say(game.string() + ": exists and is not a folder");
      return nothing_written();
    }
    if (!HoldsNoFiles(game_abs) && !LooksLikeGame(game_abs) && !HoldsOnlySaves(game_abs)) {
      Say(game.string() + ": not empty and not a game folder (no init or spt); zor-build replaces the "
                          "folder it writes, so name a new or empty folder");
      return nothing_written();
    }
  }

  const std::string tools = platform::ExecutableFolder();
  const gamebuild::Plan plan = gamebuild::MakePlan(source_abs.string());
  // A file's name is the disk's, which need not be UTF-8: each line is told
  // Printable.
  for (const std::string& warning : plan.warnings) {
    std::fprintf(stderr, "%s\n", toolsupport::Printable(source.string() + "/" + warning).c_str());
  }
  int problems = 0;
  for (const std::string& error : plan.errors) {
    std::fprintf(stderr, "%s\n", toolsupport::Printable(source.string() + "/" + error).c_str());
    ++problems;
  }
  std::vector<std::string> needed = gamebuild::ToolsNeeded(plan);
  if (!plan.ship_own_sysfile) needed.push_back("zorgame");
  needed.push_back("zor-check");
  for (const std::string& tool : needed) {
    if (!Executable(fs::path(tools) / tool)) {
      Say(tool + " is not beside zor-build (in " + tools + "): build it or copy it there");
      ++problems;
    }
  }
  if (problems > 0) {
    Say(std::to_string(problems) + (problems == 1 ? " problem" : " problems") + "; nothing was written");
    return nothing_written();
  }

  // Everything is made in a staging folder of this build's own beside
  // GAME_DIR and replaces it only when whole, so a failed build leaves the
  // last good game folder as it was.
  fs::path old = game_abs;
  old += ".zor-build-old";
  bool touched = false;  // what an earlier build left was put back
  if (!Recover(game_abs, old, plan, source.string(), &touched)) return 1;
  if (!gamebuild::SaveFolderMovable(game_abs, game.string())) return 1;
  std::vector<std::string> tops{"sav"};  // the top names of the new game folder
  for (const gamebuild::Step& step : plan.steps) {
    tops.push_back(toolsupport::AsciiLower(step.output.substr(0, step.output.find('/'))));
  }
  if (!gamebuild::SaveLinkKeepable(game_abs, tops, game.string())) return 1;
  fs::path stage = game_abs;
  stage += ".zor-build-new." + std::to_string(getpid());
  fs::create_directories(stage, ec);
  if (ec) {
    Say("cannot make " + stage.string() + ": " + ec.message());
    return 1;
  }
  const std::string left = game.string() + (touched ? " was not replaced" : " was left as it was");
  // The scripts are assembled last, into a game folder that holds the
  // lists and pictures by then: `.wrap` lays their pages out by the game's
  // message window (zor-asm --game).
  std::vector<gamebuild::Step> first, scripts;
  for (const gamebuild::Step& step : plan.steps) (step.tool == "zor-asm" ? scripts : first).push_back(step);
  const StepsRun converted = RunSteps(first, tools, source, source_abs, stage, jobs);
  int failed = converted.failed;
  bool no_room = converted.no_room;
  for (const gamebuild::Pack& pack : plan.packs) {
    if (failed > 0) break;
    const fs::path folder = stage / pack.folder;
    const fs::path volume = stage / pack.volume;
    std::vector<fs::path> members;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      if (entry.path().extension() == (pack.voices ? ".vaw" : ".dwq")) members.push_back(entry.path());
    }
    std::sort(members.begin(), members.end());
    int status = 0;
    // The tool's lines name the files as the author knows them: a member
    // by its source file, the rest of the staging folder as the game folder.
    const fs::path pack_log = stage / ".zor-build-pack.log";
    std::string said;
    if (pack.voices) {
      std::vector<std::string> args{"pack", volume.string()};
      for (const fs::path& m : members) args.push_back(m.string());
      status = Run(tools + "/zor-sound", args, {}, pack_log.string(), "", &said);
    } else {
      status = Run(tools + "/zor-pack", {folder.string(), volume.string()}, {}, pack_log.string(), "", &said);
    }
    std::string lines = ReadAll(pack_log) + said;
    fs::remove(pack_log, ec);
    std::vector<std::pair<std::string, std::string>> shown;  // staging path, the author's
    for (const gamebuild::Step& step : plan.steps)
      shown.emplace_back((stage / step.output).string(), (source / step.source).string());
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    shown.emplace_back(stage.string(), game.string());
    for (const auto& [staged, authored] : shown)
      for (size_t at = 0; (at = lines.find(staged, at)) != std::string::npos; at += authored.size())
        lines.replace(at, staged.size(), authored);
    std::fputs(lines.c_str(), stderr);
    if (status != 0) {
      ++failed;
      const std::string why = NoRoom(stage, ".zor-build-room");
      if (!why.empty()) {
        Say("cannot write " + volume.string() + ": " + why);
        no_room = true;
        break;
      }
      std::fprintf(stderr, "%s/%s:%d: pack %s was refused (the message is above)\n", source.string().c_str(),
                   gamebuild::kOptionsFile, pack.line, pack.folder.c_str());
      continue;
    }
    for (const fs::path& m : members) fs::remove(m, ec);
    if (fs::is_empty(folder, ec)) fs::remove(folder, ec);
  }
  if (!no_room) {
    const StepsRun assembled = RunSteps(scripts, tools, source, source_abs, stage, jobs);
    failed += assembled.failed;
    no_room = assembled.no_room;
  }
  if (failed == 0 && !plan.ship_own_sysfile && !MakeSysfile(tools, stage)) ++failed;
  if (failed > 0) {
    fs::remove_all(stage, ec);
    Say(no_room ? "the build stopped at that file and removed what it had made; " + left
                : std::to_string(failed) + (failed == 1 ? " file" : " files") + " could not be made; " + left);
    return 1;
  }
  gamebuild::MarkBuiltCharts(stage);
  if (!gamebuild::KeepSaveLink(game_abs, stage, old, game.string())) {
    fs::remove_all(stage, ec);
    Say(left);
    return 1;
  }

  // Saves that name their scripts by a line of spt/project the new list
  // gives to another script, or by a script the build no longer makes.
  for (const std::string& line : gamebuild::SavedScriptsMoved(game_abs, stage, game.string())) Say(line);
  for (const std::string& line : gamebuild::ReadMarksMoved(game_abs, stage, game.string())) Say(line);

  // The swap: the old game aside, the new one in its place, then the
  // player's files and the charts the game saved from the old one into it.
  // Interrupted at any point, the next build's Recover finishes it; no
  // step deletes a player's file.
  if (fs::exists(game_abs, ec)) {
    fs::rename(game_abs, old, ec);
    if (ec) {
      Say("cannot move the old " + game.string() + " aside: " + ec.message() + "; " + left + ", and the new game is in " +
          stage.string() + " until the next zor-build");
      return 1;
    }
    fs::rename(stage, game_abs, ec);
    if (ec) {
      const std::string why = ec.message();
      fs::rename(old, game_abs, ec);
      Say("cannot move " + stage.string() + " to " + game.string() + ": " + why +
          (ec ? "; the last game, with the player's files, is in " + old.string() + ", and the next zor-build puts it back"
              : "; " + left));
      return 1;
    }
    if (!gamebuild::MergeSaves(old, game_abs, false) ||
        !gamebuild::KeepChartEdits(old, game_abs, plan, source.string())) {
      return 1;
    }
    fs::remove_all(old, ec);
  } else {
    fs::rename(stage, game_abs, ec);
    if (ec) {
      Say("cannot move " + stage.string() + " to " + game.string() + ": " + ec.message());
      return 1;
    }
  }
  std::printf("zor-build: %s: %zu files from %s\n", game.string().c_str(), plan.steps.size(),
              source.string().c_str());
  std::fflush(stdout);

  // A build run inside the game folder ("cd game && zor-build ../src .")
  // is still in the old folder it moved away: it enters the same place in
  // the new one, where the names it was given lead into the new game.
  std::string check_game = game.string(), check_source = source.string();
  if (Within(cwd, game_abs) && chdir(cwd.c_str()) != 0) {
    check_game = game_abs.string();
    check_source = source_abs.string();
  }
  const int check = Run(tools + "/zor-check", {check_game, "--source", check_source});
  if (check != 0) {
    Say("zor-check found " + std::string(check == 1 ? "an error" : "a problem") + " in " + game.string() +
        " (named above)");
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // -j N: conversions at a time; by default one for each core the machine has.
  const long cores = sysconf(_SC_NPROCESSORS_ONLN);
  int jobs = cores > 0 ? static_cast<int>(std::min(cores, 256L)) : 1;
  int first = 1;
  if (argc >= 2 && std::strncmp(argv[1], "-j", 2) == 0) {
    const char* value = argv[1][2] != '\0' ? argv[1] + 2 : (argc >= 3 ? argv[2] : "");
    first = argv[1][2] != '\0' ? 2 : 3;
    char* end = nullptr;
    const long n = std::strtol(value, &end, 10);
    if (*value == '\0' || *end != '\0' || n < 1 || n > 256) {
      std::fprintf(stderr, "zor-build: -j takes a number of conversions at a time from 1 to 256, not \"%s\"\n",
                   value);
      return 2;
    }
    jobs = static_cast<int>(n);
  }
  if (argc != first + 2 || argv[first][0] == '-' || argv[first + 1][0] == '-') {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // A limit on the size of the files written (ulimit -f) fails the write
  // that passes it, which names it, instead of ending the program: for
  // this build and the tools it starts.
  std::signal(SIGXFSZ, SIG_IGN);
  // The engine's list reader reads the source's settings list (its lines on
  // stderr, no boxes).
  platform::InstallHeadless().SetBoxEcho(false);
  return Build(argv[first], argv[first + 1], jobs);
}
