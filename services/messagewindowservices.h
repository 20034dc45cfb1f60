// CMessageWindowServices: the story's words of the message window (the
// skip film, the shift skip, the message-mode flag), which the story's
// modes read together, and the back log.
#pragma once

#include <cstddef>
#include <cstdint>

class CMessageWindowServices {
 public:
  // The window's words as the story's message and choice modes read them,
  // once as a step of theirs begins. The script, the keys, the saves and
  // the other parts set them too, so the part keeps them and hands out
  // this copy.
  struct StoryWindowState {
    // 1 while a scene is replayed from the scene gallery.
    int messageModeFlag = 0;
    // The shift skip runs.
    int shiftSkipState = 0;
    // The script's prohibit words: its own reading of the page (above 0:
    // at that speed, the player's input ignored), the switch that ignores
    // the player's turn of a page, and no skipping.
    int autoMessageCheckFlag = 0;
    int messageSwitch = 0;
    int cannotSkipFlag = 0;
    // The window is shown (a system screen and a save keep it).
    int autoModeFlag = 0;
    // The kind the window-display command stores (0 or 3 the window, 1 or
    // 2 the full-page background).
    int autoModeType = 3;
    // The window's font-size type.
    int messageSpeed = 0;
    // The stored option: while it is set the player cannot hide the window.
    int messageSkipFlag = 0;
    // The mouse button that hides and shows the window (-1 none).
    int windowOffMouseButton = 1;
  };
  virtual StoryWindowState GetStoryWindowState() const = 0;

  virtual void EndSkipFilm() = 0;
  virtual void SetSkipFilmFlag(int value) = 0;
  virtual void SetMessageModeFlag(int flag) = 0;
  virtual void SetShiftSkipState(int state) = 0;
  // A back-log line in the colour (r, g, b).
  virtual void AddBackLog(const char* text, int r, int g, int b) = 0;
  // The colour of the back-log line linesBack before the next (1: the last).
  virtual void SetBackLogColor(int linesBack, int r, int g, int b) = 0;
  // Empties the back log down to its first message and bar line.
  virtual void ClearBackLog() = 0;

 protected:
  ~CMessageWindowServices() = default;
};
