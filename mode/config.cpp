// CCommonConfig: the settings, the page allocator, entry and the pure
// rules of bars, samples and the voice-button grid.
#include "mode/config.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "mode/screensetvars.h"
#include "modebase/picturekeys.h"
#include "services/backscriptservices.h"
#include "services/screenservices.h"
#include "services/soundservices.h"
#include "services/textservices.h"
#include "services/variableservices.h"
#include "graphics/picture.h"
#include "graphics/pictureloader.h"
#include "graphics/screenbuffer.h"
#include "graphics/systempicture.h"
#include "message/textprint.h"
#include "mode/modekeys.h"
#include "platform/system.h"
#include "setup/namelist.h"
#include "setup/setuplist.h"
#include "setup/systempictures.h"
#include "widget/backbutton.h"
#include "widget/commonbutton.h"
#include "widget/commonbuttonsetup.h"
#include "widget/multistatebutton.h"
#include "widget/radiobuttongroup.h"
#include "widget/slider.h"
#include "widget/updownbutton.h"

namespace config {

// Clamps the volume into the span between min and max, whichever of the two is larger, and maps it
// to 0..100. With min 0, max 200 and volume 50, the bar is 50 * 100 / 200 = 25. When max <= min,
// the span becomes 1 and v - min is at most 0, so the bar is 0. The 64-bit math keeps (v - min) *
// 100 from overflowing.
int BarFromVolume(int volume, int min, int max) {
  const int64_t v = std::clamp(volume, std::min(min, max), std::max(min, max));
  const int64_t span = std::max<int64_t>(1, static_cast<int64_t>(max) - min);
  return static_cast<int>(std::clamp<int64_t>((v - min) * 100 / span, 0, 100));
}

// Linear inverse of BarFromVolume: with min 0 and max 200, bar 25 gives 50. The result is clamped
// to 0..100 whatever min and max are, so bar 100 with max 200 gives 100, not 200.
int VolumeFromBar(int bar, int min, int max) {
  const int64_t v = min + (static_cast<int64_t>(max) - min) * bar / 100;
  return static_cast<int>(std::clamp<int64_t>(v, 0, 100));
}

// Maps a bar kind to the system setting number that holds its value. Kind 0 gives 105, 6 gives 106
// and 7 gives 107. Kinds 1..5 give 100..104, so kind 3 gives 102. SetBarsFromSettings reads
// through this map.
int BarSetting(int kind) {
  switch (kind) {
    case 0: return 105;
    case 6: return 106;
    case 7: return 107;
    default: return 100 + kind - 1;
  }
}

// Turns a slider position into the stored setting. Kinds 0 and 7 store the position as is; their
// sliders run 0..4 in LoadBars. Kind 6 stores it inverted, so bar 30 gives 70. Every other kind
// goes through VolumeFromBar.
int BarStoredValue(int kind, int bar, int volumeMin, int volumeMax) {
  if (kind == 0 || kind == 7) return bar;
  if (kind == 6) return 100 - bar;
  return VolumeFromBar(bar, volumeMin, volumeMax);
}

// Inverse of BarStoredValue. Kinds 0 and 7 are clamped to the slider's 0..4. Kind 6 is inverted in
// 64 bits, so an extreme stored value cannot overflow, then clamped to 0..100. Other kinds go
// through BarFromVolume.
int BarShownValue(int kind, int stored, int volumeMin, int volumeMax) {
  if (kind == 0 || kind == 7) return std::clamp(stored, 0, 4);
  if (kind == 6) return static_cast<int>(std::clamp<int64_t>(100 - static_cast<int64_t>(stored), 0, 100));
  return BarFromVolume(stored, volumeMin, volumeMax);
}

// A first sample of 0 or below means the bar plays no samples, so there is nothing to report.
std::string SampleRangeProblem(int k, const SampleRange& range, int entries) {
  if (range.first <= 0) return "";
  // The last sample is first + divisions + 1 when divisions > 0, else first itself, which matches
  // the highest entry SampleEntry can return. With first 3 and divisions 4, last is 8; a list of 6
  // entries gets the message.
  const int64_t last = int64_t{range.first} + (range.divisions > 0 ? int64_t{range.divisions} + 1 : 0);
  if (last <= entries) return "";
  return std::string("the bar \"") + kBarNames[k] + "\" plays samples " + std::to_string(range.first) + " to " +
         std::to_string(last) + " (\"" + kBarNames[k] + "SeNumber\" " + std::to_string(range.first) + ", \"" +
         kBarNames[k] + "SeBunkatsu\" " + std::to_string(range.divisions) + "), but the list holds " +
         std::to_string(entries) + (entries == 1 ? " sample" : " samples") +
         ": past it the bar plays nothing";
}

// Every entry below 0 plays nothing (a first entry of 0 in the list gives
// -1, a negative one gives less: neither indexes the list).
int SampleEntry(int d, int c, int e, int value) {
  // A negative first entry means no sample: -1.
  if (d < 0) return -1;
  int64_t entry = d;
  if (c > 0) {
    // At or above e the entry is one past the c divided steps, d + c + 1. With d 2, c 4 and e 100,
    // value 100 gives 7.
    if (value >= e) {
      entry = static_cast<int64_t>(d) + c + 1;
    } else if (value > 0) {
      // Values 1..e-1 round up to a step of e / c, which is at least 1. With d 2, c 4 and e 100,
      // value 30 gives step 25 and (30 + 24) / 25 = 2, so entry 4. Value 0 stays at d.
      const int64_t step = std::max<int64_t>(1, e / c);
      entry = d + std::min<int64_t>(c, (value + step - 1) / step);
    }
  }
  // d + c + 1 can pass the int range when d and c are both large; such an entry is returned as -1,
  // which plays nothing.
  return entry > INT32_MAX ? -1 : static_cast<int>(entry);
}

// With numberY set, cells fill column by column: i 5 with numberY 3 is column 1, row 2. Otherwise,
// with numberX set, they fill row by row: i 5 with numberX 3 is column 2, row 1. With neither set,
// both are -1.
void GridCell(int i, int numberX, int numberY, int* column, int* row) {
  if (numberY > 0) {
    *column = i / numberY;
    *row = i % numberY;
  } else if (numberX > 0) {
    *column = i % numberX;
    *row = i / numberX;
  } else {
    *column = *row = -1;
  }
}

}  // namespace config

