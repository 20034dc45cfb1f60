/*
 * Builds the mini-game mode from setup keys and runs it one frame at a time. The constructor reads
 * the sounds, the picture-set files and cell sizes, the game list and one Area per game slot
 * (check rectangle, condition variable, clear variable, page count, unlock list, exit position).
 * It then makes the exit button, the layer slot under it and, with areaButtonMode, the area button
 * group. Init, on each entry, loads the sheets once, takes the game number from the mode flow,
 * loads two seen pictures into effect pictures 0 and 1 and starts the holder's game. Calcu first
 * steps through the description pages, then runs the exit button and the holder, and while the
 * game is cleared it moves the congratulation picture and records the clear; Print follows the
 * same split, and the check-area methods serve other modes through CMiniGameHost, sharing only
 * checkMode_ and the areas.
 */
#include "mode/minigamemode.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "mode/screensetvars.h"
#include "services/inputservices.h"
#include "services/modeflowservices.h"
#include "services/saveservices.h"
#include "services/screenservices.h"
#include "services/soundservices.h"
#include "services/variableservices.h"
#include "input/inputstatus.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "graphics/systempicture.h"
#include "mode/modekeys.h"
#include "savedata/cglist.h"
#include "savedata/systemfile.h"
#include "setup/random.h"
#include "widget/buttoncode.h"
#include "widget/buttongroup.h"
#include "widget/commonbutton.h"
#include "widget/floatinglayertable.h"

namespace {

// A blank picture of this size is used when the congratulation file fails to load, so congra_ is
// non-null from construction until Release.
constexpr int kCongraW = 128, kCongraH = 32;
// Layer slot for the exit button, sized to the button in MakeExitButton.
constexpr int kExitSlot = 0;

// key, n, "_", j ("setCGPlayer" 2 3 -> "setCGPlayer2_3").
std::string Numbered(const char* key, int n, int j) { return ::Numbered(key, n) + "_" + std::to_string(j); }

// Same first two letters, case-blind.
bool StartsWith2(const char* name, const char* two) {
  // A null name, or one shorter than two characters, never matches; OR-ing 0x20 lowers ASCII
  // letters, so `two` must be given in lower case, and "EV01" matches "ev".
  if (!name) return false;
  for (int i = 0; i < 2; ++i) {
    const char c = name[i];
    if (!c || (c | 0x20) != two[i]) return false;
  }
  return true;
}

// "ev\\", "bg\\", "ta\\" by the name's first two letters, else "sys\\".
std::string InFolder(const char* name) {
  // The folder prefix is lower case but the name keeps its own case: "BG03" gives "bg\\BG03", and
  // "title" gives "sys\\title".
  for (const char* folder : {"ev", "bg", "ta"})
    if (StartsWith2(name, folder)) return std::string(folder) + "\\" + name;
  return std::string("sys\\") + name;
}

}  // namespace

CCommonMiniGame::CCommonMiniGame(const ModeLinks<Roles>& game, std::span<const MiniGameType> types)
    : CCommonGeneral(game), game_(game.roles) {
  screenPicture_ = ScreenPictureOf(game_.screen);
  workPicture_ = WorkPictureOf(game_.screen);
  SetModeNumber(kModeNumber);
  LoadModeList(128);
  GetSetupInt(&sabunOkFlag_, "sabunOkFlag");
  GetSetupInt(&allOkFlag_, "allOkFlag");
  GetSetupInt(&areaButtonMode_, "areaButtonMode");
  GetSetupString(&noCGFileName_, picturekeys::kMiniGameNoCG.key);
  GetSetupString(&congraFileName_, picturekeys::kMiniGameCongra.key);
  congra_ = std::make_unique<CPicture>();
  if (!congra_->LoadDWQ(("sys\\" + std::string(congraFileName_)).c_str()))
    congra_ = std::make_unique<CPicture>(kCongraW, kCongraH, 0);
  congraX_ = CScreenBuffer::GetWidth() / 2;
  congraY_ = CScreenBuffer::GetHeight() / 2;
  ReadSounds();
  // The holder must exist before the Read calls below, which fill its sets, games and cell sizes;
  // ReadAreas follows ReadGames because it passes gameCount_ to ReadCount, and MakeAreaButtons
  // needs areaCount_.
  holder_ = std::make_unique<CAllMiniGame>(input_, mouse_, kMaxGames, types);
  ReadPictureSets();
  ReadGames();
  ReadAreas();
  MakeExitButton();
  if (areaButtonMode_) MakeAreaButtons();
  LoadMustAllPrintFlag();
  LoadBgmSetup();
  LoadFadeSetup();
}

