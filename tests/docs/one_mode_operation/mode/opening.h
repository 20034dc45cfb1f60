/* An opening mode whose role set holds just the sound role. */
class CCommonOpening : public CCommonGeneral {
 public:
  using Roles = RoleSet<role::Sound>;
  explicit CCommonOpening(const ModeLinks<Roles>& game);
  int Init() override;

 private:
  Roles game_;
};