namespace config {

// Formats one name into a key pattern such as "%sVolumeExistFlag". snprintf truncates a result
// longer than 127 characters instead of overrunning the buffer.
std::string Key(const char* pattern, const char* name) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, pattern, name);
  return buffer;
}

}  // namespace config

using config::Key;

// Order matters here. The setup loads come before LoadPages, which reads backScriptFlag_ and sizes
// the per-page picture counters. LoadBars and LoadRadios then take pictures through TakePicture.
// LoadRadios also reads voicePage_, which the voice buttons' picture callback uses afterwards.
CCommonConfig::CCommonConfig(const ModeLinks<Roles, Host>& game)
    : CCommonGeneral(game), game_(game.roles), host_(game.host) {
  background_ = CModeBackground(game_.screen);
  SetModeNumber(kModeNumber);
  LoadModeList(1024);
  LoadBackScriptSetup();
  LoadFadeSetup();
  LoadKeyMoveSetup(0, 0, 0);
  LoadMustAllPrintFlag();
  LoadBackButtonSetup();
  LoadUpDownButtonSetup();
  pageButtons_.MakeControl();
  LoadPages();
  LoadBars();
  LoadRadios();
  voiceButtons_.Load(*this, game_, host_, ControlBack(), [this] { return TakePicture(voicePage_); });
  LoadWindowSample();
  LoadSamples();
  // The text printer exists only with a game whose text service has a font.
  if (game_ && game_.text->GetFont()) text_ = std::make_unique<CTextPrint>(game_.text->GetFont());
}

// Release only resets owners, so running it again from the destructor after an explicit Release
// does no harm.
CCommonConfig::~CCommonConfig() { Release(); }

// Frees every control the constructor built. The arrays of bars and mode radios keep their size,
// with null members.
void CCommonConfig::Release() {
  tab_.reset();
  for (auto& bar : bars_) {
    bar.slider.reset();
    bar.onOff.reset();
  }
  for (auto& radio : modeRadios_) radio.reset();
  extraRadios_.clear();
  extraChecks_.clear();
  voiceButtons_.Release();
  samples_.list.reset();
  text_.reset();
}

// --- Settings ---