CCommonMiniGame::~CCommonMiniGame() { Release(); }

void CCommonMiniGame::Release() {
  areaButtons_.reset();
  layers_.reset();
  exitButton_.reset();
  holder_.reset();
  congra_.reset();
}

void CCommonMiniGame::ReadSounds() {
  // Every slot is first set to -1, so a missing sound key leaves no sound; only the first
  // kSoundCount of the kSounds slots are read.
  std::fill(std::begin(sounds_), std::end(sounds_), -1);
  for (int i = 0; i < CAllMiniGame::kSoundCount; ++i)
    GetSetupInt(&sounds_[i], ("miniGame" + std::string(CAllMiniGame::GetSoundName(i)) + "Sound").c_str());
}

void CCommonMiniGame::ReadPictureSets() {
  for (int i = 0; i < holder_->GetPictureSetCount() && i < CAllMiniGame::kSets; ++i) {
    const std::string set = CAllMiniGame::GetPictureSetName(i);
    const char* file = nullptr;
    if (!GetSetupString(&file, picturekeys::FilledKey(picturekeys::kMiniGameSetPicture, set).c_str()) || !file)
      continue;
    // Only the file name is kept here; LoadPictureSets reads the picture itself.
    setFiles_[i] = file;
    int w = 0, h = 0;
    holder_->GetCellSize(i, &w, &h);
    int x = w, y = h;
    // The tile games divide by the cell size: below 1 keeps the default.
    if (GetSetupInt(&x, (set + "PicSizeX").c_str()) && x >= 1) w = x;
    if (GetSetupInt(&y, (set + "PicSizeY").c_str()) && y >= 1) h = y;
    holder_->SetCellSize(i, w, h);
  }
}

// The sheets serve only the games, which take them when a game is dealt:
// a run that never enters the mode never reads them.
void CCommonMiniGame::LoadPictureSets() {
  if (setsLoaded_ || !holder_) return;
  setsLoaded_ = true;
  for (int i = 0; i < holder_->GetPictureSetCount() && i < CAllMiniGame::kSets; ++i) {
    if (!setFiles_[i]) continue;
    CPicture* picture = game_ ? game_.screen->LoadSystemPicture(setFiles_[i], 0) : nullptr;
    holder_->SetSetPicture(i, picture);
    int w = 0, h = 0;
    holder_->GetCellSize(i, &w, &h);
    // The first set gets flag 1 when its sheet is narrower than 13 cells, so with 32-pixel cells
    // that is a sheet under 416 pixels wide.
    if (i == 0 && picture && picture->GetWidth() < 13 * w) holder_->SetSetFlag(0, 1);
  }
}

void CCommonMiniGame::ReadGames() {
  gameCount_ = ReadCount(*this, "addMiniGame", 0, kMaxGames);
  for (int i = 1; i <= gameCount_; ++i) {
    int type = 0;
    GetSetupInt(&type, Numbered("miniGame", i).c_str());
    // An entry without a game keeps its place, so later games keep their
    // numbers.
    if (type <= 0 || !holder_->CreateGame(type - 1)) holder_->AddEmptyGame();
  }
}

