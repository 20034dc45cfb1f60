/*
 * Drives the real program frame by frame from the test thread. The constructor fills a temporary
 * folder with the built sample game, assembles any given scripts into it, and starts WinMain on a
 * thread of its own. Two binary semaphores pass control back and forth: after each presented frame
 * the frame observer releases toWalk_ and blocks on toGame_, so Step lets exactly one frame run.
 * The other methods read the frame or the mode, or inject input and then step. Rows recorded by
 * any Walk collect in one table for the whole process.
 */
#include "walk.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/winmain.h"
#include "game/gamecallback.h"
#include "game/modeflowpart.h"
#include "modebase/modenames.h"
#include "platform/system.h"
#include "savedata/savefolder.h"
#include "savedata/systemfile.h"
#include "setup/namelist.h"
#include "setup/random.h"

namespace walk {

namespace {
// Rows from every Walk in the process accumulate here; Table returns it, and nothing here clears
// it.
std::vector<Row> g_table;
}  // namespace

Walk::Walk(const std::string& control, const std::vector<Script>& scripts)
    : host_(&platform::InstallHeadless()) {
  host_->SetBoxEcho(true);
  // Resetting before the game starts keeps an earlier Walk in the same process from leaving behind
  // its save folder, system-file settings, name-list check or random state.
  ResetSaveFolder();
  ResetSystemFileSettings();
  CNameList::ResetInit2Check();
  crt::ResetRandom();
  // The pictures (most of the game) are hard links: nothing writes into
  // them; the rest is copied.
  namespace fs = std::filesystem;
  const fs::path from = ZOR_BINARY_DIR "/demo-game";
  for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
    const fs::path to = fs::path(dir_.path()) / entry.path().filename();
    // The entry named "dwq" is hard-linked; every other entry is copied recursively, so writes
    // into the copy never reach the built sample.
    fs::copy(entry.path(), to,
             fs::copy_options::recursive | (entry.path().filename() == "dwq"
                                                ? fs::copy_options::create_hard_links
                                                : fs::copy_options::none));
  }
  // An empty control keeps the sample's own control script; otherwise the text is assembled as the
  // script "sys".
  if (!control.empty()) WriteScript("sys", control);
  for (const auto& [name, text] : scripts) WriteScript(name, text);
  // The observer runs on the game thread after each presented frame: it wakes the walk, then
  // blocks until Step lets the game go on.
  host_->SetFrameObserver([this](long long) {
    toWalk_.release();
    toGame_.acquire();
  });
  thread_ = std::thread([this] { GameThread(); });
  // Waits for the first frame, or for GameThread ending, so the constructor returns with a frame
  // shown.
  toWalk_.acquire();
}

Walk::~Walk() {
  if (!ended_) {
    host_->InjectClose();
    // The close is given up to 400 frames to take effect.
    for (int i = 0; i < 400 && !ended_; ++i) Step();
  }
  // The join happens only once the program has ended, because a game thread still blocked on
  // toGame_ would never return.
  if (ended_) {
    thread_.join();
  } else {
    // A program that does not end on a close is a failure of its own; the
    // process cannot go on with its thread waiting.
    std::fprintf(stderr, "walk: the program did not end after the window was closed\n");
    std::abort();
  }
  host_->SetFrameObserver({});
  ResetSaveFolder();
  ResetSystemFileSettings();
}

void Walk::WriteScript(const std::string& name, const std::string& text) {
  const std::string source = dir_ / (name + ".txt");
  dir_.Write(name + ".txt", text);
  const std::string command =
      std::string(ZOR_BINARY_DIR "/bin/zor-asm ") + source + " " + (dir_ / ("spt/" + name + ".spt")) + " >/dev/null";
  // A failed assembly is only reported, and the walk goes on with whatever .spt file the copy
  // already holds.
  if (std::system(command.c_str()) != 0)
    std::fprintf(stderr, "walk: zor-asm could not assemble the script %s\n", name.c_str());
}

void Walk::GameThread() {
  StartOptions options;
  options.gameFolder = dir_.path();
  status_ = WinMain(options);
  // This is set before the release, so the walk, woken by it, sees that the program has ended.
  ended_ = true;
  toWalk_.release();
}

void Walk::Step() {
  // Once the program has ended, no frame will release toWalk_, so waiting here would block
  // forever.
  if (ended_) return;
  toGame_.release();
  toWalk_.acquire();
}

void Walk::Frames(int n) {
  for (int i = 0; i < n && !ended_; ++i) Step();
}

