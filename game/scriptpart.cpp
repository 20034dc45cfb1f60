#include "game/scriptpart.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "game/backscriptrunner.h"
#include "game/gamehooks.h"
#include "game/gamelists.h"
#include "game/messagewindowpart.h"
#include "game/modeflowpart.h"
#include "game/partevents.h"
#include "game/savepart.h"
#include "game/settingkeys.h"
#include "graphics/screenbuffer.h"
#include "modebase/commongeneral.h"
#include "modebase/moderoles.h"
#include "modebase/modenumbers.h"
#include "platform/system.h"
#include "platform/types.h"
#include "savedata/scenedata.h"
#include "script/codes.h"
#include "script/script.h"
#include "setup/namelist.h"

namespace {

// Results acted on per frame; what is left goes on in the next frame.
constexpr int kResultsPerFrame = 64;
constexpr int kMaxLevel = 3;
// Capacities a settings list may give a script, in words.
constexpr int kMaxScriptWords = 1 << 24;
// The boxes of a call below level 3 and of a scene the script does not have.
constexpr char kTooDeep[] = "\x82\xB1\x82\xEA\x88\xC8\x8F\xE3\x81" "A\x89\xBA\x82\xCC\x83X\x83N\x83\x8A\x83v\x83g\x82\xCD\x82\xE6\x82\xD7\x82\xDC\x82\xB9\x82\xF1";
constexpr char kBadScene[] =
    "\x83V\x81[\x83\x93\x94\xD4\x8D\x86\x82\xAA\x95\xCF\x82\xA9\x81" "A\x82\xE0\x82\xB5\x82\xAD\x82\xCD\x81" "A\x83R\x83\x93\x83p\x83" "C\x83\x8B\x82\xB5\x82\xBDplotwick\x82\xAA\x8C\xC3\x82\xA2\x82\xDD\x82\xBD\x82\xA2\x82\xC5\x82\xB7\x82\xC9\x82\xE1";

namespace scriptkeys {

using Key = IntKey<CScriptPart::Settings>;
using S = CScriptPart::Settings;

const Key kScriptKeys[] = {
    {"noScriptFlag", &S::noScriptFlag},
    {"maxSkipFrameBackScript", &S::maxSkipFrameBackScript},
    {"backScriptSetCGOkFlag", &S::backScriptSetCGOkFlag},
    {"varControlLoadDWQErrorPrint", &S::varControlLoadDWQErrorPrint},
    {"mustSetCGFlag", &S::mustSetCGFlag},
    {"mustSetFilmFlag", &S::mustSetFilmFlag},
    {"mustSetMessageFlag", &S::mustSetMessageFlag},
    {"offLayerDontSetCG", &S::offLayerDontSetCG},
};
// The buffer size of each script level, level 0 first.
const Key kScriptSizeKeys[CScriptPart::kLevels] = {
    {"controlScriptSize", &S::controlScriptSize},
    {"execScriptSize", &S::execScriptSize},
    {"subScriptSize", &S::subScriptSize},
    {"subSubScriptSize", &S::subSubScriptSize},
};
}  // namespace scriptkeys

// `exitscript` reached at level 0: a line on stderr naming the script and
// the word, once a place in a run (the script stays on it frame after frame).
void TellExitAtLevelZero(const CScriptPart& part) {
  const CScript* script = part.CurrentScript();
  if (!script) return;
  char line[CScriptFile::kNameLength + 300];
  std::snprintf(line, sizeof line,
                "%s at word %d: exitscript at level 0 (the control script, or a script it reached by "
                "jumpscript) has no script to return to; the story stands here for good, and only a load "
                "or the menu leads on (end a story with endgame, which shows the title)",
                script->File().GetLoadedName(), script->GetPC());
  if (part.FirstTelling(line)) platform::ErrorOutput(line);
}

}  // namespace

CScriptPart::CScriptPart(const Links& links)
    : links_(links),
      calls_(CScriptCallTable::Links{links.lists, links.modes, links.hooks, *this}),
      status_(CScriptStatus::Links{*this, links.lists, links.callback}) {}

// The scripts go from the deepest level up.
CScriptPart::~CScriptPart() {
  backScript_.reset();
  for (int i = kLevels - 1; i >= 0; --i) scripts_[i].reset();
}

