/*
 * Runs a place-selection screen. The constructor reads the per-place keys into places_ and builds
 * a button group over them. Init re-reads the game variables each time the mode starts to decide
 * which places are shown, enabled and carry a character. It then loads button and character
 * pictures and places the key cursor. Each frame, Calcu handles the floating buttons, the button
 * group, hovering, the back log wheel, short-cut keys and key movement. Print draws the
 * background, layers, buttons and characters. A place decided in Calcu is written to its variable
 * in AtExit.
 */
#include "mode/selectplace.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "mode/screensetvars.h"
#include "modebase/modekeymove.h"
#include "modebase/modelayers.h"
#include "modebase/picturekeys.h"
#include "modebase/modescreens.h"
#include "services/backscriptservices.h"
#include "services/floatingservices.h"
#include "services/inputservices.h"
#include "services/messagewindowservices.h"
#include "services/modeflowservices.h"
#include "services/screenservices.h"
#include "services/variableservices.h"
#include "input/inputstatus.h"
#include "graphics/picture.h"
#include "graphics/systempicture.h"
#include "mode/modekeys.h"
#include "platform/backend.h"
#include "platform/types.h"
#include "setup/systempictures.h"
#include "widget/anime.h"
#include "widget/buttoncode.h"
#include "widget/buttongroup.h"
#include "widget/commonbutton.h"

namespace selectplace {

// A repeating type wraps to 0. For example, a length of 12 takes counter 11 to 0, while a stopping
// type that is not back and forth, with speed 3, holds at 9.
int StepAnimeCounter(int counter, int patterns, int speed, int type) {
  // A pass too long for an int is cut there.
  const int64_t length = std::min<int64_t>(anime::Length(patterns, speed, type), INT32_MAX);
  const int64_t next = int64_t{std::max(counter, 0)} + 1;
  if (!anime::IsStopping(type)) return static_cast<int>(next % length);
  // Types 2 and 6 rest on the last pattern's first frame, 4 and 8 past the
  // pass, which folds back to pattern 0.
  const int64_t stop =
      anime::IsBackAndForth(type) ? length : std::max<int64_t>(length - std::max(speed, 1), 0);
  return static_cast<int>(std::min(next, stop));
}

// This only repacks anime::Calcu's frame into the mode's own struct.
AnimeFrame AnimeFrameAt(int counter, int patterns, int speed, int type) {
  // The frames are the widgets' shared rule: back and forth once ends on
  // pattern 0.
  const anime::Frame frame = anime::Calcu(patterns, speed, type, counter);
  return AnimeFrame{frame.current, frame.next, frame.percent};
}

}  // namespace selectplace

namespace {

// Effect channels 3..15 hold the first button pictures.
constexpr int kFirstButtonChannel = 3, kButtonChannels = 13;
// "場所選択番号"

// A per-place variable key (1-based): its variable, -1 when missing.
int ReadVar(const CCommonGeneral& mode, CVariableServices* variables, const char* key, int n) {
  const char* name = nullptr;
  if (!variables || !mode.GetSetupString(&name, Numbered(key, n).c_str())) return -1;
  return variables->GetVarNumber(name);
}

}  // namespace