bool Walk::Settle(int limit, int still) {
  uint64_t last = Hash();
  int same = 0;
  for (int i = 0; i < limit && !ended_; ++i) {
    Step();
    const uint64_t now = Hash();
    // same counts consecutive unchanged frames, so with still = 8 it returns after 8 steps in a
    // row leave the hash equal.
    same = now == last ? same + 1 : 0;
    last = now;
    if (same >= still) return true;
  }
  return false;
}

bool Walk::Reach(int mode, int limit) {
  for (int i = 0; i < limit && !ended_ && Mode() != mode; ++i) Step();
  // Settle's result is ignored, and the mode is checked again because it can change while
  // settling.
  if (Mode() != mode) return false;
  Settle(60);
  return Mode() == mode;
}

Walk::Look Walk::See(int frames) {
  Look look;
  look.hashes.insert(Hash());
  if (platform::HeadlessWindow* window = host_->GetWindow())
    look.first.assign(window->Frame().begin(), window->Frame().end());
  for (int i = 0; i < frames && !ended_; ++i) {
    Step();
    look.hashes.insert(Hash());
  }
  return look;
}

bool Walk::Shows(const Look& look, int frames, double tolerance) {
  // The current frame is checked before any step, so a frame that already matches costs none.
  for (int i = 0; i <= frames && !ended_; ++i) {
    if (look.hashes.count(Hash())) return true;
    Step();
  }
  platform::HeadlessWindow* window = host_->GetWindow();
  if (!window || window->Frame().size() != look.first.size()) return false;
  size_t off = 0;
  for (size_t i = 0; i < look.first.size(); ++i) off += window->Frame()[i] != look.first[i];
  // For example, with 1000 pixels and a tolerance of 0.04, at most 39 may differ; a tolerance of 0
  // never passes, leaving only an exact hash match.
  return static_cast<double>(off) < tolerance * static_cast<double>(look.first.size());
}

int Walk::Mode() const {
  CGameCallBack* game = RunningGame();
  return game ? game->Modes().GetCurrentMode() : 0;
}

int Walk::Level() const {
  CGameCallBack* game = RunningGame();
  return game ? game->Modes().GetModeLevel() : 0;
}

uint64_t Walk::Hash() const {
  platform::HeadlessWindow* window = host_->GetWindow();
  return window ? window->FrameHash() : 0;
}

int Walk::Lit(int x, int y, int w, int h) const {
  platform::HeadlessWindow* window = host_->GetWindow();
  if (!window) return 0;
  int lit = 0;
  for (int j = y; j < y + h && j < window->FrameHeight(); ++j)
    for (int i = x; i < x + w && i < window->FrameWidth(); ++i)
      if (window->PixelAt(i, j) & 0xFFFFFF) ++lit;
  return lit;
}

void Walk::Shot(const std::string& name) const {
  if (platform::HeadlessWindow* window = host_->GetWindow())
    window->SaveScreenshot(std::string(ZOR_BINARY_DIR "/test-tmp/walk-") + name + ".png");
}

std::string Walk::Name(int mode) const {
  return std::string(modenames::GetModeName(mode)) + " (" + std::to_string(mode) + ")";
}

void Walk::Click(int x, int y, int button) {
  MoveTo(x, y);
  host_->InjectButton(button, true);
  // Press and release reach the game on separate frames; QuickClick sends both before one.
  Frames(1);
  host_->InjectButton(button, false);
  Frames(1);
}

void Walk::QuickClick(int x, int y) {
  MoveTo(x, y);
  host_->InjectButton(0, true);
  host_->InjectButton(0, false);
  Frames(2);
}

void Walk::MoveTo(int x, int y) {
  // The two frames for the move are spent only when the pointer actually moves.
  if (x != x_ || y != y_) {
    host_->InjectMouseMove(x, y);
    Frames(2);
  }
  x_ = x, y_ = y;
}

void Walk::Key(int vk) {
  host_->InjectKey(vk, true);
  Frames(1);
  host_->InjectKey(vk, false);
  Frames(1);
}

void Walk::Wheel(int delta) {
  host_->InjectWheel(delta);
  Frames(1);
}

void Walk::Away() {
  host_->InjectMouseMove(-5, 700);
  // This is the same spot as the initial x_ and y_, below the window.
  x_ = -5, y_ = 700;
  Frames(1);
}

void Walk::Record(const std::string& screen, const std::string& in, const std::string& out,
                  bool ok, const std::string& note) {
  // For example, a failure with the note "a trap" gives the result "FAILED: a trap".
  g_table.push_back({screen, in, out, (ok ? "ok" : "FAILED") + (note.empty() ? "" : ": " + note)});
}

const std::vector<Row>& Walk::Table() { return g_table; }

}  // namespace walk
