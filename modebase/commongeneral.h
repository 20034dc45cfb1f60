// CCommonGeneral: the base class of every game mode. A mode enters with its
// fade-in and voice, runs its calculation step with key movement, back
// script and mini-game check, draws itself and leaves with its exit fade
// (normal or special, chosen by the target mode). It reads its keys from its
// own settings list (CModeSettings, its base). Each concern is a helper: the
// fades (CModeFade, every mode's), and the ones a mode owns only when its
// settings ask for them: voices (CModeVoiceCues), music (CModeMusic), back
// script (CModeBackScript), key movement (ModeKeyMove), quick-button table
// (CQuickButtonTable), layers (CModeLayers) and the floating mini-game
// buttons (CModeMiniGameButtons). The back button, the page pair and their
// control are the page buttons (CModePageButtons), which every mode has: the
// base's loaders make the widgets, and a mode places, reloads and uses them
// through the page buttons themselves (`pageButtons_.Back()`). The loaders
// are in commongeneral_setup.cpp, the fade steps in commongeneral_fade.cpp.
// A mode that draws a background owns its CModeBackground
// (modebackground.h), and one that draws with the screen or the work
// picture takes it from its own screen role: the base holds neither
// picture.
//
// A subclass supplies Calcu, Print and Init, overrides the hooks it needs,
// and in its constructor calls SetModeNumber and then the loaders it uses,
// LoadSetupFile first. The game object drives a mode through Enter,
// GeneralCalcu, GeneralPrint and ExitStep while it is current, CallLeave when
// it is left, and the companion drivers for the modes listed with the
// current one in the keyed flag table.
//
// The mode reaches the game only through its role interfaces (services/).
// The base keeps the roles its own operations call (ModeBaseRoles,
// modebase/modelinks.h) in its private game_; a subclass names the roles its
// own code calls in its `Roles` set, takes them with the base's as its
// `ModeLinks<Roles>` and keeps them in a game_ of its own:
// `game_.sound->PlaySystemSe(...)`. The back button, the up/down pair with its
// back-button link, the date printer and the animation layers are widgets
// the helpers make; every operation skips one that is missing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "modebase/modefade.h"
#include "modebase/modelinks.h"
#include "modebase/modepagebuttons.h"
#include "modebase/modesettings.h"

class CInputStatus;
class CModeBackScript;
class CModeLayers;
class CModeMiniGameButtons;
class CModeMusic;
class CModeVoiceCues;
class CMouseStatus;
class CPicture;
class CQuickButtonTable;
struct ModeKeyMove;
struct ModeRoles;

// The sounds of one picture button as PlayButtonSound needs them: 1-based
// system-sound numbers (0 none), the frames before the enter and leave
// sounds, and the volume type.
struct ButtonSounds {
  int click = 0, bad = 0, enter = 0, exit = 0;
  int enterWait = 0, exitWait = 0;
  int volumeType = 0;
};

class CCommonGeneral : public CModeSettings {
 public:
  // A mode's constructor hands on its links; the base keeps its own roles.
  template <typename Roles, typename Host>
  explicit CCommonGeneral(const ModeLinks<Roles, Host>& links) : CCommonGeneral(links.base_) {}
  explicit CCommonGeneral(const ModeBaseRoles& game);
  CCommonGeneral(const CCommonGeneral&) = delete;
  CCommonGeneral& operator=(const CCommonGeneral&) = delete;