// A negative variant counts as 0. The setup list is loaded before any Load*Setup call or key read,
// since they all read from it.
CCommonSelectPlace::CCommonSelectPlace(const ModeLinks<Roles>& game, int variant)
    : CCommonGeneral(game), variant_(std::max(variant, 0)), game_(game.roles) {
  background_ = CModeBackground(game_.screen);
  SetModeNumber(variant_ == 0 ? kModeNumber : kSecondModeNumber - 1 + variant_);
  // The variants the rows name load their rows' lists; a further variant
  // reads "SelectPlace<variant + 1>".
  if (modescreens::ListOf(GetModeNumber()))
    LoadModeList(512);
  else
    LoadSetupFile(Numbered("SelectPlace", variant_ + 1).c_str(), 512);
  LoadBackScriptSetup();
  LoadMustAllPrintFlag();
  LoadFadeSetup();
  LoadBgmSetup();
  LoadEnterExitVoiceSetup();
  LoadQuickButtonSetup();
  LoadKeyMoveSetup(0, 1, 1);
  LoadAnimeLayerSetup();
  LoadGameDateLayerSetup();

  // More places than a button group holds are cut there.
  const int count = ReadCount(*this, "placeNumber", 1, buttoncode::kMaxNumber);
  const char* name = nullptr;
  // A missing key falls back to the default variable. A key that is present while game_ is absent
  // leaves selectedVar_ unchanged.
  if (!GetSetupString(&name, screensetvars::kSelectPlaceSelected))
    selectedVar_ = DefaultVarNumber(screensetvars::kSelectPlaceSelected, screensetvars::kSelectPlaceSelectedDefault);
  else if (game_)
    selectedVar_ = game_.variables->GetVarNumber(name);
  if (GetSetupString(&name, screensetvars::kSelectPlaceOnButton) && game_) onButtonVar_ = game_.variables->GetVarNumber(name);
  GetSetupInt(&placeAppearFlag_, "placeAppearFlag");
  GetSetupInt(&selectFlag_, "selectFlag");
  GetSetupInt(&charaFlag_, "charaFlag");
  GetSetupInt(&charaOnlyFlag_, "charaOnlyFlag");
  GetSetupInt(&charaPrintUpper_, "charaPrintUpper");
  GetSetupInt(&allCharaFlag_, "allCharaFlag");
  GetSetupString(&allCharaName_, picturekeys::kPlaceAllChara.key);
  GetSetupString(&charaBase_, picturekeys::kPlaceCharaBase.key);
  int charaX = 0, charaY = 0, custom = 0;
  GetSetupInt(&charaX, "charaX");
  GetSetupInt(&charaY, "charaY");
  GetSetupInt(&charaSizeX_, "charaSizeX");
  GetSetupInt(&charaSizeY_, "charaSizeY");
  HoldCoordinates({&charaX, &charaY});
  // Character sizes are held to 0..kMaxCoordinate, so a negative size draws nothing.
  charaSizeX_ = std::clamp(charaSizeX_, 0, kMaxCoordinate);
  charaSizeY_ = std::clamp(charaSizeY_, 0, kMaxCoordinate);
  GetSetupInt(&custom, "charaCustomFlag");
  GetSetupInt(&animePattern_, "charaAnimePattern");
  GetSetupInt(&animeSpeed_, "charaAnimeSpeed");
  GetSetupInt(&animeType_, "charaAnimeType");
  background_.ReadFileName(*this, picturekeys::kPlaceBackground);
  GetSetupInt(&onButtonRestart_, "onButtonChangeToRestartBackScript");
  GetSetupInt(&backLogOk_, "backLogOk");
  // With backLogOk set, the mode flag for this mode number is raised as soon as the mode is built.
  if (backLogOk_ && game_) game_.variables->SetModeFlag(modeNumber_, 1);
  GetSetupInt(&autoPicLoad_, "autoPicLoad");
  GetSetupInt(&autoPicCannotOk_, "autoPicCannotOk");
  GetSetupInt(&autoPicRestart_, "autoPicRestartBackScript");
  // The layer tags are numbered from 0, unlike the per-place keys.
  for (int i = 0; i < kAutoPicLayers; ++i)
    GetSetupString(&autoPicTags_[i], Numbered("autoPicLayerTag", i).c_str());

  places_.resize(count);
  for (int i = 0; i < count; ++i) {
    Place& p = places_[i];
    const int n = i + 1;
    p.appearVar = ReadVar(*this, game_.variables, "placeAppearVarName", n);
    p.selectVar = ReadVar(*this, game_.variables, "placeSelectOkVarName", n);
    p.charaVar = ReadVar(*this, game_.variables, "placeCharaVarName", n);
    GetSetupInt(&p.areaX, Numbered("areaX", n).c_str());
    GetSetupInt(&p.areaY, Numbered("areaY", n).c_str());
    p.charaX = charaX;
    p.charaY = charaY;
    // Without charaCustomFlag, every place uses the shared charaX and charaY as its offset from
    // its area.
    if (custom) {
      GetSetupInt(&p.charaX, Numbered("charaX", n).c_str());
      GetSetupInt(&p.charaY, Numbered("charaY", n).c_str());
    }
    HoldCoordinates({&p.areaX, &p.areaY, &p.charaX, &p.charaY});
  }
  // Under a back script or must-all-print, the button group gets no background picture.
  CPicture* back = backScriptFlag_ || mustAllPrintFlag_ ? nullptr : background_.Picture();
  buttons_ = std::make_unique<CCommonButtonGroup>(GetSetupList(), count, back, "place");
  for (int i = 0; i < count; ++i) buttons_->SetPicture(i, Holder(i));
}

