// CStoryWindow: what the story's message mode and its choice mode share
// about their window: the player hides it (Space or the window's mouse
// button) and shows it again, and opens the back log from it with the
// wheel. Each mode decides when these inputs count; this holds the state
// and does the common steps. It also holds the window's words the game
// keeps (the message-window role's StoryWindowState), read as a step of the
// mode begins.
#pragma once

#include "services/messagewindowservices.h"

class CCommonGeneral;
class CModeFlowServices;
class CMouseStatus;
class CSaveServices;
class CSoundServices;

class CStoryWindow {
 public:
  using Words = CMessageWindowServices::StoryWindowState;
  // The window's words as the game holds them now (without the role: as
  // for a new game).
  void Read(const CMessageWindowServices* window) { words_ = window ? window->GetStoryWindowState() : Words{}; }
  const Words& GetWords() const { return words_; }
  // "backlogSound" of the mode's list: the 1-based system sound the wheel
  // plays as it opens the back log (0 or below: none).
  void ReadBackLogSound(const CCommonGeneral& list);
  int GetBackLogSound() const { return backlogSound_; }

  int IsHidden() const { return hidden_; }
  // Hides (1) or shows (0) the window; a change redraws the whole screen.
  void SetHidden(int hidden);
  // The window's mouse button (the words' windowOffMouseButton) clicked
  // this frame.
  int OffButtonClicked(const CMouseStatus* mouse) const;

  // The way into the back log from mode `from`: the game state is kept
  // for the way back, the sound plays and the flow learns the opener.
  // The mode then leaves for the back log.
  void OpenBackLog(CSaveServices* saves, CSoundServices* sound, CModeFlowServices* flow, int from) const;

 private:
  Words words_;
  int hidden_ = 0;
  int backlogSound_ = -1;
};
