// Generated stories played by the real program, headless, each run in a
// process of its own on a copy of the minimal game: jumps, calls and
// returns at levels 0 to 3, scripts longer and shorter than the control
// script, with and without resume tables. The run that plays a story saves
// at several pages (numbered slots through the save screen, the quick slot
// by its key) and then loads every save. Each save is then loaded again in
// a new process from the title, in a new process after loading another
// save, and after a new game played part of the way; and again after a
// rebuild that reorders spt/project and drops one script. Every load must
// show the page it was saved on and then the pages after it, as the run
// that saved showed them, or (a save in the dropped script) be refused with
// a box naming the slot and the script; never a page of another script.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "savedata/gamestatus.h"
#include "savedata/slotscripts.h"
#include "tools/asm/assembler.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string kBinary = ZOR_BINARY_DIR;

// A generator of its own: a seed makes the same stories everywhere.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<uint32_t>(state_ >> 32);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }

 private:
  uint64_t state_;
};

// A page of the story: its number and the script each level 0 up to its
// own runs while it shows.
struct Page {
  int id = 0;
  std::vector<std::string> stack;
};

// One script of a story: its items in order, each a page (its number) or
// a call of a script one level down, with `wait 0` lines before it; and
// its end: a jump on at its level, or the end of the game at level 0 and
// of the script deeper.
struct ScriptModel {
  struct Item {
    int page = 0;
    std::string call;
    int padding = 0;
  };
  std::string name;
  int level = 0;
  std::vector<Item> items;
  std::string jump;
};

struct Story {
  std::vector<std::pair<std::string, std::string>> scripts;  // name, assembly text
  std::vector<Page> pages;
  std::vector<ScriptModel> model;
};

// A page's text: three words whose lengths spell its number in base 5, so
// that each page draws a layout of its own (the headless test font draws
// every character as the same box).
std::string PageText(int id) {
  std::string text;
  for (int digit = 0, n = id; digit < 3; ++digit, n /= 5) {
    if (digit) text += ' ';
    text += std::string(static_cast<size_t>(n % 5 + 1), 'x');
  }
  return text;
}

// What a story is made of.
struct StoryShape {
  uint64_t seed;
  const char* header;  // ".header 32": resume tables; ".header 24": none
  int controlPadding;  // `wait 0` lines that make the control script long
};

// The scripts' texts of `story.model` and the pages in the order the story
// shows them; a page's key is its place among the pages of its script, as
// keys an author leaves out are numbered.
void Render(Story* story, const StoryShape& shape) {
  story->scripts.clear();
  story->pages.clear();
  std::map<std::string, const ScriptModel*> byName;
  for (const ScriptModel& script : story->model) byName[script.name] = &script;
  for (const ScriptModel& script : story->model) {
    std::string text = shape.header;
    if (script.name == "sys")
      for (int i = 0; i < shape.controlPadding; ++i) text += "  wait 0\n";
    int key = 0;
    for (const ScriptModel::Item& item : script.items) {
      for (int i = 0; i < item.padding; ++i) text += "  wait 0\n";
      if (!item.call.empty())
        text += "  callscript \"" + item.call + "\"\n";
      else
        text += "  text \"" + PageText(item.page) + "\" key=" + std::to_string(++key) + "\n";
    }
    if (!script.jump.empty())
      text += "  jumpscript \"" + script.jump + "\"\n";
    else
      text += script.level == 0 ? "  endgame\n" : "  exitscript\n";
    story->scripts.emplace_back(script.name, text);
  }
  const std::function<void(const std::string&, std::vector<std::string>)> play =
      [&](const std::string& name, std::vector<std::string> stack) {
        const ScriptModel& script = *byName.at(name);
        stack.push_back(name);
        for (const ScriptModel::Item& item : script.items) {
          if (item.call.empty())
            story->pages.push_back({item.page, stack});
          else
            play(item.call, stack);
        }
        stack.pop_back();
        if (!script.jump.empty()) play(script.jump, stack);
      };
  play("sys", {});
}

class StoryMaker {
 public:
  static constexpr int kMaxScripts = 12;
  static constexpr int kMaxPages = 40;

  StoryMaker(const StoryShape& shape) : random_(shape.seed), shape_(shape) {}

  Story Make() {
    Write(0, "sys", true);
    Render(&story_, shape_);
    return story_;
  }

 private:
  std::string NextName() {
    ++made_;
    return (made_ < 10 ? "s0" : "s") + std::to_string(made_);
  }
  bool MoreScripts() const { return made_ < kMaxScripts; }
  // `wait 0` lines: nothing for the player, but words of the script.
  int Padding() {
    const int kind = random_.Below(10);
    return kind < 5 ? random_.Below(6) : kind < 9 ? 80 + random_.Below(80) : 600;
  }