void CCommonMiniGame::ReadAreas() {
  areaCount_ = ReadCount(*this, "miniGameCheckNumber", gameCount_, kMaxGames);
  for (int n = 1; n <= kMaxGames; ++n) {
    Area& a = areas_[n - 1];
    // Each area after the first starts as the one before, moved right by its width (area 1 at x 0
    // with width 16 puts area 2 at x 16), so a row of equal areas needs only the first one's keys.
    if (n > 1) {
      const Area& before = areas_[n - 2];
      a.x = before.x + before.w;
      a.y = before.y;
      a.w = before.w;
      a.h = before.h;
      a.checkMode = before.checkMode;
    }
    GetSetupMode(Numbered("miniGameCheckMode", n).c_str(), &a.checkMode);
    GetSetupInt(&a.x, Numbered("miniGameCheckX", n).c_str());
    GetSetupInt(&a.y, Numbered("miniGameCheckY", n).c_str());
    GetSetupInt(&a.w, Numbered("miniGameCheckSizeX", n).c_str());
    GetSetupInt(&a.h, Numbered("miniGameCheckSizeY", n).c_str());
    const char* name = nullptr;
    // Condition variables are read only for the first areaCount_ areas, while the set variable is
    // read for every slot; naming a set variable makes setType 1 unless setVarType overrides it.
    if (n <= areaCount_ && GetSetupString(&name, Numbered("checkVarName", n).c_str()) && name && *name && game_)
      a.checkVar = game_.variables->GetVarNumber(name);
    name = nullptr;
    if (GetSetupString(&name, Numbered(screensetvars::kMiniGameSet, n).c_str()) && name && game_) {
      a.setVar = game_.variables->GetVarNumber(name);
      a.setType = 1;
    }
    GetSetupInt(&a.setType, Numbered("setVarType", n).c_str());
    // Page names are read when shown, so a huge count costs nothing.
    a.pages = ReadCount(*this, Numbered("miniGameDescNumber", n).c_str(), 0, INT_MAX);
    int count = ReadCount(*this, Numbered("setCGNumber", n).c_str(), 0, kMaxUnlocks);
    for (int j = 1; j <= count; ++j) {
      int chara = 0, index = 0;
      // The first unlock may use the unsuffixed keys ("setCGPlayer2"), and a suffixed key
      // ("setCGPlayer2_1") read after it wins.
      if (j == 1) {
        GetSetupInt(&chara, Numbered("setCGPlayer", n).c_str());
        GetSetupInt(&index, Numbered("setCGParam", n).c_str());
      }
      GetSetupInt(&chara, Numbered("setCGPlayer", n, j).c_str());
      GetSetupInt(&index, Numbered("setCGParam", n, j).c_str());
      a.cgs.emplace_back(chara, index);
    }
    count = ReadCount(*this, Numbered("setSceneNumber", n).c_str(), 0, kMaxUnlocks);
    for (int j = 1; j <= count; ++j) {
      int chara = 0, index = 0;
      GetSetupInt(&chara, Numbered("setScenePlayer", n, j).c_str());
      GetSetupInt(&index, Numbered("setSceneParam", n, j).c_str());
      a.scenes.emplace_back(chara, index);
    }
  }
}

void CCommonMiniGame::MakeExitButton() {
  exitButton_ = std::make_unique<CCommonButton>(GetSetupList(), "exit");
  exitButton_->SetPicture(CPicturePool::GetPicture(0));
  // Every area's exit position starts at the button's own setup position; "exitPrintX<n>" and
  // "exitPrintY<n>" move it for game n.
  for (Area& a : areas_) {
    a.exitX = exitButton_->GetPrintX();
    a.exitY = exitButton_->GetPrintY();
  }
  for (int n = 1; n <= kMaxGames; ++n) {
    GetSetupInt(&areas_[n - 1].exitX, Numbered("exitPrintX", n).c_str());
    GetSetupInt(&areas_[n - 1].exitY, Numbered("exitPrintY", n).c_str());
  }
  layers_ = std::make_unique<CFloatingLayerTable>();
  layers_->CreateBuffer(kExitSlot, exitButton_->GetSizeX(), exitButton_->GetSizeY());
}

void CCommonMiniGame::MakeAreaButtons() {
  areaButtons_ = std::make_unique<CCommonButtonGroup>(GetSetupList(), areaCount_, nullptr, "minigameButton");
  // Pool slot 0 belongs to the exit button, so area button i takes slot 1 + i.
  for (int i = 0; i < areaCount_; ++i) areaButtons_->SetPicture(i, CPicturePool::GetPicture(1 + i));
}

int CCommonMiniGame::CreateGame(int type) { return holder_ ? holder_->CreateGame(type) : 0; }

