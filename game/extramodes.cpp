/*
 * Indexes the extra-mode rows. The count is capped at kMaxEntries, and indices outside it give
 * mode number 0 and a null name.
 */
#include "game/extramodes.h"

#include <algorithm>

#include "modebase/modenames.h"

CExtraModeList::CExtraModeList()
    : count_(std::min(static_cast<int>(modenumber::kExtraModes.size()), kMaxEntries)) {}

int CExtraModeList::GetNumber(int i) const {
  return i >= 0 && i < count_ ? modenumber::kExtraModes[static_cast<size_t>(i)] : 0;
}

const char* CExtraModeList::GetName(int i) const {
  return i >= 0 && i < count_ ? modenames::GetModeName(GetNumber(i)) : nullptr;
}
