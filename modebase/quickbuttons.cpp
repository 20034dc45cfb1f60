// CQuickButtonTable: the mode's disabled quick buttons.
#include "modebase/quickbuttons.h"

#include <algorithm>
#include <string>

#include "modebase/modenames.h"
#include "modebase/modesettings.h"

void CQuickButtonTable::Load(const CModeSettings& s) {
  // Clears all entries first, so a reload drops buttons the new settings no longer disable.
  std::fill_n(table_, kSize, 0);
  for (int i = 0; i < kSize; ++i) {
    const char* name = modenames::GetQuickButtonName(i);
    // An empty name ends the button list.
    if (!*name) break;
    int value = 0;
    s.GetSetupInt(&value, ("disableQuick" + std::string(name) + "Button").c_str());
    if (value == 0) continue;
    const int mode = modenames::GetModeNumber(name);
    // Only modes 1..255 are stored; a mode number of 0 or below is dropped.
    if (mode > 0 && mode < kSize) table_[mode] = value;
  }
}

bool CQuickButtonTable::IsEmpty() const {
  // True only when every mode's value is 0.
  return std::all_of(table_, table_ + kSize, [](int value) { return value == 0; });
}
