/*
 * Decides which screens a game makes from the mode rows and the settings list "game".
 * CExtraModeList reads the compile-time extra-mode order from the rows. ReadSwitches builds the
 * off array in two passes: first each extra mode is off unless its "<name>IsDefault" is non-zero,
 * then any "<name>ClassDisable" key found overrides that for every named mode. WhyNoScreen runs
 * the same two passes and then rereads the keys, in the same precedence, to explain a switched-off
 * screen.
 */
#include "modebase/modescreens.h"

#include <algorithm>
#include <string>

#include "modebase/modenames.h"
#include "modebase/moderows.h"
#include "setup/namelist.h"
#include "setup/setuplist.h"

int CExtraModeList::GetCount() const { return static_cast<int>(modenumber::kExtraModes.size()); }

int CExtraModeList::GetNumber(int i) const {
  // An index outside 0..count - 1 gives 0, which GetName then never looks up.
  return i >= 0 && i < GetCount() ? modenumber::kExtraModes[static_cast<size_t>(i)] : 0;
}

const char* CExtraModeList::GetName(int i) const {
  return i >= 0 && i < GetCount() ? modenames::GetModeName(GetNumber(i)) : nullptr;
}

// --- Which screens the game makes ---

namespace modescreens {

namespace {

// Without a list every key reads as unset: the result is 0 and *value is left as it was.
int ReadSwitch(const CSetupList* game, const std::string& key, int* value) {
  return game ? game->GetSetupInt(value, key.c_str()) : 0;
}

// Only the "<name>ClassDisable" keys, over what off holds.
void ReadClassDisable(const CSetupList* game, int* off) {
  for (int n = 0; n < modenumber::kModeCount; ++n) {
    const char* name = modenames::GetModeName(n);
    // Numbers the name table leaves nameless have no key to read.
    if (!*name) continue;
    int value = 0;
    // Only a key that is present changes off[n], so "printmovieClassDisable,0" turns on an extra
    // mode that lacks "printmovieIsDefault".
    if (ReadSwitch(game, std::string(name) + "ClassDisable", &value)) off[n] = value != 0 ? 1 : 0;
  }
}

}  // namespace

bool HasScreen(int n) {
  const modenumber::ModeRow* row = modenumber::FindRow(n);
  return row && row->maker == modenumber::Maker::kFactory;
}

const char* ListOf(int n) {
  const modenumber::ModeRow* row = modenumber::FindRow(n);
  return row ? row->list : nullptr;
}

void ReadSwitches(const CSetupList* game, int* off) {
  std::fill(off, off + modenumber::kModeCount, 0);
  const CExtraModeList extras;
  for (int i = 0; i < extras.GetCount(); ++i) {
    const int n = extras.GetNumber(i);
    int isDefault = 0;
    ReadSwitch(game, std::string(extras.GetName(i)) + "IsDefault", &isDefault);
    // The ReadSwitch result is ignored because isDefault starts at 0, so a missing key leaves the
    // extra mode off.
    if (n >= 0 && n < modenumber::kModeCount) off[n] = isDefault ? 0 : 1;
  }
  // This runs after the IsDefault pass so that ClassDisable has the last word.
  ReadClassDisable(game, off);
}

std::string WhyNoScreen(int n, const CSetupList* game) {
  // This covers numbers out of range and rows without a factory class, such as 11, 14 and 30.
  if (n <= 0 || n >= modenumber::kModeCount || !HasScreen(n)) return "there is no screen " + std::to_string(n);
  int off[modenumber::kModeCount];
  ReadSwitches(game, off);
  if (!off[n]) return "";
  const std::string name = modenames::GetModeName(n);
  const std::string screen = "screen " + std::to_string(n) + " (\"" + name + "\") is switched off: ";
  int value = 0;
  // ClassDisable is checked first because ReadSwitches applies it last, so it is what decided.
  if (ReadSwitch(game, name + "ClassDisable", &value))
    return screen + CNameList::InitFileShown("game") + " sets \"" + name + "ClassDisable," + std::to_string(value) + "\"";
  const modenumber::ModeRow* row = modenumber::FindRow(n);
  if (row && row->extra > 0)
    return screen + CNameList::InitFileShown("game") + " does not set \"" + name + "IsDefault,1\"";
  // Neither key explains it, so the trailing ": " is dropped from the prefix.
  return screen.substr(0, screen.size() - 2);
}

}  // namespace modescreens
