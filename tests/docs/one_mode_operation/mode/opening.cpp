// Builds the opening from its links, keeping their sound role; Init calls four sound operations in
// order, then returns -1.
CCommonOpening::CCommonOpening(const ModeLinks<Roles>& game) : CCommonGeneral(game), game_(game.roles) {}

int CCommonOpening::Init() {
  game_.sound->PlayOnce();
  game_.sound->PlayKept();
  game_.sound->PlayShared();
  game_.sound->PlayStale();
  return -1;
}
