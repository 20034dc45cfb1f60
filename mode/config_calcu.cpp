// CCommonConfig: the frame's calculation and drawing.
#include <algorithm>
#include <string>

#include "services/modeflowservices.h"
#include "services/soundservices.h"
#include "services/variableservices.h"
#include "input/inputstatus.h"
#include "graphics/screenbuffer.h"
#include "message/textprint.h"
#include "mode/config.h"
#include "platform/system.h"
#include "widget/backbutton.h"
#include "widget/buttoncode.h"
#include "widget/multistatebutton.h"
#include "widget/radiobuttongroup.h"
#include "widget/slider.h"
#include "widget/updownbutton.h"

namespace {

constexpr int kHomeKey = 36;

// A code counts as decided only when its kind is buttoncode::kDecided, the press that finished on
// the control; pressed, busy and other kinds return false.
bool Decided(int32_t code) { return GetButtonCodeKind(code) == buttoncode::kDecided; }

}  // namespace

// Sets the game's return flag before leaving so the paused story is handed back; without game_ the
// screen still leaves, but with no flag. ExitToMode's result is what Calcu returns for the frame.
int CCommonConfig::LeaveScreen() {
  if (game_) game_.modeFlow->SetReturnFlag();
  return ExitToMode(parameter_);
}

int CCommonConfig::Calcu() {
  CMyKeyStatus* keys = input_ ? input_->GetKeyStatus() : nullptr;
  // Checked every frame before any control. The host's play count is cleared only when the game is
  // linked and the host's config flag A is set.
  if (keys && keys->CheckKey(kHomeKey, 1) && game_ && host_->GetConfigFlagA()) host_->ClearPlayCount();

  // Page and exit controls. A press that ended without a decision (let go
  // outside the control) frees the other controls again at once.
  CCommonUpdownBack* control = pageButtons_.Control();
  CCommonBackButton* back = pageButtons_.Back();
  // Page mode 1 reads the up/down page control, which also carries the exit; any other page mode
  // reads the back button alone, plus the tab. A missing control yields -1, which
  // CheckButtonResult3 and Decided treat as nothing done.
  const int32_t code = pageMode_ == 1 ? (control ? control->Calcu(input_) : -1)
                                      : (back ? back->Calcu(input_) : -1);
  const int32_t kind = GetButtonCodeKind(code);
  // pressState_ -2 marks a press held on a page or exit control and withholds input from every
  // other control. It stays -2 through busy frames and returns to -1 on the first frame whose kind
  // is neither busy nor decided.
  if (kind == buttoncode::kPressed) {
    pressState_ = -2;
  } else if (pressState_ == -2 && kind != buttoncode::kBusy && kind != buttoncode::kDecided) {
    pressState_ = -1;
  }
  if (pageMode_ == 1) {
    // 0 from CheckButtonResult3 means exit, and n > 0 asks for page n-1. For example, n = 3
    // requests page_ 2, which OnPage treats as page 3. The switch itself waits for Print.
    const int n = CheckButtonResult3(code);
    if (n == 0) return LeaveScreen();
    if (n > 0) {
      requestedPage_ = n - 1;
      pageRequested_ = 1;
    }
  } else {
    CheckButtonResult(code);
    if (Decided(code)) return LeaveScreen();
    if (tab_) {
      // The tab takes input only while no page press is held. Choosing the page already shown
      // requests nothing.
      const int n = CheckButtonResult2(tab_->Calcu(pressState_ == -1 ? input_ : nullptr));
      if (n >= 0 && n != page_) {
        requestedPage_ = n;
        pageRequested_ = 1;
      }
    }
  }
  // Read after the page controls, so a press that began on them this frame already keeps input
  // from the radios, checks and voice buttons.
  const bool free = pressState_ == -1;
  const CInputStatus* input = free ? input_ : nullptr;

  if (OnPage(voicePage_))
    voiceButtons_.Calcu(input, [this](int buttonCode) { return CheckButtonResult(buttonCode); });

  for (int i = 0; i < config::kModeRadios; ++i) {
    if (!OnPage(modeRadioPage_[i])) continue;
    // The screen radio switches first: the switch does nothing when
    // setting 4 already holds its target.
    const int a = CalcuRadio(modeRadios_[i].get(), input, i == 0 ? -1 : config::kModeRadioSettings[i]);
    // Only the screen radio (i == 0) writes its setting here; CalcuRadio got -1 so that the switch
    // happens before setting 4 changes. Selection 1 switches to full screen, and any other
    // selection to a window.
    if (a < 0 || i != 0 || !game_) continue;
    if (a == 1)
      host_->ToFullScreenMode(0);
    else
      host_->ToWindowMode(0);
    game_.variables->SetSystemSetting(4, a);
  }
  // Extra radios store settings 300+i and extra checks 400+i, in list order; the third extra check
  // writes 402.
  for (int i = 0; i < static_cast<int>(extraRadios_.size()); ++i)
    if (OnPage(extraRadios_[i].page)) CalcuRadio(extraRadios_[i].radio.get(), input, 300 + i);
  for (int i = 0; i < static_cast<int>(extraChecks_.size()); ++i)
    if (OnPage(extraChecks_[i].page)) CalcuToggle(extraChecks_[i].check.get(), input, 400 + i);
  CalcuBars();
  CalcuWindowSample();
  // -1 keeps the mode running for another frame.
  return -1;
}

