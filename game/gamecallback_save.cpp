// CGameCallBack: the walk over the parts that own the saved game's state
// (CGameStateOwners). The save part orders a slot's chunks; each share is
// handed here to the part that owns it, in a fixed order.
#include "game/floatingpart.h"
#include "game/framepart.h"
#include "game/gamecallback.h"
#include "game/messagewindowpart.h"
#include "game/modeflowpart.h"
#include "game/modesavechunks.h"
#include "game/screenpart.h"
#include "game/scriptpart.h"
#include "game/soundpart.h"
#include "game/variablepart.h"
#include "savedata/gamestatus.h"

namespace {

// The modes' share of the saved game, over the mode flow and the story
// words.
CModeSaveChunks ModeChunks(GameParts& p) { return CModeSaveChunks(*p.modes, *p.messageWindow); }

}  // namespace

// The mode flow first: it hands its modes' words to the story words and
// writes the return mode the message window reads.
void CGameCallBack::PutPartsStatus(uint8_t* status, size_t size) {
  GameParts& p = *parts_;
  ModeChunks(p).PutStatus(status);
  p.vars->PutStatus(status);
  p.scripts->Status().PutStatus(status, size);
  p.messageWindow->PutStatus(status);
  p.sound->PutStatus(status);
  p.frame->PutStatus(status);
  p.screen->Effects().PutStatus(status);
  p.floating->PutStatus(status);
}

// The scripts know what a status may hold: their levels, positions and
// stacks, and the lists those name.
const char* CGameCallBack::CheckPartsStatus(const uint8_t* status, size_t size) {
  return parts_->scripts->Status().CheckStatus(status, size);
}

// The scripts first (their levels are loaded again; a status they refuse
// is not restored at all), the message window before the mode flow, which
// hands the story words to its modes, and the running script's place last.
void CGameCallBack::GetPartsStatus(const uint8_t* status, size_t size, bool olderVersion) {
  GameParts& p = *parts_;
  if (!p.scripts->Status().GetStatus(status, size)) return;
  p.vars->GetStatus(status);
  p.screen->Effects().GetStatus(status);
  p.sound->GetStatus(status);
  p.messageWindow->GetStatus(status);
  p.floating->GetStatus(status);
  ModeChunks(p).GetStatus(status);
  // A save that records its places stands on its page in any later build;
  // the search by key is for those that do not.
  p.scripts->Status().ResumeStatus(status, olderVersion && size < gamestatus::kPlacedStatusSize);
  p.frame->GetStatus(status);
}

void CGameCallBack::PutPartChunk(savechunk::Type type, uint8_t* chunk, size_t size) {
  GameParts& p = *parts_;
  switch (type) {
    case savechunk::kGameVar: p.vars->PutGameVar(chunk, size); break;
    case savechunk::kEffect: p.screen->Effects().PutEffects(chunk, size); break;
    case savechunk::kEffectFileName: p.screen->Effects().PutEffectFileNames(chunk, size); break;
    case savechunk::kMessage: ModeChunks(p).PutMessageChunk(chunk, size); break;
    case savechunk::kCutin: ModeChunks(p).PutCutinChunk(chunk, size); break;
    case savechunk::kOmakeClass: ModeChunks(p).SaveKeyFlagTable(chunk, size); break;
    default: break;
  }
}

void CGameCallBack::GetPartChunk(savechunk::Type type, const uint8_t* chunk, size_t size) {
  GameParts& p = *parts_;
  switch (type) {
    case savechunk::kGameVar: p.vars->GetGameVar(chunk, size); break;
    case savechunk::kEffect: p.screen->Effects().GetEffects(chunk, size); break;
    case savechunk::kEffectFileName: p.screen->Effects().GetEffectFileNames(chunk, size); break;
    case savechunk::kMessage: ModeChunks(p).GetMessageChunk(chunk, size); break;
    case savechunk::kCutin: ModeChunks(p).GetCutinChunk(chunk, size); break;
    case savechunk::kOmakeClass: ModeChunks(p).LoadKeyFlagTable(chunk, size); break;
    default: break;
  }
}

int CGameCallBack::GetKeyFlagModeWord() { return parts_->modes->Companions().GetKeyFlagModeWord(); }

bool CGameCallBack::PutModeExtRow(int mode, uint8_t* chunk, size_t size, int row) {
  return ModeChunks(*parts_).SaveModeExtRow(mode, chunk, size, row);
}

bool CGameCallBack::GetModeExtRow(int mode, const uint8_t* chunk, size_t size, int row) {
  return ModeChunks(*parts_).LoadModeExtRow(mode, chunk, size, row);
}

void CGameCallBack::KeepPartsState() {
  GameParts& p = *parts_;
  p.screen->Effects().KeepEffects();
  p.scripts->Status().KeepScripts();
  p.messageWindow->KeepWindowOn();
}

void CGameCallBack::RestorePartsState() {
  GameParts& p = *parts_;
  p.messageWindow->RestoreKeptWindowOn();
  p.screen->Effects().RestoreKeptEffects();
  p.scripts->Status().RestoreKeptScripts();
}

// Each part clears its own words for a new game.
void CGameCallBack::ClearPartsState() {
  GameParts& p = *parts_;
  p.messageWindow->ClearStatus();
  p.vars->ClearStatus();
  p.scripts->ClearStatus();
  p.floating->ClearStatus();
  p.sound->ClearLoopFlags();
}

void CGameCallBack::TakeOverlaysOff() { parts_->floating->RestoreFloatingLayers(); }

void CGameCallBack::StorePartsSystemData() { parts_->vars->StoreNamesAndKeptVars(); }