  // The script `name` at `level` (a copy: the models it writes grow the
  // vector that holds the name given). `dive`: its first item calls down,
  // so that the story reaches level 3 early.
  void Write(int level, std::string name, bool dive) {
    const size_t at = story_.model.size();
    story_.model.push_back({name, level, {}, ""});
    const int items = 1 + random_.Below(3);
    for (int i = 0; i < items; ++i) {
      ScriptModel::Item item;
      if (random_.Chance(40) && name != "sys") item.padding = Padding();
      const bool call = level < 3 && MoreScripts() && ((dive && i == 0) || random_.Chance(35));
      if (call) {
        item.call = NextName();
        story_.model[at].items.push_back(item);
        Write(level + 1, item.call, dive && i == 0);
      } else {
        item.page = ++pages_;
        story_.model[at].items.push_back(item);
      }
      if (pages_ >= kMaxPages) break;
    }
    // The end: level 0 jumps on (the control script always does) or ends
    // the game; a deeper level jumps on at its level or returns.
    const bool jump = MoreScripts() && pages_ < kMaxPages &&
                      (level == 0 ? name == "sys" || random_.Chance(50) : random_.Chance(30));
    if (jump) {
      story_.model[at].jump = NextName();
      Write(level, story_.model[at].jump, false);
    }
  }

  Random random_;
  StoryShape shape_;
  Story story_;
  int made_ = 0;
  int pages_ = 0;
};

// --- The game folder ---

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A settings list of the minimal game with `lines` put first (the first
// match of a key wins).
void PutFirst(const fs::path& game, const std::string& list, const std::string& lines) {
  const fs::path path = game / "init" / (list + ".xtx");
  WriteFile(path, lines + ReadFile(path));
}

// A copy of `from` in `to`, the pictures hard-linked; without its lock.
void CopyGame(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(from)) {
    const auto options = fs::copy_options::recursive |
                         (entry.path().filename() == "dwq" ? fs::copy_options::create_hard_links
                                                           : fs::copy_options::none);
    fs::copy(entry.path(), to / entry.path().filename(), options);
  }
  fs::remove(to / "sav" / "zorgame.lock");
}

std::string ListText(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += name + "\r\n";
  return text;
}

// The story's scripts, assembled, and spt/project naming them in the order
// of their names.
void WriteScripts(const fs::path& game, const Story& story) {
  std::vector<std::string> names;
  for (const auto& [name, text] : story.scripts) {
    const zasm::Assembly assembly = zasm::Assemble(text);
    ASSERT_TRUE(assembly.ok()) << name << ": " << assembly.ErrorText();
    WriteFile(game / "spt" / (name + ".spt"), assembly.FileBytes());
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  WriteFile(game / "spt" / "project.xtx", ListText(names));
}

// The minimal game opening on its title, its text shown at once, quick save
// and load on F2 and F3 into slot 12 (which the load screen takes a click
// on), playing `story`.
void MakeGame(const fs::path& game, const Story& story) {
  CopyGame(kBinary + "/minimal-game", game);
  for (const auto& entry : fs::directory_iterator(game / "sav"))
    if (entry.path().filename() != "sysfile.org") fs::remove(entry.path());
  WriteFile(game / "init" / "nothing.xtx", "nextMode,title\r\n");
  PutFirst(game, "game", "quickSaveEnable,1\r\nquickSaveKey,113\r\nquickLoadKey,114\r\n");
  PutFirst(game, "dataFile", "quickSlotNumber,12\r\n");
  PutFirst(game, "load", "quickLoadSelectOk,1\r\n");
  std::string speeds = "customMessageSpeed,1\r\n";
  for (int i = 1; i <= 5; ++i) speeds += "messageSpeed" + std::to_string(i) + ",9999\r\n";
  PutFirst(game, "PrintMessage", speeds);
  WriteScripts(game, story);
}

// --- Input scripts ---

// A save of the story: the page it was made on and its slot (11: the quick
// slot, made with F2).
struct Save {
  int page;  // index into the story's pages
  int slot;
};
constexpr int kQuickSlot = 11;

// What a frame must show: a page (by index), the title, or (-2) the frame
// that learns what a page looks like in the run that plays the story.
struct Probe {
  long frame;
  int page;  // -1: the title
  bool learn;
  std::string what;
};

class Input {
 public:
  static constexpr int kTitle = -1;

  long Frame() const { return frame_; }
  void Wait(int frames) { frame_ += frames; }
  void Click(int x, int y) {
    Line("move " + std::to_string(x) + " " + std::to_string(y));
    Line("button 0 down", 2);
    Line("button 0 up", 1);
    Line("move -5 700", 1);
    Wait(2);
  }
  // A click on the page turns it (the pointer is outside the window).
  void Turn() {
    Line("button 0 down");
    Line("button 0 up", 1);
    Wait(10);
  }
  void Key(int vk) {
    Line("key " + std::to_string(vk) + " down");
    Line("key " + std::to_string(vk) + " up", 1);
  }
  void RightClick() {
    Line("button 1 down");
    Line("button 1 up", 1);
  }
  void Expect(int page, const std::string& what, bool learn = false) {
    probes_.push_back({frame_, page, learn, what});
    Wait(1);
  }

  // The slot's place on the load and save screens' page of 4 x 3.
  static std::pair<int, int> SlotAt(int slot) { return {85 + 166 * (slot % 4) + 66, 113 + 124 * (slot / 4) + 50}; }
  void NewGame() {
    Click(400, 420);
    Wait(20);
  }
  void SaveInto(int slot) {
    if (slot == kQuickSlot) {
      Key(113);
      Wait(10);
      return;
    }
    Key('S');
    Wait(20);
    const auto [x, y] = SlotAt(slot);
    Click(x, y);
    Wait(20);
    RightClick();
    Wait(15);
  }
  // Where a load starts: the title (its load button, then the slot), a
  // page (L and the slot, or F3 for the quick slot), or the load screen,
  // which stays open after a slot it refused.
  enum From { kFromTitle, kFromPage, kOnLoadScreen };
  void LoadFrom(int slot, From from) {
    if (from == kFromPage && slot == kQuickSlot) {
      Key(114);
      Wait(20);
      return;
    }
    if (from == kFromTitle) Click(400, 480);
    if (from == kFromPage) Key('L');
    if (from != kOnLoadScreen) Wait(20);
    const auto [x, y] = SlotAt(slot);
    Click(x, y);
    Wait(25);
  }

  std::string Text() const { return text_; }
  const std::vector<Probe>& Probes() const { return probes_; }

 private:
  void Line(const std::string& event, int after = 0) {
    frame_ += after;
    text_ += std::to_string(frame_) + " " + event + "\n";
  }
  std::string text_ = "1 move -5 700\n";
  long frame_ = 30;
  std::vector<Probe> probes_;
};

// --- Running the program ---

struct RunResult {
  std::map<long, std::string> hashes;
  std::string errors;
  int status = -1;
};

RunResult RunGame(const fs::path& game, const Input& input, const fs::path& work) {
  fs::create_directories(work);
  const fs::path inputFile = work / "input.txt", out = work / "out.txt", err = work / "err.txt";
  const fs::path runtime = work / "run";
  fs::create_directories(runtime);
  ::chmod(runtime.c_str(), 0700);
  WriteFile(inputFile, input.Text());
  std::vector<std::string> args = {kBinary + "/bin/zorgame", game.string(), "--headless", "--frames",
                                   std::to_string(input.Frame() + 5), "--input", inputFile.string()};
  for (const Probe& probe : input.Probes()) {
    args.push_back("--hash-at");
    args.push_back(std::to_string(probe.frame));
  }
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("XDG_RUNTIME_DIR=", 0) != 0) environment.push_back(*e);
  environment.push_back("XDG_RUNTIME_DIR=" + runtime.string());
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  RunResult result;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    result.errors = "cannot start " + args[0];
    return result;
  }
  // A run that does not end within three minutes is a hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      result.errors = "the run did not end within three minutes\n";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::istringstream lines(ReadFile(out));
  for (std::string line; std::getline(lines, line);) {
    long frame = 0;
    char hash[32] = {};
    if (std::sscanf(line.c_str(), "frame %ld %31s", &frame, hash) == 2) result.hashes[frame] = hash;
  }
  result.errors += ReadFile(err);
  return result;
}

