// CConfigVoiceButtons: the configuration screen's per-character voice
// buttons with their volume bars.
#include "mode/configvoicebuttons.h"

#include <algorithm>
#include <string>

#include "services/confighost.h"
#include "services/screenservices.h"
#include "services/soundservices.h"
#include "services/variableservices.h"
#include "modebase/picturekeys.h"
#include "input/inputstatus.h"
#include "graphics/picture.h"
#include "graphics/pictureloader.h"
#include "mode/config.h"
#include "platform/system.h"
#include "setup/setuplist.h"
#include "mode/modekeys.h"
#include "widget/commonbutton.h"
#include "widget/commonbuttonsetup.h"
#include "widget/multistatebutton.h"
#include "widget/slider.h"

namespace {

// Load clamps both ends of the character volume range to this bound on either side, so a bar never
// spans more than 30 steps.
constexpr int kCharaVolumeLimit = 15;

using config::Key;

// The eight alternate sounds, by state (off, on) and kind (click, refused,
// enter, leave).
constexpr const char* kAlternateKeys[8] = {
    "voiceVoiceChangeVoiceOffClick%d", "voiceVoiceChangeVoiceOffCannot%d", "voiceVoiceChangeVoiceOffEnter%d",
    "voiceVoiceChangeVoiceOffExit%d",  "voiceVoiceChangeVoiceOnClick%d",   "voiceVoiceChangeVoiceOnCannot%d",
    "voiceVoiceChangeVoiceOnEnter%d",  "voiceVoiceChangeVoiceOnExit%d"};

// Gives one of a button's own sounds by kind: 0 click, 1 refused, 2 enter, any other value exit. A
// null state button gives 0, and Init sets that 0 as the sound.
int OwnSound(const CCommonButton* button, int kind) {
  if (!button) return 0;
  switch (kind) {
    case 0: return button->GetClickSound();
    case 1: return button->GetBadSound();
    case 2: return button->GetEnterSound();
    default: return button->GetExitSound();
  }
}

}  // namespace

CConfigVoiceButtons::CConfigVoiceButtons() = default;
CConfigVoiceButtons::~CConfigVoiceButtons() = default;

