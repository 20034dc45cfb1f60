/*
 * Holds the game's mode objects in a table indexed by mode number, a stack of current modes with
 * one pending next-mode request per level, and a switch-off flag per mode. Setup calls
 * ReadSettings, then InitModeSwitches, then CreateMode for each number. CreateMode refuses only
 * numbers whose switch is already set, so a mode created before the switches are read ignores
 * them. InitBackButton depends on the flag that ReadSettings reads. ChangeMode takes the request
 * of the open level, leaves the old mode and enters the new one around the companion resources.
 * Role getters ask the mode at a fixed number for one interface, service calls go on to the
 * script, hook, start and system-screen parts, and the play counter lives in one system-data word.
 */
#include "game/modeflowpart.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "game/gamehooks.h"
#include "game/gamememory.h"
#include "game/partevents.h"
#include "game/gameparts.h"
#include "game/inputpart.h"
#include "game/scriptpart.h"
#include "game/settingkeys.h"
#include "graphics/screenbuffer.h"
#include "graphics/entrydecodecache.h"
#include "input/inputstatus.h"
#include "modebase/commongeneral.h"
#include "modebase/minigamehost.h"
#include "modebase/modenames.h"
#include "modebase/quickloadsave.h"
#include "platform/system.h"
#include "platform/types.h"
#include "savedata/systemfile.h"
#include "setup/setuplist.h"
#include "widget/buttoncode.h"
#include "widget/commonbuttonsetup.h"
#include "modebase/modenumbers.h"
#include "modebase/modescreens.h"
#include "modebase/moderoles.h"

namespace {

// SYSTEM DATA word of the play counter.
constexpr int kPlayCountOffset = 208;
// AddPlayCount increments only below this value, so the stored count stops here and count + 1
// cannot overflow an int: 0x7FFFFFFD becomes 0x7FFFFFFE, which then stays.
constexpr int kMaxPlayCount = 0x7FFFFFFE;

}  // namespace

CModeFlowPart::CModeFlowPart(const Links& links)
    : links_(links),
      companions_(*this),
      systemScreens_(CSystemScreens::Links{*this, links.saves, links.messageWindow}) {
  // nextModeStack_ has no in-class initializer, so every level gets -1 here. ChangeMode masks the
  // request to its low byte, so a -1 still pending becomes 255.
  for (int& n : nextModeStack_) n = -1;
  // Every run starts in the start-up mode.
  modeStack_[0] = modenumber::kNothing;
}

// The modes go first, in the order of their numbers.
CModeFlowPart::~CModeFlowPart() {
  // The resets run in the destructor body, so every mode is gone before any member is destroyed,
  // and in ascending number. The array's own destruction would go from the highest number down.
  for (auto& mode : modeTable_) mode.reset();
}

// Must run before InitBackButton, which tests createBackButtonFlag.
void CModeFlowPart::ReadSettings() {
  ReadInt(links_.list, &settings_.useExtClass, "useExtClass");
  ReadInt(links_.list, &settings_.createBackButtonFlag, "createBackButtonFlag");
}

// --- Init's steps ---

void CModeFlowPart::MakeExtraModeList() { extraModeList_ = std::make_unique<CExtraModeList>(); }

void CModeFlowPart::InitModeSwitches() {
  // Fills the flag of every mode number, which CreateMode and IsModeDisabled read.
  modescreens::ReadSwitches(links_.list, modeDisable_);
  if (!modeDisable_[modenumber::kMiniGame]) {
    // The "miniGame" list is loaded only while the mini-game mode is on. Otherwise the list stays
    // null and the two settings keep their defaults.
    LoadMiniGameSetupFile("miniGame", 512);
    GetMiniGameSetupInt(&settings_.areaButtonMode, "areaButtonMode");
    // As the mini-game mode holds it: "addMiniGame" by default, at most the
    // holder's 32 games, so menu columns and area buttons never share a
    // pool picture.
    GetMiniGameSetupInt(&settings_.miniGameCheckNumber, "addMiniGame");
    // Read after "addMiniGame", so any value this read writes replaces that one.
    GetMiniGameSetupInt(&settings_.miniGameCheckNumber, "miniGameCheckNumber");
    // Keeps the value between 0 and the host's maximum: -3 becomes 0, and a value above kMaxGames
    // becomes kMaxGames.
    settings_.miniGameCheckNumber = std::clamp(settings_.miniGameCheckNumber, 0, CMiniGameHost::kMaxGames);
  }
}

std::string CModeFlowPart::WhyNoMode(int mode) const {
  // An existing object means there is nothing to explain.
  if (GetMode(mode)) return "";
  const std::string why = modescreens::WhyNoScreen(mode, links_.list);
  // The factory returns an empty string when it would make the mode, so a missing object it cannot
  // account for is reported by number.
  return why.empty() ? "screen " + std::to_string(mode) + " was not made" : why;
}

