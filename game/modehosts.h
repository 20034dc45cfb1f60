// The game's hosts: one class for each host of services/ (a mode's own
// operations, services/gamehosts.h), each forwarding an operation to the
// part that owns its state. `GameHostClasses` lists them; the game makes
// them over its parts and hands each mode that names a host its object
// (`CGameCallBack::Hosts`, the mode factory's `Make`).
#pragma once

#include <tuple>
#include <type_traits>

#include "game/gameparts.h"
#include "services/confighost.h"
#include "services/gamehosts.h"
#include "services/printmessagehost.h"
#include "services/systemmenuhost.h"

// The print-message mode's host: the sound, screen, floating, message
// window, mode flow and variable parts.
class CGamePrintMessageHost final : public CPrintMessageHost {
 public:
  using Implements = CPrintMessageHost;
  explicit CGamePrintMessageHost(GameParts& parts) : parts_(parts) {}

  int GetVoiceFlag() override;
  int GetVoiceWaitTime() override;
  int CalcuWaitCount(int n) override;
  void PrintWipe(int progress) override;
  int CheckSkipFilmButton() override;
  void HideSkipFilmButton() override;
  void RequestSkipFilmButton() override;
  int GetFloatingButtonOffFlag() override;
  void RestoreFirstFloatingLayer() override;
  void SetMessageCursor(int x, int y, int kind) override;
  void ChangeFace(int n, const char* name) override;
  void SetMessageReadFlag(int message, int script) override;
  int CheckMessageReadFlag(int message, int script) override;
  bool GetMessageWindowPlace(int* x, int* y, int* w, int* h) override;
  void OnMessageClick() override;
  void OnMessageCursor(int a) override;
  int PrintMessageWindow(int show, int showName, const platform::Point* offset) override;
  void SetMessageWindowOn(int value) override;
  int GetScriptStartFlag() override;
  int IsSystemSettingOn() override;
  void SystemMenuOverStory() override;

 private:
  GameParts& parts_;
};

// The configuration's host: the sound, variable, screen, message window
// and mode flow parts.
class CGameConfigHost final : public CConfigHost {
 public:
  using Implements = CConfigHost;
  explicit CGameConfigHost(GameParts& parts) : parts_(parts) {}

  int GetCharaVoiceFlag(int chara) override;
  void SetCharaVoiceFlag(int chara, int on) override;
  int CheckSystemFlag(int n) override;
  void ToWindowMode(int quiet) override;
  void ToFullScreenMode(int quiet) override;
  int CheckMessageWindow(int show, int showName, const platform::Point& position) override;
  int CheckMessageWindowHit(int x, int y) override;
  bool GetMessageWindowSize(int* w, int* h) override;
  int GetConfigHelperValue() override;
  void SetWindowNumberConfig(int n) override;
  int GetWindowNumberConfig() const override;
  void ClearPlayCount() override;
  int GetConfigFlagA() const override;
  int GetConfigFlagB() const override;

 private:
  GameParts& parts_;
};

// The system menu's host: the screen, floating, message window, mode flow
// and variable parts.
class CGameSystemMenuHost final : public CSystemMenuHost {
 public:
  using Implements = CSystemMenuHost;
  explicit CGameSystemMenuHost(GameParts& parts) : parts_(parts) {}

  CPicture* GetEffectSavedScreen() const override;
  int CheckQuickLoadData() override;
  int GetQuickLoadDelay() const override;
  void RequestDelayedQuickLoad() override;
  int QuickLoadSave(int type) override;
  void ShowMessageWindow(int flag) override;
  int IsEnteredAfterExitFade() const override;
  int GetModeFlag(int i) const override;

 private:
  GameParts& parts_;
};

// The objects of the game's host classes, made over the parts: each fills
// the slot of the host it implements (its `Implements`).
template <typename... Classes>
class HostObjects {
 public:
  explicit HostObjects(GameParts& parts) : objects_(((void)sizeof(Classes*), parts)...) {}

  // Whether one of the classes implements Host.
  template <typename Host>
  static constexpr bool kImplements = (std::is_same_v<Host, typename Classes::Implements> || ...);

  // The set the modes take their hosts from.
  GameHosts Hosts() {
    static_assert(GameHosts::AllSlots([](auto slot) { return kImplements<typename decltype(slot)::type>; }),
                  "a slot of GameHosts (services/gamehosts.h) has no class of the game: add one that "
                  "implements it to GameHostClasses (game/modehosts.h)");
    GameHosts hosts;
    (hosts.Set<typename Classes::Implements>(&std::get<Classes>(objects_)), ...);
    return hosts;
  }

 private:
  std::tuple<Classes...> objects_;
};

// The game's class of each host.
using GameHostClasses = HostObjects<CGamePrintMessageHost, CGameConfigHost, CGameSystemMenuHost>;

// Whether the game hands mode class Mode a host: it names one.
template <typename Mode>
concept HostedMode = requires { typename Mode::Host; };

// True for a host the game hands out; a host without a slot in GameHosts
// or without a class among the game's (Classes) does not compile.
template <typename Host, typename Classes = GameHostClasses>
constexpr bool GameHandsOut() {
  static_assert(GameHosts::kHasSlot<Host>,
                "the mode's host has no slot in GameHosts: add it to GameHosts (services/gamehosts.h) and "
                "a class of the game that implements it to GameHostClasses (game/modehosts.h)");
  static_assert(Classes::template kImplements<Host>,
                "the game implements no class of the mode's host: add one to GameHostClasses "
                "(game/modehosts.h)");
  return true;
}
