// CSystemMenuHost: what the game does for the system menu (13) alone: the
// effect manager's saved screen it puts back and captures, quick load, the
// message window's hiding, whether it was entered after an exit fade and
// the per-mode flags that allow the back log. The state each reaches is a
// part's, shared beyond this mode.
#pragma once

class CPicture;

class CSystemMenuHost {
 public:
  // The effect manager's saved screen (null without the effects): the
  // menu captures the screen into it and puts it back.
  virtual CPicture* GetEffectSavedScreen() const = 0;
  // 1 when quick load is on and the load mode has quick-load data.
  virtual int CheckQuickLoadData() = 0;
  // "quickLoadDelay": a quick load waits for the next frame.
  virtual int GetQuickLoadDelay() const = 0;
  // Asks the next frame for a quick load.
  virtual void RequestDelayedQuickLoad() = 0;
  // Type 5 quick load: 0 when the load mode loaded its quick slot, else -1.
  // Type 6 quick save: -1 once the save mode saved. Any other type, or a
  // switch that is off or a mode that is missing: GetAutoSaveType (type).
  virtual int QuickLoadSave(int type) = 0;
  // 0 hides the message window of the print-message mode, 1 shows it.
  virtual void ShowMessageWindow(int flag) = 0;
  // 1 when the menu was entered after the mode before it ran its exit fade
  // out: the screen then shows the fade's end, and buffer picture 0 that
  // mode's screen as the fade began.
  virtual int IsEnteredAfterExitFade() const = 0;
  // The per-mode flags (0..255; 0 outside): whether mode i allows the back
  // log.
  virtual int GetModeFlag(int i) const = 0;

 protected:
  ~CSystemMenuHost() = default;
};