int CModeFlowPart::LoadMiniGameSetupFile(const char* name, int pairs) {
  // The list is created on the first load and reused by later loads.
  if (!miniGameList_) miniGameList_ = std::make_unique<CSetupList>();
  return miniGameList_->LoadSetupFile(name, pairs);
}

int CModeFlowPart::GetMiniGameSetupInt(int* out, const char* key) const {
  return miniGameList_ ? miniGameList_->GetSetupInt(out, key) : 0;
}

// The common back button's setup: made by CreateBackButton, which a title
// class supplies (empty here).
void CModeFlowPart::InitBackButton() {
  // Both words go back to 0 on every call, before the title's hook may set them.
  commonSetupSecond_ = commonSetupThird_ = 0;
  if (settings_.createBackButtonFlag) links_.hooks->CreateBackButton();
}

// --- The mode table ---

int CModeFlowPart::CreateMode(int n) {
  // An existing object is never replaced here, so a repeated call returns 0 and keeps the first
  // object; use PutMode to replace one.
  if (n < 0 || n >= kModeCount || modeTable_[n] || modeDisable_[n]) return 0;
  // The hook may return null for a number without a class, which leaves the slot empty and makes
  // the call return 0.
  modeTable_[n] = links_.hooks->MakeMode(n);
  return modeTable_[n] ? 1 : 0;
}

void CModeFlowPart::PutMode(int n, std::unique_ptr<CCommonGeneral> mode) {
  // A number outside the table is ignored. A valid number destroys whatever object stood there.
  if (n >= 0 && n < kModeCount) modeTable_[n] = std::move(mode);
}

ModeRoles CModeFlowPart::GetModeRoles(int n) const {
  ModeRoles roles;
  // The mode fills only the roles it has; the others keep ModeRoles' defaults.
  if (CCommonGeneral* mode = GetMode(n)) mode->RegisterRoles(&roles);
  return roles;
}

CStoryMessageMode* CModeFlowPart::GetPrintMessage() const {
  // Each role getter asks only the mode at its fixed number. An object there that does not
  // register the role yields null.
  return GetModeRoles(modenumber::kPrintMessage).message;
}

CStoryChoiceMode* CModeFlowPart::GetSelectMessage() const {
  return GetModeRoles(modenumber::kSelectMessage).choice;
}

CStoryBackLogMode* CModeFlowPart::GetBackLog() const { return GetModeRoles(modenumber::kBackLog).backLog; }

CSystemMenuOptions* CModeFlowPart::GetSystemMenuOptions() const {
  return GetModeRoles(modenumber::kSystemMenu).systemMenu;
}

CConfigScreen* CModeFlowPart::GetConfigScreen() const { return GetModeRoles(modenumber::kConfig).config; }

CMoviePlayback* CModeFlowPart::GetMoviePlayback() const {
  return GetModeRoles(modenumber::kPrintMovie).movie;
}

CQuickLoadMode* CModeFlowPart::GetQuickLoadMode() const { return GetModeRoles(modenumber::kLoad).quickLoad; }

CQuickSaveMode* CModeFlowPart::GetQuickSaveMode() const { return GetModeRoles(modenumber::kSave).quickSave; }

CMiniGameHost* CModeFlowPart::GetMiniGameHost() const {
  return GetModeRoles(modenumber::kMiniGame).miniGameHost;
}

int CModeFlowPart::WriteConfirmedSave() const {
  // Returns 0 whenever another mode is current, even when the save mode exists.
  if (GetCurrentMode() != modenumber::kSave) return 0;
  CConfirmedSaveMode* save = GetModeRoles(modenumber::kSave).confirmedSave;
  return save ? save->WriteConfirmedSave() : 0;
}

// --- The mode stack ---

void CModeFlowPart::SetCurrentMode(int n) {
  // Writes only the slot of the open level; the other levels keep their modes.
  modeStack_[modeLevel_] = n;
  // The last main mode changes only at level 0, so a mode set at a higher level never changes it.
  if (modeLevel_ == 0 && (n == modenumber::kSelectMessage || n == modenumber::kPrintMessage ||
                          n == modenumber::kSelectPlace || n == modenumber::kSelectHeroin ||
                          (n >= modenumber::kSelectPlace2 && n <= 39) || (n >= 50 && n <= 99)))
    lastMainMode_ = n;
}

// Held to the stack: 20 becomes 15 and -1 becomes 0.
void CModeFlowPart::SetModeLevel(int level) { modeLevel_ = std::clamp(level, 0, kLevelCount - 1); }

