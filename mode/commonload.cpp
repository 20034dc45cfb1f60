/*
 * Runs the load screen on top of CCommonLoadSave, which handles slot choice and calls back through
 * OnSlotWithData, OnEmptySlot and AtExit. Choosing a slot with data records chosen_, starts the
 * blink with waiting_, and plays the load sound and voice. When the screen is left, AtExit loads
 * the slot and restarts the game. If that fails, it plays the cannot-load sound and returns to the
 * mode in parameter_. QuickLoad peeks the quick slot and loads it without showing the screen.
 * TellCannotLoad reports each unloadable file both on the error output and in a message box.
 */
#include "mode/commonload.h"

#include <string>

#include "services/modeflowservices.h"
#include "services/screenservices.h"
#include "services/soundservices.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "platform/system.h"
#include "platform/types.h"
#include "savedata/savedatafile.h"

// The base is built with 0 here, where the save screen passes 1.
CCommonLoad::CCommonLoad(const ModeLinks<Roles>& game) : CCommonLoadSave(game, 0) {
  GetSetupInt(&loadSound_, "loadSound");
  GetSetupInt(&cannotLoadSound_, "cannotLoadSound");
  loadVoices_.Load(*this, "loadVoiceNumber", "loadVoice");
  cannotLoadVoices_.Load(*this, "cannotLoadVoiceNumber", "cannotLoadVoice");
  GetSetupInt(&quickLoadSelectOk_, "quickLoadSelectOk");
}

CCommonLoad::~CCommonLoad() { Release(); }

void CCommonLoad::Release() { CCommonLoadSave::Release(); }

int CCommonLoad::Calcu() { return CCommonLoadSave::Calcu(); }

int CCommonLoad::Print() { return CCommonLoadSave::Print(); }

int CCommonLoad::Init() { return CCommonLoadSave::Init(); }

int CCommonLoad::Leave() { return -1; }

int CCommonLoad::PrintEnterScreen() { return Print(); }

// A decided slot does nothing more on this screen; the actual load happens in AtExit when the
// screen is left.
int CCommonLoad::OnSlotDecided(int) { return -1; }

int CCommonLoad::OnSlotWithData(int index) {
  chosen_ = index;
  blinkCounter_ = 0;
  waiting_ = 1;
  // Sound numbers in the settings count from 1, and -1 means none. For example, loadSound 1 plays
  // system sound 0.
  if (loadSound_ != -1 && game_) game_.sound->PlaySystemSe(loadSound_ - 1, 0);
  // A fix variable of -1 means the voice is always picked at random.
  loadVoices_.Play(game_.sound, game_.variables, -1);
  return -1;
}

void CCommonLoad::PlayCannotLoad() {
  if (cannotLoadSound_ != -1 && game_) game_.sound->PlaySystemSe(cannotLoadSound_ - 1, 0);
  cannotLoadVoices_.Play(game_.sound, game_.variables, -1);
}

int CCommonLoad::OnEmptySlot(int index) {
  // A slot holding a file it cannot load says why; an empty one only sounds.
  CCommonDataFile* slot = GetSlot(index);
  // A file that is damaged or refused gets the full explanation. A slot without a file only plays
  // the cannot-load sound.
  if (slot && slot->HoldsFile() && (slot->IsDamaged() || !slot->IsLoadable())) {
    TellCannotLoad(slot, GetAbsoluteSlot(index), "save");
    return -1;
  }
  PlayCannotLoad();
  return -1;
}

bool CCommonLoad::LoadAndRestart(CCommonDataFile* slot, int absolute) {
  CreateExitScreen();
  // A slot that vanished or was damaged after its peek is refused before
  // anything of the game changes: nothing restarts then.
  if (slot->Load(absolute) < 0) return false;
  game_.modeFlow->RestartFromLoad();
  // After the restart, buffer picture 0 is put on screen and a full redraw is requested, so the
  // restored game's screen replaces the load screen.
  if (CPicture* picture = game_.screen->GetBufferPicture(0)) picture->Put(0, 0, 0);
  CScreenBuffer::SetFullRedraw(0);
  return true;
}

void CCommonLoad::AtExit() {
  // The method acts only once per chosen load: loadChosen_, waiting_ and chosen_ are cleared
  // before loading, so a later call does nothing.
  if (!loadChosen_ || !game_) return;
  loadChosen_ = 0;
  waiting_ = 0;
  CCommonDataFile* slot = GetSlot(chosen_);
  const int absolute = GetAbsoluteSlot(chosen_);
  chosen_ = -1;
  if (slot && LoadAndRestart(slot, absolute)) return;
  // As the back button: back to the mode that opened the screen.
  PlayCannotLoad();
  // Setting the return flag with parameter_ as the next mode leaves the screen as the back button
  // would.
  game_.modeFlow->SetReturnFlag();
  game_.modeFlow->SetNextMode(parameter_);
}

int CCommonLoad::QuickLoad() {
  CCommonDataFile* slot = GetSlot(0);
  if (!slot || !game_) return 0;
  // Peeking first refreshes the slot's state from quickLoadSlot_. With no file, 0 is returned
  // silently, and TellNoQuickSave is the caller's separate report.
  slot->Peek(quickLoadSlot_);
  if (!slot->HoldsFile()) return 0;
  if (slot->IsDamaged() || !slot->IsLoadable()) {
    TellCannotLoad(slot, quickLoadSlot_, "quick save");
    return 0;
  }
  // All sound is stopped only once the slot has passed the checks, just before loading.
  game_.sound->StopAllSound();
  if (LoadAndRestart(slot, quickLoadSlot_)) return 1;
  // A file that passed the peek can still fail to load; that failure is reported as well.
  TellCannotLoad(slot, quickLoadSlot_, "quick save");
  return 0;
}

// A damaged quick slot counts as one with data, so that quick load is
// offered and then says why it cannot load.
int CCommonLoad::HasQuickLoadData() {
  CCommonDataFile* slot = GetSlot(0);
  if (!slot) return 0;
  slot->Peek(quickLoadSlot_);
  return slot->HoldsFile();
}

void CCommonLoad::TellNoQuickSave() {
  platform::ErrorOutput(
      (CCommonDataFile::SlotPath(quickLoadSlot_) + ": no quick save to load in " + SlotShown(quickLoadSlot_)).c_str());
}

void CCommonLoad::TellCannotLoad(CCommonDataFile* slot, int absolute, const char* what) {
  std::string why = slot->GetRefusal();
  if (why.empty()) {
    const int version = slot->CheckVersion();
    // This applies only when the slot gives no reason of its own. Version below 0 means a newer
    // program saved it; above 1, that it is too old; 0 or 1, that it cannot be read. For example,
    // version 2 gives "it is too old to load".
    why = version < 0 ? "it was saved by a newer program" : version > 1 ? "it is too old to load" : "it cannot be read";
  }
  const std::string path = CCommonDataFile::SlotPath(absolute);
  // Example: what "quick save" gives "quick save in <slot as shown> cannot be loaded: <why>". The
  // box and the error line prefix the same text with the file path.
  const std::string text = std::string(what) + " in " + SlotShown(absolute) + " cannot be loaded: " + why;
  platform::ErrorOutput((path + ": the " + text).c_str());
  platform::MessageBox(nullptr, (path + "\nThe " + text).c_str(), "ERROR", MB_OK | MB_ICONERROR);
  PlayCannotLoad();
}
