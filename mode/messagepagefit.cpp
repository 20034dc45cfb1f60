/*
 * Checks where message text lands. TextPlaceProblem tests the first line's start against the
 * window picture. Check measures a page's lines through the caller's lineAt, keeps the line
 * reaching farthest right, and composes at most one problem text per page until NewPage.
 * TakeProblem hands that text out and empties it.
 */
#include "mode/messagepagefit.h"

#include <algorithm>

#include "message/textprint.h"

std::string TextPlaceProblem(int textX, int textY, int x, int y, int w, int h, bool empty) {
  // The box is half-open: x + w itself is outside. Sums are taken in 64 bits so a large width
  // cannot overflow.
  if (int64_t{textX} >= x && int64_t{textX} < int64_t{x} + w && int64_t{textY} >= y && int64_t{textY} < int64_t{y} + h)
    return "";
  std::string place = "(";
  place += std::to_string(textX);
  place += ", ";
  place += std::to_string(textY);
  place += ")";
  return (empty ? "the list is empty, so the text's first line starts at its default place " + place
                : "the text's first line starts at " + place + " (\"printX\", \"printY\")") +
         ", outside the message window picture, which init/messageWindow draws from (" + std::to_string(x) + ", " +
         std::to_string(y) + ") to (" + std::to_string(int64_t{x} + w) + ", " + std::to_string(int64_t{y} + h) +
         "): the text stands away from its window";
}

void CMessagePageFit::Check(bool window, int held, int kept, int from, int64_t cell, int64_t right,
                            const std::function<bool(int, int64_t*, const char**)>& lineAt) {
  reachLine_ = 0;
  reach_ = 0;
  // Only window pages lose lines, so 70 held of 64 kept gives 6 cut and a non-window page 0.
  linesCut_ = window ? std::max(held - kept, 0) : 0;
  int overLine = 0;
  int64_t overEnd = 0;
  for (int i = from; i < kept; ++i) {
    int64_t x = 0;
    const char* text = nullptr;
    if (!lineAt(i, &x, &text)) continue;
    // A line starting at x 40 with 20 cells of 24 pixels ends at 520.
    const int64_t end = x + CTextPrint::GetTextLength(text) * cell;
    // Only a strictly farther end replaces the reach, so on a tie the earlier line stays.
    if (reachLine_ == 0 || end > reach_) {
      reachLine_ = i + 1;
      reach_ = end;
    }
    // Only the first line past the right edge is named in the problem.
    if (end > right && overLine == 0) {
      overLine = i + 1;
      overEnd = end;
    }
  }
  // Once a problem is stored for this page, later checks still update the reach and cut counts but
  // add no text.
  if (told_) return;
  std::string problem;
  if (window && held > kept) {
    const int lost = held - kept;
    problem = std::to_string(held) + " lines where the message window holds " + std::to_string(kept) +
              (lost == 1 ? " (the last line is not shown)" : " (the last " + std::to_string(lost) + " are not shown)");
  }
  if (overLine > 0) {
    if (!problem.empty()) problem += "; ";
    problem += "line " + std::to_string(overLine) + " reaches x " + std::to_string(overEnd) +
               ", past the screen's right edge at " + std::to_string(right);
  }
  // With nothing found, told_ stays false, so a later check of the same page can still report.
  if (problem.empty()) return;
  problem_ = problem;
  told_ = true;
}

std::string CMessagePageFit::TakeProblem() {
  std::string problem;
  problem.swap(problem_);
  return problem;
}
