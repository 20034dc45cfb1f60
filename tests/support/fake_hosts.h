// The fakes of the game's hosts (services/gamehosts.h) for the mode tests:
// one class each, over the fake of the roles (support/fake_services.h),
// whose state they read where a host shares it with the roles (the
// options, the system file, the story words, the quick-load switch, the
// play counter, the per-mode flags). The words only a host reaches are
// the fake's own, set and read by the tests.
//
// FakeServices makes one of each (FakeHosts) and hands a mode that names a
// host its fake (FakeServices::MakeMode); a test that scripts more derives
// from one and hands it in with FakeServices::UseHost.
#pragma once

#include <map>
#include <utility>

#include "services/confighost.h"
#include "services/gamehosts.h"
#include "services/printmessagehost.h"
#include "services/systemmenuhost.h"

namespace testsupport {

class FakeServices;

class FakePrintMessageHost : public CPrintMessageHost {
 public:
  explicit FakePrintMessageHost(FakeServices& roles) : roles_(roles) {}
  virtual ~FakePrintMessageHost() = default;

  int GetVoiceFlag() override { return 0; }
  int GetVoiceWaitTime() override { return kVoiceWaitTime; }
  // No frame is ever late here: one frame a call.
  int CalcuWaitCount(int n) override;
  void PrintWipe(int) override {}
  int CheckSkipFilmButton() override { return 0; }
  void HideSkipFilmButton() override {}
  void RequestSkipFilmButton() override {}
  int GetFloatingButtonOffFlag() override { return 0; }
  void RestoreFirstFloatingLayer() override {}
  void SetMessageCursor(int, int, int) override {}
  void ChangeFace(int, const char*) override {}
  void SetMessageReadFlag(int message, int script) override { readMessages_[{script, message}] = 1; }
  int CheckMessageReadFlag(int message, int script) override { return readMessages_.count({script, message}) ? 1 : 0; }
  // A test places the window with SetMessageWindowPlace; none at first.
  bool GetMessageWindowPlace(int* x, int* y, int* w, int* h) override;
  void SetMessageWindowPlace(int x, int y, int w, int h) { place_[0] = x, place_[1] = y, place_[2] = w, place_[3] = h; }
  void OnMessageClick() override {}
  void OnMessageCursor(int) override {}
  int PrintMessageWindow(int, int, const platform::Point*) override { return 0; }
  // The window's shown word, which the story words hand out.
  void SetMessageWindowOn(int value) override;
  int GetScriptStartFlag() override;
  // Option 2, as the game answers.
  int IsSystemSettingOn() override;
  // The scene variant while the story words' message-mode flag is set.
  void SystemMenuOverStory() override;
  int GetSystemMenuSceneMode() const { return systemMenuSceneMode_; }

 private:
  static constexpr int kVoiceWaitTime = 7000;
  FakeServices& roles_;
  std::map<std::pair<int, int>, int> readMessages_;
  int place_[4] = {};
  int systemMenuSceneMode_ = 0;
};

class FakeConfigHost : public CConfigHost {
 public:
  explicit FakeConfigHost(FakeServices& roles) : roles_(roles) {}
  virtual ~FakeConfigHost() = default;

  // Every character's voice on until switched off.
  int GetCharaVoiceFlag(int chara) override;
  void SetCharaVoiceFlag(int chara, int on) override { charaVoiceOff_[chara] = on ? 0 : 1; }
  // The system file's voice flags.
  int CheckSystemFlag(int n) override;
  // Option 4 follows the switch.
  void ToWindowMode(int) override;
  void ToFullScreenMode(int) override;
  int CheckMessageWindow(int, int, const platform::Point&) override { return 0; }
  int CheckMessageWindowHit(int, int) override { return 0; }
  // The window picture's size a test gives (none by default).
  bool GetMessageWindowSize(int* w, int* h) override {
    *w = windowSize[0];
    *h = windowSize[1];
    return windowSize[0] > 0 && windowSize[1] > 0;
  }
  int windowSize[2] = {};
  int GetConfigHelperValue() override { return 1; }
  void SetWindowNumberConfig(int n) override { windowNumberConfig_ = n; }
  int GetWindowNumberConfig() const override { return windowNumberConfig_; }
  // The roles' play counter back to 0.
  void ClearPlayCount() override;
  int GetConfigFlagA() const override { return configFlagA_; }
  int GetConfigFlagB() const override { return configFlagB_; }
  void SetConfigFlags(int a, int b) {
    configFlagA_ = a;
    configFlagB_ = b;
  }

 protected:
  FakeServices& roles_;

 private:
  std::map<int, int> charaVoiceOff_;
  int windowNumberConfig_ = 0;
  int configFlagA_ = 0;
  int configFlagB_ = 0;
};

class FakeSystemMenuHost : public CSystemMenuHost {
 public:
  explicit FakeSystemMenuHost(FakeServices& roles) : roles_(roles) {}
  virtual ~FakeSystemMenuHost() = default;

  CPicture* GetEffectSavedScreen() const override { return nullptr; }
  int CheckQuickLoadData() override { return 0; }
  // The roles' "quickLoadDelay" switch.
  int GetQuickLoadDelay() const override;
  void RequestDelayedQuickLoad() override { delayedQuickLoads_ += 1; }
  int DelayedQuickLoads() const { return delayedQuickLoads_; }
  int QuickLoadSave(int) override { return -1; }
  void ShowMessageWindow(int) override {}
  int IsEnteredAfterExitFade() const override { return 0; }
  // The roles' per-mode flags.
  int GetModeFlag(int i) const override;

 private:
  FakeServices& roles_;
  int delayedQuickLoads_ = 0;
};

// One fake of each host over the same roles.
struct FakeHosts {
  explicit FakeHosts(FakeServices& roles) : printMessage(roles), config(roles), systemMenu(roles) {}
  FakePrintMessageHost printMessage;
  FakeConfigHost config;
  FakeSystemMenuHost systemMenu;
};

}  // namespace testsupport
