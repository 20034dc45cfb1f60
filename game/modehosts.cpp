// The game's hosts: each operation handed to the part that owns its state.
#include "game/modehosts.h"

#include "game/floatingpart.h"
#include "game/messagewindowpart.h"
#include "game/modeflowpart.h"
#include "game/screenpart.h"
#include "game/scriptpart.h"
#include "game/soundpart.h"
#include "game/variablepart.h"

// --- The print-message mode ---

int CGamePrintMessageHost::GetVoiceFlag() { return parts_.sound->GetVoiceFlag(); }
// Each host method forwards to the part that owns the state, through the game's part slots, so a
// part replaced later is the one called.
int CGamePrintMessageHost::GetVoiceWaitTime() { return parts_.sound->GetVoiceWaitTime(); }
int CGamePrintMessageHost::CalcuWaitCount(int n) { return parts_.screen->CalcuWaitCount(n); }
// Wipe progress goes to the screen part's effects, not to the screen part itself.
void CGamePrintMessageHost::PrintWipe(int progress) { parts_.screen->Effects().PrintWipe(progress); }
int CGamePrintMessageHost::CheckSkipFilmButton() { return parts_.floating->CheckSkipFilmButton(); }
void CGamePrintMessageHost::HideSkipFilmButton() { parts_.floating->HideSkipFilmButton(); }
void CGamePrintMessageHost::RequestSkipFilmButton() { parts_.floating->RequestSkipFilmButton(); }
int CGamePrintMessageHost::GetFloatingButtonOffFlag() { return parts_.floating->GetFloatingButtonOffFlag(); }
void CGamePrintMessageHost::RestoreFirstFloatingLayer() { parts_.floating->RestoreFirstFloatingLayer(); }
void CGamePrintMessageHost::SetMessageCursor(int x, int y, int kind) { parts_.floating->SetMessageCursor(x, y, kind); }
void CGamePrintMessageHost::ChangeFace(int n, const char* name) { parts_.messageWindow->ChangeFace(n, name); }
void CGamePrintMessageHost::SetMessageReadFlag(int message, int script) {
  parts_.messageWindow->SetMessageReadFlag(message, script);
}
int CGamePrintMessageHost::CheckMessageReadFlag(int message, int script) {
  return parts_.messageWindow->CheckMessageReadFlag(message, script);
}
bool CGamePrintMessageHost::GetMessageWindowPlace(int* x, int* y, int* w, int* h) {
  return parts_.messageWindow->GetMessageWindowPlace(x, y, w, h);
}
void CGamePrintMessageHost::OnMessageClick() { parts_.messageWindow->OnMessageClick(); }
void CGamePrintMessageHost::OnMessageCursor(int a) { parts_.messageWindow->OnMessageCursor(a); }
// The offset pointer is passed through unchanged.
int CGamePrintMessageHost::PrintMessageWindow(int show, int showName, const platform::Point* offset) {
  return parts_.messageWindow->PrintMessageWindow(show, showName, offset);
}
void CGamePrintMessageHost::SetMessageWindowOn(int value) { parts_.messageWindow->SetMessageWindowOn(value); }
int CGamePrintMessageHost::GetScriptStartFlag() { return parts_.scripts->GetScriptStartFlag(); }
int CGamePrintMessageHost::IsSystemSettingOn() { return parts_.vars->IsSystemSettingOn(); }
// Goes through the mode flow part's system screens, which keep the story state for the menu.
void CGamePrintMessageHost::SystemMenuOverStory() { parts_.modes->SystemScreens().SystemMenuOverStory(); }

// --- The configuration ---

int CGameConfigHost::GetCharaVoiceFlag(int chara) { return parts_.sound->GetCharaVoiceFlag(chara); }
void CGameConfigHost::SetCharaVoiceFlag(int chara, int on) { parts_.sound->SetCharaVoiceFlag(chara, on); }
int CGameConfigHost::CheckSystemFlag(int n) { return parts_.vars->CheckSystemFlag(n); }
// The quiet flag goes through to the screen part unchanged, for both window modes.
void CGameConfigHost::ToWindowMode(int quiet) { parts_.screen->ToWindowMode(quiet); }
void CGameConfigHost::ToFullScreenMode(int quiet) { parts_.screen->ToFullScreenMode(quiet); }
int CGameConfigHost::CheckMessageWindow(int show, int showName, const platform::Point& position) {
  return parts_.messageWindow->CheckMessageWindow(show, showName, position);
}
int CGameConfigHost::CheckMessageWindowHit(int x, int y) { return parts_.messageWindow->CheckMessageWindowHit(x, y); }
bool CGameConfigHost::GetMessageWindowSize(int* w, int* h) {
  // Only the size is wanted. The position is read into locals and dropped, and the place query's
  // success is returned.
  int x = 0, y = 0;
  return parts_.messageWindow->GetMessageWindowPlace(&x, &y, w, h);
}
int CGameConfigHost::GetConfigHelperValue() { return parts_.messageWindow->GetConfigHelperValue(); }
void CGameConfigHost::SetWindowNumberConfig(int n) { parts_.messageWindow->SetWindowNumberConfig(n); }
int CGameConfigHost::GetWindowNumberConfig() const { return parts_.messageWindow->GetWindowNumberConfig(); }
// Clears the system-data word through the mode flow part. That part's once-per-run guard stays
// set, so the count does not grow again in this run.
void CGameConfigHost::ClearPlayCount() { parts_.modes->ClearPlayCount(); }
int CGameConfigHost::GetConfigFlagA() const { return parts_.vars->GetConfigFlagA(); }
int CGameConfigHost::GetConfigFlagB() const { return parts_.vars->GetConfigFlagB(); }

// --- The system menu ---

CPicture* CGameSystemMenuHost::GetEffectSavedScreen() const {
  // The saved screen comes from the screen part's effects.
  return parts_.screen->Effects().GetEffectSavedScreen();
}
// All quick load and save state lives in the floating part.
int CGameSystemMenuHost::CheckQuickLoadData() { return parts_.floating->CheckQuickLoadData(); }
int CGameSystemMenuHost::GetQuickLoadDelay() const { return parts_.floating->GetQuickLoadDelay(); }
void CGameSystemMenuHost::RequestDelayedQuickLoad() { parts_.floating->RequestDelayedQuickLoad(); }
int CGameSystemMenuHost::QuickLoadSave(int type) { return parts_.floating->QuickLoadSave(type); }
void CGameSystemMenuHost::ShowMessageWindow(int flag) { parts_.messageWindow->ShowMessageWindow(flag); }
int CGameSystemMenuHost::IsEnteredAfterExitFade() const {
  // Reads the flag ChangeMode sets from the left mode's exit fade and RestartCurrentMode clears.
  return parts_.modes->SystemScreens().IsEnteredAfterExitFade();
}
// Mode flags are read from the variable part, as are the system flags the configuration checks.
int CGameSystemMenuHost::GetModeFlag(int i) const { return parts_.vars->GetModeFlag(i); }
