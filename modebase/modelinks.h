// What the game hands a mode when it makes one: the roles the mode's own code
// calls (its `Roles`, a RoleSet the mode's class names) and the roles the
// mode base calls for it (ModeBaseRoles). A mode keeps its own set and hands
// the whole to CCommonGeneral's constructor, which keeps the base's: the
// mode cannot call through the base's set, nor the base through the mode's.
//
// The game's whole set (GameRoles), a test's fake of every role and nullptr
// (no game) convert to the links of any mode without a host, so the mode
// factory and the tests make every such mode the same way.
//
// A mode that has a host (services/gamehosts.h) names it in its class
// (`using Host = CConfigHost;`) and takes `ModeLinks<Roles, Host>`
// (modebase/hostedlinks.h).
#pragma once

#include <cstddef>

#include "services/gameroles.h"
#include "services/roleset.h"

class CCommonGeneral;

// The roles the mode base's own operations call for every mode: the
// pictures and the wipes of the fades and the screen picture behind the
// page buttons and the layers (screen), the mouse, the keys and the
// key movement (input), the button sounds, the enter and exit voices and the
// music (sound), the mode's entry, its hooks and the mini-game buttons (mode
// flow), the back script, the floating layers put back for the exit screen
// and the game's settings list with the date and animation layers' variables.
using ModeBaseRoles = RoleSet<role::Screen, role::Input, role::Sound, role::ModeFlow, role::BackScript,
                              role::Floating, role::Variables>;

// The links of a mode with a host are defined in modebase/hostedlinks.h,
// which only such a mode and the game's factory include.
template <typename Roles, typename Host = void>
class ModeLinks;

// The links of a mode without a host.
template <typename Roles>
class ModeLinks<Roles, void> {
 public:
  ModeLinks(std::nullptr_t) {}
  ModeLinks(const GameRoles& all) : roles(all), base_(all) {}
  // One object that plays every role (a test's fake).
  template <typename All>
  ModeLinks(All* all) : ModeLinks(GameRoles(all)) {}

  // The roles the mode names.
  Roles roles;

 private:
  friend class CCommonGeneral;
  ModeBaseRoles base_;
};