// Load reads the volume keys before the early return, so GetVolumeMin, GetVolumeMax and HasBars
// hold even when no buttons are made. Other per-button keys are read only when buttons follow.
// Each local is given its default first, so a key the list does not name keeps that default.
void CConfigVoiceButtons::Load(const CCommonGeneral& list, const Roles& game, CConfigHost* host, CPicture* back,
                               const std::function<CPicture*()>& takePicture) {
  game_ = game;
  host_ = host;
  int flag = 1;
  list.GetSetupInt(&flag, "voiceCutButtonFlag");
  const int count = ReadCount(list, "voiceCutButtonNumber", 0, kMaxButtons);
  list.GetSetupInt(&volumeFlag_, "charaVoiceVolumeFlag");
  list.GetSetupInt(&volumeMin_, "charaVoiceVolumeMin");
  list.GetSetupInt(&volumeMax_, "charaVoiceVolumeMax");
  // Clamped first, then the maximum is raised to the minimum. For example, min -20 and max 5
  // become -15..5, a bar of 20 steps; min 10 and max 3 become 10..10, a bar of 0 steps.
  volumeMin_ = std::clamp(volumeMin_, -kCharaVolumeLimit, kCharaVolumeLimit);
  volumeMax_ = std::clamp(volumeMax_, -kCharaVolumeLimit, kCharaVolumeLimit);
  volumeMax_ = std::max(volumeMax_, volumeMin_);
  // Returning here leaves voices_ empty, so Init, Calcu and Print do nothing.
  if (!flag || count == 0) return;

  list.GetSetupInt(&nameChangeFlag_, "voiceNameChangeFlag");
  list.GetSetupInt(&voiceChangeFlag_, "voiceVoiceChangeFlag");
  list.GetSetupInt(&checkAppearFlag_, "voiceCutButtonCheckAppearFlag");
  int grid = 0, originX = 0, originY = 0, nextX = 100, nextY = 30, numberX = 5, numberY = 0;
  list.GetSetupInt(&grid, "voiceAutoLineSetFlag");
  list.GetSetupInt(&originX, "voiceAutoLinePrintX");
  list.GetSetupInt(&originY, "voiceAutoLinePrintY");
  list.GetSetupInt(&nextX, "voiceAutoLineNextX");
  list.GetSetupInt(&nextY, "voiceAutoLineNextY");
  list.GetSetupInt(&numberX, "voiceAutoLineNumberX");
  list.GetSetupInt(&numberY, "voiceAutoLineNumberY");
  const char* barFile = nullptr;
  list.GetSetupString(&barFile, picturekeys::kConfigVoiceBar.key);
  barFile_ = barFile;
  // One bar picture is loaded and shared by every slider. It is null when the list names no file
  // or there is no game.
  CPicture* barPicture = barFile && game_ ? game_.screen->LoadSystemPicture(barFile, 0) : nullptr;
  int barX = 0, barY = 30, barW = 200, barH = 20;
  list.GetSetupInt(&barX, "charaVolumePrintX");
  list.GetSetupInt(&barY, "charaVolumePrintY");
  list.GetSetupInt(&barW, "charaVolumeSizeX");
  list.GetSetupInt(&barH, "charaVolumeSizeY");
  list.GetSetupInt(&customFlag_, "voiceCutButtonCustomFlag");

  // The custom table's characters are numbered across all buttons. Each entry defaults to one more
  // than the entry before it, even the previous button's last. For example, two unnamed entries on
  // button 1 give 1 and 2; if button 2's first key says 10, its next unnamed entry is 11.
  int runningChara = 0;
  const CCommonButtonSetup* previous = nullptr;
  for (int i = 0; i < count; ++i) {
    Voice voice;
    const int n = i + 1;
    // Each button is built with the state-1 setup of the button before it; the first gets null.
    voice.button = std::make_unique<CCommonCheckButton>(list.GetSetupList(), back,
                                                        NumberedKey("voice%dButton", n).c_str(), nullptr, previous);
    previous = voice.button->GetStateSetup(1);
    if (grid) {
      int column = 0, row = 0;
      config::GridCell(i, numberX, numberY, &column, &row);
      // A negative column keeps the position from the button's own setup. Otherwise, with originX
      // 0 and nextX 100, column 2 prints at x 200.
      if (column >= 0) voice.button->SetPrintXY(originX + column * nextX, originY + row * nextY, -1);
    }
    // takePicture is called once per button in order, so the caller's pictures pair with buttons
    // by index.
    CPicture* picture = takePicture();
    voice.button->SetPicture(picture, -1);
    if (volumeFlag_) {
      // The bar is placed from the state-0 button's position, so this must follow the grid
      // placement. Its range is max minus min: -15..15 gives 30.
      const platform::Point at = voice.button->GetStateButton(0)->GetPrintXY();
      voice.bar = std::make_unique<CCommonSlider>(barPicture, volumeMax_ - volumeMin_, at.x + barX, at.y + barY, barW,
                                                  barH, 0, 0, 1, back, 0);
    }
    if (nameChangeFlag_) {
      const char* name = nullptr;
      // nameVar stays -1 when the key is missing or there is no game, and Reload then adds no
      // variant suffix.
      if (list.GetSetupString(&name, NumberedKey("voiceNameChangeVar%d", n).c_str()) && game_)
        voice.nameVar = game_.variables->GetVarNumber(name);
    }
    // sounds holds set 0, the button's own sounds for both states, and then set 1, where an
    // alternate key of 1 or more replaces the sound. The index is set*8 + s*4 + kind: set 1, state
    // 0, enter is 10.
    for (int set = 0; set < 2; ++set)
      for (int s = 0; s < 2; ++s)
        for (int kind = 0; kind < 4; ++kind) {
          int sound = OwnSound(voice.button->GetStateButton(s), kind);
          if (set == 1) {
            int alternate = 0;
            // kAlternateKeys lists the off keys at 0-3 and the on keys at 4-7, so s*4+kind picks
            // the matching key.
            list.GetSetupInt(&alternate, NumberedKey(kAlternateKeys[s * 4 + kind], n).c_str());
            if (alternate >= 1) sound = alternate;
          }
          voice.sounds[set * 8 + s * 4 + kind] = sound;
        }
    if (voiceChangeFlag_) {
      bool any = false;
      for (const char* key : kAlternateKeys) {
        int alternate = 0;
        list.GetSetupInt(&alternate, NumberedKey(key, n).c_str());
        any = any || alternate > 0;
      }
      // soundVar is set only when some alternate key is above 0; otherwise it stays -1 and Init
      // always uses set 0. Without its own variable key it shares nameVar, which may itself be -1.
      if (any) {
        const char* name = nullptr;
        if (!list.GetSetupString(&name, NumberedKey("voiceVoiceChangeVar%d", n).c_str()))
          voice.soundVar = voice.nameVar;
        else if (game_)
          voice.soundVar = game_.variables->GetVarNumber(name);
      }
    }
    if (customFlag_) {
      const int charas = ReadCount(list, NumberedKey("voiceOffNumberByButton%d", n).c_str(), 1, kMaxCharasPerButton);
      for (int j = 1; j <= charas; ++j) {
        ++runningChara;
        // An existing key overwrites runningChara, so an explicit number also becomes the base for
        // the next default.
        list.GetSetupInt(&runningChara, NumberedKey("voiceOffButton%dchara%d", n, j).c_str());
        voice.charas.push_back(runningChara);
      }
    }
    voices_.push_back(std::move(voice));
  }
}

