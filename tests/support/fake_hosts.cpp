/*
 * Answers for the host fakes' calls that do more than return a constant. Most read or write the
 * shared fake of the roles (options, system file, story window state, play counter, mode flags).
 * The wait count, window place and per-character voice switches come from each fake's own state,
 * which tests set through its setters before a mode asks.
 */
#include "support/fake_hosts.h"

#include "savedata/systemfile.h"
#include "support/fake_services.h"

namespace testsupport {

// --- The print-message mode ---

int FakePrintMessageHost::CalcuWaitCount(int n) {
  // Any count of 0 or more answers 1 (30 gives 1); a negative count stays -1.
  return n < 0 ? -1 : 1;
}

bool FakePrintMessageHost::GetMessageWindowPlace(int* x, int* y, int* w, int* h) {
  // place_ starts zeroed, so until SetMessageWindowPlace gives a positive width the outputs are
  // left untouched and the call fails.
  if (place_[2] <= 0) return false;
  *x = place_[0], *y = place_[1], *w = place_[2], *h = place_[3];
  return true;
}

void FakePrintMessageHost::SetMessageWindowOn(int value) { roles_.SetMessageWindowOn(value); }

int FakePrintMessageHost::GetScriptStartFlag() { return roles_.GetScriptStartFlag(); }

// Any non-zero option 2 becomes 1.
int FakePrintMessageHost::IsSystemSettingOn() { return roles_.GetSystemSetting(2) != 0 ? 1 : 0; }

void FakePrintMessageHost::SystemMenuOverStory() {
  if (roles_.GetStoryWindowState().messageModeFlag) systemMenuSceneMode_ = 1;
}

// --- The configuration ---

int FakeConfigHost::GetCharaVoiceFlag(int chara) {
  auto it = charaVoiceOff_.find(chara);
  // Absent or switched back on answers 1; only a stored off mark gives 0.
  return it != charaVoiceOff_.end() && it->second ? 0 : 1;
}

int FakeConfigHost::CheckSystemFlag(int n) { return roles_.GetSystemFile()->GetVoiceFlag(n); }

// Option 4: 0 windowed, 1 full screen; the argument is unused.
void FakeConfigHost::ToWindowMode(int) { roles_.SetSystemSetting(4, 0); }

void FakeConfigHost::ToFullScreenMode(int) { roles_.SetSystemSetting(4, 1); }

void FakeConfigHost::ClearPlayCount() { roles_.ClearPlayCount(); }

// --- The system menu ---

int FakeSystemMenuHost::GetQuickLoadDelay() const { return roles_.Settings().quickLoadDelay; }

int FakeSystemMenuHost::GetModeFlag(int i) const { return roles_.GetModeFlag(i); }

}  // namespace testsupport
