/*
 * Builds and runs the system menu: a panel of the built-in options plus any extra options up to
 * optionNumber, a two-button exit warning dialog and the backdrop under them. The constructor
 * reads every key and builds the button setup, the panel and the dialog once. BeforeInit puts back
 * the screen the player left. Init rebuilds the backdrop, loads pictures and decides which options
 * are enabled. Calcu first animates the menu in, then sends a chosen option through Decide. AtExit
 * raises the return flag only when the menu went back to the story.
 */
#include "mode/systemmenu.h"

#include <algorithm>
#include <string>

#include "services/floatingservices.h"
#include "services/messagewindowservices.h"
#include "services/modeflowservices.h"
#include "services/screenservices.h"
#include "services/soundservices.h"
#include "services/variableservices.h"
#include "graphics/allgraphics.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "input/inputstatus.h"
#include "graphics/systempicture.h"
#include "platform/system.h"
#include "setup/namelist.h"
#include "setup/random.h"
#include "setup/systempictures.h"
#include "widget/buttoncode.h"
#include "widget/buttongroup.h"
#include "widget/commonbutton.h"
#include "widget/commonbuttonsetup.h"
#include "widget/menupanel.h"

namespace systemmenu {

// Keeps the count within 1..kMaxOptions; the loops over expMode_, delay_ and speed_ run up to this
// count.
int ClampOptionNumber(int n) { return std::clamp(n, 1, kMaxOptions); }

int AppearStep(int time, int type) {
  // No time or no type means the menu appears whole in one step.
  if (time <= 0 || type <= 0) return kScale;
  // Each Calcu adds kScale / time, e.g. time 4 adds about a quarter of kScale. A time longer than
  // kScale still advances by 1.
  return std::max(1, kScale / time);
}

// A key already in the slots changes nothing and returns false. Otherwise it takes the first slot
// holding 0 or -1: {'X', 0, -1} with 'S' becomes {'X', 'S', -1}. When all three slots are full, it
// returns false.
bool AddDefaultKey(int slots[3], int key) {
  for (int i = 0; i < 3; ++i)
    if (slots[i] == key) return false;
  for (int i = 0; i < 3; ++i) {
    if (slots[i] == 0 || slots[i] == -1) {
      slots[i] = key;
      return true;
    }
  }
  return false;
}

// Gives one line for each existing option whose picture key is unset. When option c + 1 has no key
// of its own but still has a file name, that name is the picture of option c. For example, column
// 2 gives "option 3 draws the picture of option 2".
std::vector<std::string> OptionPictureProblems(const CMenuButtonSetup& setup, int options, bool empty) {
  if (empty) return {"the list is empty, so no option of the menu has a picture: the menu shows no buttons (their "
                     "keys still work)"};
  // What each built-in option does, by its number (1-based).
  static constexpr const char* kOptions[kBuiltIn] = {
      "save", "load", "the configuration", "hide the window", "skip", "the back log",
      "automatic reading", "back to the story", "leave the game"};
  std::vector<std::string> lines;
  for (int c = 0; c < options && c < setup.GetColumns(); ++c) {
    if (!setup.GetExist(c, 0) || setup.NamesPicture(c, 0)) continue;
    std::string line = "\"";
    line += CMenuButtonSetup::PictureKey(c, 0);
    line += "\" is not set, so option " + std::to_string(c + 1);
    if (c < kBuiltIn) line += std::string(" (") + kOptions[c] + ")";
    const CCommonButtonSetup* own = setup.GetSetup(c, 0);
    if (c > 0 && own && own->fileName && *own->fileName)
      line += " draws the picture of option " + std::to_string(c) + ", \"" + own->fileName + "\"";
    else
      line += " draws no picture: the player sees no button there (its key still works)";
    lines.push_back(line);
  }
  return lines;
}

}  // namespace systemmenu

namespace {

using systemmenu::kBuiltIn;
using systemmenu::kScale;

// The built-in options' default keys: 'S', 'L', 'C', space, Shift, cursor
// up, 'A'; the last two have none.
constexpr int kDefaultKeys[kBuiltIn] = {'S', 'L', 'C', 32, 16, 38, 'A', 0, 0};
// Dialog button 0 leaves the game and button 1 returns to the story (see Calcu).
constexpr const char* kDialogNames[] = {"dialogOk", "dialogCancel"};
// The extra-option command that EnableOptions enables only when quick-load data exists and that
// Decide may delay.
constexpr int kQuickLoadCommand = 5;

}  // namespace

