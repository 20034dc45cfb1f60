// CCommonConfig: the per-character voice buttons with their volume bars,
// and the samples the bars play.
#include <algorithm>
#include <cstdio>
#include <string>

#include "services/screenservices.h"
#include "modebase/picturekeys.h"
#include "services/soundservices.h"
#include "services/variableservices.h"
#include "input/inputstatus.h"
#include "graphics/picture.h"
#include "graphics/pictureloader.h"
#include "mode/config.h"
#include "platform/system.h"
#include "mode/modekeys.h"
#include "setup/namelist.h"
#include "widget/commonbutton.h"
#include "widget/commonbuttonsetup.h"
#include "widget/multistatebutton.h"
#include "widget/slider.h"

namespace {

// Bounds both character voice volume limits to -15..15.
constexpr int kCharaVolumeLimit = 15;

using config::Key;

// The eight alternate sounds, by state (off, on) and kind (click, refused,
// enter, leave).
constexpr const char* kAlternateKeys[8] = {
    "voiceVoiceChangeVoiceOffClick%d", "voiceVoiceChangeVoiceOffCannot%d", "voiceVoiceChangeVoiceOffEnter%d",
    "voiceVoiceChangeVoiceOffExit%d",  "voiceVoiceChangeVoiceOnClick%d",   "voiceVoiceChangeVoiceOnCannot%d",
    "voiceVoiceChangeVoiceOnEnter%d",  "voiceVoiceChangeVoiceOnExit%d"};

// Kinds 0..3 are click, refused, enter and leave; any other kind gives the leave sound.
int OwnSound(const CCommonButton* button, int kind) {
  if (!button) return 0;
  switch (kind) {
    case 0: return button->GetClickSound();
    case 1: return button->GetBadSound();
    case 2: return button->GetEnterSound();
    default: return button->GetExitSound();
  }
}

// Per-kind sample defaults.
constexpr int kIsVoice[config::kBarKinds] = {1, 0, 0, 0, 0, 0, 0, 1};
constexpr int kFull[config::kBarKinds] = {4, 100, 100, 100, 100, 100, 100, 4};

}  // namespace