// --- The story played ---

class StoryRuns {
 public:
  StoryRuns(const StoryShape& shape, const fs::path& work) : shape_(shape), work_(work) {}

  void Play() {
    story_ = StoryMaker(shape_).Make();
    const int pages = static_cast<int>(story_.pages.size());
    ASSERT_GE(pages, 6);
    ASSERT_LE(pages, 124);  // three base-5 digits
    PickSaves();
    MakeGame(work_ / "game", story_);
    if (HasFatalFailure()) return;
    PlayAndSave();
    if (HasFatalFailure()) return;

    // Each save from the title in a new process, then the next one after
    // it, then the one after that after a new game; in copies that share
    // the saves and the system file of the run that saved.
    std::vector<std::function<void()>> runs;
    const int count = static_cast<int>(saves_.size());
    for (int i = 0; i < count; ++i)
      runs.push_back([this, i, count] { LoadInNewRun(i, (i + 1) % count, (i + 2) % count, false); });
    // After a rebuild: spt/project reordered and one script dropped.
    Rebuild();
    for (int i = 0; i < count; ++i)
      runs.push_back([this, i, count] { LoadInNewRun(i, (i + 1) % count, -1, true); });
    RunAll(runs);
    // After rebuilds that edit the scripts under their names.
    EditedRuns(Edit::kBefore, "before");
    EditedRuns(Edit::kAfter, "after");
    EditedRuns(Edit::kRemoved, "removed");
    DamagedNameRun();
    for (const std::string& failure : failures_) ADD_FAILURE() << failure;
  }

 private:
  bool HasFatalFailure() const { return ::testing::Test::HasFatalFailure(); }

  void PickSaves() {
    Random random(shape_.seed + 7);
    const int pages = static_cast<int>(story_.pages.size());
    std::set<int> picked;
    while (picked.size() < 5) picked.insert(random.Below(pages - 1));
    const int quick = random.Below(5);
    int slot = 0, i = 0;
    for (int page : picked) saves_.push_back({page, i++ == quick ? kQuickSlot : slot++});
  }

  std::string PageName(int page) const {
    const Page& p = story_.pages[static_cast<size_t>(page)];
    std::string name = "page " + std::to_string(p.id) + " (";
    for (size_t k = 0; k < p.stack.size(); ++k) name += (k ? " > " : "") + p.stack[k];
    return name + ")";
  }
  std::string SaveName(const Save& save) const {
    return (save.slot == kQuickSlot ? std::string("the quick save") : "slot " + std::to_string(save.slot + 1)) +
           " (" + PageName(save.page) + ")";
  }