  // --- Virtual operations, in their fixed order ---
  virtual ~CCommonGeneral();
  // The enter sequence (DoEnter); Init's result.
  virtual int Enter();
  // After a load re-entered the mode: with a colour enter fade under way,
  // buffer picture 0 takes the colour (the load puts that picture next).
  void FillLoadStart();
  virtual void SetParameter(int value);
  virtual int GetParameter();
  // Called on every mode when a new game starts.
  virtual void NewGame();
  // Called on the current mode before it is entered again after a load.
  virtual void ResetGame();
  // Takes the floating layers off the screen, captures the screen into the
  // fade start picture and fills the fade target with the exit colour when
  // the exit in use has a fade. 1 when the special exit applies.
  virtual int CreateExitScreen();
  // The arguments of a script's call of this mode.
  virtual void SetCallArgs(int count, const int* values);
  // The body of the mode's extension chunk of a save slot (`size` bytes).
  virtual void SaveExtData(uint8_t* buffer, size_t size, int index);
  virtual void LoadExtData(const uint8_t* buffer, size_t size, int index);
  // A script function registered for this mode.
  virtual int Function(int type, int count, const int* args);
  virtual void ExitGame();
  // The "disableQuick%sButton" value of the quick button that leads to
  // `mode`; 0 when flag is set, without a table or for a mode outside
  // 0..255.
  virtual int IsQuickButtonDisabled(int mode, int flag, int ignored);
  // -1 to stay, or the number of the next mode.
  virtual int Calcu() = 0;
  // Draws the mode; -1.
  virtual int Print() = 0;
  // Enters the mode (pictures, state).
  virtual int Init() = 0;
  // Asked when the game leaves the mode; -1.
  virtual int Leave();
  virtual void AtExit();
  virtual void BeforeExit();
  virtual void BeforeInit();
  virtual void AfterInit();
  virtual void BeforeCalcu();
  virtual void AfterCalcu();
  virtual void BeforePrint();
  virtual void AfterPrint();
  // The mode's music; the same music already playing is left alone.
  virtual void StartBgm();
  // One frame of the running enter or exit fade; -1.
  virtual int PrintEnterFade();
  virtual int PrintExitFade();
  virtual void BeforeCreateExitScreen();
  // Draws the mode once and captures it as the enter fade's target.
  virtual void GetEnterScreen();
  virtual int PrintEnterScreen();
  virtual void LoadMustAllPrintFlag();
  // Starts leaving for `mode`: with an exit fade -1 (the calculation driver
  // returns the target when the fade has run), else the target at once.
  // -1 as target ends the mode with no next mode.
  virtual int ExitToMode(int mode);
  // The page buttons' loaders: each reads its keys and makes the own widget
  // for type 0 (CModePageButtons::LoadBack, LoadUpDown).
  virtual void LoadBackButtonSetup();
  virtual void LoadUpDownButtonSetup();
  // Fills the fade target with the colour of the exit in use.
  virtual void FillExitScreen();
  // The button's own sound for a result code of kind 0xF8, 0xFA, 0xFB or
  // 0xFC, and the sound carried by a code of kind 0xFD.
  virtual void PlayButtonSound(const ButtonSounds& button, int code);
  // Plays the sound a result code carries and answers its button number when
  // the code is a decided click with one, else -1. The three are one.
  virtual int CheckButtonResult3(int code);
  virtual int CheckButtonResult2(int code);
  virtual int CheckButtonResult(int code);
  virtual int CheckMiniGame();
  virtual void RequestExit();
  // The key state is already per frame: nothing pressed before the mode
  // started is reported as new, so there is nothing to flush.
  virtual void FlushKeys();
  // Moves the selection by the cursor keys; -1.
  virtual int CalcuKeyMove();
  // The item under (x, y), -1 for none.
  virtual int HitTestItem(int x, int y);
  virtual void MoveMouseToItem(int item);
  // Moves the selection; -1 when nothing moved, 0 to put the mouse on the
  // current item.
  virtual int KeyMoveItem(int combined, int leftRight, int upDown);
  virtual void UpdateGameDateLayer();
  virtual void UpdateAnimeLayers();
  // Registers the roles the mode plays for the game besides being a mode
  // (modebase/moderoles.h); none here.
  virtual void RegisterRoles(ModeRoles* roles);

  // --- The drivers the game object runs ---
  // Once per frame while current: -1 or the next mode.
  int GeneralCalcu();
  int GeneralPrint();
  // Once per frame after the drawing: the leave hooks of a requested exit;
  // 0 when they ran, else -1.
  int ExitStep();
  // Companion modes: skipped (-1) while this mode fades unless flag is set.
  int CalcuUnlessFading(int flag);
  int PrintUnlessFading(int flag);
  int CallInit();
  int CallLeave();

