// The links of a mode that has a host (services/gamehosts.h): the mode
// names it in its class (`using Host = CConfigHost;`) and takes
// `ModeLinks<Roles, Host>`. The roles and the host come together, from the
// game's two sets or from a test's fake of every role and its host's fake;
// nullptr (no game) gives neither. The roles alone make no such links: the
// compiler refuses them. Only the modes with a host and the game's factory
// include this header, so the hosts' set reaches no other mode.
#pragma once

#include <cstddef>

#include "modebase/modelinks.h"
#include "services/gamehosts.h"

// The links of a mode with a host: its roles and its host.
template <typename Roles, typename Host>
class ModeLinks {
 public:
  ModeLinks(std::nullptr_t) {}
  // The game's roles and its hosts.
  ModeLinks(const GameRoles& all, const GameHosts& hosts) : roles(all), host(hosts.Get<Host>()), base_(all) {}
  // One object that plays every role (a test's fake) and the host's fake.
  template <typename All>
  ModeLinks(All* all, Host* given) : roles(GameRoles(all)), host(given), base_(GameRoles(all)) {}
  // The roles alone: refused.
  template <typename Given = Roles>
  ModeLinks(const GameRoles&) {
    static_assert(sizeof(Given) == 0,
                  "a mode with a host is made with its host too: ModeLinks<Roles, Host>(roles, hosts)");
  }

  // The roles the mode names.
  Roles roles;
  // The host the mode names; null without a game.
  Host* host = nullptr;

 private:
  friend class CCommonGeneral;
  ModeBaseRoles base_;
};