void CScriptPart::SetBackScriptMode(int mode) { backScriptMode_ = mode; }

void CScriptPart::ReadSettings(int frameMaxSkip) {
  Settings& s = settings_;
  s.maxSkipFrameBackScript = frameMaxSkip;
  ReadIntKeys(links_.list, &s, scriptkeys::kScriptKeys);
  ReadIntKeys(links_.list, &s, scriptkeys::kScriptSizeKeys);
  // A script's buffer grows to its file when it loads: a size outside the
  // buffer's range keeps the level's own and is named.
  const Settings defaults;
  for (int level = 0; level < kLevels; ++level) {
    const auto& size = scriptkeys::kScriptSizeKeys[level];
    int& words = s.*size.field;
    if (words >= 1 && words <= kMaxScriptWords) continue;
    TellGameValue(size.key, words,
                  "outside 1.." + std::to_string(kMaxScriptWords) + " words; the script starts with room for " +
                      std::to_string(defaults.*size.field) + " words");
    words = defaults.*size.field;
  }
}

bool CScriptPart::Init() {
  if (settings_.noScriptFlag) return false;
  const int sizes[kLevels] = {settings_.controlScriptSize, settings_.execScriptSize, settings_.subScriptSize,
                              settings_.subSubScriptSize};
  for (int i = 0; i < kLevels; ++i) scripts_[i] = std::make_unique<CScript>(links_.callback, sizes[i]);
  // A missing file goes to the script's error ring.
  scripts_[0]->Load(CScriptFile::FilePath(script::kControlScript).c_str());
  return true;
}

void CScriptPart::SetBackScriptRunner(std::unique_ptr<CBackScriptRunner> runner) {
  backScript_ = std::move(runner);
  backScriptLoaded_ = 0;
}

// --- Calls ---

int CScriptPart::RunStopF5(int, const int*) {
  links_.messageWindow->ClearSkipFilm();
  return 0;
}

void CScriptPart::SetCallParam(int count, const int* values) {
  if (count < 0 || !values) count = 0;
  if (count > kMaxCallParams) count = kMaxCallParams;
  for (int i = 0; i < count; ++i) callParams_[i] = values[i];
  callParamCount_ = count;
}

// --- The levels ---

int CScriptPart::GetRunningScriptNumber(int fallback) const {
  return scriptLevel_ >= 0 && scriptLevel_ < kLevels ? scriptNumber_[scriptLevel_] : fallback;
}

int CScriptPart::ReloadScript(int level, int number) {
  if (level < 1 || level >= kLevels || !scripts_[level]) return 0;
  const std::string path = links_.lists->ScriptPath(number);
  if (path.empty()) return 0;
  scriptNumber_[level] = number;
  return scripts_[level]->Load(path.c_str());
}

int CScriptPart::PutLevelZero(int entry) {
  return PutLevelZero(entry,
                      entry < 0 ? CScriptFile::FilePath(script::kControlScript) : links_.lists->ScriptPath(entry));
}

int CScriptPart::PutLevelZero(int entry, const std::string& path) {
  CScript* script = scripts_[0].get();
  if (!script || path.empty()) return 0;
  scriptNumber_[0] = std::max(entry, 0);
  levelZeroEntry_ = entry < 0 ? -1 : entry;
  if (script->File().Holds(path.c_str())) return 1;
  return script->Load(path.c_str());
}

int CScriptPart::PutScript(int level, const std::string& path, int number) {
  if (level < 1 || level >= kLevels || !scripts_[level] || path.empty()) return 0;
  scriptNumber_[level] = number;
  return scripts_[level]->Load(path.c_str());
}

void CScriptPart::RewindControlScript(bool alsoLevel1) {
  if (levelZeroEntry_ != -1) PutLevelZero(-1);
  if (scripts_[0]) {
    scripts_[0]->SetPC(0);
    scripts_[0]->SetCallDepth(0);
  }
  if (alsoLevel1 && scripts_[1]) scripts_[1]->SetPC(0);
  scriptLevel_ = 0;
}

void CScriptPart::CheckControlScriptLoaded() {
  // Without its system script the run stops at once and ends the game on
  // the title, on every start, even where an earlier start stopped.
  if (!scripts_[0] || scripts_[0]->File().IsLoaded()) return;
  ReportNoControlScript();
  halt_.halted = 0;
  calledScriptFailed_ = 1;
}

