// CModeFlowPart: the modes and the flow between them: the mode table the
// factory fills, the mode switches (the extra modes and "<name>ClassDisable"),
// the mode stack with the request of each level, the companion modes the
// keyed flag table lists, the modes' roles the game asks (modebase/
// moderoles.h), the modes' own steps of a game start (the game object
// carries out the start a mode asks for), the system screens a story mode
// opens, mini-game starts and the play counter. It plays the mode-flow role
// (CModeFlowServices) for the modes.
#pragma once

#include <memory>
#include <string>

#include "game/companionmodes.h"
#include "game/systemscreens.h"
#include "modebase/moderoles.h"
#include "modebase/modenumbers.h"
#include "services/modeflowservices.h"

namespace platform {
class Window;
}  // namespace platform

class CCommonSystemFile;
class CGameHooks;
class CGameStartEvents;
class CInputPart;
class CMessageWindowPart;
class CSavePart;
class CScriptPart;
class CCommonButtonSetup;
class CCommonGeneral;
class CExtraModeList;
class CSetupList;

class CModeFlowPart : public CModeFlowServices {
 public:
  // The keys of the list "game" (and of the list "miniGame") this part
  // reads.
  struct Settings {
    int useExtClass = 0;
    int createBackButtonFlag = 0;
    int areaButtonMode = 0;
    int miniGameCheckNumber = 0;
  };
  static constexpr int kModeCount = modenumber::kModeCount;
  static constexpr int kLevelCount = 16;

  // What the part uses: the parts it calls (their slots in the game's set,
  // so a part made later or replaced by a test's double is found) and what
  // the game was given; the game starts go to the game (`starts`).
  struct Links {
    std::unique_ptr<CSavePart>& saves;
    std::unique_ptr<CInputPart>& input;
    std::unique_ptr<CMessageWindowPart>& messageWindow;
    std::unique_ptr<CScriptPart>& scripts;
    platform::Window* window;
    CCommonSystemFile* systemFile;
    CGameHooks* hooks;
    CGameStartEvents* starts;
    const CSetupList* const& list;  // null before the list loads
  };

  explicit CModeFlowPart(const Links& links);
  virtual ~CModeFlowPart();
  CModeFlowPart(const CModeFlowPart&) = delete;
  CModeFlowPart& operator=(const CModeFlowPart&) = delete;
  const Settings& GetSettings() const { return settings_; }
  Settings& GetSettings() { return settings_; }

  void ReadSettings();
  // The list of extra modes.
  void MakeExtraModeList();
  // Every extra mode off unless "<name>IsDefault", then "<name>ClassDisable"
  // of every named mode; the list "miniGame" while mode 40 is on.
  void InitModeSwitches();
  // The common back button.
  void InitBackButton();

  // --- CModeFlowServices ---
  void NotifyMode(int mode, int value) override;
  int CallScriptLabel(int label) override;
  void SetReturnMode(int mode) override { returnMode_ = mode; }
  void CloseGame() override;
  void OnModeEnter(int mode) override;
  // Both ask the game (CGameStartEvents), which carries the start out.
  int StartNewGame(int ignored, int stateFlag, int varNumber, int value) override;
  void RestartFromLoad() override;
  int StartSceneScript() override;
  void OnModeHook(int mode) override;
  void SetScriptStartFlag(int flag) override;
  // Through the system screens (SystemScreens).
  int PrepareSystemMode(int result, int returnMode) override;
  int CheckMiniGameStart(int value) override;
  void SetMiniGameAreaMode(int mode) override;
  void PrintMiniGameButtons() override;
  int RegistSystemFunction(int mode, const char* name, int value) override;
  int SetNextMode(int n) override { return nextModeStack_[modeLevel_] = n; }
  void SetReturnFlag() override { restorePending_ = 1; }
  int GetAreaButtonMode() const override { return settings_.areaButtonMode; }
  int GetMiniGameCheckNumber() const override { return settings_.miniGameCheckNumber; }
  int GetPlayCount() const override;
  void AddPlayCount() override;
  int GetMiniGameResult() const override { return miniGameNumber_; }
  std::string WhyNoMode(int mode) const override;

  // --- The system screens a story mode opens ---
  // The story kept for them, the quick save, the system menu's scene
  // variant and how it was entered (CSystemScreens).
  CSystemScreens& SystemScreens() { return systemScreens_; }

  // --- The play counter ---
  // Its word of the system data back to 0 (the configuration's host).
  void ClearPlayCount();

  // --- The mode table ---
  // The mode object of number n; NULL for no such mode.
  CCommonGeneral* GetMode(int n) const {
    return n >= 0 && n < kModeCount ? modeTable_[n].get() : nullptr;
  }
  // 1 when mode n was created (the factory's object; none for a number
  // without a class or a mode switched off).
  int CreateMode(int n);
  // Puts `mode` at number n in place of what stands there (tests).
  void PutMode(int n, std::unique_ptr<CCommonGeneral> mode);
  int IsModeDisabled(int n) const { return n >= 0 && n < kModeCount ? modeDisable_[n] : 1; }
  void SetModeDisabled(int n, int off) {
    if (n >= 0 && n < kModeCount) modeDisable_[n] = off;
  }
  CExtraModeList* GetExtraModeList() const { return extraModeList_.get(); }
  // The mini-game settings list and its integer getter (0 without it).
  int LoadMiniGameSetupFile(const char* name, int pairs);
  int GetMiniGameSetupInt(int* out, const char* key) const;

