// Events a part raises and the game object answers, since what follows
// them belongs to other parts: CDisplaySwitchEvents around the screen
// part's switch between the window and the full screen, COptionEvents
// after the variable part sets an option, CGameStartEvents when a mode asks
// the mode flow for a game start, CScriptEvents when a script ends the game.
#pragma once

// What the game does around a switch between the window and the full
// screen, beside the title's hooks; the game object answers it (the movie
// paused over the switch, the wheel paused and the configuration screen's
// window-mode buttons brought up to date after it).
class CDisplaySwitchEvents {
 public:
  // Before the display changes; full is the mode it switches to.
  virtual void BeforeDisplaySwitch(int full) = 0;
  // Right after the display changed, before the title's after-hooks.
  virtual void AfterDisplaySwitch() = 0;
  // The switch done: the option, the hooks and the redraw are through.
  virtual void DisplaySwitched() = 0;

 protected:
  ~CDisplaySwitchEvents() = default;
};

// An option of the system data set: the music's volume and switch and the
// message window's opacity follow it.
class COptionEvents {
 public:
  virtual void OptionSet(int id, int value) = 0;

 protected:
  ~COptionEvents() = default;
};

// A game start a mode asks the mode flow for: the game object carries it
// out, since a start sets the words of most parts in a fixed order (the
// variables, the message window, the scripts, the text position, the
// effects and layers, the sound, the frame, the title's hooks and every
// mode's new-game step).
class CGameStartEvents {
 public:
  // A new game: the control script runs from its start in the next frame;
  // -1.
  virtual int StartNewGame(int stateFlag, int varNumber, int value) = 0;
  // A loaded game goes on from its saved place.
  virtual void RestartFromLoad() = 0;

 protected:
  ~CGameStartEvents() = default;
};

// The script part met the end of the game (the story's end, a script that
// could not be loaded or ran off its end): the game saves the system file
// and goes back to the title, over the floating layers, the screen, the
// variables, the modes, the saves and the message window.
class CScriptEvents {
 public:
  virtual void GameEnded() = 0;

 protected:
  ~CScriptEvents() = default;
};
