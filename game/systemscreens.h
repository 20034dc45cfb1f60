// CSystemScreens: the system screens a story mode opens (save, load,
// configuration, system menu), as the mode flow prepares them: the story
// kept and the thumbnail taken while the story is still on screen, the
// quick save made through the save screen, the system menu's scene variant
// when it opens over a replayed scene, and whether the mode just entered
// was entered after the mode before it ran its exit fade (what the system
// menu's host asks). The mode flow owns it.
#pragma once

#include <memory>

class CMessageWindowPart;
class CModeFlowPart;
class CQuickSaveMode;
class CSavePart;

class CSystemScreens {
 public:
  // The mode flow that owns it (its modes and return mode) and the parts'
  // slots of the mode flow it uses.
  struct Links {
    CModeFlowPart& modes;
    std::unique_ptr<CSavePart>& saves;
    std::unique_ptr<CMessageWindowPart>& messageWindow;
  };
  explicit CSystemScreens(const Links& links) : links_(links) {}
  CSystemScreens(const CSystemScreens&) = delete;
  CSystemScreens& operator=(const CSystemScreens&) = delete;

  // A story mode opening a system mode: the story kept with `returnMode`
  // (0: the default return mode) as the mode the system modes return to,
  // that mode's exit screen made, the system menu in its scene variant over
  // a replayed scene; answers `result`.
  int PrepareSystemMode(int result, int returnMode);
  // A system screen opening over the story: the game state is kept and,
  // with a return mode (0 or more), the return mode set and the thumbnail
  // taken while the story is on screen.
  void KeepStory(int returnMode);
  // A quick save through `save`; without `comments` the save comments are
  // left out of it.
  void QuickSave(CQuickSaveMode* save, bool comments);
  // The system menu's scene variant; SystemMenuOverStory sets it while a
  // scene is replayed (the message-mode flag).
  void SetSystemMenuSceneMode(int flag);
  void SystemMenuOverStory();
  // Whether the mode just entered came after the mode before it ran its
  // exit fade out: the screen then shows the fade's end.
  void SetEnteredAfterExitFade(bool entered) { enteredAfterFade_ = entered ? 1 : 0; }
  int IsEnteredAfterExitFade() const { return enteredAfterFade_; }

 private:
  const Links links_;
  int enteredAfterFade_ = 0;
};