CCommonSelectPlace::~CCommonSelectPlace() { Release(); }

void CCommonSelectPlace::Release() {
  buttons_.reset();
  places_.clear();
  allChara_.reset();
}

// Without a back script, buttons 0..12 use effect channels 3..15. Later buttons, or ones whose
// channel has no picture, use pool picture i - 13 (at least 0). For example, button 15 uses pool
// picture 2. Under a back script, button i uses pool picture i.
CPicture* CCommonSelectPlace::Holder(int i) const {
  if (!backScriptFlag_ && i < kButtonChannels && game_)
    if (CPicture* p = game_.screen->GetEffectPicture(kFirstButtonChannel + i)) return p;
  return CPicturePool::GetPicture(backScriptFlag_ ? i : std::max(i - kButtonChannels, 0));
}

int CCommonSelectPlace::IsShown(int i) const {
  return Valid(i) && (!placeAppearFlag_ || places_[i].appear != 0);
}

// Asking again for the number already loaded does nothing. For example, tag "ab" with number 3
// loads "ab\ab3" into effect picture 0. lastAutoPic_ is updated even when every layer is skipped.
void CCommonSelectPlace::LoadAutoPictures(int number, int restartAllowed) {
  if (number == lastAutoPic_ || !game_) return;
  for (int layer = 0; layer < kAutoPicLayers; ++layer) {
    const char* tag = autoPicTags_[layer];
    // A tag too short to name its folder loads nothing.
    if (!tag || std::strlen(tag) < 2) continue;
    CPicture* picture = game_.screen->GetEffectPicture(layer);
    if (!picture) continue;
    const std::string name = std::string(tag, 2) + "\\" + tag + std::to_string(number);
    picture->LoadDWQ(name.c_str());
  }
  lastAutoPic_ = number;
  if (restartAllowed && autoPicRestart_) game_.backScript->ResetBackScript();
}

