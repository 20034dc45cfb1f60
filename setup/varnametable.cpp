/*
 * Maps a name to the index of the first non-empty list token equal to it, or -1. SearchVar adds a
 * stderr line for every miss and one message box per table.
 */
#include "setup/varnametable.h"

#include <cstring>

#include "platform/system.h"
#include "setup/namelist.h"

CVarNameTable::CVarNameTable(CNameList* list, const char* fileName)
    : list_(list), count_(list ? list->GetCount() : 0), fileName_(fileName ? fileName : "") {}

int CVarNameTable::FindVar(const char* name) const {
  if (!name) name = "";
  // The bound is the count taken at construction, not the list's current count; a null list finds
  // nothing.
  for (int i = 0; list_ && i < count_; ++i) {
    // The list may have shrunk since the table was made: GetName then says so.
    const char* token = list_->GetName(i);
    if (token && token[0] != '\0' && std::strcmp(token, name) == 0) return i;
  }
  return -1;
}

int CVarNameTable::SearchVar(const char* name) const {
  const int found = FindVar(name);
  if (found >= 0) return found;
  if (!name) name = "";
  const std::string text = fileName_ + ": " + name;
  platform::ErrorOutput(("var not found: " + text).c_str());
  if (!boxShown_) {
    boxShown_ = true;
    platform::MessageBox(nullptr, text.c_str(), "var not found", MB_OK);
  }
  return -1;
}