// A decided radio selection is stored in `setting` (unless -1) and shown;
// the selection, or -1.
int CCommonConfig::CalcuRadio(CCommonRadioButtonGroup* radio, const CInputStatus* input, int setting) {
  // A negative result means nothing was decided this frame, and no setting or picture changes.
  const int a = CheckButtonResult(radio->Calcu(input));
  if (a < 0) return -1;
  if (game_ && setting >= 0) game_.variables->SetSystemSetting(setting, a);
  radio->SetSelect(a);
  ReloadRadio(radio);
  return a;
}

// A decided check turns over; its new state is stored in `setting` and
// shown. The new state, or -1.
int CCommonConfig::CalcuToggle(CCommonCheckButton* check, const CInputStatus* input, int setting) {
  const int a = CheckButtonResult(check->Calcu(input));
  if (a < 0) return -1;
  // The check's result is the state it had when decided, so the stored and shown state is 1 - a: a
  // check that was on (1) becomes 0.
  if (game_) game_.variables->SetSystemSetting(setting, 1 - a);
  check->SetState(1 - a);
  check->Init();
  ReloadCheck(check);
  return 1 - a;
}

// Bars and their switches always take the mouse.
void CCommonConfig::CalcuBars() {
  const CMouseStatus* mouse = input_ ? input_->GetMouseStatus() : nullptr;
  for (int k = 0; k < config::kBarKinds; ++k) {
    Bar& bar = bars_[k];
    if (!bar.slider || !OnPage(bar.page)) continue;
    // Kinds 1..5 (music through soundvoice) are gated by settings 200..204 (music reads 200).
    // Their bar takes no input unless that setting is exactly 1.
    if (k >= 1 && k <= 5 && game_ && game_.variables->GetSystemSetting(200 + k - 1) != 1) continue;
    const int before = bar.slider->GetValue();
    // A negative value means the bar did nothing. The setting is written only when the value
    // moved, converted by BarStoredValue.
    const int value = bar.slider->Calcu(mouse);
    if (value < 0) continue;
    if (value != before && game_)
      game_.variables->SetSystemSetting(config::BarSetting(k), config::BarStoredValue(k, value, volumeMin_, volumeMax_));
    // A click starts a drag: the sample plays once, when it ends.
    if (samples_.extSe && !bar.slider->CheckDrag()) PlaySampleSound(k, value);
  }
  for (int k = 1; k <= 5; ++k) {
    Bar& bar = bars_[k];
    if (!bar.onOff || !OnPage(bar.page)) continue;
    // The switch writes the same setting 200+k-1 that gates the bar above, so turning music off
    // freezes its bar from the next frame on.
    const int on = CalcuToggle(bar.onOff.get(), input_, 200 + k - 1);
    // When the sound switch (kind 2) turns on, the click sound of its state-0 look is played.
    if (k == 2 && on == 1) PlayClickOfState(bar.onOff.get(), 0);
  }
}