int CCommonSelectPlace::Init() {
  // The buttons are not read for the first three Calcu frames after entry.
  entryCountdown_ = 3;
  hovered_ = -1;
  // Setting lastAutoPic_ to -1 makes the LoadAutoPictures(0, 0) below always load. Its back script
  // restart is not allowed here.
  lastAutoPic_ = -1;
  if (autoPicLoad_ && game_) {
    if (onButtonVar_ != -1) game_.variables->SetVar(onButtonVar_, 0);
    LoadAutoPictures(0, 0);
  } else if (onButtonVar_ != -1 && game_) {
    game_.variables->SetVar(onButtonVar_, 0);
  }
  background_.Load(*this);
  // The characters are the mode's own to draw, under a back script too.
  if (charaFlag_ && allCharaFlag_) {
    if (!allChara_) allChara_ = std::make_unique<CPicture>();
    allChara_->LoadDWQ(picturekeys::SysPath(allCharaName_).c_str());
  }
  if (game_) game_.floating->HideFloatingButtons();

  for (int i = 0; i < GetPlaceNumber(); ++i) {
    Place& p = places_[i];
    // Without game_, every place reads as shown and selectable.
    p.appear = game_ ? game_.variables->GetVar(p.appearVar) : 1;
    p.selectOk = game_ ? game_.variables->GetVar(p.selectVar) : 1;
    const bool shown = !placeAppearFlag_ || p.appear != 0;
    const bool selectable = !selectFlag_ || p.selectOk != 0;
    // A place that names no character variable has no character (a missing
    // variable would read as the literal 32767 and name a picture that is
    // not there).
    p.chara = -1;
    if (charaFlag_ && shown && selectable && game_)
      p.chara = p.charaVar >= 0 ? game_.variables->GetVar(p.charaVar) : 0;
    p.picture.reset();
    if (charaFlag_ && !allCharaFlag_ && p.chara > 0) {
      p.picture = std::make_unique<CPicture>();
      const std::string name = picturekeys::SuffixedName(charaBase_, picturekeys::kPlaceCharaBase.suffix, p.chara);
      p.picture->LoadDWQ(picturekeys::SysPath(name).c_str());
    }
    // Character-only places need a character where a variable names one.
    p.enabled = shown && selectable && !(charaFlag_ && charaOnlyFlag_ && p.charaVar >= 0 && p.chara < 1);
  }
  for (int i = 0; i < buttons_->GetCount(); ++i) {
    // A button that names no picture asks for none.
    const char* file = buttons_->GetFilename(i);
    if (CPicture* picture = buttons_->GetPicture(i); picture && file && *file)
      picture->LoadDWQ(picturekeys::SysPath(file).c_str());
    // Enable is set only on buttons that exist. A hidden place's button keeps its previous enable
    // state.
    const int exists = IsShown(i);
    buttons_->SetExist(i, exists);
    if (exists) buttons_->SetEnable(i, places_[i].enabled);
  }
  buttons_->Init();

  animeCounter_ = 0;
  chosen_ = -1;
  chosenFlag_ = 0;
  keyCursor_ = 0;
  // With key movement, the cursor starts on the first enabled place. Otherwise it starts on place
  // 0.
  if (keyMove_->enable)
    for (int i = 0; i < GetPlaceNumber(); ++i)
      if (places_[i].enabled) {
        keyCursor_ = i;
        break;
      }
  // One before it, so that the first "next" key lands on it.
  if (GetPlaceNumber() > 0) keyCursor_ = (keyCursor_ - 1 + GetPlaceNumber()) % GetPlaceNumber();
  return -1;
}

int CCommonSelectPlace::Leave() { return -1; }

// Places are tested in index order, and the first hit wins. anyShown also accepts shown places
// that are not enabled.
int CCommonSelectPlace::PlaceAt(int x, int y, int anyShown) const {
  for (int i = 0; i < GetPlaceNumber(); ++i) {
    if (!IsShown(i) || !(anyShown || places_[i].enabled)) continue;
    const CCommonButton* b = buttons_->GetButton(i);
    if (b && b->CheckHitPoint(x, y)) return i;
  }
  return -1;
}

// Clearing chosenFlag_ keeps AtExit from writing a place. The system menu is the only target that
// is not notified.
int CCommonSelectPlace::LeaveFor(int m) {
  chosenFlag_ = 0;
  if (m != modenumber::kSystemMenu) game_.modeFlow->NotifyMode(m, modeNumber_);
  return ExitToMode(game_.modeFlow->PrepareSystemMode(m, modeNumber_));
}

// Up to n places are tried from the cursor, wrapping both ways. For example, with 4 places, cursor
// 0 and step -1, the first place tried is 3. If none qualifies, the cursor stays and 0 is
// returned.
int CCommonSelectPlace::StepKeyCursor(int step) {
  const int n = GetPlaceNumber();
  if (n == 0) return 0;
  int i = keyCursor_;
  for (int k = 0; k < n; ++k) {
    i = ((i + step) % n + n) % n;
    if (IsShown(i) && (places_[i].enabled || keyMove_->cannotSelectOk)) {
      keyCursor_ = i;
      MovePointerToPlace(i);
      return 1;
    }
  }
  return 0;
}