bool CCommonMiniGame::AreaActive(int i, int mode) {
  const Area& a = areas_[i];
  // An area is active when it belongs to `mode` and either has no condition variable or that
  // variable is non-zero.
  return a.checkMode == mode && (a.checkVar < 0 || !game_ || game_.variables->GetVar(a.checkVar) != 0);
}

void CCommonMiniGame::SetCheckMode(int mode) {
  checkMode_ = mode;
  // With -1, or without area buttons, only the mode is stored; otherwise inactive buttons are
  // hidden and active ones are enabled with their picture reloaded, and then the group is
  // reinitialised.
  if (mode == -1 || !areaButtonMode_ || !areaButtons_) return;
  for (int i = 0; i < areaCount_; ++i) {
    const bool active = AreaActive(i, mode);
    areaButtons_->SetExist(i, active ? 1 : 0);
    if (!active) continue;
    areaButtons_->SetEnable(i, 1);
    CPicture* picture = areaButtons_->GetPicture(i);
    if (const char* name = areaButtons_->GetFilename(i); picture && name)
      picture->LoadDWQ(("sys\\" + std::string(name)).c_str());
  }
  areaButtons_->Init();
}

int CCommonMiniGame::CheckArea(int mode) {
  if (checkMode_ == -1 || !mouse_) return -1;
  platform::Point m;
  mouse_->GetPos(&m);
  for (int i = 0; i < areaCount_; ++i) {
    if (!AreaActive(i, mode)) continue;
    const Area& a = areas_[i];
    // The offsets are taken in long long so that a far position cannot overflow int. The rectangle
    // includes its left and top edges and excludes its right and bottom ones, so x 16 with w 16
    // takes pointer x 16 to 31.
    const long long dx = static_cast<long long>(m.x) - a.x, dy = static_cast<long long>(m.y) - a.y;
    if (dx >= 0 && dx < a.w && dy >= 0 && dy < a.h) return i;
  }
  return -1;
}

int CCommonMiniGame::CalcuMiniGameButtons() {
  if (checkMode_ == -1 || !areaButtons_) return -1;
  return areaButtons_->Calcu(input_);
}

void CCommonMiniGame::PrintMiniGameButtons() {
  if (areaButtons_ && checkMode_ != -1) areaButtons_->Print();
}

int CCommonMiniGame::IsMiniGameRunning() { return areaButtonMode_ ? 1 : 0; }

// A pressed area button's sound plays here, with the button's code.
int CCommonMiniGame::GetMiniGameButtonCode() {
  const int code = CalcuMiniGameButtons();
  if (code == buttoncode::kNothing || !game_) return code;
  const int sound = GetButtonCodeSound(code);
  // Sound numbers are 1-based, so 0 or below plays nothing.
  if (sound >= 1) game_.sound->PlaySystemSe(sound - 1, 0);
  return code;
}

int CCommonMiniGame::CheckMiniGameValue(int value) { return CheckArea(value); }

const CCommonMiniGame::Area* CCommonMiniGame::CurrentArea() const {
  // A game number from the mode flow outside 0..kMaxGames-1 gives no area, so Init uses the exit
  // button's own position and shows no pages.
  return gameNumber_ >= 0 && gameNumber_ < kMaxGames ? &areas_[gameNumber_] : nullptr;
}

void CCommonMiniGame::CollectEligibleCGs() {
  eligible_.clear();
  CCGList* list = game_ ? game_.saves->GetCGList() : nullptr;
  if (!list) return;
  for (int c = 0; c < list->GetCharaCount(); ++c) {
    for (int j = 0; j < list->GetCGCount(c); ++j) {
      if (!list->IsCGSeen(c, j)) continue;
      const char* raw = list->GetCGName(c, j, 0);
      if (!raw) continue;
      // A seen picture counts unless one of three things holds: its first name starts with '@'
      // while sabunOkFlag is off, it starts with '!' (after any '@') while allOkFlag is off, or
      // its second name starts with "ta".
      if (!sabunOkFlag_ && raw[0] == '@') continue;
      if (!allOkFlag_ && raw[raw[0] == '@' ? 1 : 0] == '!') continue;
      if (StartsWith2(list->GetCGName(c, j, 1), "ta")) continue;
      // Chara and index share one int: chara 2 with index 7 gives 200007, which LoadVisitPictures
      // splits back with /100000 and %100000.
      eligible_.push_back(c * 100000 + j);
    }
  }
}

