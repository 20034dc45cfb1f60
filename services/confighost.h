// CConfigHost: what the game does for the configuration (12) alone: the
// characters' voice switches and the voice flags of the system file, the
// window and full screen, the message window's sample and its design
// number, the play counter's clearing and the script's two configuration
// words. The state each reaches is a part's, shared beyond this mode.
#pragma once

namespace platform {
struct Point;
}  // namespace platform

class CConfigHost {
 public:
  // Character `chara`'s voice switch: 1 on, 0 off.
  virtual int GetCharaVoiceFlag(int chara) = 0;
  virtual void SetCharaVoiceFlag(int chara, int on) = 0;
  // The system file's voice flag n (set as voices play).
  virtual int CheckSystemFlag(int n) = 0;
  // The window and the full screen (quiet: without the title's hooks
  // around the change); nothing when the screen is already so.
  virtual void ToWindowMode(int quiet) = 0;
  virtual void ToFullScreenMode(int quiet) = 0;
  // The message window's sample at `position` (its top-left corner).
  virtual int CheckMessageWindow(int show, int showName, const platform::Point& position) = 0;
  // The message window's hit test of a point relative to its print
  // position; 0 without a message window.
  virtual int CheckMessageWindowHit(int x, int y) = 0;
  // The size of the message window picture as the window (and its sample)
  // draws it; false without a window picture.
  virtual bool GetMessageWindowSize(int* w, int* h) = 0;
  // The number of message-window designs; 1 without a message window.
  virtual int GetConfigHelperValue() = 0;
  // The configuration's design number, kept in the system data and handed
  // to the message window, the message cursor and the game mouse.
  virtual void SetWindowNumberConfig(int n) = 0;
  virtual int GetWindowNumberConfig() const = 0;
  // The play counter of the system data back to 0.
  virtual void ClearPlayCount() = 0;
  // The window-message log's switch (the Home key clears the play counter
  // while it is on).
  virtual int GetConfigFlagA() const = 0;
  // The word of the script's "scriptword" command, a mask: bit i (0..7)
  // locks the radio group of option 300 + i, bit 8 + i the check button of
  // option 400 + i.
  virtual int GetConfigFlagB() const = 0;

 protected:
  ~CConfigHost() = default;
};