void CScriptPart::ReportNoControlScript() {
  const std::string head =
      CScriptFile::FilePath(script::kControlScript) + ": the game cannot start without the system script";
  const char* why = scripts_[0] ? scripts_[0]->GetError(0) : "";
  platform::ErrorOutput((head + " (" + why + ")").c_str());
  // The line comes on every start; the box once a run.
  if (!FirstTelling(head)) return;
  platform::MessageBox(nullptr, (head + "\n" + why).c_str(), "ERROR", MB_OK | MB_ICONERROR);
}

int CScriptPart::CallScriptLabel(int label) {
  CScript* script = CurrentScript();
  if (!script || !script->GotoLabel(label)) return -1;
  return 0;
}

// --- Running ---

int CScriptPart::CallControlScript(int start) {
  if (start != -1) return RunCurrentScript(start);
  RunScriptStep();
  return 0;
}

int CScriptPart::RunCurrentScript(int start) {
  CScript* script = CurrentScript();
  if (!script) return script::kResultError;
  script->SetStepLimit(scriptRecordLimit_);
  return script->Run(start);
}

void CScriptPart::StartFastForward(int skipToPosition) {
  fastForward_[kReplayRunning] = 1;
  fastForward_[kSkipToPosition] = skipToPosition ? 1 : 0;
  fastForward_[kReplaySecond] = skipToPosition ? 1 : 0;
  fastForward_[kReplayPage] = 0;
}

void CScriptPart::ClearFastForward() { std::fill(std::begin(fastForward_), std::end(fastForward_), 0); }

void CScriptPart::RunScriptStep() {
  CMessageWindowPart& story = *links_.messageWindow;
  int budget = kResultsPerFrame;
  while (fastForward_[kReplayRunning]) {
    if (budget-- <= 0) return CountBusyFrame(true);
    if (!ActOnScriptResult(RunCurrentScript(-1), 1)) break;
  }
  while (story.GetSkipFilmFlag()) {
    // A script that stopped on an end or an error stays stopped until
    // something moves it.
    CScript* script = CurrentScript();
    if (halt_.halted && script && halt_.level == scriptLevel_ && halt_.pc == script->GetPC()) {
      story.SetSkipFilmFlag(0);
      return CountBusyFrame(false);
    }
    halt_.halted = 0;
    story.SetSkipFilmFlag(0);
    for (;;) {
      if (budget-- <= 0) {
        story.SetSkipFilmFlag(1);
        return CountBusyFrame(true);
      }
      if (!ActOnScriptResult(RunCurrentScript(-1), 0)) break;
    }
  }
  CountBusyFrame(false);
}

void CScriptPart::CountBusyFrame(bool busy) {
  if (!busy) {
    busyFrames_ = 0;
    return;
  }
  if (++busyFrames_ != kBusyFramesReported) return;
  const CScript* script = CurrentScript();
  char line[CScriptFile::kNameLength + 200];
  std::snprintf(line, sizeof line,
                "%s: the script has run %d frames in a row without waiting (level %d, now at word %d); "
                "nothing on the screen changes until it reaches a text, wait or choice",
                script ? script->File().GetLoadedName() : "", kBusyFramesReported, scriptLevel_,
                script ? script->GetPC() : -1);
  platform::ErrorOutput(line);
}