CCommonSystemMenu::CCommonSystemMenu(const ModeLinks<Roles, Host>& game)
    : CCommonGeneral(game), game_(game.roles), host_(game.host) {
  background_ = CModeBackground(game_.screen);
  workPicture_ = WorkPictureOf(game_.screen);
  SetModeNumber(kModeNumber);
  LoadModeList(128);
  LoadBackScriptSetup();
  GetSetupIntDefault(&mustAllPrintFlag_, "mustAllPrintFlag", 1);
  LoadFadeSetup();
  LoadEnterExitVoiceSetup();
  LoadBgmSetup();

  GetSetupInt(&optionNumber_, "optionNumber");
  optionNumber_ = systemmenu::ClampOptionNumber(optionNumber_);
  // Extra options are numbered from kBuiltIn + 1 in the keys and stored at index n - 1, the same
  // index GetOptionMode and Decide use.
  for (int n = kBuiltIn + 1; n <= optionNumber_; ++n) {
    GetSetupInt(&expMode_[n - 1], ("expOptionMode" + std::to_string(n)).c_str());
    GetSetupInt(&expCommand_[n - 1], ("expOptionCommand" + std::to_string(n)).c_str());
  }
  GetSetupString(&sceneBackName_, picturekeys::kMenuSceneBack.key);
  GetSetupString(&sceneEndName_, picturekeys::kMenuSceneEnd.key);
  GetSetupInt(&setDefaultShortCut_, "setDefaultShortCutFlag");
  GetSetupInt(&menuPrintType_, "menuPrintType");
  GetSetupInt(&menuPrintTime_, "menuPrintTime");
  GetSetupString(&baseName_, picturekeys::kMenuBase.key);
  GetSetupInt(&baseX_, "basePrintX");
  GetSetupInt(&baseY_, "basePrintY");
  GetSetupInt(&baseW_, "baseSizeX");
  GetSetupInt(&baseH_, "baseSizeY");
  GetSetupInt(&outClickReturn_, "outClickReturnFlag");
  GetSetupInt(&warningPrint_, "warningPrintFlag");
  GetSetupInt(&warningMenuPrint_, "warningMenuPrintFlag");
  GetSetupInt(&exitWarningSound_, "exitWarningSound");
  GetSetupString(&dialogName_, picturekeys::kMenuDialog.key);
  GetSetupInt(&dialogX_, "dialogX");
  GetSetupInt(&dialogY_, "dialogY");
  GetSetupInt(&dialogW_, "dialogSizeX");
  GetSetupInt(&dialogH_, "dialogSizeY");
  // Over a back script the back screen type defaults to 3; the key still overrides the default.
  backScreenType_ = backScriptFlag_ ? 3 : picturekeys::kMenuBackScreen.when.whenDefault;
  GetSetupInt(&backScreenType_, picturekeys::kMenuBackScreen.when.key);
  GetSetupString(&backScreenName_, picturekeys::kMenuBackScreen.key);
  GetSetupInt(&nega_, "backScreenEffectNega");
  GetSetupInt(&grey_, "backScreenEffectGrey");
  GetSetupInt(&multi_, "backScreenEffectMulti");
  GetSetupInt(&addSub_, "backScreenEffectAddSub");
  // The colour factors are read only for the effects that are switched on.
  if (multi_) {
    GetSetupInt(&multiRGB_[0], "backScreenMultiR");
    GetSetupInt(&multiRGB_[1], "backScreenMultiG");
    GetSetupInt(&multiRGB_[2], "backScreenMultiB");
  }
  if (addSub_) {
    GetSetupInt(&addRGB_[0], "backScreenColorR");
    GetSetupInt(&addRGB_[1], "backScreenColorG");
    GetSetupInt(&addRGB_[2], "backScreenColorB");
  }
  GetSetupInt(&screenToGetPut_, "screenToGetPutFlag");
  GetSetupInt(&getWithMessage_, "getWithMessageFlag");
  step_ = systemmenu::AppearStep(menuPrintTime_, menuPrintType_);

  setup_ = std::make_unique<CMenuButtonSetup>(GetSetupList(), optionNumber_);
  // Without a back script the panel draws onto the background picture.
  panel_ = std::make_unique<CMenuButtonPanel>(setup_.get(), backScriptFlag_ ? nullptr : background_.Picture());
  for (int c = 0; c < panel_->GetColumns(); ++c)
    panel_->SetPicture(c, CPicturePool::GetPicture(kFirstPoolPicture + c), -1);
  panel_->SetCancelButton(kCancelOption);
  // Default keys are added only to built-in buttons. Keys already on a button stay, and a button
  // whose slots are full keeps them as they are.
  if (setDefaultShortCut_) {
    for (int i = 0; i < kBuiltIn; ++i) {
      CCommonButton* button = panel_->GetButton(i, 0);
      if (!button || kDefaultKeys[i] == 0) continue;
      int slots[CCommonButton::kAccelKeys];
      for (int k = 0; k < CCommonButton::kAccelKeys; ++k) slots[k] = button->GetAccelKey(k);
      if (systemmenu::AddDefaultKey(slots, kDefaultKeys[i]))
        for (int k = 0; k < CCommonButton::kAccelKeys; ++k) button->SetAccelKey(slots[k], k);
    }
  }
  dialog_ = std::make_unique<CCommonButtonGroup>(GetSetupList(), 2, backScriptFlag_ ? nullptr : background_.Picture(),
                                                 nullptr, kDialogNames);
  for (int i = 0; i < 2; ++i) {
    dialog_->SetPicture(i, CPicturePool::GetPicture(kDialogPoolPicture + i));
    const platform::Point p = dialog_->GetPrintXY(i);
    // Each dialog button is moved by the dialog's own place.
    dialog_->SetPrintXY(i, p.x + dialogX_, p.y + dialogY_);
  }
  dialog_->SetCancelButton(1, 1);
}