void CModeFlowPart::SetModeAtLevel(int level, int n) {
  const int saved = modeLevel_;
  // The level is switched for the call so that SetCurrentMode writes the slot at `level` and
  // applies its level-0 rule there. The open level is then restored.
  modeLevel_ = level;
  SetCurrentMode(n);
  modeLevel_ = saved;
}

// --- Mode changes ---

void CModeFlowPart::ChangeMode() {
  // A file the entry reads for several pictures is decoded once.
  CEntryDecodeCache decodeCache;
  // Read before SetCurrentMode overwrites the slot.
  const int old = GetCurrentMode();
  // The logo's start-up record is the start-up chain's (mode 2's work).
  CCommonGeneral* left = GetMode(old);
  if (left) left->Leave();
  // Whether the old mode left with an exit fade is recorded before the new mode is set;
  // CGameSystemMenuHost reads it back.
  systemScreens_.SetEnteredAfterExitFade(left && left->IsExitFaded());
  // Bits above the low byte are the caller's.
  const int next = GetNextMode() & 0xFF;
  SetCurrentMode(next);
  // Order: the new number is set, the old mode's companion resources are released, the entry is
  // announced, the new mode enters, then the new companions load and the entry is reported done.
  companions_.ReleaseModeResources(old, next);
  gamememory::ScreenEntering(next);
  // A number without a mode object (100..255 included) becomes current
  // without entering anything.
  if (CCommonGeneral* mode = GetMode(next)) mode->Enter();
  companions_.LoadModeResources(old, next);
  CScreenBuffer::SetFullRedraw(0);
  gamememory::ScreenEntered(next);
  // The title's mark is given once per part, on its first entry.
  if (next == modenumber::kTitle && !titleMarked_) {
    titleMarked_ = true;
    platform::Mark("title");
  }
}

void CModeFlowPart::LeaveMode(int n) {
  if (CCommonGeneral* mode = GetMode(n)) mode->Leave();
}

void CModeFlowPart::PrintLowerModes() {
  int flag[kLevelCount] = {};
  const int level = std::clamp(modeLevel_, 0, kLevelCount - 1);
  // Walks down from the level below the open one, copying draw-through words, and stops after the
  // first word that is not 1. Example: open level 3 with words {1, 2, 1}: level 2 gives 1 and the
  // walk goes on, level 1 gives 2 and the walk stops, level 0 stays 0, so levels 1 and 2 are
  // drawn.
  for (int p = level - 1; p >= 0; --p) {
    flag[p] = drawThrough_[p];
    if (flag[p] != 1) break;
  }
  // Drawn lowest level first. A level without a mode object is skipped.
  for (int p = 0; p < level; ++p)
    if (flag[p] != 0)
      if (CCommonGeneral* mode = GetMode(GetModeAtLevel(p))) mode->GeneralPrint();
}

void CModeFlowPart::ResetMiniGameMode() {
  if (CCommonGeneral* mode = GetMode(modenumber::kMiniGame)) mode->ResetGame();
}

void CModeFlowPart::NotifyMode(int mode, int value) {
  if (CCommonGeneral* m = GetMode(mode)) m->SetParameter(value);
}

void CModeFlowPart::CloseGame() { platform::PostMessage(links_.window, WM_CLOSE, 0, 0); }

void CModeFlowPart::OnModeEnter(int mode) { links_.hooks->OnModeEnter(mode); }

void CModeFlowPart::OnModeHook(int mode) { links_.hooks->OnModeHook(mode); }

int CModeFlowPart::CallScriptLabel(int label) { return links_.scripts->CallScriptLabel(label); }

int CModeFlowPart::StartSceneScript() { return links_.scripts->StartSceneScript(); }

void CModeFlowPart::SetScriptStartFlag(int flag) { links_.scripts->SetScriptStartFlag(flag); }

int CModeFlowPart::RegistSystemFunction(int mode, const char* name, int value) {
  return links_.scripts->Calls().RegistSystemFunction(mode, name, value);
}

// --- Game starts ---

int CModeFlowPart::StartNewGame(int, int stateFlag, int varNumber, int value) {
  // The first argument is dropped; the other three go to the game.
  return links_.starts->StartNewGame(stateFlag, varNumber, value);
}

void CModeFlowPart::RestartFromLoad() { links_.starts->RestartFromLoad(); }

void CModeFlowPart::NewGameModes() {
  // Number 0 gets no new-game step.
  for (int n = 1; n < kModeCount; ++n)
    if (CCommonGeneral* mode = GetMode(n)) mode->NewGame();
}

