/*
 * Checks the needed-key rows against a loaded settings list and reports rows whose keys are unset.
 * Tell picks the rows for one mode and list name, compared without case. Missing builds each
 * finding's text once Holds finds the row's conditions true.
 */
#include "modebase/neededkeys.h"

#include "platform/codec.h"
#include "platform/system.h"
#include "setup/namelist.h"
#include "setup/setuplist.h"

namespace neededkeys {

bool Holds(const NeededKey& row, const CSetupList& list) {
  return picturekeys::Holds(row.when, list) && picturekeys::Holds(row.also, list);
}

std::string Missing(const NeededKey& row, const CSetupList& list, bool empty) {
  // A row whose conditions fail, an onlyEmptied row on a list with keys, or a notEmptied row on an
  // emptied list yields no text.
  if (!Holds(row, list) || (row.onlyEmptied && !empty) || (row.notEmptied && empty)) return "";
  std::string names;
  int count = 0;
  for (const char* key : row.keys) {
    const char* value = nullptr;
    // This skips the null second key and any key the list sets.
    if (!key || list.GetSetupString(&value, key)) continue;
    if (count++ > 0) names += " and ";
    names += "\"";
    names += key;
    names += "\"";
  }
  if (count == 0) return "";
  // With one unset key the verb is "is"; with two, "are".
  return std::string(empty ? "the list is empty, so " : "") + names + (count == 1 ? " is" : " are") +
         " not set: " + row.without;
}

void Tell(int mode, const char* listName, const CSetupList& list, bool empty) {
  for (const NeededKey& row : kNeededKeys) {
    if (row.mode != mode || !platform::EqualNoCase(row.list, listName)) continue;
    const std::string missing = Missing(row, list, empty);
    if (!missing.empty()) platform::ErrorOutput((CNameList::InitFileShown(listName) + ": " + missing).c_str());
  }
}

}  // namespace neededkeys