void CCommonSelectPlace::MovePointerToPlace(int i) {
  const CCommonButton* b = buttons_->GetButton(i);
  if (!b || !game_) return;
  int ox = 0, oy = 0;
  game_.floating->GetGameMousePos(&ox, &oy);
  // The host puts the pointer there, or records it for the next frame.
  const int64_t x = int64_t{b->GetPrintX()} + b->GetSizeX() / 2 - ox;
  const int64_t y = int64_t{b->GetPrintY()} + b->GetSizeY() / 2 - oy;
  if (platform::Window* window = game_.screen->GetWindowHandle())
    window->WarpPointer(static_cast<int>(std::clamp<int64_t>(x, -kMaxCoordinate, kMaxCoordinate)),
                        static_cast<int>(std::clamp<int64_t>(y, -kMaxCoordinate, kMaxCoordinate)));
}

int CCommonSelectPlace::Calcu() {
  if (!game_) return -1;
  // The floating buttons.
  const int code = game_.floating->CheckFloatingButtons();
  const int kind = GetButtonCodeKind(code);
  // Results 0, 1 and 2 leave for the system menu, config and back log. A pressed or busy floating
  // button ends the frame before anything else is read.
  switch (CheckButtonResult(code)) {
    case 0:
      return LeaveFor(modenumber::kSystemMenu);
    case 1:
      return LeaveFor(modenumber::kConfig);
    case 2:
      return LeaveFor(modenumber::kBackLog);
    default:
      break;
  }
  if (kind == buttoncode::kPressed || kind == buttoncode::kBusy) return -1;

  // The buttons, once the entry countdown has run.
  int result = -1;
  if (entryCountdown_ > 0)
    --entryCountdown_;
  else
    result = buttons_->Calcu(input_);

  // The hovered place.
  platform::Point mouse{0, 0};
  if (mouse_) mouse_->GetPos(&mouse);
  if (autoPicLoad_ || onButtonVar_ != -1) {
    const int now = PlaceAt(mouse.x, mouse.y, autoPicCannotOk_);
    // In Calcu, the hover variable is written, and the back script restarted, only when the
    // hovered place changes and onButtonRestart_ is set. Print writes the variable every frame
    // regardless.
    if (onButtonRestart_ && now != hovered_ && onButtonVar_ != -1) {
      game_.variables->SetVar(onButtonVar_, now + 1);
      game_.backScript->ResetBackScript();
    }
    hovered_ = now;
  }

  // A decided place.
  const int place = CheckButtonResult2(result);
  // A decided place ends the mode with no target. AtExit then stores it.
  if (place >= 0 && place < GetPlaceNumber()) {
    chosen_ = place;
    chosenFlag_ = 1;
    return ExitToMode(-1);
  }

  // The wheel opens the back log.
  if (backLogOk_ && mouse_ && mouse_->GetWheel() > 0 && !game_.input->IsBackLogDisabled())
    return LeaveFor(modenumber::kBackLog);

  // Short-cut keys.
  const int shortcut = game_.floating->CheckShortCut(modeNumber_, CFloatingServices::EnabledModes(game_.variables));
  if (shortcut != -1) {
    chosenFlag_ = 0;
    return ExitToMode(shortcut);
  }

  // Key movement.
  if (keyMove_->enable && GetPlaceNumber() > 0) {
    const int under = PlaceAt(mouse.x, mouse.y, keyMove_->cannotSelectOk);
    // Return over an enabled place starts that button's click. Being over any other qualifying
    // place only moves the key cursor there.
    if (under >= 0 && game_.input->CheckKeyTrig(VK_RETURN) && places_[under].enabled) {
      if (CCommonButton* b = buttons_->GetButton(under)) b->StartClick();
    } else if (under >= 0) {
      keyCursor_ = under;
    }
    int step = 0;
    // When several keys trigger in one frame, the left and right pair is read last, and down or
    // right wins within each pair.
    if (keyMove_->upDown) {
      if (game_.input->CheckKeyTrig(gamekey::kUp)) step = -1;
      if (game_.input->CheckKeyTrig(gamekey::kDown)) step = 1;
    }
    if (keyMove_->leftRight) {
      if (game_.input->CheckKeyTrig(gamekey::kLeft)) step = -1;
      if (game_.input->CheckKeyTrig(gamekey::kRight)) step = 1;
    }
    if (step) StepKeyCursor(step);
  }
  return -1;
}

