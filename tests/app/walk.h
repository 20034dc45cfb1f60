// The running program driven frame by frame: the real WinMain on a copy of
// the sample game, headless, on a thread of its own. After every presented
// frame the game waits while the walk reads the frame and the current mode
// and injects the next input; the game goes on only when the walk asks for
// frames. A way between screens that does not arrive within its frames is
// a failure naming the screen it stayed on and the input given.
#pragma once

#include <cstdint>
#include <semaphore>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/headless/headless.h"
#include "support/temp_dir.h"

namespace walk {

// One row of the walk's table: a screen, the way it was entered, the way
// out tried, and what came of it.
struct Row {
  std::string screen, in, out, result;
};

class Walk {
 public:
  // A script of the walk's own: its name in the sample's project list and
  // its assembly text.
  using Script = std::pair<std::string, std::string>;
  // A fresh copy of the built sample game, its program started and its
  // first frame shown. With `control` (assembly text), the copy's control
  // script is that instead of the sample's, so that a walk can start on
  // one part of the story; each of `scripts` is written over the copy's
  // script of that name, so that a walk can play a story of its own.
  explicit Walk(const std::string& control = "", const std::vector<Script>& scripts = {});
  // Closes the window and waits for the program to end.
  ~Walk();
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;

  // --- Time ---
  // Runs n frames (fewer when the program ends).
  void Frames(int n);
  // Runs frames until the current mode is `mode`, then until the frame
  // stands still (or at most 60 frames more, for a screen that moves on
  // its own); false when the mode does not come within `limit` frames.
  bool Reach(int mode, int limit = 200);
  // The frames a screen shows while it stands: every hash of the next
  // `frames` frames (a screen whose pictures move shows a cycle of them)
  // and the first of them.
  struct Look {
    std::set<uint64_t> hashes;
    std::vector<uint32_t> first;
    bool empty() const { return hashes.empty(); }
  };
  Look See(int frames = 48);
  // One of the next `frames` frames is one of `look`'s, or (a screen that
  // moves on its own without a short cycle: a field of drifting stars)
  // differs from its first in fewer than `tolerance` of its pixels.
  bool Shows(const Look& look, int frames = 48, double tolerance = 0.04);
  // Runs frames until the frame has stood unchanged for `still` frames;
  // false after `limit` frames.
  bool Settle(int limit = 200, int still = 8);
  bool Ended() const { return ended_; }

  // --- What the walk sees ---
  int Mode() const;   // the current mode of the running game (0: none)
  int Level() const;  // its level on the mode stack
  uint64_t Hash() const;
  // Pixels of the frame in the box that are not black.
  int Lit(int x, int y, int w, int h) const;
  void Shot(const std::string& name) const;  // the frame as PNG in the work folder
  std::string Name(int mode) const;           // "title (4)"
  const std::string& GameFolder() const { return dir_.path(); }
  std::vector<platform::BoxRecord> Boxes() const { return host_->Boxes(); }

  // --- Input (reaches the game with the next frame) ---
  void Click(int x, int y, int button = 0);
  // A click whose press and release both reach the window before the next
  // frame (a touchpad tap, a fast finger).
  void QuickClick(int x, int y);
  void RightClick() { Click(2, 2, 1); }  // a corner that holds no button
  void Key(int vk);
  void Wheel(int delta);
  void Away();  // the pointer moves out of the window, below it

  // --- The table ---
  void Record(const std::string& screen, const std::string& in, const std::string& out,
              bool ok, const std::string& note = "");
  static const std::vector<Row>& Table();

 private:
  void GameThread();
  void Step();
  // The pointer to (x, y), with two frames to take the move in.
  void MoveTo(int x, int y);
  // Assembles `text` into the copy's "spt/<name>.spt".
  void WriteScript(const std::string& name, const std::string& text);

  platform::HeadlessBackend* host_;
  testsupport::TempDir dir_;
  std::thread thread_;
  std::binary_semaphore toWalk_{0}, toGame_{0};
  bool ended_ = false;
  int status_ = -1;
  int x_ = -5, y_ = 700;
};

}  // namespace walk