void CCommonConfig::LoadPages() {
  // The page count is held to 1..kMaxPages, so every per-page vector below has at least one
  // element.
  GetSetupInt(&pageMax_, "modePageMax");
  pageMax_ = std::clamp(pageMax_, 1, kMaxPages);
  // The default page mode is 1 (up/down buttons) with several pages, else 0. Mode 2 builds tab_
  // below. A "pageMode" outside 0..2 falls back to 0.
  pageMode_ = pageMax_ > 1 ? 1 : 0;
  GetSetupInt(&pageMode_, "pageMode");
  if (pageMode_ < 0 || pageMode_ > 2) pageMode_ = 0;
  GetSetupInt(&mustStartPage1_, "mustStartPage1Flag");
  GetSetupInt(&pageNumberSetFlag_, "pageNumberSetFlag");
  GetSetupInt(&changePageRestartScript_, "changePageRestartScriptFlag");
  // The keys are read without a game too, so the lint sees what the game
  // reads.
  if (pageNumberSetFlag_) {
    // "コンフィグページ"
    const char* name = "\x83\x52\x83\x93\x83\x74\x83\x42\x83\x4F\x83\x79\x81\x5B\x83\x57";
    // The name is read even without a game; only with a game is it resolved to pageVar_.
    GetSetupString(&name, screensetvars::kConfigPage);
    if (game_) pageVar_ = game_.variables->GetVarNumber(name);
  }
  // Each page's background defaults to the page before it. If only "<key>1" is set, every page
  // uses that picture; a page with its own numbered key changes it for that page and the pages
  // after it.
  const char* common = picturekeys::kConfigBackground.defaultName;
  GetSetupString(&common, picturekeys::kConfigBackground.key);
  pageBackground_.assign(pageMax_, common);
  for (int p = 0; p < pageMax_; ++p) {
    if (p > 0) pageBackground_[p] = pageBackground_[p - 1];
    GetSetupString(&pageBackground_[p], (picturekeys::kConfigBackground.key + std::to_string(p + 1)).c_str());
  }
  // With a back script each page's effect counter starts at kEffectPictures, so TakePicture goes
  // straight to the pool.
  effectCounter_.assign(pageMax_, backScriptFlag_ ? kEffectPictures : 0);
  poolCounter_.assign(pageMax_, kFirstPoolPicture);
  if (pageMode_ == 2) {
    // Tab pictures are taken with page -1, so no page reuses them.
    tab_ = std::make_unique<CCommonRadioButtonGroup>(GetSetupList(), "tab", ControlBack(), pageMax_);
    for (int i = 0; i < tab_->GetCount(); ++i)
      for (int s = 0; s < 2; ++s) tab_->SetPicture(TakePicture(-1), i, s);
  }
}

// Hands out the next free work picture for 1-based page `page`, clamped into range. Page -1 takes
// from page 1's counters and then moves every page's counter past that picture, since it is shown
// on all pages: effect counters {2, 5} become {3, 5}. Effect pictures come first while the counter
// is below kEffectPictures and there is a game. A null effect picture still uses up its number and
// falls through to the pool.
CPicture* CCommonConfig::TakePicture(int page) {
  const int p = page == -1 ? 0 : std::clamp(page - 1, 0, pageMax_ - 1);
  CPicture* picture = nullptr;
  if (effectCounter_[p] < kEffectPictures && game_) {
    picture = game_.screen->GetEffectPicture(effectCounter_[p]);
    if (page == -1) {
      for (int& c : effectCounter_) c = std::max(c, effectCounter_[p] + 1);
    } else {
      ++effectCounter_[p];
    }
    if (picture) return picture;
  }
  picture = CPicturePool::GetPicture(poolCounter_[p]);
  if (page == -1) {
    const int next = poolCounter_[p] + 1;
    for (int& c : poolCounter_) c = std::max(c, next);
  } else {
    ++poolCounter_[p];
  }
  return picture;
}

// With a back script or the must-all-print flag, the controls get no background picture; otherwise
// they get the mode background.
CPicture* CCommonConfig::ControlBack() const {
  return (backScriptFlag_ || mustAllPrintFlag_) ? nullptr : background_.Picture();
}