void CCommonSelectPlace::PrintLayers(int first) {
  const CModeLayers* layers = GetLayers();
  // Each layer kind is drawn in the pass whose flag matches its "first" flag. With no layers, both
  // kinds are drawn in the first pass.
  if (((layers ? layers->gameFirst : 1) != 0) == (first != 0)) UpdateGameDateLayer();
  if (((layers ? layers->animeFirst : 1) != 0) == (first != 0)) UpdateAnimeLayers();
}

int CCommonSelectPlace::Print() {
  // The hover variable is set to hovered_ + 1, which is 0 when nothing is hovered, and auto
  // pictures follow the same number.
  if (game_ && onButtonVar_ != -1) game_.variables->SetVar(onButtonVar_, hovered_ + 1);
  if (autoPicLoad_) LoadAutoPictures(hovered_ + 1, 1);
  background_.Print(*this);
  BeforePrintPlaces();
  PrintLayers(1);
  // charaPrintUpper_ picks whether the characters go under or over the buttons.
  if (charaFlag_ && !charaPrintUpper_) PrintCharas();
  buttons_->Print();
  if (charaFlag_ && charaPrintUpper_) PrintCharas();
  PrintLayers(0);
  AfterPrintPlaces();
  if (game_) game_.floating->RequestFloatingButtons();
  return -1;
}

void CCommonSelectPlace::BeforePrintPlaces() {}
void CCommonSelectPlace::AfterPrintPlaces() {}

void CCommonSelectPlace::PrintCharas() {
  // The counter advances only while characters are drawn, once per Print.
  animeCounter_ = selectplace::StepAnimeCounter(animeCounter_, animePattern_, animeSpeed_, animeType_);
  const selectplace::AnimeFrame frame =
      selectplace::AnimeFrameAt(animeCounter_, animePattern_, animeSpeed_, animeType_);
  const int w = charaSizeX_, h = charaSizeY_;
  for (const Place& p : places_) {
    if (!p.enabled || p.chara < 1) continue;
    CPicture* picture = allCharaFlag_ ? allChara_.get() : p.picture.get();
    if (!picture || !picture->IsLoaded()) continue;
    // The cell of a pattern: the sheet's column per character, row per
    // pattern; the own picture's column per pattern.
    struct Source {
      int64_t x, y;
    };
    // On the shared sheet, character c uses column c - 1 and the pattern picks the row. An own
    // picture lays its patterns out in one row.
    auto source = [&](int pattern) {
      return allCharaFlag_ ? Source{int64_t{p.chara - 1} * w, int64_t{pattern} * h}
                           : Source{int64_t{pattern} * w, 0};
    };
    auto inside = [&](Source s) {
      return s.x + w <= picture->GetWidth() && s.y + h <= picture->GetHeight();
    };
    const Source a = source(frame.pattern), b = source(frame.next);
    // Inside the picture, so the source corners fit an int.
    const int ax = static_cast<int>(a.x), ay = static_cast<int>(a.y);
    const int bx = static_cast<int>(b.x), by = static_cast<int>(b.y);
    const int x = p.areaX + p.charaX, y = p.areaY + p.charaY;
    // Percent 100 or more copies the current pattern, and 0 or less copies the next. Anything
    // between cross-fades the two, and only when both cells fit inside the picture.
    if (frame.percent >= 100) {
      if (inside(a)) picture->Blt(x, y, ax, ay, w, h, 1);
    } else if (frame.percent <= 0) {
      if (inside(b)) picture->Blt(x, y, bx, by, w, h, 1);
    } else if (inside(a) && inside(b)) {
      picture->ChangeTransLucentBlt(x, y, ax, ay, w, h, frame.percent, 100 - frame.percent, picture,
                                    bx, by);
    }
  }
}

// Only a place decided in Calcu is written, as chosen_ + 1. The skip film flag is raised with it,
// and the flag is cleared so that a second call writes nothing.
void CCommonSelectPlace::AtExit() {
  if (!chosenFlag_ || !game_) return;
  game_.variables->SetVar(selectedVar_, chosen_ + 1);
  game_.messageWindow->SetSkipFilmFlag(1);
  chosenFlag_ = 0;
}