// The volume range is read even when no buttons are made. Raising max to min keeps the bar span
// non-negative: min 5 with max -3 gives max 5 and a span of 0.
void CCommonConfig::LoadVoiceButtons() {
  int flag = 1;
  GetSetupInt(&flag, "voiceCutButtonFlag");
  const int count = ReadCount(*this, "voiceCutButtonNumber", 0, kMaxVoiceButtons);
  GetSetupInt(&charaVolumeFlag_, "charaVoiceVolumeFlag");
  GetSetupInt(&charaVolumeMin_, "charaVoiceVolumeMin");
  GetSetupInt(&charaVolumeMax_, "charaVoiceVolumeMax");
  charaVolumeMin_ = std::clamp(charaVolumeMin_, -kCharaVolumeLimit, kCharaVolumeLimit);
  charaVolumeMax_ = std::clamp(charaVolumeMax_, -kCharaVolumeLimit, kCharaVolumeLimit);
  charaVolumeMax_ = std::max(charaVolumeMax_, charaVolumeMin_);
  // With "voiceCutButtonFlag" 0 or no buttons counted, voices_ stays empty and GetVoiceOffButton
  // maps each character to itself.
  if (!flag || count == 0) return;

  GetSetupInt(&nameChangeFlag_, "voiceNameChangeFlag");
  GetSetupInt(&voiceChangeFlag_, "voiceVoiceChangeFlag");
  GetSetupInt(&checkAppearFlag_, "voiceCutButtonCheckAppearFlag");
  // Defaults lay the grid out 5 columns wide, 100 pixels apart, with rows 30 pixels apart.
  int grid = 0, originX = 0, originY = 0, nextX = 100, nextY = 30, numberX = 5, numberY = 0;
  GetSetupInt(&grid, "voiceAutoLineSetFlag");
  GetSetupInt(&originX, "voiceAutoLinePrintX");
  GetSetupInt(&originY, "voiceAutoLinePrintY");
  GetSetupInt(&nextX, "voiceAutoLineNextX");
  GetSetupInt(&nextY, "voiceAutoLineNextY");
  GetSetupInt(&numberX, "voiceAutoLineNumberX");
  GetSetupInt(&numberY, "voiceAutoLineNumberY");
  const char* barFile = nullptr;
  GetSetupString(&barFile, picturekeys::kConfigVoiceBar.key);
  charaVolumeFile_ = barFile;
  CPicture* barPicture = barFile && game_ ? game_.screen->LoadSystemPicture(barFile, 0) : nullptr;
  int barX = 0, barY = 30, barW = 200, barH = 20;
  GetSetupInt(&barX, "charaVolumePrintX");
  GetSetupInt(&barY, "charaVolumePrintY");
  GetSetupInt(&barW, "charaVolumeSizeX");
  GetSetupInt(&barH, "charaVolumeSizeY");
  GetSetupInt(&customFlag_, "voiceCutButtonCustomFlag");

  int runningChara = 0;
  const CCommonButtonSetup* previous = nullptr;
  for (int i = 0; i < count; ++i) {
    Voice voice;
    const int n = i + 1;
    // The button before it passes the setup of its on state (state 1) to each new button's
    // constructor.
    voice.button = std::make_unique<CCommonCheckButton>(GetSetupList(), ControlBack(),
                                                        Key("voice%dButton", n).c_str(), nullptr, previous);
    previous = voice.button->GetStateSetup(1);
    if (grid) {
      int column = 0, row = 0;
      config::GridCell(i, numberX, numberY, &column, &row);
      // A column of -1 (both grid counts 0) keeps the place the list itself gives.
      if (column >= 0) voice.button->SetPrintXY(originX + column * nextX, originY + row * nextY, -1);
    }
    CPicture* picture = TakePicture(voicePage_);
    voice.button->SetPicture(picture, -1);
    if (charaVolumeFlag_) {
      const platform::Point at = voice.button->GetStateButton(0)->GetPrintXY();
      // The bar runs from 0 to max - min and sits at the state-0 button's place plus barX and
      // barY. With min -5 and max 5 there are 10 steps, and bar value 0 stands for -5.
      voice.bar = std::make_unique<CCommonSlider>(barPicture, charaVolumeMax_ - charaVolumeMin_, at.x + barX,
                                                  at.y + barY, barW, barH, 0, 0, 1, ControlBack(), 0);
    }
    if (nameChangeFlag_) {
      const char* name = nullptr;
      if (GetSetupString(&name, Key("voiceNameChangeVar%d", n).c_str()) && game_)
        voice.nameVar = game_.variables->GetVarNumber(name);
    }
    // sounds holds 16 entries at set*8 + s*4 + kind: set 0 is the button's own sounds, and set 1
    // uses an alternate where one is 1 or more. The on-state enter alternate sits at 8 + 4 + 2 =
    // 14.
    for (int set = 0; set < 2; ++set)
      for (int s = 0; s < 2; ++s)
        for (int kind = 0; kind < 4; ++kind) {
          int sound = OwnSound(voice.button->GetStateButton(s), kind);
          if (set == 1) {
            int alternate = 0;
            GetSetupInt(&alternate, Key(kAlternateKeys[s * 4 + kind], n).c_str());
            if (alternate >= 1) sound = alternate;
          }
          voice.sounds[set * 8 + s * 4 + kind] = sound;
        }
    // A sound variable is chosen only when some alternate is set. Without its own key it shares
    // the name variable, and it stays below 0 when neither exists.
    if (voiceChangeFlag_) {
      bool any = false;
      for (const char* key : kAlternateKeys) {
        int alternate = 0;
        GetSetupInt(&alternate, Key(key, n).c_str());
        any = any || alternate > 0;
      }
      if (any) {
        const char* name = nullptr;
        if (!GetSetupString(&name, Key("voiceVoiceChangeVar%d", n).c_str()))
          voice.soundVar = voice.nameVar;
        else if (game_)
          voice.soundVar = game_.variables->GetVarNumber(name);
      }
    }
    if (customFlag_) {
      // In custom mode characters are numbered across buttons, each defaulting to one more than
      // the last. Button 1 with two characters gives 1 and 2; if button 2's first is set to 7, the
      // next defaults to 8.
      const int charas = ReadCount(*this, Key("voiceOffNumberByButton%d", n).c_str(), 1, kMaxCharasPerButton);
      for (int j = 1; j <= charas; ++j) {
        ++runningChara;
        char key[64];
        std::snprintf(key, sizeof key, "voiceOffButton%dchara%d", n, j);
        GetSetupInt(&runningChara, key);
        voice.charas.push_back(runningChara);
      }
    }
    voices_.push_back(std::move(voice));
  }
}