int CScriptPart::ActOnScriptResult(int result, int fastForward) {
  switch (result) {
    case script::kResultStepLimit:
      return 1;
    case script::kResultSystemCall:
      if (!fastForward) return 0;
      links_.hooks->OnRestoreStateHook();
      return 1;
    case script::kStopHere5:
      scriptLevel_ = 0;
      if (scripts_[0]) {
        scripts_[0]->SetPC(0);
        scripts_[0]->SetCallDepth(0);
      }
      return 1;
    case script::kStopHere6:
      if (scriptLevel_ > 0) {
        --scriptLevel_;
        return 1;
      }
      // A return from the control script itself has nowhere to go and
      // would come again on every run: a replay ends here, and the script
      // stays on it (the story stands on its last page). The author is told
      // once a place.
      EndFastForward();
      TellExitAtLevelZero(*this);
      return 0;
    case script::kCallScript:
    case script::kStopAfterE:
    case script::kStopAfter13:
    case script::kReplaceScript:
    case script::kCallScript2:
      return 1;
    case script::kStopAfterB:
      EndOfGame();
      return 0;
    case script::kStopAfterC:
      if (sceneReplay_) {
        if (!CallNextSceneItem()) {
          if (CStoryMessageMode* pm = links_.modes->GetPrintMessage()) pm->ResetGame();
          fastForward_[kReplayRunning] = 0;
          sceneReplay_ = 0;
          links_.modes->SetNextMode(modenumber::kSelectScene);
          return 0;
        }
        if (fastForward_[kReplayPage]) ClearFastForward();
      }
      return 1;
    case script::kResultEnd:
    case script::kResultError: {
      // Never repeated: a replay whose place is gone ends here.
      EndFastForward();
      ReportScriptStop(result);
      // A called script that could not be loaded (its loader said why), or
      // the system script missing at a game start, never runs: the game
      // ends on the title instead of standing still.
      const CScript* current = CurrentScript();
      if (result == script::kResultError && calledScriptFailed_ && current && !current->File().IsLoaded()) {
        EndOfGame();
      } else if (result == script::kResultEnd && current && current->RanOffItsEnd()) {
        // A story that runs off the end of its code has nowhere to go: the
        // player is told and taken back to the title.
        ReportRanOffEnd();
        EndOfGame();
      }
      calledScriptFailed_ = 0;
      return 0;
    }
    default:
      // A blocking command: the replay goes on past it only while it skips
      // to its saved message.
      if (!fastForward) return 0;
      if (!fastForward_[kSkipToPosition]) fastForward_[kReplayRunning] = 0;
      return fastForward_[kReplayRunning];
  }
}

void CScriptPart::EndFastForward() {
  if (!fastForward_[kReplayRunning]) return;
  ClearFastForward();
  links_.messageWindow->EndSkipFilm();
}

void CScriptPart::ReportScriptStop(int result) {
  CScript* script = CurrentScript();
  const char* name = script ? script->File().GetLoadedName() : "";
  if (result == script::kResultEnd)
    platform::DebugPrintf("script: %s (level %d) has no more code; it stops here", name, scriptLevel_);
  else
    platform::DebugPrintf("script: %s (level %d) stopped on an error: %s", name, scriptLevel_,
                          script ? script->GetError(0) : "no script");
  halt_.halted = 1;
  halt_.level = scriptLevel_;
  halt_.pc = script ? script->GetPC() : -1;
}

void CScriptPart::ReportRanOffEnd() {
  const CScript* script = CurrentScript();
  if (!script) return;
  const std::string text = std::string(script->File().GetLoadedName()) + ": the script ran off its end at word " +
                           std::to_string(script->GetPC()) +
                           "\nNo exitscript, endgame or jumpscript comes before it; the game goes back to "
                           "the title.";
  platform::MessageBox(nullptr, text.c_str(), "ERROR", MB_OK | MB_ICONERROR);
}

void CScriptPart::EndOfGame() {
  links_.events->GameEnded();
  fastForward_[kReplayRunning] = 0;
}

// --- Sub-scripts ---

void CScriptPart::CallSubScript(const char* name, int down) {
  if (backScriptRunning_) {
    platform::DebugPrintf("script: the back script cannot call \"%s\"; ignored", name ? name : "");
    return;
  }
  // A jump loads over the script whose text holds the name: keep a copy.
  const std::string called = name ? name : "";
  const std::string path = CScriptFile::FilePath(called);
  if (down) {
    if (scriptLevel_ < kMaxLevel)
      ++scriptLevel_;
    else
      platform::MessageBox(nullptr, path.c_str(), kTooDeep, MB_OK);
  }
  scriptLevel_ = std::clamp(scriptLevel_, 0, kMaxLevel);
  const CNameList* projects = links_.lists->GetProjectList();
  const int found = projects && name ? projects->Search(name, 0) : -1;
  scriptNumber_[scriptLevel_] = std::max(found, 0);
  // A jump at level 0 replaces the control script: saves name what it put
  // there, and a new game loads the control script again.
  if (scriptLevel_ == 0) levelZeroEntry_ = scriptNumber_[0];
  CScript* script = scripts_[scriptLevel_].get();
  if (!script) return;
  calledScriptFailed_ = script->Load(path.c_str()) ? 0 : 1;
  if (calledScriptFailed_) {
    script->File().ReportLoadFailure();
  } else if (found < 0 && projects && name) {
    // A script the project list does not name runs all the same, under the
    // first script's number: a save made in it goes on in that script.
    const std::string line = path + ": " + (down ? "callscript" : "jumpscript") +
                             " reached this script, which spt/project does not name (letter case counts there); "
                             "the game counts it as the project's first script, so its saves and read-text marks "
                             "go to the wrong script (add \"" + called + "\" to spt/project)";
    if (FirstTelling(line)) platform::ErrorOutput(line.c_str());
  }
  script->SetPC(0);
  script->SetCallDepth(0);
}