  // The story from a new game to its end, saving on the way; then each
  // save loaded in the same run, one after another.
  void PlayAndSave() {
    Input in;
    in.NewGame();
    const int pages = static_cast<int>(story_.pages.size());
    size_t next = 0;
    for (int page = 0; page < pages; ++page) {
      in.Expect(page, PageName(page) + " first shown", true);
      if (next < saves_.size() && saves_[next].page == page) {
        in.SaveInto(saves_[next].slot);
        in.Expect(page, PageName(page) + " after saving " + SaveName(saves_[next]));
        ++next;
      }
      in.Turn();
    }
    in.Wait(50);
    // The title as it shows with saves to load.
    in.Expect(Input::kTitle, "the title after the story's end", true);
    for (size_t i = 0; i < saves_.size(); ++i) {
      in.LoadFrom(saves_[i].slot, i == 0 ? Input::kFromTitle : Input::kFromPage);
      ExpectStory(&in, saves_[i], "loaded in the run that saved it", 3, "");
    }
    const RunResult result = RunGame(work_ / "game", in, work_ / "play");
    ASSERT_EQ(result.status, 0) << result.errors;
    for (const Probe& probe : in.Probes()) {
      const auto it = result.hashes.find(probe.frame);
      ASSERT_NE(it, result.hashes.end()) << "no hash of frame " << probe.frame << " (" << probe.what << ")";
      if (probe.learn && probe.page == Input::kTitle) title_ = it->second;
      if (probe.learn && probe.page >= 0) pageHashes_[probe.page] = it->second;
    }
    std::set<std::string> distinct;
    for (const auto& [page, hash] : pageHashes_) distinct.insert(hash);
    ASSERT_EQ(distinct.size(), pageHashes_.size()) << "two pages of the story look alike";
    ASSERT_EQ(pageHashes_.size(), story_.pages.size());
    Check("the run that saved", in, result, {});
    ASSERT_EQ(result.errors.find("[box]"), std::string::npos) << result.errors;
  }

  // The loaded page and up to `after` pages after it; none that lies in
  // `dropped` (a script the rebuild dropped) or past the story's end.
  void ExpectStory(Input* in, const Save& save, const std::string& how, int after, const std::string& dropped) {
    const int last = static_cast<int>(story_.pages.size()) - 1;
    in->Expect(save.page, SaveName(save) + " " + how);
    for (int page = save.page + 1; page <= std::min(save.page + after, last); ++page) {
      if (InScript(page, dropped)) break;
      in->Turn();
      in->Expect(page, PageName(page) + " after " + SaveName(save) + " " + how);
    }
  }
  bool InScript(int page, const std::string& script) const {
    const auto& stack = story_.pages[static_cast<size_t>(page)].stack;
    return !script.empty() && std::find(stack.begin(), stack.end(), script) != stack.end();
  }
  // The page the last ExpectStory left the story on.
  int PageAfter(const Save& save, int after, const std::string& dropped) const {
    int page = save.page;
    const int last = static_cast<int>(story_.pages.size()) - 1;
    while (page < std::min(save.page + after, last) && !InScript(page + 1, dropped)) ++page;
    return page;
  }

  // A copy of the game after the run that saved, rebuilt when `rebuilt`.
  fs::path CopyAfterPlay(const std::string& name, bool rebuilt) {
    const fs::path game = work_ / name;
    CopyGame(rebuilt ? work_ / "rebuilt" : work_ / "game", game);
    return game;
  }

  // spt/project shuffled, and the script of a save below the control
  // script dropped from it and from the game.
  void Rebuild() {
    CopyGame(work_ / "game", work_ / "rebuilt");
    std::vector<std::string> names;
    for (const auto& [name, text] : story_.scripts) names.push_back(name);
    Random random(shape_.seed + 11);
    for (size_t i = names.size() - 1; i > 0; --i)
      std::swap(names[i], names[static_cast<size_t>(random.Below(static_cast<int>(i) + 1))]);
    for (const Save& save : saves_) {
      const auto& stack = story_.pages[static_cast<size_t>(save.page)].stack;
      if (stack.back() != "sys") {
        dropped_ = stack.back();
        break;
      }
    }
    if (!dropped_.empty()) {
      names.erase(std::find(names.begin(), names.end(), dropped_));
      fs::remove(work_ / "rebuilt" / "spt" / (dropped_ + ".spt"));
    }
    WriteFile(work_ / "rebuilt" / "spt" / "project.xtx", ListText(names));
  }

