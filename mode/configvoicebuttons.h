// CConfigVoiceButtons: the configuration screen's per-character voice
// buttons ("voiceCutButtonNumber" check buttons "voice<n>Button", placed
// one by one or on a grid) with their volume bars ("charaVoiceVolumeFlag":
// setting 500 + i, "charaVoiceVolumeMin".."charaVoiceVolumeMax"). A button
// turns a character's voice off or on; with "voiceCutButtonCustomFlag" it
// governs the characters its table names; with
// "voiceCutButtonCheckAppearFlag" it appears once the character has spoken;
// a name variable ("voiceNameChangeFlag") chooses a variant picture
// ("<file>_<n>") and a sound variable ("voiceVoiceChangeFlag") the other
// set of button sounds. The screen owns one and draws it on its voice page.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "services/roleset.h"

class CCommonCheckButton;
class CCommonGeneral;
class CCommonSlider;
class CConfigHost;
class CInputStatus;
class CPicture;

class CConfigVoiceButtons {
 public:
  // Bounds of the list's counts.
  static constexpr int kMaxButtons = 72;
  static constexpr int kMaxCharasPerButton = 72;

  // The roles the buttons call.
  using Roles = RoleSet<role::Sound, role::Screen, role::Variables>;

  CConfigVoiceButtons();
  ~CConfigVoiceButtons();

  // The keys of the screen's list: the buttons over `back`, each drawn
  // into the picture `takePicture` gives it. Without a game (`game` null)
  // the keys are read all the same.
  void Load(const CCommonGeneral& list, const Roles& game, CConfigHost* host, CPicture* back,
            const std::function<CPicture*()>& takePicture);
  void Release();

  // Entering the screen: each button shown or not, its state and its bar
  // from the settings, its sounds from the set its variable chooses.
  void Init();
  // Button i's picture for its state again ("_<n>" added while its name
  // variable is above 0).
  void Reload(int i) const;
  // A frame: the bars take the mouse of `input`, the buttons `input`
  // (null: no input); `decide` turns a button's code into the decided
  // state (-1 none), with its sound.
  void Calcu(const CInputStatus* input, const std::function<int(int)>& decide);
  void Print(int full);

  // The 1-based button whose setting governs character `chara`; the
  // character itself when no custom table names it.
  int GetButtonOf(int chara) const;

  int GetCount() const { return static_cast<int>(voices_.size()); }
  CCommonCheckButton* GetButton(int i) const;
  CCommonSlider* GetBar(int i) const;
  int GetVolumeMin() const { return volumeMin_; }
  int GetVolumeMax() const { return volumeMax_; }
  // Whether the buttons have bars, and the bars' picture as the list names
  // it (null when it names none).
  bool HasBars() const { return volumeFlag_ != 0; }
  const char* GetBarFile() const { return barFile_; }

 private:
  struct Voice {
    std::unique_ptr<CCommonCheckButton> button;
    std::unique_ptr<CCommonSlider> bar;
    int nameVar = -1, soundVar = -1;
    std::array<int, 16> sounds{};  // set 0 then set 1: state 0 then 1, click bad enter exit
    std::vector<int> charas;
  };

  Roles game_;
  CConfigHost* host_ = nullptr;
  int volumeFlag_ = 0, volumeMin_ = -15, volumeMax_ = 15;
  const char* barFile_ = nullptr;
  int nameChangeFlag_ = 0, voiceChangeFlag_ = 0, checkAppearFlag_ = 0, customFlag_ = 0;
  std::vector<Voice> voices_;
};
