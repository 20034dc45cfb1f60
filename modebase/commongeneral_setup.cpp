// CCommonGeneral: the loaders of the keys every mode shares, which make the
// helpers the settings ask for, and the operations over those helpers. Every
// key is optional; a missing one keeps the default named here.
#include <algorithm>
#include <string>

#include "modebase/commongeneral.h"
#include "services/modeflowservices.h"
#include "services/soundservices.h"
#include "services/variableservices.h"
#include "modebase/modebackscript.h"
#include "modebase/modekeymove.h"
#include "modebase/modebackground.h"
#include "modebase/modelayers.h"
#include "modebase/modescreens.h"
#include "modebase/modeminigame.h"
#include "modebase/modemusic.h"
#include "modebase/modenumbers.h"
#include "modebase/modevoicecues.h"
#include "modebase/neededkeys.h"
#include "modebase/quickbuttons.h"
#include "graphics/picture.h"
#include "platform/codec.h"
#include "platform/system.h"
#include "platform/types.h"
#include "setup/namelist.h"

namespace {

// The helper `owned`, made on first use.
template <typename T>
T& Made(std::unique_ptr<T>& owned) {
  if (!owned) owned = std::make_unique<T>();
  return *owned;
}

}  // namespace

int CCommonGeneral::DefaultVarNumber(const char* key, const char* defaultName) {
  if (!game_) return -1;
  const int number = game_.variables->FindVarNumber(defaultName);
  if (number >= 0) return number;
  const CNameList* list = GetSetupList();
  const bool empty = !list || list->GetCount() == 0;
  const std::string text = CNameList::InitFileShown(setupName_.c_str()) + ": " +
                           (empty ? "the list is empty, so \"" : "\"") + key +
                           "\" is not set, and the screen's default variable \"" + defaultName +
                           "\" is not one of the game's variables (spt/var.fxf): the screen keeps its answer nowhere";
  platform::ErrorOutput(text.c_str());
  platform::MessageBox(nullptr, text.c_str(), "var not found", MB_OK);
  return -1;
}

bool CCommonGeneral::TellNoScreen(const std::string& key, int mode) {
  if (!game_) return false;
  const std::string why = game_.modeFlow->WhyNoMode(mode);
  if (why.empty()) return false;
  const std::string text = CNameList::InitFileShown(setupName_.c_str()) + ": \"" + key + "\" is " +
                           std::to_string(mode) + ", but " + why + ": the button does nothing";
  platform::ErrorOutput(text.c_str());
  return true;
}

void CCommonGeneral::TellNeededKeys() {
  if (toldNeededKeys_) return;
  toldNeededKeys_ = true;
  const CNameList* list = GetSetupList();
  if (!list || !setupList_) return;
  neededkeys::Tell(modeNumber_, setupName_.c_str(), *setupList_, list->GetCount() == 0);
}

// --- Loaders ---

int CCommonGeneral::LoadModeList(int pairs) {
  const char* list = modescreens::ListOf(GetModeNumber());
  return list ? LoadSetupFile(list, pairs) : 0;
}

void CCommonGeneral::LoadFadeSetup() { fade_.Load(*this); }

void CCommonGeneral::LoadEnterExitVoiceSetup() {
  if (!GetSetupList()) return;
  int flag = 0;
  GetSetupIntDefault(&flag, "enterExitVoiceFlag", 0);
  if (!flag && !voices_) return;
  Made(voices_).LoadEnterExit(*this, flag);
}

void CCommonGeneral::LoadDialogVoiceSetup() {
  if (!GetSetupList()) return;
  int flag = 0;
  GetSetupIntDefault(&flag, "dialogVoiceFlag", 0);
  if (!flag && !voices_) return;
  Made(voices_).LoadDialog(*this, flag);
}

// The music helper only for a mode whose settings start a music or stop
// the one playing; without it the entry leaves the music alone.
void CCommonGeneral::LoadBgmSetup() {
  CModeMusic music;
  music.Load(*this, game_ ? game_.sound->GetDefaultMusicFadeInTime() : 0);
  music_ = music.IsOn() ? std::make_unique<CModeMusic>(music) : nullptr;
}