// The first button whose list holds the character wins. A character no button lists maps to its
// own number.
int CCommonConfig::GetVoiceOffButton(int chara) const {
  if (!customFlag_) return chara;
  for (int i = 0; i < static_cast<int>(voices_.size()); ++i) {
    const auto& charas = voices_[i].charas;
    if (std::find(charas.begin(), charas.end(), chara) != charas.end()) return i + 1;
  }
  return chara;
}

void CCommonConfig::InitVoiceButtons() {
  for (int i = 0; i < static_cast<int>(voices_.size()); ++i) {
    Voice& voice = voices_[i];
    int shown = 1;
    // In appear mode a plain button is shown by the system flag of its own number, and a custom
    // button by the flag of any character it lists.
    if (checkAppearFlag_ && game_) {
      if (!customFlag_) {
        shown = host_->CheckSystemFlag(i + 1) ? 1 : 0;
      } else {
        shown = 0;
        for (int chara : voice.charas) shown = shown || host_->CheckSystemFlag(chara);
      }
    }
    voice.button->SetExist(shown);
    // Only shown buttons take a state: 1 while the host's voice flag for index i is set.
    if (shown) voice.button->SetState(game_ && host_->GetCharaVoiceFlag(i) ? 1 : 0);
    voice.button->Init();
    // Setting 500+i is stored in min..max. The bar shows it minus min, held to the span: min -5
    // with stored 2 gives bar 7.
    if (voice.bar && game_) voice.bar->SetValue(std::clamp(game_.variables->GetSystemSetting(500 + i) - charaVolumeMin_, 0,
                                                           charaVolumeMax_ - charaVolumeMin_));
    if (voiceChangeFlag_) {
      // The alternate set (1) applies while the sound variable's value is above 0, and it is
      // written into both state buttons.
      const int set = voice.soundVar >= 0 && game_ && game_.variables->GetVar(voice.soundVar) > 0 ? 1 : 0;
      for (int s = 0; s < 2; ++s) {
        CCommonButton* button = voice.button->GetStateButton(s);
        if (!button) continue;
        const int* sounds = &voice.sounds[set * 8 + s * 4];
        button->SetClickSound(sounds[0]);
        button->SetBadSound(sounds[1]);
        button->SetEnterSound(sounds[2]);
        button->SetExitSound(sounds[3]);
      }
    }
  }
}

// The state's picture, "_<n>" added while the button's name variable is
// above 0.
void CCommonConfig::ReloadVoiceButton(int i) const {
  if (!OnPage(voicePage_)) return;
  const Voice& voice = voices_[i];
  const int state = voice.button->GetState();
  CPicture* picture = voice.button->GetPicture(state);
  const char* name = voice.button->GetFilename(state);
  if (!picture) return;
  // A look without its picture is not drawn (the screen named the key when
  // it first opened), rather than a piece of what the picture held before.
  if (!name || !*name) {
    picture->Empty();
    return;
  }
  // A name "v1on" with the name variable at 2 loads "sys\\v1on_2".
  std::string path = std::string("sys\\") + name;
  const int value = nameChangeFlag_ && voice.nameVar >= 0 && game_ ? game_.variables->GetVar(voice.nameVar) : 0;
  if (value > 0) {
    path += '_';
    path += std::to_string(value);
  }
  // The plain name was looked for when the screen first opened; a
  // variant's is told by the loader.
  int loaded = 0;
  if (value > 0) {
    loaded = picture->LoadDWQ(path.c_str());
  } else {
    const CQuietMissingPictures quiet;
    loaded = picture->LoadDWQ(path.c_str());
  }
  if (!loaded) picture->Empty();
}