void CCommonMiniGame::LoadVisitPictures() {
  CollectEligibleCGs();
  CCGList* list = game_ ? game_.saves->GetCGList() : nullptr;
  const int n = static_cast<int>(eligible_.size());
  int first = -1;
  for (int k = 0; k < 2; ++k) {
    const char* name = noCGFileName_;
    if (n > 0 && list) {
      // The second pick moves one on when it repeats the first, so two or more eligible pictures
      // always give two different ones. With none, both effect pictures load the no-picture file.
      int pick = crt::rand() % n;
      if (k == 0) first = pick;
      else if (pick == first) pick = (pick + 1) % n;
      name = list->GetCGName(eligible_[pick] / 100000, eligible_[pick] % 100000, 1);
    }
    CPicture* picture = game_ ? game_.screen->GetEffectPicture(k) : nullptr;
    if (picture && name) picture->LoadDWQ(InFolder(name).c_str());
  }
  // With fewer than two eligible pictures, effect picture 1 becomes a full-screen fill of
  // kNoCGColor, whose bytes from high to low are red, green and blue, and its name is cleared.
  if (n >= 2) return;
  if (CPicture* picture = game_ ? game_.screen->GetEffectPicture(1) : nullptr) {
    picture->Resize(CScreenBuffer::GetWidth(), CScreenBuffer::GetHeight());
    CModeFade::FillPictureColor(picture, kNoCGColor >> 16, (kNoCGColor >> 8) & 0xFF, kNoCGColor & 0xFF);
    picture->ClearName();
  }
}

void CCommonMiniGame::ShowPage(int page) {
  const Area* a = CurrentArea();
  const auto& row = picturekeys::kMiniGameDescPicture;
  const char* name = row.defaultName;
  // Both numbers in the page key are 1-based, so game 0, page 0 fills the key with "1_1"; without
  // an area the row's default name is shown.
  if (a)
    GetSetupString(&name, picturekeys::FilledKey(row, std::to_string(gameNumber_ + 1) + "_" + std::to_string(page + 1))
                              .c_str());
  if (screenPicture_ && name) screenPicture_->LoadDWQ(("sys\\" + std::string(name)).c_str());
  CScreenBuffer::SetFullRedraw(0);
}

int CCommonMiniGame::Init() {
  // Only the first entry loads the sheets; later entries return at once.
  LoadPictureSets();
  recorded_ = 0;
  gameNumber_ = game_ ? game_.modeFlow->GetMiniGameResult() : -1;
  const Area* a = CurrentArea();
  exitX_ = a ? a->exitX : (exitButton_ ? exitButton_->GetPrintX() : 0);
  exitY_ = a ? a->exitY : (exitButton_ ? exitButton_->GetPrintY() : 0);
  // Each entry restarts the congratulation at the screen's centre, moving right 4 per frame.
  congraX_ = CScreenBuffer::GetWidth() / 2;
  congraY_ = CScreenBuffer::GetHeight() / 2;
  congraVX_ = 4;
  congraVY_ = 0;
  LoadVisitPictures();
  if (exitButton_) {
    exitButton_->SetPrintPos(exitX_, exitY_);
    CPicture* picture = exitButton_->GetPicture();
    if (const char* name = exitButton_->GetFileName(); picture && name)
      picture->LoadDWQ(("sys\\" + std::string(name)).c_str());
    exitButton_->Init();
  }
  if (layers_) layers_->ResetSaveAll();
  if (holder_) {
    for (int k = 0; k < 3; ++k) holder_->SetPicture(game_ ? game_.screen->GetEffectPicture(k) : nullptr, k);
    holder_->SetScreenPicture(screenPicture_);
    holder_->SetWorkPicture(workPicture_);
    holder_->SetCurrentGame(gameNumber_);
    holder_->StartGame();
  }
  pageCount_ = a ? a->pages : 0;
  page_ = 0;
  // With pages, Calcu and Print show them before the game runs.
  if (pageCount_ > 0) ShowPage(0);
  return 0;
}

