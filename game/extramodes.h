// CExtraModeList: the modes a title may leave out ("selectplace",
// "printmovie", ...): the mode rows with a place in the extra-mode list
// (`extra`, modebase/modenumbers.h), in its order. The game's
// initialisation disables each one unless the key "<name>IsDefault" of its
// settings list "game" is non-zero, and registers each one left on as a
// script system call under its name.
#pragma once

#include "modebase/modenumbers.h"

class CExtraModeList {
 public:
  static constexpr int kMaxEntries = modenumber::kMaxExtraModes;

  int GetCount() const { return static_cast<int>(modenumber::kExtraModes.size()); }
  // The mode number of entry i; 0 outside 0..count - 1.
  int GetNumber(int i) const;
  // The name of entry i; null outside 0..count - 1.
  const char* GetName(int i) const;
};