CCommonSystemMenu::~CCommonSystemMenu() { Release(); }

void CCommonSystemMenu::Release() {
  dialog_.reset();
  panel_.reset();
  setup_.reset();
}

// The request takes effect at the next Init. Clearing it also ends scene mode at once.
void CCommonSystemMenu::SetSceneMode(int flag) {
  sceneRequest_ = flag ? 1 : 0;
  if (!flag) sceneMode_ = 0;
}

int CCommonSystemMenu::GetOptionAccelKey(int option) const {
  CCommonButton* button = panel_ ? panel_->GetButton(option, 0) : nullptr;
  return button ? button->GetAccelKey(0) : -1;
}

int CCommonSystemMenu::GetOptionMode(int option) const {
  // Built-in options have no mode or command and give 0.
  return option >= kBuiltIn && option < optionNumber_ ? expMode_[option] : 0;
}

int CCommonSystemMenu::GetOptionCommand(int option) const {
  return option >= kBuiltIn && option < optionNumber_ ? expCommand_[option] : 0;
}

void CCommonSystemMenu::BeforeInit() {
  if (!game_) return;
  // The menu opens over the screen the player left. A mode that faded
  // out on its way here left the fade's end on the screen; its screen from
  // before the fade, kept in buffer picture 0, goes back first (after the
  // floating layers have taken their marks off the faded one).
  if (host_->IsEnteredAfterExitFade() && fade_.From()) {
    game_.floating->RestoreFloatingLayers();
    fade_.From()->Put(0, 0, 0);
  }
  // The rest of the steps apply only over a back script with screenToGetPutFlag set.
  if (!backScriptFlag_ || !screenToGetPut_) return;
  game_.floating->RestoreFloatingLayers();
  CScreenBuffer::SetFullRedraw(0);
  if (!getWithMessage_) {
    game_.screen->RefreshEffect(0);
    game_.screen->RefreshEffect(1);
  }
  // The effect manager's saved screen captures the screen as it now stands.
  if (CPicture* saved = host_->GetEffectSavedScreen()) saved->GetScreen();
}

void CCommonSystemMenu::FilterScreen() {
  if (nega_) CAllGraphics::Nega();
  if (grey_) CAllGraphics::Grey();
  if (multi_) CAllGraphics::Multi(multiRGB_[0], multiRGB_[1], multiRGB_[2]);
  if (addSub_) CAllGraphics::AddSub(addRGB_[0], addRGB_[1], addRGB_[2]);
}

