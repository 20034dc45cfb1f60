// CScriptPart: running the scripts: the four script levels (the control
// script "spt\sys.spt" and three levels of sub-scripts) with their project
// numbers, the frame's run of the released script, replays and scene
// replays, the table of the script calls and functions the modes register
// (CScriptCallTable), and the words the script's picture commands keep
// per effect channel. It plays the back-script role (CBackScriptServices)
// for the modes over the back-script runner the game hands it. The script's
// commands are handled by game/scriptcommands*.cpp over the game's parts; a
// script call, the built-in functions and the end of the game are the
// game's (game/gamecallback_script.cpp, CScriptEvents).
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "effect/effectmanager.h"
#include "game/scriptcalltable.h"
#include "game/scriptstatus.h"
#include "services/backscriptservices.h"

class CGameHooks;
class CGameLists;
class CMessageWindowPart;
class CModeFlowPart;
class CSavePart;
class CScriptCallBack;
class CScriptEvents;
class CSetupList;
class CBackScriptRunner;
class CScript;

class CScriptPart : public CBackScriptServices {
 public:
  // The keys of the list "game" this part reads.
  struct Settings {
    int noScriptFlag = 0;
    int controlScriptSize = 64;
    int execScriptSize = 2048;
    int subScriptSize = 2048;
    int subSubScriptSize = 2048;
    // Read (default: "maxSkipFrame") and kept; the back script steps by
    // the frame's step, which the frame-skip controller bounds.
    int maxSkipFrameBackScript = 2;
    int backScriptSetCGOkFlag = 0;
    int varControlLoadDWQErrorPrint = 0;
    int mustSetCGFlag = 1;
    int mustSetFilmFlag = 1;
    int mustSetMessageFlag = 1;
    int offLayerDontSetCG = 0;
  };
  enum FastForwardFlag { kReplayRunning, kSkipToPosition, kReplaySecond, kReplayPage };
  static constexpr int kLevels = 4;
  static constexpr int kEffectChannels = CEffectManager::kChannels;
  static constexpr int kMaxCallParams = 256;
  // The system script: the control script every game start runs.
  // Records a script runs before it hands the frame back (a script caught
  // in a loop without a blocking command leaves the game responsive).
  static constexpr int kScriptRecordsPerRun = 20000;
  // Frames in a row that use up the frame's whole budget of results before
  // the script is named on stderr as caught in a loop that never waits.
  static constexpr int kBusyFramesReported = 100;

  // What the part uses: the parts it calls (their slots in the game's set,
  // so a part made later or replaced by a test's double is found) and what
  // the game was given.
  struct Links {
    std::unique_ptr<CGameLists>& lists;
    std::unique_ptr<CSavePart>& saves;
    std::unique_ptr<CMessageWindowPart>& messageWindow;
    std::unique_ptr<CModeFlowPart>& modes;
    CGameHooks* hooks;
    CScriptEvents* events;
    CScriptCallBack* callback;
    const CSetupList* const& list;  // null before the list loads
  };

  explicit CScriptPart(const Links& links);
  virtual ~CScriptPart();
  CScriptPart(const CScriptPart&) = delete;
  CScriptPart& operator=(const CScriptPart&) = delete;
  const Settings& GetSettings() const { return settings_; }
  Settings& GetSettings() { return settings_; }

  // The keys; a capacity outside 1..2^24 words keeps its default, the back
  // script's maximum skip defaults to the frame's (`frameMaxSkip`).
  void ReadSettings(int frameMaxSkip);
  // The four levels and the control script loaded (unless "noScriptFlag";
  // then false); the game then keeps the starting game state.
  bool Init();
  // The runner of the back script, made by the game (it draws on the screen
  // and counts the frame's waits); the back-script role runs over it.
  void SetBackScriptRunner(std::unique_ptr<CBackScriptRunner> runner);

