// CModeFade: a mode's enter fade and its two exit fades (the normal one and
// the special one, chosen by the target mode), their settings, the running
// countdowns and the two buffer pictures they blend. The enter fade draws T
// frames, the exit fade T - 1 steps. The exit fade blends the game's buffer
// pictures 0 (from) and 1 (to); the enter fade blends from its colour
// straight to buffer picture 1 (after a load, buffer picture 0 takes the
// colour as well, for the frame the load puts). Wipes of either have the
// game draw between the two buffer pictures.
//
// Every mode has one (CCommonGeneral::fade_): a mode without fade settings
// still captures its exit screen when it leaves.
#pragma once

#include <cstdint>

class CModeSettings;
class CMouseStatus;
class CPicture;
class CScreenServices;

class CModeFade {
 public:
  static constexpr int kDefaultFadeTime = 10;
  static constexpr int kNoSpecialMode = -2;

  // The settings of the enter fade.
  struct Enter {
    int type = 0;  // 0 none, -1 fade from a colour, n >= 1 game wipe n - 1
    int time = kDefaultFadeTime;
    int clickSkip = 1;
    int r = 0, g = 0, b = 0;
  };
  // The settings of one exit fade (the normal one or the special one).
  struct Exit {
    int type = 0;  // 0 none, -1 cross-fade with a colour, n >= 1 game wipe n - 1
    int time = kDefaultFadeTime;
    int clickSkip = 1;
    int r = 0, g = 0, b = 0;
    int createScreen = 0;
    int fillScreen = 0;
    // A fade whose time is not above 0 could never run out, so it is none.
    int Type() const { return time > 0 ? type : 0; }
  };

  // What one calculation frame of the fades did.
  enum StepResult { kNoFade, kFading, kExitDone };

  // The buffer pictures the fades use (either may be null: nothing drawn).
  CModeFade(CPicture* from, CPicture* to);

  // The keys "enterFadeIn*", "exitFadeOut*", "fillExitScreenFlag*",
  // "createExitScreenFlag*" and "exitFadeOutSpecialMode".
  void Load(const CModeSettings& settings);

  // --- The running fades ---
  // Entering the mode: no fade running, none run out.
  void Reset();
  // Starts the enter fade; 1 when the mode has one (its target picture is
  // then to be captured).
  int StartEnter();
  // Leaving for `mode`: the target and the exit in use follow it.
  void SetTarget(int mode) { target_ = mode; }
  int Target() const { return target_; }
  void SetExitScreenCreated(int created) { exitScreenCreated_ = created; }
  // Starts the exit fade in use; 1 when it has one.
  int StartExit();
  // One calculation frame: a running enter or exit fade takes it (one frame
  // less, none left after a left or right click when the fade allows it).
  StepResult Step(const CMouseStatus* mouse);
  // 0 none, 1 enter fade, 2 exit fade (this frame).
  int Phase() const { return phase_; }
  // Whether an enter or exit fade still has frames to run.
  int IsRunning() const;
  int IsExitFaded() const { return faded_; }
  int EnterCountdown() const { return enterCountdown_; }

  // The exit goes to "exitFadeOutSpecialMode".
  int IsSpecialExit() const;
  // The exit fade the running exit uses.
  const Exit& InUse() const { return IsSpecialExit() ? special : normal; }

  // --- Pictures ---
  CPicture* From() const { return from_; }
  CPicture* To() const { return to_; }
  // Captures the screen as the exit's start and, when the exit in use has a
  // fade, fills the target with its colour.
  void CaptureExitScreen();
  // Fills the target with the colour of the exit in use.
  void FillExitScreen();
  // With a colour enter fade under way, the start picture takes the colour.
  void FillLoadStart();
  // One frame of the running fade; `screen` draws the wipes (null: none).
  void PrintEnter(CScreenServices* screen);
  void PrintExit(CScreenServices* screen);
  // Every pixel of the picture := r << 16 | g << 8 | b.
  static void FillPictureColor(CPicture* picture, int r, int g, int b);

  Enter enter;
  Exit normal;
  Exit special;
  int specialMode = kNoSpecialMode;

 private:
  // "exitFadeOutType<suffix>" and, for a fade, its time and colour; 1 for a
  // fade.
  static int ReadExit(const CModeSettings& settings, Exit* fade, const char* suffix);
  void StepOne(int phase, int* countdown, int clickSkip, const CMouseStatus* mouse);
  // An exit cross-fade frame: from at 100 - percent, to at percent.
  void Blend(int64_t numerator, int64_t denominator);

  CPicture* from_ = nullptr;
  CPicture* to_ = nullptr;
  int enterCountdown_ = 0;
  int exitCountdown_ = 0;
  int phase_ = 0;
  int exitScreenCreated_ = 0;
  int faded_ = 0;
  int target_ = -1;
};