void CCommonConfig::CalcuVoiceButtons(bool mouse) {
  const CMouseStatus* status = mouse && input_ ? input_->GetMouseStatus() : nullptr;
  for (int i = 0; i < static_cast<int>(voices_.size()); ++i) {
    Voice& voice = voices_[i];
    const bool exists = voice.button->GetExist() != 0;
    if (voice.bar && exists) {
      const int before = voice.bar->GetValue();
      const int value = voice.bar->Calcu(status);
      if (value >= 0) {
        // Stores the bar value plus min: bar 7 with min -5 stores 2.
        if (value != before && game_) game_.variables->SetSystemSetting(500 + i, value + charaVolumeMin_);
        // Once a click or drag ends, the opposite state's click sound is played with the current
        // state's volume type.
        if (!voice.bar->CheckDrag()) {
          const int state = voice.button->GetState();
          const CCommonButton* opposite = voice.button->GetStateButton(1 - state);
          const CCommonButton* current = voice.button->GetStateButton(state);
          if (opposite && current && opposite->GetClickSound() > 0 && game_)
            game_.sound->PlaySystemSe(opposite->GetClickSound() - 1, current->GetVolumeType());
        }
      }
    }
    const int a = CheckButtonResult(voice.button->Calcu(mouse ? input_ : nullptr));
    if (a < 0) continue;
    // The result is the state it had when decided, so both the host flag and the shown state
    // become the other state. The picture is reloaded before Init.
    if (game_) host_->SetCharaVoiceFlag(i, a ? 0 : 1);
    voice.button->SetState(a ? 0 : 1);
    ReloadVoiceButton(i);
    voice.button->Init();
  }
}

void CCommonConfig::PrintVoiceButtons(int full) {
  for (auto& voice : voices_) {
    voice.button->Print();
    // A bar is drawn only beside a button that exists, matching CalcuVoiceButtons, which ignores
    // it otherwise.
    if (voice.bar && voice.button->GetExist()) voice.bar->Print(full, 0);
  }
}

// --- Samples ---

void CCommonConfig::LoadSamples() {
  GetSetupInt(&samples_.extSe, "extSeFlag");
  GetSetupInt(&samples_.sameBuffer, "voiceSameBufferFlag");
  for (int k = 0; k < config::kBarKinds; ++k) {
    const char* name = config::kBarNames[k];
    Sample& sample = samples_.rows[k];
    const config::SampleRange range = config::ReadSampleRange(*this, k);
    // Only the first entry and division count of the range are kept on the row.
    sample.first = range.first;
    sample.divisions = range.divisions;
    sample.isVoice = kIsVoice[k];
    sample.full = kFull[k];
    if (k == 0) GetSetupInt(&sample.isVoice, "messageIsVoice");
    GetSetupInt(&sample.isVoice, Key("%sIsVoice", name).c_str());
    GetSetupInt(&sample.full, Key("%sVolumeMax", name).c_str());
  }
  if (!samples_.extSe) return;
  samples_.list = std::make_unique<CNameList>();
  // A list emptied or cut short leaves bars silent: told once, here.
  if (!samples_.list->Load("mok\\configSe.xtx", false, false)) return;
  for (int k = 0; k < config::kBarKinds; ++k) {
    const std::string problem = config::SampleRangeProblem(
        k, {samples_.rows[k].first, samples_.rows[k].divisions}, GetSampleListCount());
    if (!problem.empty()) platform::ErrorOutput(("mok/configSe.xtx: " + problem).c_str());
  }
}

int CCommonConfig::GetSampleListCount() const { return samples_.list ? samples_.list->GetCount() / 2 : 0; }

void CCommonConfig::PlaySampleSound(int kind, int value) {
  if (kind < 0 || kind >= config::kBarKinds || !game_) return;
  const Sample& sample = samples_.rows[kind];
  // first is 1-based, so 0 (none) is passed on as -1.
  const int entry = config::SampleEntry(sample.first - 1, sample.divisions, sample.full, value);
  if (entry < 0 || entry >= GetSampleListCount()) return;
  const char* file = samples_.list->GetName(2 * entry);
  if (!file) return;
  if (sample.isVoice == 1) {
    game_.sound->PlaySystemVoiceFile(file, 0, samples_.sameBuffer);
  } else {
    // Only kind 3 plays with an offset: setting 103 minus setting 101.
    const int offset = kind == 3 ? game_.variables->GetSystemSetting(103) - game_.variables->GetSystemSetting(101) : 0;
    game_.sound->PlaySeFile(file, offset);
  }
}
