// CMessageWaits: the message mode's two timed waits: the count-down of the
// "wait" command, in frames, and the screen wait of the "wipe" command (its
// length and the frames it has run), over which the game draws the
// transition between the two captured screens. The mode runs them by
// the frames the game's wait count gives and ends them on a click, on skip
// or on the skip-film button.
#pragma once

class CMessageWaits {
 public:
  // A count-down of `frames`; a negative one ends at once, as 0 does.
  void StartCount(int frames) { frames_ = frames > 0 ? frames : 0; }
  // A screen wait over `length` frames, from its first frame.
  void StartScreen(int length);

  // The frames the count-down has left (at least 1 asked of the game's
  // wait count), and those run.
  int GetFrames() const { return frames_; }
  void RunCount(int frames) { frames_ -= frames; }
  void EndCount() { frames_ = 0; }
  bool CountDone() const { return frames_ < 1; }

  // The frames the screen wait has left, held to 1..INT32_MAX.
  int ScreenLeft() const;
  void RunScreen(int frames) { counter_ += frames; }
  void EndScreen() { counter_ = length_; }
  bool ScreenDone() const { return counter_ >= length_; }
  // The frames the screen wait has run (what the game draws).
  int GetScreenCounter() const { return counter_; }

 private:
  int frames_ = 1;
  int length_ = 0, counter_ = 0;
};