void CCommonGeneral::LoadBackScriptSetup(int loopDefault) {
  GetSetupIntDefault(&backScriptFlag_, "backScriptFlag", 0);
  if (!backScriptFlag_) return;
  Made(backScript_).Load(*this, loopDefault);
}

void CCommonGeneral::LoadMustAllPrintFlag() {
  GetSetupIntDefault(&mustAllPrintFlag_, "mustAllPrintFlag", 0);
}

void CCommonGeneral::LoadKeyMoveSetup(int tateYoko, int upDown, int leftRight) {
  ModeKeyMove& keys = Made(keyMove_);
  GetSetupIntDefault(&keys.enable, "keyMoveEnable", 1);
  GetSetupIntDefault(&keys.cannotSelectOk, "keyMoveCannotSelectOk", 0);
  GetSetupIntDefault(&keys.upDown, "keyMoveUpDownEnable", upDown);
  GetSetupIntDefault(&keys.leftRight, "keyMoveLeftRightEnable", leftRight);
  GetSetupIntDefault(&keys.tateYoko, "keyMoveTateYoko", tateYoko);
}

// The back button and the up/down pair (CModePageButtons): each loader
// reads its keys and makes the own widget for type 0.
void CCommonGeneral::LoadBackButtonSetup() {
  pageButtons_.LoadBack(*this, game_.variables, ScreenPictureOf(game_.screen), backScriptFlag_);
}

void CCommonGeneral::LoadUpDownButtonSetup() {
  pageButtons_.LoadUpDown(*this, game_.variables, ScreenPictureOf(game_.screen), backScriptFlag_);
}

int CCommonGeneral::LoadMiniGameSetup() {
  int flag = 0;
  GetSetupInt(&flag, "miniGameFlag");
  if (flag) Made(miniGame_);
  return flag;
}

// The table only for a mode whose settings disable a quick button;
// without it every button answers 0.
void CCommonGeneral::LoadQuickButtonSetup() {
  CQuickButtonTable table;
  table.Load(*this);
  quickButtons_ = table.IsEmpty() ? nullptr : std::make_unique<CQuickButtonTable>(table);
}

// Each layer "animeLayer%d" (1-based, at most CModeLayers::kMaxAnimeLayers)
// is a variable-bound animation part over this list; its background is the
// screen picture unless "mustAllPrintFlag" or "backScriptFlag" is set.
void CCommonGeneral::LoadAnimeLayerSetup() {
  int number = 0;
  GetSetupIntDefault(&number, "animeLayerNumber", 0);
  if (number <= 0) return;
  CModeLayers& layers = Made(layers_);
  if (!layers.HasAnime()) {
    // The message mode redraws everything under its layers every frame.
    if (modeNumber_ == modenumber::kPrintMessage) mustAllPrintFlag_ = 1;
    CPicture* back = mustAllPrintFlag_ || backScriptFlag_ ? nullptr : ScreenPictureOf(game_.screen);
    layers.MakeAnime(GetSetupList(), std::min(number, CModeLayers::kMaxAnimeLayers), back,
                     game_.screen, game_.variables);
  }
  GetSetupIntDefault(&layers.animeFirst, "animeLayerFirst", 1);
}

void CCommonGeneral::LoadGameDateLayerSetup() {
  int flag = 0;
  GetSetupIntDefault(&flag, "gameDateLayerPrintFlag", 0);
  if (!flag) {
    if (layers_) layers_->SetDateOff();
    return;
  }
  // The date is restored from the screen picture unless the whole screen is
  // drawn every frame anyway.
  CPicture* back = mustAllPrintFlag_ || backScriptFlag_ ? nullptr : ScreenPictureOf(game_.screen);
  CModeLayers& layers = Made(layers_);
  layers.MakeDate(GetSetupList(), back, game_.variables);
  GetSetupIntDefault(&layers.gameFirst, "gameLayerFirst", 1);
}

void CCommonGeneral::UpdateGameDateLayer() {
  if (layers_) layers_->PrintDate(game_.variables);
}

// The message mode draws its layers without restoring.
void CCommonGeneral::UpdateAnimeLayers() {
  if (layers_) layers_->PrintAnime(game_.variables, modeNumber_ == modenumber::kPrintMessage ? 1 : 0);
}

void CCommonGeneral::StartBgm() {
  if (game_ && music_) music_->Start(game_.sound);
}