// --- Scene replay ---

int CScriptPart::StartSceneScript() {
  CSceneList* scenes = links_.saves->GetSceneList();
  CSceneDataFile* sceneData = links_.saves->GetSceneDataFile();
  if (!scenes || !sceneData || !scripts_[1]) return 0;
  links_.messageWindow->Words().cutinNumber = 0;
  if (CStoryMessageMode* pm = links_.modes->GetPrintMessage()) pm->SetCutinNumber(0);
  const int chara = scenes->GetCurrentChara(), scene = scenes->GetCurrentScene();
  const int number = sceneData->GetSceneScript(chara, scene);
  const CNameList* projects = links_.lists->GetProjectList();
  const char* name = projects ? projects->GetName(number) : nullptr;
  scenes->SetItemCursor(0);
  const int label = sceneData->GetItem(chara, scene, 0);
  if (!name || !scripts_[1]->Load(CScriptFile::FilePath(name).c_str()) ||
      !scripts_[1]->GotoLabel(label)) {
    platform::MessageBox(nullptr, kBadScene, "ERROR", MB_OK);
    return 0;
  }
  scripts_[1]->SetCallDepth(0);
  scriptLevel_ = 1;
  scriptNumber_[1] = number;
  sceneScriptNumber_ = number;
  sceneReplay_ = 1;
  links_.messageWindow->SetSkipFilmFlag(1);
  CScreenBuffer::SetFullRedraw(0);
  return 1;
}

int CScriptPart::CallNextSceneItem() {
  CSceneList* scenes = links_.saves->GetSceneList();
  if (!scenes || !scripts_[1]) return 0;
  const int item = scenes->NextItem();
  if (item < 0) return 0;
  return scripts_[1]->GotoLabel(item) ? 1 : 0;
}

// --- The back-script runner ---

void CScriptPart::ResetBackScript() {
  if (CBackScriptRunner* runner = GetBackScriptRunner()) runner->Restart();
}

int CScriptPart::LoadBackScript(const char* name) {
  if (!backScript_) {
    platform::ErrorOutput((std::string("the back script \"") + (name ? name : "") +
                           "\" cannot run: the game has not made its runner").c_str());
    return 0;
  }
  backScriptLoaded_ = 1;
  return backScript_->Load(name);
}

int CScriptPart::CalcuBackScript(int loop) {
  CBackScriptRunner* runner = GetBackScriptRunner();
  return runner ? runner->Calcu(loop) : 0;
}

void CScriptPart::PrintBackScript() {
  if (CBackScriptRunner* runner = GetBackScriptRunner()) runner->Print();
}

void CScriptPart::PrintBackScriptRange(int first, int last) {
  if (CBackScriptRunner* runner = GetBackScriptRunner()) runner->PrintRange(first, last);
}

// --- A new game and the debug line ---

void CScriptPart::ClearStatus() {
  SetScriptStartFlag(0);
  pictures_.costumeMask = 0;
  for (int& flag : pictures_.holdFlags) flag = 0;
}

const char* CScriptPart::SceneScriptName() const {
  const int level = GetScriptLevel();
  const int number = level > 0 && level < kLevels ? GetScriptNumber(level) : 0;
  if (number < 0) return nullptr;
  const CNameList* projects = links_.lists->GetProjectList();
  const char* name = projects ? projects->GetName(number) : nullptr;
  return name ? name : "";
}
