// Builds the opening with screen and text roles; Init reads the screen picture only when game_
// tests true.
CCommonOpening::CCommonOpening(const ModeLinks<Roles>& game) : CCommonGeneral(game), game_(game.roles) {}

int CCommonOpening::Init() {
  if (game_) game_.screen->GetScreenPicture();
  return -1;
}