// The loaded message words and choice words were handed to the
// print-message and choice modes as the save was read, and the cut-in
// number with the CUTIN chunk; here the current mode starts again.
void CModeFlowPart::RestartCurrentMode(int savedLineCount) {
  CCommonGeneral* mode = GetMode(GetCurrentMode());
  // Order: the reset, then the print-message line count, then Enter and FillLoadStart.
  if (mode) mode->ResetGame();
  // A restart never counts as entered after an exit fade.
  systemScreens_.SetEnteredAfterExitFade(false);
  if (GetCurrentMode() == modenumber::kPrintMessage)
    if (CStoryMessageMode* printMessage = GetPrintMessage()) {
      printMessage->SetLineCount(savedLineCount);
      links_.scripts->SetBackScriptMode(0);
    }
  if (mode) {
    mode->Enter();
    mode->FillLoadStart();
  }
  // The companions hear of the restart only while the keyed flag table's mode word is set.
  if (companions_.GetKeyFlagModeWord()) companions_.NotifyListedModes();
}

void CModeFlowPart::LogRestoredPage() {
  CStoryBackLogMode* log = GetBackLog();
  if (!log) return;
  std::vector<BackLogEntry> page;
  if (GetCurrentMode() == modenumber::kPrintMessage) {
    if (const CStoryMessageMode* printMessage = GetPrintMessage()) page = printMessage->GetPageLog();
  } else if (GetCurrentMode() == modenumber::kSelectMessage) {
    if (const CStoryChoiceMode* choice = GetSelectMessage()) page = choice->GetChoiceLog();
  }
  if (page.empty()) return;
  const int n = static_cast<int>(page.size());
  bool held = true;
  // The oldest page line is matched against the n-th newest log line. For a 3-line page, page[0]
  // is compared with GetNewestLine(3) and page[2] with GetNewestLine(1). A missing or different
  // line stops the check.
  for (int i = 0; i < n && held; ++i) {
    const char* line = log->GetNewestLine(n - i);
    held = line && page[i].text == line;
  }
  if (held) return;
  // The save does not say which voice the page had: its lines take none,
  // nor a name the voice command left for a line still to come.
  log->SetVoice(nullptr);
  for (const BackLogEntry& line : page)
    log->AddLine(line.text.c_str(), line.colour >> 16 & 0xFF, line.colour >> 8 & 0xFF, line.colour & 0xFF);
}

int CModeFlowPart::PrepareSystemMode(int result, int returnMode) {
  return systemScreens_.PrepareSystemMode(result, returnMode);
}

// --- Mini-games ---

void CModeFlowPart::SetMiniGameAreaMode(int mode) {
  if (CMiniGameHost* host = GetMiniGameHost()) host->SetMiniGameCheckMode(mode);
}

void CModeFlowPart::PrintMiniGameButtons() {
  if (CMiniGameHost* host = GetMiniGameHost()) host->PrintMiniGameAreaButtons();
}

int CModeFlowPart::CheckMiniGameStart(int value) {
  CMiniGameHost* host = GetMiniGameHost();
  if (!host) return 0;
  // While a game runs, a decided area button picks the game. Otherwise the host's check of `value`
  // picks it, and mouse button 0 must be clicked.
  if (host->IsMiniGameRunning()) {
    // The host plays the pressed button's sound.
    const int32_t code = host->GetMiniGameButtonCode();
    if (code == buttoncode::kNothing) return 0;
    // The decided area button's number is the game's number, so game 0
    // starts like any other.
    const int number = GetButtonCodeNumber(code);
    if (number < 0 || GetButtonCodeKind(code) != buttoncode::kDecided) return 0;
    // Kept for GetMiniGameResult.
    miniGameNumber_ = number;
    return 1;
  }
  const int game = host->CheckMiniGameValue(value);
  const CMouseStatus* mouse = links_.input->GetMouseStatus();
  if (game < 0 || !mouse || !mouse->GetClick(0)) return 0;
  miniGameNumber_ = game;
  return 1;
}

// --- The play counter ---

void CModeFlowPart::ClearPlayCount() {
  // Does not reset the once-per-run guard, so after a clear this part adds no count until it is
  // made again.
  if (links_.systemFile) links_.systemFile->SetSystemData(kPlayCountOffset, 0);
}

int CModeFlowPart::GetPlayCount() const {
  return links_.systemFile ? links_.systemFile->GetSystemData(kPlayCountOffset) : 0;
}

void CModeFlowPart::AddPlayCount() {
  // The count grows at most once per lifetime of this part, and never without a system file.
  if (playCountAdded_ || !links_.systemFile) return;
  playCountAdded_ = 1;
  const int count = GetPlayCount();
  if (count < kMaxPlayCount) links_.systemFile->SetSystemData(kPlayCountOffset, count + 1);
}
