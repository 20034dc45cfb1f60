// Builds the title with the sound role; Init passes it to the CTitleSounds helper, returns -1.
CCommonTitle::CCommonTitle(const ModeLinks<Roles>& game) : CCommonGeneral(game), game_(game.roles) {}

int CCommonTitle::Init() {
  sounds_.Play(game_.sound);
  return -1;
}
