// CModePageButtons: the back button, the up/down pair and their control.
#include "modebase/modepagebuttons.h"

#include "graphics/picture.h"
#include "graphics/systempicture.h"
#include "modebase/modesettings.h"
#include "modebase/picturekeys.h"
#include "services/variableservices.h"
#include "setup/setuplist.h"
#include "widget/backbutton.h"
#include "widget/updownbutton.h"

template <typename T>
void CModePageButtons::Release::operator()(T* widget) const {
  widget->Release();
  delete widget;
}

CModePageButtons::CModePageButtons() = default;

CModePageButtons::~CModePageButtons() {
  control_.reset();
  upDown_.reset();
  back_.reset();
}

// Type 0: the own CCommonBackButton "back" over the mode's list or, with
// "useCommonBackSetup", over the game's list (whose position and file name
// the mode's own position keys then override). Type 1 takes the game's
// shared back button, which only a title's game class makes
// (CGameCallBack::CreateBackButton is empty), so the mode has none here.
// Other types: none.
void CModePageButtons::LoadBack(const CModeSettings& s, CVariableServices* variables,
                                CPicture* screen, int backScript) {
  s.GetSetupIntDefault(&backType_, picturekeys::kBackButton.when.key,
                       picturekeys::kBackButton.when.whenDefault);
  s.GetSetupIntDefault(&backX_, "backPrintX", 0);
  s.GetSetupIntDefault(&backY_, "backPrintY", 0);
  backFileName_ = picturekeys::kBackButton.defaultName;
  s.GetSetupString(&backFileName_, picturekeys::kBackButton.key);
  int useBackground = 1, useCommon = 0;
  s.GetSetupIntDefault(&useBackground, "backButtonBGUse", 1);
  s.GetSetupIntDefault(&useCommon, picturekeys::kBackButton.also.key,
                       picturekeys::kBackButton.also.whenDefault);
  if (backType_ != 0 || back_) return;

  CPicture* background = (backScript || !useBackground) ? nullptr : screen;
  CNameList* list = s.GetSetupList();
  if (useCommon) {
    const CSetupList* common = variables ? variables->GetGameSetupList() : nullptr;
    list = common ? common->GetList() : nullptr;
    if (common) {
      common->GetSetupInt(&backX_, "backPrintX");
      common->GetSetupInt(&backY_, "backPrintY");
    }
    s.GetSetupInt(&backX_, "backPrintX");
    s.GetSetupInt(&backY_, "backPrintY");
    if (common) common->GetSetupString(&backFileName_, picturekeys::kBackButton.key);
  }
  back_.reset(new CCommonBackButton(list, "back", background));
  back_->SetPicture(CPicturePool::GetPicture(0));
}

// Type 0: the own CUpDownButton over the mode's list or, with
// "useCommonUpDownSetup", over the game's list (whose positions the mode's
// own keys then override, and whose file names win). Type 1 names the
// game's shared pair, which the game object does not make: the mode has
// none. Other types: none.
void CModePageButtons::LoadUpDown(const CModeSettings& s, CVariableServices* variables,
                                  CPicture* screen, int backScript) {
  s.GetSetupIntDefault(&upDownType_, picturekeys::kUpButton.when.key,
                       picturekeys::kUpButton.when.whenDefault);
  s.GetSetupIntDefault(&upX_, "upPrintX", 0);
  s.GetSetupIntDefault(&upY_, "upPrintY", 0);
  s.GetSetupIntDefault(&downX_, "downPrintX", 0);
  s.GetSetupIntDefault(&downY_, "downPrintY", 0);
  upFileName_ = picturekeys::kUpButton.defaultName;
  downFileName_ = picturekeys::kDownButton.defaultName;
  s.GetSetupString(&upFileName_, picturekeys::kUpButton.key);
  s.GetSetupString(&downFileName_, picturekeys::kDownButton.key);
  int useCommon = 0;
  s.GetSetupIntDefault(&useCommon, picturekeys::kUpButton.also.key,
                       picturekeys::kUpButton.also.whenDefault);
  if (upDownType_ != 0 || upDown_) return;

  CPicture* background = backScript ? nullptr : screen;
  CNameList* list = s.GetSetupList();
  if (useCommon) {
    const CSetupList* common = variables ? variables->GetGameSetupList() : nullptr;
    list = common ? common->GetList() : nullptr;
    int* const positions[4] = {&upX_, &upY_, &downX_, &downY_};
    static constexpr const char* kKeys[4] = {"upPrintX", "upPrintY", "downPrintX", "downPrintY"};
    for (int i = 0; i < 4; ++i) {
      if (common) common->GetSetupInt(positions[i], kKeys[i]);
      s.GetSetupInt(positions[i], kKeys[i]);
    }
    if (common) {
      common->GetSetupString(&upFileName_, picturekeys::kUpButton.key);
      common->GetSetupString(&downFileName_, picturekeys::kDownButton.key);
    }
  }
  upDown_.reset(new CUpDownButton(list, background));
  upDown_->SetPicture(CUpDownButton::kUp, CPicturePool::GetPicture(1));
  upDown_->SetPicture(CUpDownButton::kDown, CPicturePool::GetPicture(2));
}

// The one control over the back button and the pair (either may be
// missing).
CCommonUpdownBack* CModePageButtons::MakeControl() {
  if (!control_) control_.reset(new CCommonUpdownBack(back_.get(), upDown_.get()));
  return control_.get();
}

void CModePageButtons::SetBackPos() {
  if (back_) back_->SetPrintPos(backX_, backY_);
}

void CModePageButtons::SetUpDownPos() {
  if (upDown_) upDown_->SetPrintXY(upX_, upY_, downX_, downY_);
}

// Reloads "sys\\<file name>" into the button's picture (the button's own
// file-name key, else "BackFileName").
void CModePageButtons::ReloadBackPicture() { ReloadButtonPicture(back_.get(), backFileName_); }

// The same for both buttons of the pair ("UpFileName", "DownFileName"
// when the buttons name no file).
void CModePageButtons::ReloadUpDownPicture() {
  if (!upDown_) return;
  ReloadButtonPicture(upDown_->GetButton(CUpDownButton::kUp), upFileName_);
  ReloadButtonPicture(upDown_->GetButton(CUpDownButton::kDown), downFileName_);
}