  // --- CBackScriptServices ---
  void SetBackScriptMode(int mode) override;
  int GetBackScriptMode() override { return backScriptMode_; }
  void ResetBackScript() override;
  int LoadBackScript(const char* name) override;
  int CalcuBackScript(int loop) override;
  void PrintBackScript() override;
  void PrintBackScriptRange(int first, int last) override;
  // The runner once a back script was asked for (null before).
  CBackScriptRunner* GetBackScriptRunner() const { return backScriptLoaded_ ? backScript_.get() : nullptr; }
  // 1 while the back-script runner runs its script (its waits and
  // transitions go to the runner, not to the print-message mode).
  int IsBackScriptRunning() const { return backScriptRunning_; }
  void SetBackScriptRunning(int running) { backScriptRunning_ = running; }

  // --- Calls and functions ---
  // The calls and functions the modes register and the built-ins' rows.
  CScriptCallTable& Calls() { return calls_; }
  const CScriptCallTable& Calls() const { return calls_; }
  // Keeps up to 256 values.
  void SetCallParam(int count, const int* values);
  // The parameters of the last call and the script number level 0 was
  // entered with, in one record (for tests that look inside).
  struct Record {
    std::vector<int> callParams;
    int levelZeroEntry = -1;
  };
  Record State() const {
    return {std::vector<int>(callParams_, callParams_ + callParamCount_), levelZeroEntry_};
  }
  // The built-in "stopf5": the skip-film words cleared.
  int RunStopF5(int count, const int* values);

  // --- The levels ---
  CScript* GetScript(int level) const {
    return level >= 0 && level < kLevels ? scripts_[level].get() : nullptr;
  }
  // The script of the running level (null without one).
  CScript* CurrentScript() const { return GetScript(scriptLevel_); }
  int GetScriptLevel() const { return scriptLevel_; }
  void SetScriptLevel(int level) { scriptLevel_ = level; }
  int GetScriptNumber(int level) const {
    return level >= 0 && level < kLevels ? scriptNumber_[level] : 0;
  }
  void SetScriptNumber(int level, int number) {
    if (level >= 0 && level < kLevels) scriptNumber_[level] = number;
  }
  // The project number of the running level, or `fallback` outside the
  // levels.
  int GetRunningScriptNumber(int fallback) const;
  // The script of level k loaded again from its project number; 0 when it
  // has no name or does not load.
  int ReloadScript(int level, int number);
  // Level 0 made to hold `entry` (-1 the control script), its file loaded
  // only when level 0 holds another; 0 when it has no name or does not load.
  int PutLevelZero(int entry);
  // The same with the file given: the script `path` as project entry
  // `entry` (-1 the control script).
  int PutLevelZero(int entry, const std::string& path);
  // The script `path` loaded into level k (1..3) as project entry `number`;
  // 0 when it does not load.
  int PutScript(int level, const std::string& path, int number);
  int GetScriptStartFlag() const { return scriptStartFlag_; }
  void SetScriptStartFlag(int flag) { scriptStartFlag_ = flag; }
  // The control script from its start at level 0, loaded again when a
  // jump at level 0 replaced it (and level 1 from its start too when
  // `alsoLevel1`).
  void RewindControlScript(bool alsoLevel1);
  // A game start found the system script not loaded: a line on stderr
  // every time, the box once; the run then ends the game on the title.
  void CheckControlScriptLoaded();

  // --- Running ---
  // Each frame asks with -1: the released script's loop. Another start
  // runs the current script once from that word.
  virtual int CallControlScript(int start);
  // One run of the current level's script from `start` (-1: where it
  // stopped); its result.
  int RunCurrentScript(int start);
  // Replays the script without frames up to its place (skipToPosition: to
  // the saved message) until a blocking command. No load starts it: a
  // loaded game goes to its saved place directly.
  void StartFastForward(int skipToPosition);
  int GetFastForward(int i) const { return fastForward_[i]; }
  void SetFastForward(int i, int value) { fastForward_[i] = value; }
  void ClearFastForward();
  int IsFastForwarding() const { return fastForward_[kReplayRunning]; }
  int IsSkippingToPosition() const { return fastForward_[kSkipToPosition]; }
  // Fuzz aid: a smaller number of records per run.
  void SetScriptRecordLimit(int records) { scriptRecordLimit_ = records; }
  // Sub-script call (down = 1) or replacement of the current level's script.
  void CallSubScript(const char* name, int down);
  int CallScriptLabel(int label);

  // --- Scene replay ---
  // The scene's script at level 1 from its first replay item.
  int StartSceneScript();
  int CallNextSceneItem();
  void SetSceneReplay(int flag) { sceneReplay_ = flag; }
  int GetSceneReplay() const { return sceneReplay_; }