// Click sounds are 1-based with 0 for none, while PlaySystemSe takes the 0-based number: click 3
// plays system sound 2.
void CCommonConfig::PlayClickOfState(const CCommonCheckButton* button, int state) const {
  const CCommonButton* own = button ? button->GetStateButton(state) : nullptr;
  if (own && own->GetClickSound() > 0 && game_)
    game_.sound->PlaySystemSe(own->GetClickSound() - 1, own->GetVolumeType());
}

void CCommonConfig::CalcuWindowSample() {
  if (!game_) return;
  // Read from the host every frame and held to at least 1. With fewer than 2 designs, clicking the
  // sample does nothing.
  windowSample_.designCount = std::max(1, host_->GetConfigHelperValue());
  if (windowSample_.designCount < 2 || !OnPage(windowSample_.page)) return;
  const CMouseStatus* mouse = input_ ? input_->GetMouseStatus() : nullptr;
  if (!mouse || !mouse->GetClick(0)) return;
  platform::Point point{};
  mouse->GetPos(&point);
  // The click is tested against the window relative to the sample's place. A hit steps the design
  // number modulo the count: with 3 designs, 2 becomes 0.
  if (!host_->CheckMessageWindowHit(point.x - windowSample_.x, point.y - windowSample_.y)) return;
  host_->SetWindowNumberConfig((host_->GetWindowNumberConfig() + 1) % windowSample_.designCount);
  platform::DebugOutput("windowchanged[config]\n");
  CScreenBuffer::SetFullRedraw(0);
}

int CCommonConfig::Print() {
  background_.Print(*this);
  // Read once and passed to the voice buttons and bars. The window sample is drawn only on
  // full-redraw frames.
  const int full = CScreenBuffer::CheckFullRedraw();
  if (OnPage(voicePage_)) voiceButtons_.Print(full);
  for (int i = 0; i < config::kModeRadios; ++i)
    if (OnPage(modeRadioPage_[i])) modeRadios_[i]->Print();
  for (auto& extra : extraRadios_)
    if (OnPage(extra.page)) extra.radio->Print();
  for (auto& extra : extraChecks_)
    if (OnPage(extra.page)) extra.check->Print();
  for (int k = 0; k < config::kBarKinds; ++k) {
    Bar& bar = bars_[k];
    if (!bar.slider || !OnPage(bar.page)) continue;
    // The dimmed look (1) is used only when the switch setting is exactly 0; the bar is still
    // drawn.
    const bool off = k >= 1 && k <= 5 && game_ && game_.variables->GetSystemSetting(200 + k - 1) == 0;
    bar.slider->Print(full, off ? 1 : 0);
    if (bar.onOff) bar.onOff->Print();
  }
  if (full) PrintWindowSample();
  if (pageMode_ == 1) {
    if (pageButtons_.Control()) pageButtons_.Control()->Print();
  } else if (pageButtons_.Back()) {
    pageButtons_.Back()->Print();
  }
  if (tab_) tab_->Print();
  // The page changes only after every control of the old page has been drawn, so a frame never
  // mixes two pages.
  if (pageRequested_) ChangePage();
  return 0;
}

void CCommonConfig::PrintWindowSample() {
  if (!windowSample_.flag || !OnPage(windowSample_.page) || !game_) return;
  host_->CheckMessageWindow(1, 1, platform::Point{windowSample_.x, windowSample_.y});
  if (!text_) return;
  for (int i = 0; i < static_cast<int>(windowSample_.lines.size()); ++i) {
    const char* line = windowSample_.lines[i];
    if (!line || line[0] == '@') continue;
    text_->Print(windowSample_.x + windowSample_.messageX + i * windowSample_.messageNextX, windowSample_.y + windowSample_.messageY + i * windowSample_.messageNextY, line,
                 windowSample_.messageSize, windowSample_.messageColor[0], windowSample_.messageColor[1], windowSample_.messageColor[2]);
  }
  // The speaker's name uses its own offset, size and colour, independent of the line rows.
  if (windowSample_.name)
    text_->Print(windowSample_.x + windowSample_.nameX, windowSample_.y + windowSample_.nameY, windowSample_.name, windowSample_.nameSize, windowSample_.nameColor[0], windowSample_.nameColor[1],
                 windowSample_.nameColor[2]);
}