void CCommonSystemMenu::TellOptionPictures() {
  if (toldOptionPictures_ || !setup_) return;
  toldOptionPictures_ = true;
  const CNameList* list = GetSetupList();
  for (const std::string& line :
       systemmenu::OptionPictureProblems(*setup_, optionNumber_, list && list->GetCount() == 0))
    platform::ErrorOutput((CNameList::InitFileShown(setupName_.c_str()) + ": " + line).c_str());
}

int CCommonSystemMenu::Init() {
  // Option picture problems are reported only once for each mode object.
  TellOptionPictures();
  returning_ = 0;
  platform::DebugOutput("[SystemMenu::Init()]");
  // The scene request is used up here, so a later entry without a new request is not in scene
  // mode.
  sceneMode_ = sceneRequest_;
  if (sceneRequest_) platform::DebugOutput("[SystemMenu::sceneMode]");
  sceneRequest_ = 0;
  if (game_) game_.sound->StopAllSound();

  shown_ = 0;
  dialogOpen_ = 0;
  overall_ = 0;
  if (panel_) panel_->SetMenu(0);
  for (int i = 0; i < optionNumber_; ++i) {
    // Each option's start delay and speed are drawn from the shared
    // generator, whose later numbers the scripts read; the drawing and the
    // end of the animation follow the overall progress alone.
    delay_[i] = (kScale / step_) * i / optionNumber_ + crt::rand() % 3;
    speed_[i] = crt::rand() % 1800 + 900;
  }
  if (game_) game_.floating->RestoreFloatingLayers();

  const bool overScript = backScriptFlag_ && screenToGetPut_;
  // The colour effects run for back screen type 2, or over a back script's captured screen, and
  // only when at least one effect is on.
  if ((backScreenType_ == 2 || overScript) && (nega_ || grey_ || multi_ || addSub_)) {
    // Over a back script the effect manager's saved screen is put back,
    // filtered and captured again.
    CPicture* saved = game_ ? host_->GetEffectSavedScreen() : nullptr;
    if (overScript && saved) saved->Put(0, 0, 0);
    FilterScreen();
    if (overScript && saved) saved->GetScreen();
  }
  // Type 1's picture goes under the base whether or not a script's screen
  // was filtered above.
  if (backScreenType_ == 1 && background_.Picture()) {
    background_.Picture()->LoadDWQ(picturekeys::SysPath(backScreenName_).c_str());
    background_.Picture()->Put(0, 0, 0);
  }
  if (CPicture* base = workPicture_) {
    if (base->LoadDWQ(picturekeys::SysPath(baseName_).c_str())) base->Put(baseX_, baseY_, 1);
  }
  // The composed screen is captured into the background picture, which later frames and the panel
  // draw over.
  if (background_.Picture()) background_.Picture()->GetScreen();

  LoadOptionPictures();
  EnableOptions();
  if (panel_) panel_->Init();
  if (dialog_) dialog_->Init();
  return -1;
}

void CCommonSystemMenu::LoadOptionPictures() {
  if (dialog_)
    for (int i = 0; i < 2; ++i)
      if (CPicture* p = dialog_->GetPicture(i); p && dialog_->GetFilename(i))
        p->LoadDWQ(picturekeys::SysPath(dialog_->GetFilename(i)).c_str());
  if (!panel_) return;
  for (int c = 0; c < panel_->GetColumns(); ++c) {
    const char* name = panel_->GetFilename(c, 0);
    // In scene mode, the cancel and exit options take the scene pictures when those names are set.
    if (sceneMode_ && c == kCancelOption && sceneBackName_) name = sceneBackName_;
    if (sceneMode_ && c == kExitOption && sceneEndName_) name = sceneEndName_;
    if (CPicture* p = panel_->GetPicture(c, 0); p && name) p->LoadDWQ(picturekeys::SysPath(name).c_str());
  }
}