  // In a new process: save `first` from the title, then `second` from the
  // page it led to; then (unless -1) the story played to its end, a new
  // game played past the control script's jump, and `third`.
  void LoadInNewRun(int first, int second, int third, bool rebuilt) {
    const std::string name = (rebuilt ? "rebuilt-" : "load-") + std::to_string(first);
    const std::string after = rebuilt ? " after the rebuild" : "";
    const std::string dropped = rebuilt ? dropped_ : "";
    const fs::path game = CopyAfterPlay(name, rebuilt);
    Input in;
    in.Expect(Input::kTitle, "the title");
    const auto refused = [&](const Save& save) { return rebuilt && InScript(save.page, dropped_); };
    std::vector<const Save*> refusals;
    const Save& a = saves_[static_cast<size_t>(first)];
    in.LoadFrom(a.slot, Input::kFromTitle);
    Input::From from = Input::kFromPage;
    if (refused(a)) {
      // The box; the load screen stays open.
      refusals.push_back(&a);
      from = Input::kOnLoadScreen;
    } else {
      ExpectStory(&in, a, "loaded from the title in a new run" + after, 3, dropped);
    }
    const Save& b = saves_[static_cast<size_t>(second)];
    in.LoadFrom(b.slot, from);
    int at = -1;
    if (refused(b)) {
      refusals.push_back(&b);
    } else {
      ExpectStory(&in, b, "loaded after another save in a new run" + after, 3, dropped);
      at = PageAfter(b, 3, dropped);
    }
    if (third >= 0 && at >= 0) {
      // On to the story's end and the title, a new game past the control
      // script's jump, then the third save.
      const int last = static_cast<int>(story_.pages.size()) - 1;
      for (; at < last; ++at) in.Turn();
      in.Turn();
      in.Wait(50);
      in.Expect(Input::kTitle, "the title at the story's end");
      in.NewGame();
      int page = 0;
      in.Expect(page, PageName(page) + " of a new game");
      while (page < last && story_.pages[static_cast<size_t>(page)].stack[0] == "sys") {
        in.Turn();
        ++page;
        in.Expect(page, PageName(page) + " of a new game");
      }
      const Save& c = saves_[static_cast<size_t>(third)];
      in.LoadFrom(c.slot, Input::kFromPage);
      ExpectStory(&in, c, "loaded after a new game played to " + PageName(page), 3, "");
    }
    const RunResult result = RunGame(game, in, work_ / (name + ".run"));
    Check(name, in, result, refusals);
  }

  // A save the load refuses, and what its box must say after the slot.
  struct Refusal {
    const Save* save;
    std::string why;
  };

  // Every probe against what the run that saved showed; the boxes those
  // refused and no others.
  void Check(const std::string& run, const Input& in, const RunResult& result, const std::vector<const Save*>& refusals) {
    std::vector<Refusal> why;
    for (const Save* save : refusals) why.push_back({save, "the saved script spt\\" + dropped_ + ".spt cannot be read"});
    Check(run, in, result, why, pageHashes_, [this](int page) { return PageName(page); });
  }
  // The same against the hashes of the pages of a story (by their place in
  // it), each named by `pageName`; each refusal's box names the slot's
  // file, then the slot as the player counts it, and why.
  void Check(const std::string& run, const Input& in, const RunResult& result, const std::vector<Refusal>& refusals,
             const std::map<int, std::string>& hashes, const std::function<std::string(int)>& pageName) {
    std::vector<std::string> failures;
    if (result.status != 0) failures.push_back(run + ": the program ended with " + std::to_string(result.status));
    for (const Probe& probe : in.Probes()) {
      if (probe.learn) continue;
      const auto it = result.hashes.find(probe.frame);
      const std::string expected = probe.page < 0 ? title_ : hashes.at(probe.page);
      if (it == result.hashes.end()) {
        failures.push_back(run + ": no frame " + std::to_string(probe.frame) + " for " + probe.what);
        break;
      }
      if (it->second == expected) continue;
      std::string shown = "a frame that is no page of the story";
      if (it->second == title_) shown = "the title";
      for (const auto& [page, hash] : hashes)
        if (hash == it->second) shown = pageName(page);
      failures.push_back(run + ", frame " + std::to_string(probe.frame) + ": expected " + probe.what + ", shown " +
                         shown);
      break;  // what follows went another way
    }
    size_t boxes = 0;
    for (size_t at = result.errors.find("[box]"); at != std::string::npos; at = result.errors.find("[box]", at + 1))
      ++boxes;
    for (const Refusal& refusal : refusals) {
      const Save& save = *refusal.save;
      char slot[32];
      std::snprintf(slot, sizeof slot, "sav\\data%d.sav", save.slot);
      const size_t box = result.errors.find(std::string("[box] ERROR: ") + slot + "\n");
      const std::string said = "in slot " + std::to_string(save.slot + 1) + " cannot be loaded: " + refusal.why;
      std::string text;  // the box's second line
      if (box != std::string::npos) {
        const size_t start = result.errors.find('\n', box) + 1;
        text = result.errors.substr(start, result.errors.find('\n', start) - start);
      }
      if (text.find(said) == std::string::npos)
        failures.push_back(run + ": no box naming " + slot + " and saying \"" + said + "\" for " + SaveName(save) +
                           "; stderr:\n" + result.errors);
    }
    if (boxes != refusals.size()) failures.push_back(run + ": boxes other than the refusals:\n" + result.errors);
    std::lock_guard<std::mutex> lock(mutex_);
    failures_.insert(failures_.end(), failures.begin(), failures.end());
  }

  // --- Scripts edited under their names ---

  // How the scripts change: a page put right before, or right after, the
  // item of each script that leads to each save (its page, or the call of
  // the script above), or pages taken out around each save (its own page,
  // or the page before or after it and the calls that lead to it, by
  // turns).
  enum class Edit { kBefore, kAfter, kRemoved };
  struct Edited {
    std::string name;
    Story story;
    std::map<int, std::string> hashes;  // by the place of the page in the edited story
  };