void CCommonMiniGame::MoveCongratulation() {
  const int w = congra_ ? congra_->GetWidth() : 0, h = congra_ ? congra_->GetHeight() : 0;
  const int right = CScreenBuffer::GetWidth() - w, bottom = CScreenBuffer::GetHeight() - h;
  // Each step adds 2 of gravity to the vertical speed; a side wall sends the picture back at 3 to
  // 12 per frame.
  congraX_ += congraVX_;
  if (congraX_ < 0) {
    congraX_ = 0;
    congraVX_ = crt::rand() % 10 + 3;
  }
  if (congraX_ > right) {
    congraX_ = right;
    congraVX_ = -(crt::rand() % 10 + 3);
  }
  congraVY_ += 2;
  congraY_ += congraVY_;
  if (congraY_ < 0) {
    congraY_ = 0;
    congraVY_ = 1;
  }
  // At the bottom the speed keeps 70% to 99% of itself, so 20 becomes 14 to 19 upward; a result
  // below 10 is replaced by 20 to 69, which keeps the picture bouncing.
  if (congraY_ > bottom) {
    congraY_ = bottom;
    congraVY_ = (crt::rand() % 30 + 70) * congraVY_ / 100;
    if (congraVY_ < 10) congraVY_ = crt::rand() % 50 + 20;
    congraVY_ = -congraVY_;
  }
}

void CCommonMiniGame::RecordClear() {
  const Area* a = CurrentArea();
  if (!a || !game_) return;
  // recorded_ is reset by Init, so the variable changes once per entry, while the picture flags
  // are set on every call as long as the game stays cleared.
  if (!recorded_) {
    recorded_ = 1;
    if (a->setVar >= 0 && a->setType >= 1 && a->setType <= 3)
      game_.variables->SetVar(a->setVar, ClearedValue(a->setType, game_.variables->GetVar(a->setVar), gameNumber_));
  }
  CCommonSystemFile* system = game_.saves->GetSystemFile();
  for (const auto& [chara, index] : a->cgs)
    if (chara > 0 && index > 0 && system) system->SetCGFlag(chara - 1, index - 1);
}

int CCommonMiniGame::Calcu() {
  // While pages remain, a click goes to the next one; after the last page the game runs from the
  // next frame on.
  if (page_ < pageCount_) {
    if (GetClick(0)) {
      ++page_;
      if (page_ < pageCount_) ShowPage(page_);
      else CScreenBuffer::SetFullRedraw(0);
    }
    return -1;
  }
  if (exitButton_) {
    const int code = exitButton_->Calcu(input_);
    // Both the exit button and any result other than -1 from the holder return to the mode given
    // as the parameter.
    if (code != -1 && CheckButtonResult(code) == 0) return ExitToMode(parameter_);
  }
  if (!holder_) return -1;
  if (holder_->Calcu() != -1) return ExitToMode(parameter_);
  if (holder_->IsCleared()) {
    MoveCongratulation();
    RecordClear();
  }
  const int r = holder_->GetSoundRequest();
  // A request outside 0..kSounds-1, or a slot of 0 or less, plays nothing; slots hold 1-based
  // sound numbers.
  if (r >= 0 && r < kSounds && sounds_[r] > 0 && game_) game_.sound->PlaySystemSe(sounds_[r] - 1, 0);
  return -1;
}

int CCommonMiniGame::Print() {
  if (page_ < pageCount_) {
    // During the pages only the screen picture is put, and only on frames that report a full
    // redraw.
    if (CScreenBuffer::CheckFullRedraw() && screenPicture_) screenPicture_->Put(0, 0, 0);
    return -1;
  }
  // The exit slot is restored before the game draws, then refilled from the exit position just
  // before the button is drawn over it.
  if (layers_) layers_->Restore(kExitSlot);
  if (holder_) {
    holder_->Print();
    if (holder_->IsCleared() && congra_) congra_->Put(congraX_, congraY_, 1);
  }
  if (layers_) layers_->SaveUnder(kExitSlot, exitX_, exitY_);
  if (exitButton_) exitButton_->Print();
  return -1;
}