// The bar count is held to 0..kBarKinds; each bar then reads its own keys by name.
void CCommonConfig::LoadBars() {
  GetSetupInt(&volumeNumber_, "volumeNumber");
  volumeNumber_ = std::clamp(volumeNumber_, 0, config::kBarKinds);
  GetSetupInt(&volumeMin_, "volumeMin");
  GetSetupInt(&volumeMax_, "volumeMax");
  int sizeX = 338, sizeY = 19;
  // sizeX and sizeY carry from bar to bar: a bar without "volumeSizeX<n>" keeps the previous bar's
  // size.
  GetSetupInt(&sizeX, "volumeSizeX");
  GetSetupInt(&sizeY, "volumeSizeY");
  const CCommonButtonSetup* previous = nullptr;
  for (int k = 0; k < volumeNumber_; ++k) {
    const char* name = config::kBarNames[k];
    int exist = 1;
    GetSetupInt(&exist, Key("%sVolumeExistFlag", name).c_str());
    // A bar with its exist flag at 0 keeps a null slider, and later loops skip it.
    if (!exist) continue;
    Bar& bar = bars_[k];
    GetSetupInt(&bar.page, Key("%sVolumePrintPage", name).c_str());
    GetSetupInt(&sizeX, NumberedKey("volumeSizeX%d", k + 1).c_str());
    GetSetupInt(&sizeY, NumberedKey("volumeSizeY%d", k + 1).c_str());
    // By default the bars stack downward, bar k at y = k * sizeY.
    int x = 0, y = k * sizeY;
    GetSetupInt(&x, Key("%sVolumePrintX", name).c_str());
    GetSetupInt(&y, Key("%sVolumePrintY", name).c_str());
    const char* file = picturekeys::kConfigBarPicture.defaultName;
    // Whether the key was set is kept for ControlPictures' report.
    barFileSet_[k] = GetSetupString(&file, picturekeys::FilledKey(picturekeys::kConfigBarPicture, name).c_str()) != 0;
    barFiles_[k] = file ? file : "";
    int trans = 1;
    GetSetupInt(&trans, Key("%sVolumeTransFlag", name).c_str());
    CPicture* picture = game_ ? game_.screen->LoadSystemPicture(file, 0) : nullptr;
    // Kinds 0 and 7 run 0..4, matching BarShownValue; the rest run 0..100.
    const int max = (k == 0 || k == 7) ? 4 : 100;
    bar.slider = std::make_unique<CCommonSlider>(picture, max, x, y, sizeX, sizeY, 0, 0, trans,
                                                 ControlBack(), 0);
    // Only kinds 1..5 have an on/off button.
    if (k < 1 || k > 5) continue;
    bar.onOff = std::make_unique<CCommonCheckButton>(GetSetupList(), ControlBack(),
                                                     Key("%sButton", name).c_str(), nullptr, previous);
    // Each on/off button is built from the previous one's "on" setup, so unset keys carry over
    // from button to button.
    previous = bar.onOff->GetStateSetup(1);
    // By default the button sits just left of its bar, one button width away.
    int bx = x - bar.onOff->GetSize(0).x, by = y;
    GetSetupInt(&bx, Key("%sButtonPrintX", name).c_str());
    GetSetupInt(&by, Key("%sButtonPrintY", name).c_str());
    bar.onOff->SetPrintXY(bx, by, -1);
    for (int s = 0; s < 2; ++s) bar.onOff->SetPicture(TakePicture(bar.page), s);
  }
}

// Each mode radio takes 2 buttons times 2 looks, so four pictures from its page.
void CCommonConfig::LoadRadios() {
  for (int i = 0; i < config::kModeRadios; ++i) {
    const char* name = config::kModeRadioNames[i];
    modeRadioPage_[i] = 1;
    GetSetupInt(&modeRadioPage_[i], Key("%sModeButtonPrintPage", name).c_str());
    modeRadios_[i] = std::make_unique<CCommonRadioButtonGroup>(GetSetupList(), name, ControlBack(), 2);
    for (int b = 0; b < 2; ++b)
      for (int s = 0; s < 2; ++s) modeRadios_[i]->SetPicture(TakePicture(modeRadioPage_[i]), b, s);
  }
  GetSetupInt(&voicePage_, "voicePrintPage");
  const int radios = ReadCount(*this, "expRadioNumber", 0, kMaxExtras);
  for (int i = 1; i <= radios; ++i) {
    Extra extra;
    GetSetupInt(&extra.page, NumberedKey("exp%dRadioPrintPage", i).c_str());
    // An extra radio has at least 2 buttons and at most kMaxRadioButtons.
    const int count = ReadCount(*this, NumberedKey("exp%dRadio", i).c_str(), 2, kMaxRadioButtons);
    extra.radio = std::make_unique<CCommonRadioButtonGroup>(GetSetupList(), NumberedKey("exp%dRadio", i).c_str(),
                                                            ControlBack(), count);
    for (int b = 0; b < extra.radio->GetCount(); ++b)
      for (int s = 0; s < 2; ++s) extra.radio->SetPicture(TakePicture(extra.page), b, s);
    extraRadios_.push_back(std::move(extra));
  }
  const int checks = ReadCount(*this, "expCheckNumber", 0, kMaxExtras);
  for (int i = 1; i <= checks; ++i) {
    Extra extra;
    GetSetupInt(&extra.page, NumberedKey("exp%dCheckPrintPage", i).c_str());
    extra.check = std::make_unique<CCommonCheckButton>(GetSetupList(), ControlBack(),
                                                       NumberedKey("exp%dCheck", i).c_str());
    for (int s = 0; s < 2; ++s) extra.check->SetPicture(TakePicture(extra.page), s);
    extraChecks_.push_back(std::move(extra));
  }
}