  // --- Non-virtual operations ---
  void SetModeNumber(int n);
  // Loads the settings list that the mode's row names (modebase/moderows.h)
  // with room for `pairs` pairs: a mode's own list, named in its row alone.
  // 0 for a number without a screen.
  int LoadModeList(int pairs);
  int GetModeNumber() const { return modeNumber_; }
  // The exit in progress goes to "exitFadeOutSpecialMode".
  int IsSpecialExit() const { return fade_.IsSpecialExit(); }
  // This frame's click of the left button, or the right one when right is
  // non-zero.
  int GetClick(int right) const;
  static int GetModeNumberByName(const char* name);
  // With a back script, its drawing (the frame is then drawn whole): 1; 0
  // without one. The start of a mode's drawing (CModeBackground::Print).
  int PrintBackScript();

  // The variable a screen sets when its settings key naming one is not
  // set: `defaultName`'s number. A default the game's variable names lack
  // is told on stderr and in a box naming the settings list as the game
  // found it, the key (the whole list when it is empty) and the variable;
  // -1 then.
  int DefaultVarNumber(const char* key, const char* defaultName);
  // A button whose settings key (`key`) names the screen `mode` to open:
  // false when the game has that screen; else the game says on stderr which
  // list, key and value name a screen it does not have, and why, and true
  // (the button then does nothing).
  bool TellNoScreen(const std::string& key, int mode);
  // The keys of modebase/neededkeys.h this screen's list leaves unset: one
  // line each on stderr, the first time the screen is entered in a run.
  void TellNeededKeys();

  // --- Loaders of the shared keys (commongeneral_setup.cpp) ---
  void LoadFadeSetup();
  void LoadEnterExitVoiceSetup();
  void LoadDialogVoiceSetup();
  void LoadBgmSetup();
  // "backScriptLoopFlag" is `loopDefault` when missing.
  void LoadBackScriptSetup(int loopDefault = 1);
  void LoadKeyMoveSetup(int tateYoko, int upDown, int leftRight);
  void LoadQuickButtonSetup();
  void LoadAnimeLayerSetup();
  void LoadGameDateLayerSetup();
  // "miniGameFlag": when set, the mode owns the floating mini-game buttons
  // (CModeMiniGameButtons). The flag.
  int LoadMiniGameSetup();

  // Read by the game object and tests.
  int GetFadePhase() const { return fade_.Phase(); }
  // 1 once an exit fade has run out: the screen shows the fade's end, and
  // buffer picture 0 the exit screen captured as the fade began. Cleared
  // when the mode is entered again.
  int IsExitFaded() const { return fade_.IsExitFaded(); }
  // The selection the keys and the mouse last gave (-1 none), and whether
  // the keys moved it this frame.
  int GetCurrentItem() const;
  int IsKeyMoved() const;
  int GetMustAllPrintFlag() const { return mustAllPrintFlag_; }
  int GetBackScriptFlag() const { return backScriptFlag_; }
  int IsBackScriptEnded() const;
  // The back button, the page pair and their control (each null until its
  // loader made it), for the helpers a mode hands itself to.
  CModePageButtons& PageButtons() { return pageButtons_; }
  // The date and animation layers; null when the settings turn none on.
  const CModeLayers* GetLayers() const { return layers_.get(); }

 protected:
  CMouseStatus* mouse_ = nullptr;
  CInputStatus* input_ = nullptr;
  int parameter_ = 0;
  int modeNumber_ = -1;

  // The enter and exit fades (buffer pictures 0 and 1 of the screen).
  CModeFade fade_;

  // The helpers of the concerns a mode's settings ask for; null otherwise.
  std::unique_ptr<CModeVoiceCues> voices_;
  std::unique_ptr<CModeMusic> music_;
  std::unique_ptr<CModeBackScript> backScript_;
  std::unique_ptr<ModeKeyMove> keyMove_;
  std::unique_ptr<CQuickButtonTable> quickButtons_;
  std::unique_ptr<CModeLayers> layers_;
  std::unique_ptr<CModeMiniGameButtons> miniGame_;

  int backScriptFlag_ = 0;
  int mustAllPrintFlag_ = 0;
  int exitRequested_ = 0;

  // The back button, the up/down pair and the control over both: made by
  // the loaders above (for the own-button type), placed, reloaded and used
  // by the mode. Declared last, so that its widgets go before the other
  // helpers, after the layers.
  CModePageButtons pageButtons_;

 private:
  bool toldNeededKeys_ = false;  // TellNeededKeys has run in this run
  // The roles the base calls; a subclass calls through its own set.
  ModeBaseRoles game_;
};
