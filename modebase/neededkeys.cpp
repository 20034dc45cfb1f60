#include "modebase/neededkeys.h"

#include "setup/setuplist.h"

namespace neededkeys {

namespace {

bool ConditionHolds(const picturekeys::When& when, const CSetupList& list) {
  if (!when.key) return true;
  int value = when.whenDefault;
  list.GetSetupInt(&value, when.key);
  if (when.whenValue == picturekeys::kNonZero) return value != 0;
  if (when.whenValue == picturekeys::kOdd) return (value & 1) != 0;
  return value == when.whenValue;
}

}  // namespace

bool Holds(const NeededKey& row, const CSetupList& list) {
  return ConditionHolds(row.when, list) && ConditionHolds(row.also, list);
}

std::string Missing(const NeededKey& row, const CSetupList& list, bool empty) {
  if (!Holds(row, list)) return "";
  std::string names;
  int count = 0;
  for (const char* key : row.keys) {
    const char* value = nullptr;
    if (!key || list.GetSetupString(&value, key)) continue;
    if (count++ > 0) names += " and ";
    names += "\"";
    names += key;
    names += "\"";
  }
  if (count == 0) return "";
  return std::string(empty ? "the list is empty, so " : "") + names + (count == 1 ? " is" : " are") +
         " not set: " + row.without;
}

}  // namespace neededkeys
