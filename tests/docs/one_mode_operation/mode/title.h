/*
 * A title mode keeping the sound role and a CTitleSounds helper that plays its sounds.
 */
#include "mode/titlesounds.h"

class CCommonTitle : public CCommonGeneral {
 public:
  using Roles = RoleSet<role::Sound>;
  explicit CCommonTitle(const ModeLinks<Roles>& game);
  int Init() override;

 private:
  Roles game_;
  CTitleSounds sounds_;
};
