// CMessagePageFit: what of the message mode's last page does not fit: the
// lines the window cannot hold and a line that runs past the screen's right
// edge, said once per page; and where the page reaches farthest right, for
// the lint to hold against the window picture's own edge.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Where a window page's first line starts (`textX`, `textY`: "printX",
// "printY" of init/PrintMessage) against the message window picture on the
// screen (x, y, w, h): "" inside it, else what the player sees, for the
// game's line and the lint's finding on the list. `empty`: the list has no
// keys.
std::string TextPlaceProblem(int textX, int textY, int x, int y, int w, int h, bool empty);

class CMessagePageFit {
 public:
  // A new page: its problem may be said again.
  void NewPage() { told_ = false; }
  // Forgets the problem not yet taken.
  void Clear() { problem_.clear(); }
  // Measures a page of `kept` lines (of `held` entered; a window page
  // loses the rest) from line `from` on, `cell` pixels a character, against
  // the screen's right edge `right`. lineAt(i, &x, &text) gives where line
  // i starts and its text, false for a line drawn elsewhere.
  void Check(bool window, int held, int kept, int from, int64_t cell, int64_t right,
             const std::function<bool(int, int64_t*, const char**)>& lineAt);
  // The problem of the last page not yet taken ("" none).
  std::string TakeProblem();

  // The line of the last page (1-based, 0: none) that reaches farthest
  // right, and where it ends.
  int GetReachLine() const { return reachLine_; }
  int64_t GetReach() const { return reach_; }
  // How many lines of the last window page the window cannot hold.
  int GetLinesCut() const { return linesCut_; }

 private:
  std::string problem_;
  bool told_ = false;
  int reachLine_ = 0;
  int64_t reach_ = 0;
  int linesCut_ = 0;
};