void CCommonSystemMenu::EnableOptions() {
  if (!panel_) return;
  const int opening = parameter_;
  // Every option is first made present and enabled; the checks below only switch options off.
  for (int i = 0; i < optionNumber_; ++i) {
    panel_->SetExist(i, 1, 0);
    panel_->SetEnable(i, 1, 0);
  }
  for (int i = kBuiltIn; i < optionNumber_; ++i)
    if (expMode_[i] > 0 && game_ && !game_.variables->CheckEnableVar(expMode_[i])) panel_->SetEnable(i, 0, 0);
  // Hiding the window, skip and automatic reading are offered only when the menu opens from the
  // message or choice mode.
  if (opening != modenumber::kPrintMessage && opening != modenumber::kSelectMessage)
    for (int i : {3, 4, 6}) panel_->SetEnable(i, 0, 0);
  // The back log needs the opening mode's mode flag.
  if (game_ && !host_->GetModeFlag(opening)) panel_->SetEnable(5, 0, 0);
  if (sceneMode_) {
    panel_->SetEnable(0, 0, 0);
    panel_->SetEnable(1, 0, 0);
    // Scene mode switches off save, load and every extra option, so the quick-load check below is
    // not reached.
    for (int i = kBuiltIn; i < optionNumber_; ++i) panel_->SetEnable(i, 0, 0);
  } else if (game_ && game_.floating->IsQuickLoadEnable()) {
    // Only the first extra option with the quick-load command follows whether quick-load data
    // exists.
    for (int i = kBuiltIn; i < optionNumber_; ++i) {
      if (expCommand_[i] != kQuickLoadCommand) continue;
      panel_->SetEnable(i, host_->CheckQuickLoadData() ? 1 : 0, 0);
      break;
    }
  }
}

int CCommonSystemMenu::ReturnToStory() {
  // Marks the way back so that AtExit raises the return flag.
  returning_ = 1;
  return ExitToMode(parameter_);
}

int CCommonSystemMenu::LeaveGame() {
  CreateExitScreen();
  // Leaving from scene mode goes back to scene selection instead of the title.
  return ExitToMode(sceneMode_ ? modenumber::kSelectScene : modenumber::kTitle);
}

int CCommonSystemMenu::OpenDialog() {
  dialogOpen_ = 1;
  if (game_ && exitWarningSound_ > 0) game_.sound->PlaySystemSe(exitWarningSound_ - 1, 0);
  CScreenBuffer::SetFullRedraw(0);
  if (game_) game_.floating->RestoreFloatingLayers();
  // With mustAllPrintFlag set, the background is restored and Print draws the dialog picture every
  // frame. Otherwise the dialog is drawn once here and captured at the next step, and Print blits
  // its area from the background.
  if (mustAllPrintFlag_ && !backScriptFlag_ && background_.Picture()) background_.Picture()->Put(0, 0, 0);
  if (workPicture_) {
    workPicture_->LoadDWQ(picturekeys::SysPath(dialogName_).c_str());
    if (!mustAllPrintFlag_) workPicture_->Put(dialogX_, dialogY_, 1);
  }
  if (background_.Picture() && !backScriptFlag_) background_.Picture()->GetScreen();
  if (dialog_) dialog_->Init();
  return -1;
}

int CCommonSystemMenu::Decide(int option) {
  // Resets the panel before any option leaves or changes state.
  if (panel_) panel_->Init();
  switch (option) {
    case 0:
    case 1:
    case 2: {
      const int target =
          option == 0 ? modenumber::kSave : option == 1 ? modenumber::kLoad : modenumber::kConfig;
      if (game_) game_.modeFlow->NotifyMode(target, parameter_);
      CreateExitScreen();
      return ExitToMode(target);
    }
    case 3:
      if (game_) host_->ShowMessageWindow(0);
      return ReturnToStory();
    case 4:
      if (game_) game_.messageWindow->SetShiftSkipState(1);
      return ReturnToStory();
    case 5:
      if (game_) game_.modeFlow->NotifyMode(modenumber::kBackLog, parameter_);
      // The back log is returned as the next mode directly, not through ExitToMode.
      return modenumber::kBackLog;
    case 6:
      if (game_) game_.variables->SetSystemSetting(6, 1);
      return ReturnToStory();
    case kCancelOption:
      return ReturnToStory();
    case kExitOption:
      // With the warning off, or in scene mode, exit leaves at once without the dialog.
      if (!warningPrint_ || sceneMode_) return LeaveGame();
      return OpenDialog();
    default:
      break;
  }
  if (option < kBuiltIn || option >= optionNumber_) return -1;
  // An extra option with a mode leaves for that mode; otherwise its command runs.
  if (expMode_[option] > 0) {
    if (game_) game_.modeFlow->NotifyMode(expMode_[option], parameter_);
    CreateExitScreen();
    return ExitToMode(expMode_[option]);
  }
  const int command = expCommand_[option];
  if (command <= 0 || !game_) return -1;
  // When quick-load is set to be delayed, it is only requested here and the menu stays open.
  if (command == kQuickLoadCommand && host_->GetQuickLoadDelay()) {
    host_->RequestDelayedQuickLoad();
    return -1;
  }
  // Only a result of -1 from QuickLoadSave returns to the story; any other result keeps the menu.
  if (host_->QuickLoadSave(command) == -1) return ReturnToStory();
  return -1;
}