  Story EditedStory(Edit edit) const {
    Story edited;
    edited.model = story_.model;
    int next = 0;
    for (const Page& page : story_.pages) next = std::max(next, page.id);
    ++next;
    const auto script = [&](const std::string& name) -> ScriptModel& {
      for (ScriptModel& m : edited.model)
        if (m.name == name) return m;
      return edited.model.front();
    };
    for (size_t i = 0; i < saves_.size(); ++i) {
      const Page& saved = story_.pages[static_cast<size_t>(saves_[i].page)];
      for (size_t k = 0; k < saved.stack.size(); ++k) {
        ScriptModel& m = script(saved.stack[k]);
        const bool own = k + 1 == saved.stack.size();
        int at = -1;
        for (size_t j = 0; j < m.items.size(); ++j)
          if (own ? m.items[j].page == saved.id : m.items[j].call == saved.stack[k + 1]) at = static_cast<int>(j);
        if (at < 0) continue;  // taken out by an edit for another save
        ScriptModel::Item added;
        added.page = next++;
        if (edit == Edit::kBefore) m.items.insert(m.items.begin() + at, added);
        if (edit == Edit::kAfter) m.items.insert(m.items.begin() + at + 1, added);
        if (edit != Edit::kRemoved) continue;
        const int turn = static_cast<int>(i % 3);
        if (own && turn == 0) {
          m.items.erase(m.items.begin() + at);
          continue;
        }
        // The nearest page before (turns 0 and 1) or after (turn 2).
        const int step = turn == 2 ? 1 : -1;
        for (int j = at + step; j >= 0 && j < static_cast<int>(m.items.size()); j += step)
          if (m.items[static_cast<size_t>(j)].call.empty()) {
            m.items.erase(m.items.begin() + j);
            break;
          }
      }
    }
    Render(&edited, shape_);
    return edited;
  }

  // The game rebuilt with the edited scripts, what each of its pages looks
  // like (a new game played to its end), and every save loaded from the
  // title in a new process, then the next save after it: the page it was
  // saved on and the pages after it in the edited story, or, where the
  // edit took its page out, the box naming the slot, its file and the
  // script.
  void EditedRuns(Edit edit, const std::string& name) {
    Edited e{name, EditedStory(edit), {}};
    const fs::path game = work_ / ("edited-" + name);
    CopyGame(work_ / "game", game);
    WriteScripts(game, e.story);
    if (HasFatalFailure()) return;
    {
      const fs::path learnGame = work_ / ("edited-" + name + "-learn");
      CopyGame(game, learnGame);
      Input learn;
      learn.NewGame();
      for (size_t page = 0; page < e.story.pages.size(); ++page) {
        learn.Expect(static_cast<int>(page), "page", true);
        learn.Turn();
      }
      const RunResult played = RunGame(learnGame, learn, work_ / ("edited-" + name + "-learn.run"));
      ASSERT_EQ(played.status, 0) << played.errors;
      for (const Probe& probe : learn.Probes()) {
        ASSERT_TRUE(played.hashes.count(probe.frame)) << name << ": no frame " << probe.frame;
        e.hashes[probe.page] = played.hashes.at(probe.frame);
      }
    }
    std::vector<std::function<void()>> runs;
    const int count = static_cast<int>(saves_.size());
    for (int i = 0; i < count; ++i)
      runs.push_back([this, &e, &game, i, count] { LoadEdited(e, game, i, (i + 1) % count); });
    RunAll(runs);
  }

  // A save turned into the shape of the version before (the scripts' names
  // inside its GAMESTATUS chunk), the name of its running level changed to
  // the longest other script of the game: the load refuses it as damaged,
  // naming both scripts; it never goes on in the script the name gives.
  void DamagedNameRun() {
    const Save* save = &saves_.front();
    for (const Save& s : saves_)
      if (story_.pages[static_cast<size_t>(s.page)].stack.back() != "sys") {
        save = &s;
        break;
      }
    const std::vector<std::string>& stack = story_.pages[static_cast<size_t>(save->page)].stack;
    const std::string made = stack.back();
    const fs::path game = work_ / "damaged-name";
    CopyGame(work_ / "game", game);
    std::string other;
    uintmax_t longest = 0;
    for (const auto& [name, text] : story_.scripts) {
      const uintmax_t size = fs::file_size(game / "spt" / (name + ".spt"));
      if (name != made && size > longest) longest = size, other = name;
    }
    const std::string slot = "data" + std::to_string(save->slot);
    std::string file = ReadFile(game / "sav" / (slot + ".sav"));
    const std::string sideFile = ReadFile(game / "sav" / (slot + ".scripts"));
    std::vector<uint8_t> status(gamestatus::kPlacedStatusSize, 0);
    std::string reason;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(file.data());
    ASSERT_EQ(slotscripts::MatchSide(std::vector<uint8_t>(sideFile.begin(), sideFile.end()), file.size(),
                                     slotscripts::FoldHash(slotscripts::kHashStart, bytes, file.size()), status.data(),
                                     &reason),
              slotscripts::SideMatch::kFound)
        << reason;
    std::string names(reinterpret_cast<const char*>(status.data()) + gamestatus::kScriptNamesOffset,
                      gamestatus::kNamedStatusSize - gamestatus::kScriptNamesOffset);
    const std::string wrong = "spt\\" + other + ".spt";
    const size_t level = (stack.size() - 1) * gamestatus::kScriptNameSize;
    std::fill(names.begin() + static_cast<std::ptrdiff_t>(level),
              names.begin() + static_cast<std::ptrdiff_t>(level + gamestatus::kScriptNameRoom), '\0');
    names.replace(level, wrong.size(), wrong);
    file.insert(96 + gamestatus::kScriptNamesOffset, names);
    const uint32_t size = static_cast<uint32_t>(gamestatus::kNamedStatusSize);
    for (int i = 0; i < 4; ++i) file[96 + static_cast<size_t>(i)] = static_cast<char>(size >> (8 * i));
    WriteFile(game / "sav" / (slot + ".sav"), file);
    fs::remove(game / "sav" / (slot + ".scripts"));

    Input in;
    in.Expect(Input::kTitle, "the title");
    in.LoadFrom(save->slot, Input::kFromTitle);
    const RunResult result = RunGame(game, in, work_ / "damaged-name.run");
    Check("damaged-name", in, result,
          {{save, "the save is damaged: it names " + wrong + " but was made in the words of spt\\" + made + ".spt"}},
          pageHashes_, [this](int page) { return PageName(page); });
  }