void CCommonConfig::LoadWindowSample() {
  // There is at least one window design. The sample flag defaults to designCount - 1, so with one
  // design the sample is off unless "windowPrintFlag" turns it on.
  windowSample_.designCount = game_ ? std::max(1, host_->GetConfigHelperValue()) : 1;
  windowSample_.flag = windowSample_.designCount - 1;
  GetSetupInt(&windowSample_.flag, "windowPrintFlag");
  GetSetupInt(&windowSample_.page, "windowPrintPage");
  GetSetupInt(&windowSample_.x, "windowPrintX");
  GetSetupInt(&windowSample_.y, "windowPrintY");
  const int lines = ReadCount(*this, "windowMessageNumber", 0, kMaxSampleLines);
  windowSample_.lines.assign(lines, nullptr);
  for (int i = 0; i < lines; ++i)
    GetSetupString(&windowSample_.lines[i], NumberedKey("windowMessage%d", i + 1).c_str());
  GetSetupInt(&windowSample_.messageX, "messagePrintX");
  GetSetupInt(&windowSample_.messageY, "messagePrintY");
  GetSetupInt(&windowSample_.messageNextX, "messageNextX");
  GetSetupInt(&windowSample_.messageNextY, "messageNextY");
  GetSetupInt(&windowSample_.messageSize, "messageFontSize");
  static constexpr const char* kParts[4] = {"R", "G", "B", "A"};
  for (int c = 0; c < 4; ++c) GetSetupInt(&windowSample_.messageColor[c], (std::string("messageColor") + kParts[c]).c_str());
  GetSetupString(&windowSample_.name, "nameWindowMessage");
  GetSetupInt(&windowSample_.nameX, "namePrintX");
  GetSetupInt(&windowSample_.nameY, "namePrintY");
  // The name line's font size and colour default to the message line's.
  windowSample_.nameSize = windowSample_.messageSize;
  GetSetupInt(&windowSample_.nameSize, "nameFontSize");
  for (int c = 0; c < 4; ++c) {
    windowSample_.nameColor[c] = windowSample_.messageColor[c];
    GetSetupInt(&windowSample_.nameColor[c], (std::string("nameColor") + kParts[c]).c_str());
  }
}

// --- Entry ---

void CCommonConfig::BeforeInit() {
  // page_ is 0-based and is clamped so it indexes pageBackground_ even after the page count
  // changed.
  if (mustStartPage1_) page_ = 0;
  page_ = std::clamp(page_, 0, pageMax_ - 1);
  if (backScriptFlag_) WritePageVar();
}

void CCommonConfig::WritePageVar() {
  // The variable receives the 1-based page; it is written only with the flag set, the variable
  // resolved and a game.
  if (pageNumberSetFlag_ && pageVar_ >= 0 && game_) game_.variables->SetVar(pageVar_, page_ + 1);
}

int CCommonConfig::Init() {
  // Problems with control pictures are reported on the first Init only.
  TellControlPictures();
  if (game_) game_.sound->StopAllSound();
  pageRequested_ = 0;
  if (!backScriptFlag_ && background_.Picture())
    background_.Picture()->LoadDWQ(picturekeys::SysPath(pageBackground_[page_]).c_str());
  pageButtons_.ReloadBackPicture();
  pageButtons_.SetBackPos();
  if (backScriptFlag_) WritePageVar();
  if (pageMode_ == 1 && pageButtons_.UpDown()) {
    pageButtons_.UpDown()->SetPageMax(pageMax_);
    pageButtons_.UpDown()->SetPage(page_);
    pageButtons_.ReloadUpDownPicture();
    pageButtons_.SetUpDownPos();
  }
  voiceButtons_.Init();
  SetBarsFromSettings();
  // The lock's low 8 bits disable extra radios 0..7 and bits 8..15 disable extra checks 0..7. Lock
  // 0x0102 disables radio 1 and check 0. Later extras are never locked.
  const int lock = game_ ? host_->GetConfigFlagB() : 0;
  for (int i = 0; i < static_cast<int>(extraRadios_.size()); ++i) {
    // Extra radio i shows system setting 300 + i.
    extraRadios_[i].radio->SetSelect(game_ ? game_.variables->GetSystemSetting(300 + i) : 0);
    if (i < 8) extraRadios_[i].radio->SetEnableAll((lock >> i) & 1 ? 0 : 1);
  }
  for (int i = 0; i < static_cast<int>(extraChecks_.size()); ++i) {
    CCommonCheckButton* check = extraChecks_[i].check.get();
    // Extra check i shows system setting 400 + i.
    check->SetState(game_ && game_.variables->GetSystemSetting(400 + i) ? 1 : 0);
    check->Init();
    if (i < 8) check->SetEnable((lock >> (i + 8)) & 1 ? 0 : 1);
  }
  ReloadPage();
  pressState_ = -1;
  if (pageButtons_.Back()) pageButtons_.Back()->Init();
  if (pageButtons_.Control() && pageMode_ == 1) pageButtons_.Control()->Init();
  if (tab_) tab_->SetSelect(page_);
  return 0;
}