  // --- The modes' roles ---
  // The roles mode n registers; all null for no such mode.
  ModeRoles GetModeRoles(int n) const;
  // The story's own modes by their roles: the print-message mode (10), the
  // choice mode (9) and the back log (7); NULL while the table has none.
  CStoryMessageMode* GetPrintMessage() const;
  CStoryChoiceMode* GetSelectMessage() const;
  CStoryBackLogMode* GetBackLog() const;
  // The other modes' roles by their mode numbers: the system menu (13), the
  // configuration (12), the movie mode (27), the load (5) and save (6)
  // screens and the mini-game mode (40).
  CSystemMenuOptions* GetSystemMenuOptions() const;
  CConfigScreen* GetConfigScreen() const;
  CMoviePlayback* GetMoviePlayback() const;
  CQuickLoadMode* GetQuickLoadMode() const;
  CQuickSaveMode* GetQuickSaveMode() const;
  CMiniGameHost* GetMiniGameHost() const;
  // While the save screen is the current mode, writes the save the player
  // confirmed there and it has not written yet; 1 when one was written.
  int WriteConfirmedSave() const;

  // --- The mode stack ---
  int GetModeLevel() const { return modeLevel_; }
  int GetCurrentMode() const { return modeStack_[modeLevel_]; }
  int GetModeAtLevel(int level) const {
    return level >= 0 && level < kLevelCount ? modeStack_[level] : 0;
  }
  int GetNextMode() const { return nextModeStack_[modeLevel_]; }
  // At level 0 the story modes are also remembered as the last main mode.
  void SetCurrentMode(int n);
  // Mode n current at `level`, whatever level is open.
  void SetModeAtLevel(int level, int n);
  // A title that opens a level over the current one sets it here, with the
  // draw-through words of the levels below (held to 0..15).
  void SetModeLevel(int level);
  void SetDrawThrough(int level, int word) {
    if (level >= 0 && level < kLevelCount) drawThrough_[level] = word;
  }
  int GetReturnMode() const { return returnMode_; }
  int GetReturnFlag() const { return restorePending_; }
  void ClearReturnFlag() { restorePending_ = 0; }

  // --- Mode changes ---
  // Carries out the pending mode request at the end of a frame.
  void ChangeMode();
  // The leave step of mode n.
  void LeaveMode(int n);
  // Draws the modes of the lower stack levels the draw-through words
  // select, lowest first.
  void PrintLowerModes();
  // The mini-game mode starts its game afresh.
  void ResetMiniGameMode();
  // The companion modes the keyed flag table lists (CCompanionModes).
  CCompanionModes& Companions() { return companions_; }

  // --- The modes' steps of a game start (the game carries the start out) ---
  // The new-game step of every mode, in the order of their numbers.
  void NewGameModes();
  // A loaded game: the current mode starts again (its reset, the saved
  // line count to the print-message mode with the back script off, its
  // enter step and the colour the load's first frame shows, its companions
  // when the keyed flag table's mode word is set).
  void RestartCurrentMode(int savedLineCount);
  // A loaded game's text page or choice goes to the back log, which the
  // save does not hold, unless the log's newest lines are that page
  // already (a quick load of the page just quick-saved).
  void LogRestoredPage();
  // The reset words a game start and a restart clear.
  void SetResetWord(int value) { resetWord_ = value; }
  void SetResetWordB(int value) { resetWordB_ = value; }

  // --- The common button setups a title makes (none here) ---
  // The last main mode, the common button setups and the words kept for
  // them, in one record (for tests that look inside).
  struct Record {
    int lastMainMode = 0;
    const CCommonButtonSetup* commonBackSetup = nullptr;
    const CCommonButtonSetup* commonUpDownSetup = nullptr;
    int commonSetupSecond = 0, commonSetupThird = 0;
    int reservedWord = 0;
  };
  Record State() const {
    return {lastMainMode_,      commonBackSetup_.get(), commonUpDownSetup_.get(),
            commonSetupSecond_, commonSetupThird_,      reservedWord_};
  }

 private:
  const Links links_;
  Settings settings_;
  std::unique_ptr<CExtraModeList> extraModeList_;
  std::unique_ptr<CSetupList> miniGameList_;
  std::unique_ptr<CCommonButtonSetup> commonBackSetup_;
  std::unique_ptr<CCommonButtonSetup> commonUpDownSetup_;
  CCompanionModes companions_;
  // The modes go first: they point into everything above.
  std::unique_ptr<CCommonGeneral> modeTable_[kModeCount];
  int commonSetupSecond_ = 0, commonSetupThird_ = 0;
  int modeLevel_ = 0;
  int nextModeStack_[kLevelCount];
  int drawThrough_[kLevelCount] = {};
  int modeStack_[kLevelCount] = {};
  int lastMainMode_ = 0;
  int modeDisable_[kModeCount] = {};
  int returnMode_ = modenumber::kDefaultReturnMode;
  // A game-state restore the frame carries out after presenting.
  int restorePending_ = 0;
  int miniGameNumber_ = 0;
  CSystemScreens systemScreens_;
  // The title's first entry has given its progress mark (platform::Mark).
  bool titleMarked_ = false;
  int playCountAdded_ = 0;
  int resetWord_ = 0, resetWordB_ = 0;
  int reservedWord_ = 0;
};
