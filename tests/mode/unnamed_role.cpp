// Compiled on its own by the test `mode.a_role_not_named_does_not_compile`
// with WHICH set to one case: each case is a call the role sets must refuse,
// and the test passes only when the compiler names the refusal.
#include "modebase/commongeneral.h"
#include "services/soundservices.h"
#include "services/textservices.h"

class CNamedMode : public CCommonGeneral {
 public:
  using Roles = RoleSet<role::Sound>;
  explicit CNamedMode(const ModeLinks<Roles>& game) : CCommonGeneral(game), game_(game.roles) {}
  int Calcu() override;
  int Print() override { return -1; }
  int Init() override { return -1; }

 private:
  Roles game_;
};

class CUnnamedMode : public CCommonGeneral {
 public:
  explicit CUnnamedMode(const ModeLinks<RoleSet<>>& game) : CCommonGeneral(game) {}
  int Calcu() override;
  int Print() override { return -1; }
  int Init() override { return -1; }
};

void TakesText(const RoleSet<role::Sound, role::Text>& roles);

#if WHICH == 1
// A call through a role the mode's set does not name.
int CNamedMode::Calcu() {
  game_.text->GetTextInputBox();
  return -1;
}
#elif WHICH == 2
// A call through the base's roles by a mode that names none.
int CUnnamedMode::Calcu() {
  game_.sound->StopAllSound();
  return -1;
}
#elif WHICH == 3
// The mode's set handed to a helper that calls a role the mode does not name.
int CNamedMode::Calcu() {
  TakesText(game_);
  return -1;
}
#endif
