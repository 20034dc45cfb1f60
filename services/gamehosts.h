// GameHosts: the hosts the game implements for the modes that have one,
// one slot each: the print-message mode's, the configuration's and the
// system menu's (services/printmessagehost.h, confighost.h,
// systemmenuhost.h). A host holds what the game does for one mode alone; a
// role (services/gameroles.h) what it does for two or more.
//
// A mode that has a host names it in its class (`using Host = CConfigHost;`)
// and receives it with its links (modebase/modelinks.h); the game's mode
// factory takes it from this set by its type. A slot is found by its type
// alone, so a mode that names a host without a slot does not compile.
#pragma once

#include <tuple>
#include <type_traits>

class CConfigHost;
class CPrintMessageHost;
class CSystemMenuHost;

template <typename... Hosts>
class HostSet {
 public:
  // Whether the set has a slot for Host.
  template <typename Host>
  static constexpr bool kHasSlot = (std::is_same_v<Host, Hosts> || ...);

  // Whether check(std::type_identity<Host>{}) holds for every slot.
  template <typename Check>
  static constexpr bool AllSlots(Check check) {
    return (check(std::type_identity<Hosts>{}) && ...);
  }

  template <typename Host>
  Host* Get() const {
    static_assert(kHasSlot<Host>,
                  "the mode's host has no slot in GameHosts: add it to GameHosts (services/gamehosts.h) and "
                  "a class of the game that implements it to GameHostClasses (game/modehosts.h)");
    return std::get<Host*>(slots_);
  }
  template <typename Host>
  void Set(Host* host) {
    static_assert(kHasSlot<Host>, "no slot for this host in GameHosts (services/gamehosts.h)");
    std::get<Host*>(slots_) = host;
  }

 private:
  std::tuple<Hosts*...> slots_{};
};

using GameHosts = HostSet<CPrintMessageHost, CConfigHost, CSystemMenuHost>;
