// The pieces of the choice mode (CCommonSelectMessage) that its helpers
// share: the cursor and timer animation steps, the grid cells of a pattern
// picture, the timer's bar, colour and patterns, and the animation keys of
// its settings list.
#pragma once

namespace selectmessage {

// One step of a cursor or timer pattern animation.
struct AnimeStep {
  int counter = 0;
  int current = 0;
  int next = 0;
  int blend = 100;
};
// counter := (counter + 1) mod (frames x L), L = 2n - 2 with reverse (else
// n, at least 1); the pattern pair and the blend percent of the new counter.
AnimeStep StepAnime(int counter, int patterns, int frames, int reverse);

// The top-left corner of cell k in a grid of cellW x cellH cells over a
// picture of picW x picH (cell sizes below 1 count as 1; at least one column
// and one row).
void GridCell(int k, int picW, int picH, int cellW, int cellH, int* x, int* y);

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};
// The part of a w x h bar at (x, y) left with t of s (s at least 1): side 0
// keeps the bottom edge, 1 the left, 2 the top, 3 the right.
Rect TimerBar(int side, int x, int y, int w, int h, int t, int s);
// One colour channel from c1 at the start to c2 at the end, e := s - t
// clamped to 0..s.
int TimerColor(int c1, int c2, int t, int s);
// Type 3: the pattern shown with t of s left among n.
int TimerPattern(int t, int s, int n);
// Type 4: patterns first and second (first + 1) cross-faded at percent and
// 100 - percent; percent 100 shows first alone.
struct TimerFade {
  int first = 0;
  int second = 0;
  int percent = 100;
};
TimerFade TimerCrossFade(int t, int s, int n);

// A cursor animation's keys: patterns, frames per pattern, played back and
// forth.
struct Anime {
  int patterns = 8, frames = 1, reverse = 0;
};

}  // namespace selectmessage
