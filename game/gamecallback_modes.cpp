// CGameCallBack: the mode factory, the one place that names the mode
// classes: the maker of each mode row (modebase/moderows.h) that has a
// screen, one line each, held to the rows when this compiles.
#include <memory>

#include "modebase/commongeneral.h"
#include "game/gamecallback.h"
#include "mode/backlog.h"
#include "mode/cardsystem.h"
#include "mode/chartmenu.h"
#include "mode/codecerror.h"
#include "mode/commonload.h"
#include "mode/commonsave.h"
#include "mode/config.h"
#include "mode/listenbgm.h"
#include "mode/logo.h"
#include "mode/minigamemode.h"
#include "mode/nothing.h"
#include "mode/omake.h"
#include "mode/opening.h"
#include "mode/printcg.h"
#include "mode/printmessage.h"
#include "mode/printresult.h"
#include "mode/selectcg.h"
#include "mode/selectscene.h"
#include "mode/selectchara.h"
#include "mode/selectzukan.h"
#include "mode/selectheroin.h"
#include "mode/selectmessage.h"
#include "mode/printmovie.h"
#include "mode/selectplace.h"
#include "mode/nameinput.h"
#include "mode/systemmenu.h"
#include "mode/title.h"
#include "modebase/moderows.h"

namespace {

// The mode factory: one line per mode class, number and constructor
// ({CCommonTitle::kModeNumber, &Make<CCommonTitle>}, ...); a number without
// a line has no class and creates nothing.
using ModeMaker = std::unique_ptr<CCommonGeneral> (*)(CGameCallBack* game);

struct ModeFactoryEntry {
  int number;
  ModeMaker make;
};

// A mode that names a host gets it with its roles, from the game's hosts.
template <typename T>
std::unique_ptr<CCommonGeneral> Make(CGameCallBack* game) {
  if constexpr (HostedMode<T>) {
    static_assert(GameHandsOut<typename T::Host>());
    return std::unique_ptr<T>(new T({game->Roles(), game->Hosts()}));
  } else {
    return std::make_unique<T>(game->Roles());
  }
}

// The second place selection ("SelectPlace2").
std::unique_ptr<CCommonGeneral> MakeSelectPlace2(CGameCallBack* game) {
  return std::make_unique<CCommonSelectPlace>(game->Roles(), 1);
}

constexpr ModeFactoryEntry kModeFactory[] = {
    {CCommonNothing::kModeNumber, &Make<CCommonNothing>},
    {CCommonLogo::kModeNumber, &Make<CCommonLogo>},
    {CCommonOpening::kModeNumber, &Make<CCommonOpening>},
    {CCommonTitle::kModeNumber, &Make<CCommonTitle>},
    {CCommonLoad::kModeNumber, &Make<CCommonLoad>},
    {CCommonSave::kModeNumber, &Make<CCommonSave>},
    {CCommonBackLog::kModeNumber, &Make<CCommonBackLog>},
    {CCommonListenBGM::kModeNumber, &Make<CCommonListenBGM>},
    {CCommonSelectMessage::kModeNumber, &Make<CCommonSelectMessage>},
    {CCommonPrintMessage::kModeNumber, &Make<CCommonPrintMessage>},
    {CCommonConfig::kModeNumber, &Make<CCommonConfig>},
    {CCommonSystemMenu::kModeNumber, &Make<CCommonSystemMenu>},
    {CCommonOmake::kModeNumber, &Make<CCommonOmake>},
    {CCommonSelectCGChara::kModeNumber, &Make<CCommonSelectCGChara>},
    {CCommonSelectCG::kModeNumber, &Make<CCommonSelectCG>},
    {CCommonSelectScene::kModeNumber, &Make<CCommonSelectScene>},
    {CCommonSelectSceneChara::kModeNumber, &Make<CCommonSelectSceneChara>},
    {CCommonSelectPlace::kModeNumber, &Make<CCommonSelectPlace>},
    {CCommonPrintCG::kModeNumber, &Make<CCommonPrintCG>},
    {CCommonSelectZukan::kModeNumber, &Make<CCommonSelectZukan>},
    {CCommonSelectMovieChara::kModeNumber, &Make<CCommonSelectMovieChara>},
    {CCommonSelectMovie::kModeNumber, &Make<CCommonSelectMovie>},
    {CCommonPrintMovie::kModeNumber, &Make<CCommonPrintMovie>},
    {CCommonNameInput::kModeNumber, &Make<CCommonNameInput>},
    {CCommonSelectHeroin::kModeNumber, &Make<CCommonSelectHeroin>},
    {CCommonCodecError::kModeNumber, &Make<CCommonCodecError>},
    {CCommonPrintResult::kModeNumber, &Make<CCommonPrintResult>},
    {CCommonChartMenu::kModeNumber, &Make<CCommonChartMenu>},
    {CCommonSelectPlace::kSecondModeNumber, &MakeSelectPlace2},
    {CCommonMiniGame::kModeNumber, &Make<CCommonMiniGame>},
    {CCommonCardSystem::kModeNumber, &Make<CCommonCardSystem>},
};

// Every row whose maker is the factory has one line here, and every line
// has such a row.
constexpr bool LinesMatchTheRows() {
  for (const modenumber::ModeRow& row : modenumber::kModeRows) {
    int lines = 0;
    for (const ModeFactoryEntry& e : kModeFactory)
      if (e.number == row.number) ++lines;
    if (lines != (row.maker == modenumber::Maker::kFactory ? 1 : 0)) return false;
  }
  for (const ModeFactoryEntry& e : kModeFactory) {
    int rows = 0;
    for (const modenumber::ModeRow& row : modenumber::kModeRows)
      if (row.number == e.number) ++rows;
    if (rows != 1) return false;
  }
  return true;
}
static_assert(LinesMatchTheRows(), "each mode row with a screen has one factory line, each line its row");

}  // namespace

std::unique_ptr<CCommonGeneral> CGameCallBack::MakeMode(int n) {
  for (const ModeFactoryEntry& e : kModeFactory)
    if (e.number == n && e.make) return e.make(this);
  return nullptr;
}