void CConfigVoiceButtons::Release() { voices_.clear(); }

// The scan returns the first button whose table lists the character, so a character listed twice
// belongs to the lower button. Without the custom flag the mapping is the identity.
int CConfigVoiceButtons::GetButtonOf(int chara) const {
  if (!customFlag_) return chara;
  for (int i = 0; i < static_cast<int>(voices_.size()); ++i) {
    const auto& charas = voices_[i].charas;
    if (std::find(charas.begin(), charas.end(), chara) != charas.end()) return i + 1;
  }
  return chara;
}

CCommonCheckButton* CConfigVoiceButtons::GetButton(int i) const {
  return i >= 0 && i < static_cast<int>(voices_.size()) ? voices_[i].button.get() : nullptr;
}

CCommonSlider* CConfigVoiceButtons::GetBar(int i) const {
  return i >= 0 && i < static_cast<int>(voices_.size()) ? voices_[i].bar.get() : nullptr;
}

void CConfigVoiceButtons::Init() {
  for (int i = 0; i < static_cast<int>(voices_.size()); ++i) {
    Voice& voice = voices_[i];
    int shown = 1;
    // Without the appear flag or a game every button is shown. Otherwise a plain button follows
    // system flag i+1, and a custom one is shown when any of its characters has its flag.
    if (checkAppearFlag_ && game_) {
      if (!customFlag_) {
        shown = host_->CheckSystemFlag(i + 1) ? 1 : 0;
      } else {
        shown = 0;
        for (int chara : voice.charas) shown = shown || host_->CheckSystemFlag(chara);
      }
    }
    voice.button->SetExist(shown);
    // State 1 when the host reports voice flag i set. A hidden button keeps whatever state it had.
    if (shown) voice.button->SetState(game_ && host_->GetCharaVoiceFlag(i) ? 1 : 0);
    voice.button->Init();
    // The slider value is the setting minus min, clamped to 0..range. With min -15, setting 3
    // gives 18 and setting 40 gives 30.
    if (voice.bar && game_)
      voice.bar->SetValue(
          std::clamp(game_.variables->GetSystemSetting(500 + i) - volumeMin_, 0, volumeMax_ - volumeMin_));
    if (voiceChangeFlag_) {
      // Set 1 is chosen while the sound variable is above 0. Both states' buttons then take their
      // four sounds from that set.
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

// i must be a valid index; unlike GetButton, nothing here checks it.
void CConfigVoiceButtons::Reload(int i) const {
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
  // With a name variable of 2, the button's file is loaded from its system path plus "_2".
  std::string path = picturekeys::SysPath(name);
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
  // On a failed load the picture is emptied, so nothing stale is drawn.
  if (!loaded) picture->Empty();
}

// Bars take the mouse before buttons, and only for buttons that exist. Print draws bars under the
// same condition.
void CConfigVoiceButtons::Calcu(const CInputStatus* input, const std::function<int(int)>& decide) {
  const CMouseStatus* status = input ? input->GetMouseStatus() : nullptr;
  for (int i = 0; i < static_cast<int>(voices_.size()); ++i) {
    Voice& voice = voices_[i];
    const bool exists = voice.button->GetExist() != 0;
    if (voice.bar && exists) {
      const int before = voice.bar->GetValue();
      const int value = voice.bar->Calcu(status);
      if (value >= 0) {
        // A slider value is stored back as value plus min: with min -15, slider 20 stores 5.
        if (value != before && game_) game_.variables->SetSystemSetting(500 + i, value + volumeMin_);
        // Once the drag has ended, the other state's click sound plays at the current state's
        // volume type. Sounds are stored 1-based: 0 means none, and n plays system sound n-1.
        if (!voice.bar->CheckDrag()) {
          const int state = voice.button->GetState();
          const CCommonButton* opposite = voice.button->GetStateButton(1 - state);
          const CCommonButton* current = voice.button->GetStateButton(state);
          if (opposite && current && opposite->GetClickSound() > 0 && game_)
            game_.sound->PlaySystemSe(opposite->GetClickSound() - 1, current->GetVolumeType());
        }
      }
    }
    // decide gives -1 for no decision. Nonzero clears the voice flag and sets state 0; zero sets
    // the flag and state 1. Reload then Init follow, so the new state's picture and setup take
    // effect.
    const int a = decide(voice.button->Calcu(input));
    if (a < 0) continue;
    if (game_) host_->SetCharaVoiceFlag(i, a ? 0 : 1);
    voice.button->SetState(a ? 0 : 1);
    Reload(i);
    voice.button->Init();
  }
}

void CConfigVoiceButtons::Print(int full) {
  for (auto& voice : voices_) {
    voice.button->Print();
    if (voice.bar && voice.button->GetExist()) voice.bar->Print(full, 0);
  }
}