  // Where save `i` stands in the edited story (-1: its page was taken
  // out).
  int EditedPlace(const Edited& e, const Save& save) const {
    const int id = story_.pages[static_cast<size_t>(save.page)].id;
    for (size_t page = 0; page < e.story.pages.size(); ++page)
      if (e.story.pages[page].id == id) return static_cast<int>(page);
    return -1;
  }

  void LoadEdited(const Edited& e, const fs::path& edited, int first, int second) {
    const std::string run = "edited-" + e.name + "-" + std::to_string(first);
    const fs::path game = work_ / run;
    CopyGame(edited, game);
    const auto pageName = [&](int page) {
      const Page& p = e.story.pages[static_cast<size_t>(page)];
      std::string name = "page " + std::to_string(p.id) + " (";
      for (size_t k = 0; k < p.stack.size(); ++k) name += (k ? " > " : "") + p.stack[k];
      return name + ") of the edited story";
    };
    Input in;
    in.Expect(Input::kTitle, "the title");
    std::vector<Refusal> refusals;
    Input::From from = Input::kFromTitle;
    for (const int i : {first, second}) {
      const Save& save = saves_[static_cast<size_t>(i)];
      in.LoadFrom(save.slot, from);
      const int at = EditedPlace(e, save);
      if (at < 0) {
        const std::string script = story_.pages[static_cast<size_t>(save.page)].stack.back();
        refusals.push_back({&save, "spt\\" + script + ".spt changed since the save, and the page the save was made on"});
        from = Input::kOnLoadScreen;
        continue;
      }
      const std::string how = SaveName(save) + " loaded after the edit";
      in.Expect(at, pageName(at) + ", " + how);
      const int last = static_cast<int>(e.story.pages.size()) - 1;
      for (int page = at + 1; page <= std::min(at + 3, last); ++page) {
        in.Turn();
        in.Expect(page, pageName(page) + " after " + how);
      }
      from = Input::kFromPage;
    }
    const RunResult result = RunGame(game, in, work_ / (run + ".run"));
    Check(run, in, result, refusals, e.hashes, pageName);
  }

  // Two runs at a time.
  static void RunAll(const std::vector<std::function<void()>>& runs) {
    std::atomic<size_t> next{0};
    const auto worker = [&] {
      for (size_t i; (i = next++) < runs.size();) runs[i]();
    };
    std::thread other(worker);
    worker();
    other.join();
  }

  StoryShape shape_;
  fs::path work_;
  Story story_;
  std::vector<Save> saves_;
  std::map<int, std::string> pageHashes_;
  std::string title_;
  std::string dropped_;
  std::mutex mutex_;
  std::vector<std::string> failures_;
};

class GeneratedStories : public ::testing::TestWithParam<StoryShape> {};

TEST_P(GeneratedStories, EverySaveLoadsWhereItWasMade) {
  const char* tmp = std::getenv("ZOR_TEST_TMP");
  const fs::path work = fs::path(tmp && *tmp ? tmp : fs::temp_directory_path().string()) / "story-saves" /
                        ("seed" + std::to_string(GetParam().seed));
  fs::remove_all(work);
  StoryRuns(GetParam(), work).Play();
}

// A short control script that jumps to longer ones, with resume tables;
// a long one, without them.
INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedStories,
                         ::testing::Values(StoryShape{1, ".header 32\n", 0}, StoryShape{2, ".header 24\n", 150}),
                         [](const ::testing::TestParamInfo<StoryShape>& info) {
                           return "seed" + std::to_string(info.param.seed);
                         });

