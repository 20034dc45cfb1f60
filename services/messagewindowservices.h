// CMessageWindowServices: the message window and the story's text: drawing
// and hit-testing the window, faces, the back log, the read marks and the
// skip and auto words.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {
struct Point;
}  // namespace platform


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
  virtual void OnMessageClick() = 0;
  // A back-log line in the colour (r, g, b).
  virtual void AddBackLog(const char* text, int r, int g, int b) = 0;
  virtual void SetMessageReadFlag(int message, int script) = 0;
  virtual int CheckMessageReadFlag(int message, int script) = 0;
  // The colour of the back-log line linesBack before the next (1: the last).
  virtual void SetBackLogColor(int linesBack, int r, int g, int b) = 0;
  // offset: moves the window from its place (null: none); position: its
  // top-left corner.
  virtual int PrintMessageWindow(int show, int showName, const platform::Point* offset) = 0;
  virtual int CheckMessageWindow(int show, int showName, const platform::Point& position) = 0;
  virtual void OnMessageCursor(int a) = 0;
  virtual void ShowMessageWindow(int flag) = 0;
  // Empties the back log down to its first message and bar line.
  virtual void ClearBackLog() = 0;
  // The message window's hit test of a point relative to its print
  // position; 0 without a message window.
  virtual int CheckMessageWindowHit(int x, int y) = 0;
  // Where the message window picture is drawn on the screen, at most the
  // window's size ("sizeX", "sizeY" of init/messageWindow): false without a
  // window picture.
  virtual bool GetMessageWindowPlace(int* x, int* y, int* w, int* h) = 0;
  // Design numbers: the configuration's are kept in the system data, the
  // script's in the game; each is handed to its object (message window,
  // message cursor, game mouse).
  virtual void SetWindowNumberConfig(int n) = 0;
  virtual int GetWindowNumberConfig() const = 0;
  // Shows the window (the print-message mode's continued page).
  virtual void SetMessageWindowOn(int value) = 0;
  // Draws the speaker's face when n is "facePrintMode".
  virtual void ChangeFace(int n, const char* name) = 0;
  // The number of message-window designs; 1 without a message window.
  virtual int GetConfigHelperValue() = 0;

 protected:
  ~CMessageWindowServices() = default;
};