void CCommonConfig::SetBarsFromSettings() {
  for (int k = 0; k < config::kBarKinds; ++k) {
    Bar& bar = bars_[k];
    if (bar.onOff) {
      // On/off button k (kinds 1..5) shows system setting 200 + k - 1, so 200..204.
      bar.onOff->SetState(game_ && game_.variables->GetSystemSetting(200 + k - 1) ? 1 : 0);
      bar.onOff->Init();
    }
    if (!bar.slider) continue;
    const int stored = game_ ? game_.variables->GetSystemSetting(config::BarSetting(k)) : 0;
    bar.slider->SetValue(config::BarShownValue(k, stored, volumeMin_, volumeMax_));
  }
  for (int i = 0; i < config::kModeRadios; ++i)
    modeRadios_[i]->SetSelect(game_ && game_.variables->GetSystemSetting(config::kModeRadioSettings[i]) ? 1 : 0);
}

// A look without a picture is left empty, so it is not drawn; the screen
// named each such key and file when it first opened, so the loader says
// nothing more of a missing one.
void CCommonConfig::ReloadCheck(CCommonMultiStateButton* check) const {
  if (!check) return;
  // Keeps the loader quiet about missing pictures while this object lives, since they were
  // reported when the screen first opened.
  const CQuietMissingPictures quiet;
  for (int s = 0; s < check->GetStateCount(); ++s) {
    CCommonButton* button = check->GetStateButton(s);
    if (!ReloadButtonPicture(button, nullptr) && button && button->GetPicture()) button->GetPicture()->Empty();
  }
}

void CCommonConfig::ReloadRadio(CCommonRadioButtonGroup* radio) const {
  if (!radio) return;
  for (int i = 0; i < radio->GetCount(); ++i) ReloadCheck(radio->GetItem(i));
}

// Pictures of every control of the current page.
void CCommonConfig::ReloadPage() {
  // Only controls on the current page reload. The tab row reloads whatever the page.
  for (int k = 0; k < config::kBarKinds; ++k)
    if (OnPage(bars_[k].page)) ReloadCheck(bars_[k].onOff.get());
  for (int i = 0; i < config::kModeRadios; ++i)
    if (OnPage(modeRadioPage_[i])) ReloadRadio(modeRadios_[i].get());
  for (auto& extra : extraRadios_)
    if (OnPage(extra.page)) ReloadRadio(extra.radio.get());
  for (auto& extra : extraChecks_)
    if (OnPage(extra.page)) ReloadCheck(extra.check.get());
  if (OnPage(voicePage_))
    for (int i = 0; i < voiceButtons_.GetCount(); ++i) voiceButtons_.Reload(i);
  if (tab_) ReloadRadio(tab_.get());
}

void CCommonConfig::ChangePage() {
  // The requested page is clamped like page_ in BeforeInit.
  page_ = std::clamp(requestedPage_, 0, pageMax_ - 1);
  pageRequested_ = 0;
  if (!backScriptFlag_ && background_.Picture())
    background_.Picture()->LoadDWQ(picturekeys::SysPath(pageBackground_[page_]).c_str());
  // In up/down mode the control is moved to the new page; otherwise only the back button is reset.
  if (pageMode_ == 1 && pageButtons_.UpDown()) {
    pageButtons_.UpDown()->SetPage(page_);
    pageButtons_.Control()->Init();
  } else if (pageButtons_.Back()) {
    pageButtons_.Back()->Init();
  }
  if (tab_) tab_->SetSelect(page_);
  ReloadPage();
  pressState_ = -1;
  if (backScriptFlag_) {
    WritePageVar();
    // The back script restarts only if "changePageRestartScriptFlag" is set.
    if (changePageRestartScript_ && game_) game_.backScript->ResetBackScript();
  }
  CScreenBuffer::SetFullRedraw(0);
}

void CCommonConfig::UpdateWindowModeButtons() {
  CCommonRadioButtonGroup* radio = modeRadios_[0].get();
  if (!radio) return;
  // The first mode radio follows system setting 4 and reloads only when its page is shown.
  radio->SetSelect(game_ && game_.variables->GetSystemSetting(4) ? 1 : 0);
  if (OnPage(modeRadioPage_[0])) ReloadRadio(radio);
}

int CCommonConfig::PrintEnterScreen() { return Print(); }

int CCommonConfig::GetVoiceOffButton(int chara) const { return voiceButtons_.GetButtonOf(chara); }

// --- The controls' pictures ---

