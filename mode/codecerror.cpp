/*
 * Runs the missing-codec dialog mode. The constructor reads the mode's settings: the background,
 * the dialog picture and its position, and three buttons drawn into pool pictures. Init loads
 * those pictures, centres the dialog when asked, captures background and dialog as one screen, and
 * reads the codec level. Each frame, Calcu hands either a pending message-box answer or a decided
 * button to Choose. Choose turns movies off and leaves, leaves with movies, or asks the game to
 * close. When any picture fails to load, the same question is asked through a platform message
 * box, and the answer is acted on at the next Calcu.
 */
#include "mode/codecerror.h"

#include <string>

#include "services/modeflowservices.h"
#include "services/soundservices.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "graphics/systempicture.h"
#include "platform/system.h"
#include "platform/types.h"
#include "widget/buttongroup.h"

namespace {

// The order fixes the meaning: index 0, 1 and 2 are what Choose handles as no movies, with movies
// and quit. Init appends "Filename" to a name when it reports a button that has no picture file.
constexpr const char* kButtonNames[CCommonCodecError::kButtons] = {"notButton", "canButton",
                                                                   "exitButton"};

}  // namespace

CCommonCodecError::CCommonCodecError(const ModeLinks<Roles>& game) : CCommonGeneral(game), game_(game.roles) {
  background_ = CModeBackground(game_.screen);
  workPicture_ = WorkPictureOf(game_.screen);
  SetModeNumber(kModeNumber);
  LoadModeList(32);
  LoadBackScriptSetup();
  LoadMustAllPrintFlag();
  LoadFadeSetup();
  LoadEnterExitVoiceSetup();
  LoadDialogVoiceSetup();
  GetSetupMode("nextMode", &nextMode_);
  background_.ReadFileName(*this, picturekeys::kCodecBackground);
  GetSetupString(&dialogName_, picturekeys::kCodecDialog.key);
  GetSetupInt(&dialogFlag_, picturekeys::kCodecDialog.when.key);
  GetSetupInt(&dialogPrintX_, "dialogPrintX");
  GetSetupInt(&dialogPrintY_, "dialogPrintY");
  // The buttons are given the background picture only when no back script draws the screen; with a
  // back script they get nullptr.
  buttons_ = std::make_unique<CCommonButtonGroup>(GetSetupList(), kButtons,
                                                  backScriptFlag_ ? nullptr : background_.Picture(),
                                                  nullptr, kButtonNames);
  // Button i draws into pool picture kFirstPoolPicture + i, so pictures 3, 4 and 5. Init later
  // loads each button's file into these pictures.
  for (int i = 0; i < kButtons; ++i)
    buttons_->SetPicture(i, CPicturePool::GetPicture(kFirstPoolPicture + i));
}

CCommonCodecError::~CCommonCodecError() { Release(); }

// After Release, buttons_ is null: Calcu then always returns -1, Print skips the buttons, and Init
// returns before the codec check.
void CCommonCodecError::Release() { buttons_.reset(); }

void CCommonCodecError::PrintDialog() {
  // Draws at the position Init computed, and only when the settings enable the dialog and a work
  // picture exists.
  if (dialogFlag_ && workPicture_) workPicture_->Put(dialogX_, dialogY_, 1);
}

