/*
 * Holds the keyed flag table and walks its rows. Each entry packs a mode key in the bits above the
 * low byte and flags in the low byte. On a change of mode, companions listed in the old row but
 * not the new one are left, and those in the new row but not the old one are initialised. Each
 * frame, the current row's entries with flag 0x02 calculate and those with 0x04 draw. Nothing is
 * done until MakeKeyFlagTable has made the table.
 */
#include "game/companionmodes.h"

#include "game/keyflagtable.h"
#include "game/modeflowpart.h"
#include "modebase/commongeneral.h"

namespace {

// The companion entries of a row (keys 1..99 only; anything else names no
// mode slot and is skipped).
template <typename F>
void ForEachCompanion(const CKeyFlagTable* table, int row, F&& f) {
  if (!table || row < 0 || row >= CKeyFlagTable::kRows) return;
  for (int i = 0; i < CKeyFlagTable::kEntries; ++i) {
    const int entry = table->GetEntry(row, i);
    // Worked example: entry 0x0326 gives key 3 with flags 0x26, so it is calculated (0x02), drawn
    // (0x04) and gets 0x20 as its calculation argument.
    const int key = entry >> 8;
    if (key >= 1 && key < CModeFlowPart::kModeCount) f(key, entry & 0xFF);
  }
}

bool RowLists(const CKeyFlagTable* table, int row, int key) {
  return table && row >= 0 && row < CKeyFlagTable::kRows && table->Find(row, key) >= 0;
}

}  // namespace

CCompanionModes::CCompanionModes(const CModeFlowPart& modes) : modes_(modes) {}

CCompanionModes::~CCompanionModes() = default;

void CCompanionModes::MakeKeyFlagTable() {
  table_ = std::make_unique<CKeyFlagTable>(modes_.GetSettings().useExtClass);
}

int CCompanionModes::GetKeyFlagModeWord() const { return table_ ? table_->GetModeWord() : 0; }

void CCompanionModes::ReleaseModeResources(int from, int to) {
  const CKeyFlagTable* table = table_.get();
  ForEachCompanion(table, from, [&](int key, int) {
    // A companion listed in both rows is skipped, so a mode kept across the change is neither left
    // nor initialised again.
    if (RowLists(table, to, key)) return;
    if (CCommonGeneral* mode = modes_.GetMode(key)) mode->CallLeave();
  });
}

void CCompanionModes::LoadModeResources(int from, int to) {
  const CKeyFlagTable* table = table_.get();
  ForEachCompanion(table, to, [&](int key, int) {
    if (RowLists(table, from, key)) return;
    if (CCommonGeneral* mode = modes_.GetMode(key)) mode->CallInit();
  });
}

void CCompanionModes::ChangeModeResources(int from, int to) {
  // Leaving runs before initialising, so the old companions let go before the new ones start.
  ReleaseModeResources(from, to);
  LoadModeResources(from, to);
}

void CCompanionModes::CalcuListedModes() {
  ForEachCompanion(table_.get(), modes_.GetCurrentMode(), [&](int key, int flags) {
    CCommonGeneral* mode = modes_.GetMode(key);
    // Flag 0x20 becomes the argument of the calculation step, as flag 0x40 does for the drawing
    // step below.
    if (mode && (flags & 0x02)) mode->CalcuUnlessFading(flags & 0x20);
  });
}

void CCompanionModes::PrintListedModes() {
  ForEachCompanion(table_.get(), modes_.GetCurrentMode(), [&](int key, int flags) {
    CCommonGeneral* mode = modes_.GetMode(key);
    if (mode && (flags & 0x04)) mode->PrintUnlessFading(flags & 0x40);
  });
}

void CCompanionModes::NotifyListedModes() {
  ForEachCompanion(table_.get(), modes_.GetCurrentMode(), [&](int key, int) {
    if (CCommonGeneral* mode = modes_.GetMode(key)) mode->CallInit();
  });
}