// Saves of each shape written so far (tests/app/older_saves/), kept with
// the compiled scripts they were made in: the control script calls "scene"
// and then jumps to "letter", whose pages lie 80 records further in than
// the control script's length. Slots 1 and 2 are of the version before
// saves named their scripts (the game status record alone), saved on the
// scene's second page and the letter's second page; slot 3 of the version
// that kept the scripts' names inside the GAMESTATUS chunk (8,112 bytes),
// saved on the scene's first page by that version's program (commit
// 0044b2dd) from the title's new game; slot 4 of this version (the record
// alone, its scripts' names and places in data3.scripts beside it), saved
// on the letter's first page. In a new process slot 2 loads from the
// title, slot 1 after it, then slots 3 and 4, and each goes on as the
// story does.
TEST(OlderSaves, LoadInANewRunAsBefore) {
  const char* tmp = std::getenv("ZOR_TEST_TMP");
  const fs::path work =
      fs::path(tmp && *tmp ? tmp : fs::temp_directory_path().string()) / "story-saves" / "older";
  const fs::path stored = fs::path(ZOR_SOURCE_DIR) / "tests" / "app" / "older_saves";
  fs::remove_all(work);
  std::string letter = ".header 32\n";
  for (int i = 0; i < 80; ++i) letter += "  wait 0\n";
  letter += "  text \"" + PageText(3) + "\" key=1\n  text \"" + PageText(4) + "\" key=2\n  text \"" +
            PageText(5) + "\" key=3\n  endgame\n";
  Story story;
  story.scripts = {{"sys", ".header 32\n  callscript \"scene\"\n  jumpscript \"letter\"\n"},
                   {"scene", ".header 32\n  text \"" + PageText(1) + "\" key=1\n  text \"" + PageText(2) +
                                 "\" key=2\n  exitscript\n"},
                   {"letter", letter}};
  for (int id = 1; id <= 5; ++id) story.pages.push_back({id, {}});
  MakeGame(work / "game", story);
  if (::testing::Test::HasFatalFailure()) return;
  // The scripts as they were compiled then, and the saves.
  for (const char* file : {"sys.spt", "scene.spt", "letter.spt"})
    fs::copy_file(stored / file, work / "game" / "spt" / file, fs::copy_options::overwrite_existing);
  for (const char* file : {"data0.sav", "data1.sav", "data2.sav", "data3.sav", "data3.scripts"}) {
    const std::string bytes = ReadFile(stored / file);
    ASSERT_GT(bytes.size(), 100u) << file;
    fs::copy_file(stored / file, work / "game" / "sav" / file);
  }
  // Each slot's GAMESTATUS chunk: the record alone, but slot 3's with the
  // names behind it.
  for (const auto& [file, size] : {std::pair{"data0.sav", "\xb0\x1b"}, {"data1.sav", "\xb0\x1b"},
                                   {"data2.sav", "\xb0\x1f"}, {"data3.sav", "\xb0\x1b"}})
    ASSERT_EQ(std::string(ReadFile(stored / file), 96, 4), std::string(size, 2) + std::string(2, '\0')) << file;
  {
    // Slot 4's record beside it is its own.
    const std::string slot = ReadFile(stored / "data3.sav"), side = ReadFile(stored / "data3.scripts");
    std::vector<uint8_t> status(gamestatus::kPlacedStatusSize, 0);
    std::string reason;
    ASSERT_EQ(slotscripts::MatchSide(std::vector<uint8_t>(side.begin(), side.end()), slot.size(),
                                     slotscripts::FoldHash(slotscripts::kHashStart,
                                                           reinterpret_cast<const uint8_t*>(slot.data()), slot.size()),
                                     status.data(), &reason),
              slotscripts::SideMatch::kFound)
        << reason;
  }

  // What each page looks like: a new game played to the end.
  Input learn;
  learn.NewGame();
  for (int page = 0; page < 5; ++page) {
    learn.Expect(page, "page " + std::to_string(page + 1), true);
    learn.Turn();
  }
  const RunResult played = RunGame(work / "game", learn, work / "learn");
  ASSERT_EQ(played.status, 0) << played.errors;
  std::map<int, std::string> pages;
  for (const Probe& probe : learn.Probes()) {
    ASSERT_TRUE(played.hashes.count(probe.frame)) << "no frame " << probe.frame;
    pages[probe.page] = played.hashes.at(probe.frame);
  }
  ASSERT_EQ(std::set<std::string>({pages[0], pages[1], pages[2], pages[3], pages[4]}).size(), 5u);

  // Slot 2 from the title, then the page after it; then slot 1 from the
  // page that led to, and the pages after it, past the jump.
  Input in;
  in.LoadFrom(1, Input::kFromTitle);
  in.Expect(3, "page 4, slot 2 loaded from the title");
  in.Turn();
  in.Expect(4, "page 5 after slot 2");
  in.LoadFrom(0, Input::kFromPage);
  for (int page = 1; page <= 3; ++page) {
    in.Expect(page, "page " + std::to_string(page + 1) + (page == 1 ? ", slot 1 loaded" : " after slot 1"));
    in.Turn();
  }
  for (const auto& [slot, first] : {std::pair{2, 0}, std::pair{3, 2}}) {
    const std::string name = "slot " + std::to_string(slot + 1);
    in.LoadFrom(slot, Input::kFromPage);
    for (int page = first; page <= first + 2; ++page) {
      in.Expect(page, "page " + std::to_string(page + 1) + (page == first ? ", " + name + " loaded" : " after " + name));
      in.Turn();
    }
  }
  const RunResult result = RunGame(work / "game", in, work / "load");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.errors.find("[box]"), std::string::npos) << result.errors;
  for (const Probe& probe : in.Probes()) {
    ASSERT_TRUE(result.hashes.count(probe.frame)) << "no frame " << probe.frame << " for " << probe.what;
    const std::string& hash = result.hashes.at(probe.frame);
    std::string shown = "a frame that is no page of the story";
    for (const auto& [page, seen] : pages)
      if (seen == hash) shown = "page " + std::to_string(page + 1);
    EXPECT_EQ(hash, pages[probe.page]) << probe.what << ": shown " << shown;
  }
}

}  // namespace