namespace config {

bool SysPictureFound(const std::string& name) { return PictureFileFound(picturekeys::SysPath(name).c_str()); }

// Builds one message per control whose picture cannot be drawn. An empty name means the key was
// not set. A found file gives no message. A missing file is reported one way for buttons and
// another for bars, where a click still works.
std::vector<std::string> ControlPictureProblems(const std::vector<ControlPicture>& controls,
                                                const std::function<bool(const std::string&)>& found) {
  std::vector<std::string> lines;
  for (const ControlPicture& c : controls) {
    const std::string key = "\"" + c.key + "\"";
    const std::string look = c.look.empty() ? "" : " " + c.look;
    if (c.name.empty()) {
      lines.push_back(key + " is not set, so " + c.what + " has no picture" + look + ": " +
                      (c.button ? "it is not drawn" + look + " (a " + std::to_string(c.w) + " x " +
                                      std::to_string(c.h) + " button at (" + std::to_string(c.x) + ", " +
                                      std::to_string(c.y) + "))"
                                : std::string("it is not drawn, though a click where it stands still moves it")));
      continue;
    }
    if (found(c.name)) continue;
    const std::string missing = "the picture \"" + c.name + "\"";
    const std::string file = " (dwq/sys/" + c.name + ".dwq)";
    if (c.button) {
      lines.push_back(key + " names " + missing + ", which the game does not have" + file + ": " + c.what +
                      " is not drawn" + look);
      continue;
    }
    lines.push_back(c.what + " is drawn from " + missing + " (" + (c.keySet ? key : key + " is not set") +
                    "), which the game does not have" + file +
                    ": it is not drawn, though a click where it stands still moves it");
  }
  return lines;
}

std::string WindowSampleProblem(int x, int y, int w, int h, int screenW, int screenH) {
  // 64-bit sums keep x + w from overflowing. With x 700, width 200 and a screen 800 wide, right is
  // 900 and the message is returned.
  const int64_t right = int64_t{x} + w, bottom = int64_t{y} + h;
  if (x >= 0 && y >= 0 && right <= screenW && bottom <= screenH) return "";
  return "the window sample (\"windowPrintFlag\") draws the whole message window, " + std::to_string(w) + " x " +
         std::to_string(h) + " pixels (the picture of init/messageWindow), at (\"windowPrintX\" " +
         std::to_string(x) + ", \"windowPrintY\" " + std::to_string(y) + "), so it reaches (" + std::to_string(right) +
         ", " + std::to_string(bottom) + ") on a screen of " + std::to_string(screenW) + " x " +
         std::to_string(screenH) + ": the part outside the screen is not shown; place it where the whole window fits";
}

}  // namespace config

std::vector<config::ControlPicture> CCommonConfig::ControlPictures() const {
  std::vector<config::ControlPicture> controls;
  // Only controls on pages 1..pageMax_ are listed, since other pages are never shown.
  const auto shown = [&](int page) { return page >= 1 && page <= pageMax_; };
  // A button's pictures: one entry for its looks when one key names them
  // all, else one for each look (a state takes the key of the state before
  // it, or of the button before it, unless it sets its own).
  static constexpr const char* kSwitchLooks[2] = {"while off", "while on"};
  static constexpr const char* kRadioLooks[2] = {"while not chosen", "while chosen"};
  const auto button = [&](const std::string& what, const CCommonMultiStateButton* b, const char* const* looks) {
    // Buttons that do not exist or lack a first state setup are left out.
    if (!b || !b->GetExist() || !b->GetStateSetup(0)) return;
    std::vector<std::string> keys;
    for (int s = 0; s < b->GetStateCount(); ++s) {
      const std::string& named = b->GetStateSetup(s)->fileNameKey;
      if (!named.empty())
        keys.push_back(named);
      else  // no key names one: the first state's own key is the one to set
        keys.push_back(s > 0 ? keys[s - 1] : std::string(b->GetStateSetup(0)->GetName()) + "Filename");
    }
    // If every state names the same key, for example both "okFilename", one entry with no look
    // covers the button.
    const bool oneKey = std::all_of(keys.begin(), keys.end(), [&](const std::string& k) { return k == keys[0]; });
    for (int s = 0; s < (oneKey ? 1 : b->GetStateCount()); ++s) {
      const CCommonButtonSetup* setup = b->GetStateSetup(s);
      config::ControlPicture c;
      c.what = what;
      c.key = keys[s];
      const char* file = b->GetFilename(s);
      c.name = file ? file : "";
      c.keySet = !c.name.empty();
      c.button = true;
      const CCommonButton* state = b->GetStateButton(s);
      const platform::Point at = state ? state->GetPrintXY() : platform::Point{setup->printX, setup->printY};
      c.x = at.x;
      c.y = at.y;
      c.w = setup->sizeX;
      c.h = setup->sizeY;
      // Looks are named only for the first two states.
      if (!oneKey && s < 2) c.look = looks[s];
      controls.push_back(std::move(c));
    }
  };
  const auto radio = [&](const std::string& what, const CCommonRadioButtonGroup* group) {
    for (int i = 0; group && i < group->GetCount(); ++i)
      button(what + "'s button " + std::to_string(i + 1), group->GetItem(i), kRadioLooks);
  };
  for (int k = 0; k < config::kBarKinds; ++k) {
    const Bar& bar = bars_[k];
    if (!bar.slider || !shown(bar.page)) continue;
    const std::string what = std::string("the \"") + config::kBarNames[k] + "\" bar";
    // The bar's own picture entry: what, key, file and whether the key was set.
    controls.push_back({what, picturekeys::FilledKey(picturekeys::kConfigBarPicture, config::kBarNames[k]),
                        barFiles_[k], barFileSet_[k]});
    button(what + "'s on/off button", bar.onOff.get(), kSwitchLooks);
  }
  for (int i = 0; i < config::kModeRadios; ++i)
    if (shown(modeRadioPage_[i]))
      radio(std::string("the \"") + config::kModeRadioNames[i] + "\" radio", modeRadios_[i].get());
  for (size_t i = 0; i < extraRadios_.size(); ++i)
    if (shown(extraRadios_[i].page)) radio("extra radio " + std::to_string(i + 1), extraRadios_[i].radio.get());
  for (size_t i = 0; i < extraChecks_.size(); ++i)
    if (shown(extraChecks_[i].page))
      button("extra check " + std::to_string(i + 1), extraChecks_[i].check.get(), kSwitchLooks);
  if (shown(voicePage_)) {
    const CConfigVoiceButtons& voices = voiceButtons_;
    for (int i = 0; i < voices.GetCount(); ++i)
      button("voice button " + std::to_string(i + 1), voices.GetButton(i), kSwitchLooks);
    if (voices.HasBars() && voices.GetCount() > 0)
      controls.push_back({"the voice buttons' volume bars", picturekeys::kConfigVoiceBar.key,
                          voices.GetBarFile() ? voices.GetBarFile() : "", voices.GetBarFile() != nullptr});
  }
  // The tabs are listed regardless of page, since they show on every page.
  if (tab_) radio("the page tabs", tab_.get());
  return controls;
}