  // --- What the picture commands keep per effect channel ---
  // Hold flags (bit 0 keeps the picture, bit 1 the rectangles), the
  // variable whose value picks a picture variant (0 none), the costume
  // variable (-1 none) with its suffixes and the channels it covers, and the
  // channel a picture was loaded into last.
  struct PictureWords {
    int holdFlags[kEffectChannels] = {};
    int variantVars[kEffectChannels] = {};
    int costumeVar = -1;
    std::vector<std::vector<char>> costumeSuffixes;
    int costumeMask = 0;
    int lastLoadedChannel = -1;
  };
  PictureWords& Pictures() { return pictures_; }
  const PictureWords& Pictures() const { return pictures_; }

  // True the first time `line` is asked about in a run: a fault that a loop
  // or every frame would repeat (a command's, an exitscript at level 0, the
  // box of a missing system script) is told once.
  bool FirstTelling(const std::string& line) const { return told_.insert(line).second; }

  // --- Its share of the saved game (savedata/gamestatus.h) ---
  // The levels kept while a system screen is open, written into a status,
  // checked and restored from one (CScriptStatus).
  CScriptStatus& Status() { return status_; }
  // What level 0 holds: the control script (-1), or the project entry a
  // `jumpscript` at level 0 put in its place.
  int GetLevelZeroEntry() const { return levelZeroEntry_; }
  // A new game's: the start flag, the costume mask and the hold flags back
  // to 0.
  void ClearStatus();
  // The project-list name of the script running above level 0 ("" for
  // level 0 or a number the list does not name); null while the level's
  // number is negative.
  const char* SceneScriptName() const;

 private:
  // One result of the running script acted on as the fast-forward table
  // says; 1 to go on running, 0 to stop.
  int ActOnScriptResult(int result, int fastForward);
  // Each frame: the released script runs until its next blocking command,
  // and a replay StartFastForward began runs on; both take a bounded number
  // of results per frame and go on in the next one.
  void RunScriptStep();
  // The end of the game (the game's CScriptEvents::GameEnded: the system
  // file saved, the title requested); the replay stops.
  void EndOfGame();
  void ReportNoControlScript();
  void ReportScriptStop(int result);
  // The running script ran off the end of its code: the box naming it.
  void ReportRanOffEnd();
  // Counts the frames in a row that used up the whole budget (`busy`) and
  // names the script once such a stretch reaches kBusyFramesReported.
  void CountBusyFrame(bool busy);
  // A replay that cannot go on: its words cleared, skipping stopped.
  void EndFastForward();

  const Links links_;
  Settings settings_;
  std::unique_ptr<CScript> scripts_[kLevels];
  std::unique_ptr<CBackScriptRunner> backScript_;
  int backScriptLoaded_ = 0;
  int scriptNumber_[kLevels] = {};
  // What level 0 holds: the control script (-1), or the project entry a
  // `jumpscript` at level 0 put in its place. A save keeps it, and a load
  // or a new game puts level 0 back to what it names.
  int levelZeroEntry_ = -1;
  int scriptLevel_ = 0;
  int scriptStartFlag_ = 0;
  int backScriptMode_ = 0;
  int backScriptRunning_ = 0;
  int callParamCount_ = 0;
  int callParams_[kMaxCallParams] = {};
  CScriptCallTable calls_;
  int fastForward_[4] = {};
  int sceneReplay_ = 0;
  int sceneScriptNumber_ = 0;
  // The released script stopped on an end of code or an error, reported
  // once, at this level and place; it stays stopped until a game start or
  // load moves it.
  struct Halt {
    int halted = 0, level = -1, pc = -1;
  } halt_;
  // The script a script called, or the system script at a game start, could
  // not be loaded: when the run then stops on it, the game ends on the title.
  int calledScriptFailed_ = 0;
  int scriptRecordLimit_ = kScriptRecordsPerRun;
  // The faults told so far (FirstTelling).
  mutable std::set<std::string> told_;
  // Frames in a row that used up the whole budget of results.
  int busyFrames_ = 0;
  PictureWords pictures_;
  CScriptStatus status_;
};