int CCommonSystemMenu::Calcu() {
  if (dialogOpen_) {
    if (!dialog_) return -1;
    const int n = CheckButtonResult2(dialog_->Calcu(input_));
    if (n == 0) return LeaveGame();
    if (n == 1) return ReturnToStory();
    return -1;
  }
  if (!shown_) {
    // Progress is capped at kScale.
    if (overall_ < kScale) overall_ = std::min(kScale, overall_ + step_);
    // The menu takes input as soon as it is drawn whole, so a click on a
    // menu that looks finished reaches its option.
    const bool done = overall_ >= kScale;
    if (done || GetClick(0) || GetClick(1)) {
      shown_ = 1;
      if (panel_) panel_->Calcu(nullptr, 0);
      CScreenBuffer::SetFullRedraw(0);
    }
    return -1;
  }
  if (!panel_) return -1;
  const int n = CheckButtonResult2(panel_->Calcu(input_, 0));
  if (n >= 0) return Decide(n);
  if (outClickReturn_ && GetClick(0) && input_) {
    if (const CMouseStatus* mouse = input_->GetMouseStatus()) {
      platform::Point p;
      mouse->GetPos(&p);
      // A click outside the base rectangle returns to the story. With the base at 100, 50 and a
      // size of 200 by 100, a click at x 300 is outside, since 300 >= 100 + 200.
      if (p.x < baseX_ || p.y < baseY_ || p.x >= baseX_ + baseW_ || p.y >= baseY_ + baseH_) return ReturnToStory();
    }
  }
  return -1;
}

int CCommonSystemMenu::Print() {
  // While the menu is animating in, the whole screen is redrawn each frame.
  if (!shown_ && menuPrintType_ > 0) CScreenBuffer::SetFullRedraw(0);
  background_.Print(*this);
  if (!panel_) return -1;
  // While the dialog is open, the panel draws only if warningMenuPrintFlag is set, and the dialog
  // picture comes from the work picture or from the background's captured copy.
  if (dialogOpen_) {
    if (warningMenuPrint_) panel_->Print();
    if (!backScriptFlag_) {
      if (mustAllPrintFlag_) {
        if (workPicture_) workPicture_->Put(dialogX_, dialogY_, 1);
      } else if (background_.Picture()) {
        background_.Picture()->Blt(dialogX_, dialogY_, dialogX_, dialogY_, dialogW_, dialogH_, 0);
      }
    } else if (warningMenuPrint_ && workPicture_) {
      workPicture_->Put(dialogX_, dialogY_, 1);
    }
    if (warningMenuPrint_ && dialog_) dialog_->Print();
    return -1;
  }
  if (shown_ || menuPrintType_ <= 0) {
    panel_->Print();
  } else {
    // "menuPrintType" n is the panel's wipe n - 1, numbered as the title's
    // and the extras' appear types number them (type / 2 - 6); a type past
    // the sixth wipe draws no option until the menu is shown.
    panel_->PrintWipeAnime(overall_, kScale, menuPrintType_ - 1);
  }
  return -1;
}

void CCommonSystemMenu::AtExit() {
  // Only a departure through ReturnToStory sets the return flag; each exit clears the mark.
  if (!returning_) return;
  returning_ = 0;
  if (game_) game_.modeFlow->SetReturnFlag();
}
