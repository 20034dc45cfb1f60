// RoleSet: some of the game's roles, named in the type. Code that calls a
// few roles holds a set of just those, `RoleSet<role::Sound, role::Screen>`,
// and calls them by the same names as in the whole set:
// `game_.sound->PlaySystemSe(...)`. A call through a role the set does not
// name does not compile.
//
// A set is made from the game's whole set (GameRoles), from a larger set
// (the compiler refuses one that lacks a role of the smaller), from one
// object that plays every role (a test's fake) or from nullptr (no game:
// every role null).
#pragma once

#include <cstddef>

#include "services/gameroles.h"

// The slots of a set, one per role: the pointer, named as in GameRoles.
namespace role {

#define ZOR_ROLE_SLOT(Slot, Class, member)                                 \
  struct Slot {                                                            \
    using Type = Class;                                                    \
    Class* member = nullptr;                                               \
    static Slot From(const GameRoles& all) { return Slot{all.member}; }    \
    bool Given() const { return member != nullptr; }                       \
  }

ZOR_ROLE_SLOT(Saves, CSaveServices, saves);
ZOR_ROLE_SLOT(Sound, CSoundServices, sound);
ZOR_ROLE_SLOT(Screen, CScreenServices, screen);
ZOR_ROLE_SLOT(Floating, CFloatingServices, floating);
ZOR_ROLE_SLOT(BackScript, CBackScriptServices, backScript);
ZOR_ROLE_SLOT(Text, CTextServices, text);
ZOR_ROLE_SLOT(MessageWindow, CMessageWindowServices, messageWindow);
ZOR_ROLE_SLOT(Input, CInputServices, input);
ZOR_ROLE_SLOT(ModeFlow, CModeFlowServices, modeFlow);
ZOR_ROLE_SLOT(Variables, CVariableServices, variables);

#undef ZOR_ROLE_SLOT

}  // namespace role

template <typename... Slots>
struct RoleSet : Slots... {
  RoleSet() = default;
  RoleSet(std::nullptr_t) {}
  RoleSet(const GameRoles& all) : Slots(Slots::From(all))... {}
  // One object that plays every role.
  template <typename All>
  RoleSet(All* all) : RoleSet(GameRoles(all)) {}
  // The roles of a larger set.
  template <typename... More>
  RoleSet(const RoleSet<More...>& more) : Slots(static_cast<const Slots&>(more))... {}
  // The roles one by one, in the order the type names them.
  explicit RoleSet(typename Slots::Type*... roles)
    requires(sizeof...(Slots) > 0)
      : Slots{roles}... {}

  // Whether the roles were given: they are all set or all null.
  explicit operator bool() const { return (Slots::Given() && ...); }
};
