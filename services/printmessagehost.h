// CPrintMessageHost: what the game does for the print-message mode (10)
// alone: the voice it waits on, the frame-skip count of its waits and its
// wipe, the skip-film button and the floating buttons' off word, the
// message cursor, the message window it draws with faces and read marks,
// the title's hooks around a click and the cursor, the script-start word,
// the player's skip-unread option and the system menu opened over the
// story. The state each reaches is a part's, shared beyond this mode.
#pragma once

namespace platform {
struct Point;
}  // namespace platform

class CPrintMessageHost {
 public:
  // The voice channel: 1 while the script's voice plays, and its length in
  // milliseconds.
  virtual int GetVoiceFlag() = 0;
  virtual int GetVoiceWaitTime() = 0;
  // The frames that waits advance this frame: the frame-skip controller's
  // skip count, or n when n is below it; 0 gives the skip count; a
  // negative n resets the controller and gives -1. What it gives is
  // consumed from the controller's lag.
  virtual int CalcuWaitCount(int n) = 0;
  // The script's wipe at `progress` over the captured screen.
  virtual void PrintWipe(int progress) = 0;
  // The skip-film button: 1 when it was clicked; hidden; drawn this frame.
  virtual int CheckSkipFilmButton() = 0;
  virtual void HideSkipFilmButton() = 0;
  virtual void RequestSkipFilmButton() = 0;
  // The script's word that turns the floating buttons off.
  virtual int GetFloatingButtonOffFlag() = 0;
  // Puts back the first floating layer's saved screen.
  virtual void RestoreFirstFloatingLayer() = 0;
  // The message cursor's place and kind, acted on by the next frame; kinds
  // 2 and up follow the text's end.
  virtual void SetMessageCursor(int x, int y, int kind) = 0;
  // Draws the speaker's face when n is "facePrintMode".
  virtual void ChangeFace(int n, const char* name) = 0;
  // The read marks of message `message` of script `script` (-1: the
  // running script).
  virtual void SetMessageReadFlag(int message, int script) = 0;
  virtual int CheckMessageReadFlag(int message, int script) = 0;
  // Where the message window picture is drawn on the screen, at most the
  // window's size ("sizeX", "sizeY" of init/messageWindow): false without a
  // window picture.
  virtual bool GetMessageWindowPlace(int* x, int* y, int* w, int* h) = 0;
  // The title's hooks: a click on a page, the cursor drawn.
  virtual void OnMessageClick() = 0;
  virtual void OnMessageCursor(int a) = 0;
  // Draws the message window; offset moves it from its place (null: none).
  virtual int PrintMessageWindow(int show, int showName, const platform::Point* offset) = 0;
  // Shows the window (a continued page).
  virtual void SetMessageWindowOn(int value) = 0;
  // 1 while a started game runs its demo (the script-start word).
  virtual int GetScriptStartFlag() = 0;
  // 1 when the player's option skips unread pages too.
  virtual int IsSystemSettingOn() = 0;
  // The system menu opened over the story by a short cut: while a scene is
  // replayed it starts in its scene variant.
  virtual void SystemMenuOverStory() = 0;

 protected:
  ~CPrintMessageHost() = default;
};
