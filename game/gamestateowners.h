// CGameStateOwners: the saved game's state as its owners hold it. Each part
// keeps its own words and chunks; the composition root (CGameCallBack)
// walks the parts in a fixed order, so the save part, which orders the
// chunks of a slot, names no other part: it hands every share that is not
// its own to this walk.
#pragma once

#include <cstddef>
#include <cstdint>

#include "savedata/savechunk.h"

class CGameStateOwners {
 public:
  // --- The GAMESTATUS chunk (`status` of `size` bytes, at least the
  // record's; a longer one holds the scripts' names too) ---
  // Every part's words, in the walk's order.
  virtual void PutPartsStatus(uint8_t* status, size_t size) = 0;
  // Why the words cannot be restored into the game's scripts, or null.
  virtual const char* CheckPartsStatus(const uint8_t* status, size_t size) = 0;
  // Every part reads its words back, none when the scripts refuse them;
  // `olderVersion` when the save comes from an older version of the game.
  virtual void GetPartsStatus(const uint8_t* status, size_t size, bool olderVersion) = 0;

  // --- The chunks one part owns whole (GAMEVAR, EFFECT, EFFECTFILENAME,
  // MESSAGE, CUTIN: the whole chunk; OMAKECLASS: its body) ---
  virtual void PutPartChunk(savechunk::Type type, uint8_t* chunk, size_t size) = 0;
  virtual void GetPartChunk(savechunk::Type type, const uint8_t* chunk, size_t size) = 0;
  // The keyed flag table's mode word, 0 without a table (the slot keeps an
  // OMAKECLASS chunk when it is not 0).
  virtual int GetKeyFlagModeWord() = 0;

  // --- The EXT rows the modes keep: false when mode `mode` is not made ---
  virtual bool PutModeExtRow(int mode, uint8_t* chunk, size_t size, int row) = 0;
  virtual bool GetModeExtRow(int mode, const uint8_t* chunk, size_t size, int row) = 0;

  // --- The state kept while a system screen is open, and a new game's ---
  virtual void KeepPartsState() = 0;
  virtual void RestorePartsState() = 0;
  virtual void ClearPartsState() = 0;

  // The floating layers come off the screen before a thumbnail is taken.
  virtual void TakeOverlaysOff() = 0;
  // The parts' shares of the system data (names, kept variables), before
  // the system file is written.
  virtual void StorePartsSystemData() = 0;

 protected:
  ~CGameStateOwners() = default;
};