bool CCommonConfig::GetWindowSamplePlace(int* x, int* y) const {
  // The window sample has a place only when it is switched on and its page exists.
  if (!windowSample_.flag || windowSample_.page < 1 || windowSample_.page > pageMax_) return false;
  *x = windowSample_.x;
  *y = windowSample_.y;
  return true;
}

// An emptied list is told as such (modebase/neededkeys.h), not control by
// control.
void CCommonConfig::TellControlPictures() {
  // Runs once per object and only with a game. An empty or missing setup list gets no messages
  // here.
  if (toldControlPictures_ || !game_) return;
  toldControlPictures_ = true;
  if (!GetSetupList() || GetSetupList()->GetCount() == 0) return;
  std::vector<std::string> lines = config::ControlPictureProblems(ControlPictures(), config::SysPictureFound);
  int x = 0, y = 0, w = 0, h = 0;
  if (GetWindowSamplePlace(&x, &y) && host_->GetMessageWindowSize(&w, &h)) {
    const std::string sample =
        config::WindowSampleProblem(x, y, w, h, CScreenBuffer::GetWidth(), CScreenBuffer::GetHeight());
    if (!sample.empty()) lines.push_back(sample);
  }
  for (const std::string& line : lines)
    platform::ErrorOutput((CNameList::InitFileShown(setupName_.c_str()) + ": " + line).c_str());
}

// --- Test access ---

CCommonSlider* CCommonConfig::GetBar(int kind) const {
  // A kind or index out of range gives null rather than indexing past the arrays.
  return kind >= 0 && kind < config::kBarKinds ? bars_[kind].slider.get() : nullptr;
}
CCommonCheckButton* CCommonConfig::GetSwitch(int kind) const {
  return kind >= 0 && kind < config::kBarKinds ? bars_[kind].onOff.get() : nullptr;
}
CCommonRadioButtonGroup* CCommonConfig::GetModeRadio(int i) const {
  return i >= 0 && i < config::kModeRadios ? modeRadios_[i].get() : nullptr;
}
CCommonRadioButtonGroup* CCommonConfig::GetExtraRadio(int i) const {
  return i >= 0 && i < static_cast<int>(extraRadios_.size()) ? extraRadios_[i].radio.get() : nullptr;
}
CCommonCheckButton* CCommonConfig::GetExtraCheck(int i) const {
  return i >= 0 && i < static_cast<int>(extraChecks_.size()) ? extraChecks_[i].check.get() : nullptr;
}
