#include "modebase/modenames.h"

#include <array>

#include "modebase/moderows.h"
#include "setup/text.h"

namespace modenames {
namespace {

// Indexed by mode number; numbers without a mode stay empty.
constexpr std::array<const char*, kModeCount> MakeModeNames() {
  std::array<const char*, kModeCount> names{};
  names.fill("");
  for (const modenumber::ModeRow& row : modenumber::kModeRows) names[row.number] = row.name;
  return names;
}

constexpr std::array<const char*, kModeCount> kModeNames = MakeModeNames();

constexpr const char* kQuickButtonNames[kQuickButtonCount] = {"save", "load", "config",
                                                              "backlog"};

}  // namespace

const char* GetModeName(int n) { return n >= 0 && n < kModeCount ? kModeNames[n] : kModeNames[0]; }

int GetModeNumber(const char* name) {
  if (!name) return 0;
  // An empty name never matches the unnamed numbers: "" reads as 0.
  for (int n = 1; n < kModeCount; ++n)
    if (kModeNames[n][0] && setup::EqualNoCase(kModeNames[n], name)) return n;
  return setup::ParseDecimal(name);
}

const char* GetQuickButtonName(int i) {
  return i >= 0 && i < kQuickButtonCount ? kQuickButtonNames[i] : "";
}

}  // namespace modenames