int CCommonCodecError::Init() {
  // Per-entry state is reset here, so a second entry starts with no pending box answer and no
  // close request.
  closing_ = 0;
  boxChoice_ = -1;
  dialogX_ = dialogPrintX_;
  dialogY_ = dialogPrintY_;
  // Pictures of the dialog that cannot be shown.
  std::string missing;
  // Each picture is loaded from "sys\\" plus its name. A failed load appends a newline and the
  // path: for example, name "a.dwq" adds "\nsys\\a.dwq".
  auto load = [&missing](CPicture* picture, const char* name) {
    const std::string path = "sys\\" + std::string(name);
    if (!picture->LoadDWQ(path.c_str())) missing += "\n" + path;
  };
  if (dialogFlag_ && workPicture_) {
    load(workPicture_, dialogName_);
    // Only dialogPrintX_ is tested; kCentred centres both axes. Example: a screen 800 wide and a
    // picture 340 wide give x = (800 - 340) / 2 = 230.
    if (dialogPrintX_ == kCentred) {
      dialogX_ = (CScreenBuffer::GetWidth() - workPicture_->GetWidth()) / 2;
      dialogY_ = (CScreenBuffer::GetHeight() - workPicture_->GetHeight()) / 2;
    }
  }
  if (!backScriptFlag_ && background_.Picture()) {
    background_.Load(*this);
    // The background is drawn first and the dialog over it; GetScreen then captures both, so
    // background redraws carry the dialog.
    background_.Picture()->Put(0, 0, 0);
    PrintDialog();
    // Later redraws restore background and dialog together.
    background_.Picture()->GetScreen();
  }
  if (!buttons_) return 0;
  for (int i = 0; i < kButtons; ++i) {
    CPicture* p = buttons_->GetPicture(i);
    if (p && buttons_->GetFilename(i))
      load(p, buttons_->GetFilename(i));
    else
      missing += std::string("\n") + kButtonNames[i] + "Filename";
  }
  // The level is 0 when the mode has no game roles. That disables button 1.
  codecLevel_ = game_ ? game_.sound->CheckMovieCodec() : 0;
  buttons_->SetEnable(1, codecLevel_ != 0 ? 1 : 0);
  buttons_->Init();
  // The box is asked only after the buttons are initialised; its answer waits in boxChoice_ for
  // the next Calcu.
  if (!missing.empty()) AskWithoutPictures(missing);
  return 0;
}

// Without its pictures the dialog would be a screen the player cannot read
// or answer: the question goes to a box instead.
void CCommonCodecError::AskWithoutPictures(const std::string& missing) {
  const std::string problem =
      "The movie cannot be played, and pictures of the missing-codec screen (settings list "
      "\"CodecError\") are missing:" + missing;
  std::string line = problem;
  // Newlines become spaces so the error output gets the whole list on one line, while the box
  // keeps the line breaks.
  for (char& c : line)
    if (c == '\n') c = ' ';
  platform::ErrorOutput(line.c_str());
  const std::string text = problem + "\n\nGo on without movies? (No quits the game.)";
  const int answer =
      platform::MessageBox(nullptr, text.c_str(), "CodecError", MB_YESNO | MB_ICONWARNING);
  // Yes maps to button 0 (go on without movies); any other answer maps to button 2 (quit).
  boxChoice_ = answer == IDYES ? 0 : 2;
}

int CCommonCodecError::Print() {
  background_.Print(*this);
  // With a back script, the dialog is not part of a captured screen, so it is redrawn every frame.
  if (backScriptFlag_) PrintDialog();
  if (buttons_) buttons_->Print();
  return -1;
}

int CCommonCodecError::Calcu() {
  // After the close request the dialog waits for the program to end.
  if (!buttons_ || closing_) return -1;
  // A box answer is taken once: it is cleared before Choose so the next frame reads the buttons
  // again.
  if (boxChoice_ >= 0) {
    const int choice = boxChoice_;
    boxChoice_ = -1;
    return Choose(choice);
  }
  const int code = buttons_->Calcu(input_);
  if (code == -1) return -1;
  // CheckButtonResult2 turns the group's code into a button index; a negative value means nothing
  // was decided this frame.
  const int button = CheckButtonResult2(code);
  if (button < 0) return -1;
  return Choose(button);
}

int CCommonCodecError::Choose(int button) {
  switch (button) {
    case 0:
      codecChoice_ = 0;
      // Only the no-movies choice switches movies off before going to nextMode_.
      if (game_) game_.sound->SetMovieOff();
      return ExitToMode(nextMode_);
    case 1:
      codecChoice_ = 1;
      return ExitToMode(nextMode_);
    case 2:
      // From here on, Calcu returns -1 every frame while the game closes.
      closing_ = 1;
      if (game_) game_.modeFlow->CloseGame();
      return -1;
    default:
      return -1;
  }
}
