// A small tree for the mode-role check: the opening names the text role and
// never calls it; the logo keeps the game's whole set.
class CCommonOpening : public CCommonGeneral {
 public:
  using Roles = RoleSet<role::Screen, role::Text>;
  explicit CCommonOpening(const ModeLinks<Roles>& game);
  int Init() override;

 private:
  Roles game_;
};

class CCommonLogo : public CCommonGeneral {
 public:
  explicit CCommonLogo(const GameRoles& game);

 private:
  GameRoles game_;
};
