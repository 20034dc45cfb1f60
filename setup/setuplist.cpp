/*
 * Reads settings values from a CNameList of key/value tokens for two reader classes, and reports
 * values it cannot take on stderr. LoadOwned makes the list once and loads the file into it.
 * FindValue finds a key and hands back the token after it, which GetInt parses and GetString
 * passes on. CSetupList keeps the list it searches apart from the one it owns, so AttachList can
 * point lookups at a list owned elsewhere; CBasicSetup always searches its own.
 */
#include "setup/setuplist.h"

#include <cstdint>
#include <cstdio>
#include <new>
#include <string>

#include "platform/system.h"
#include "setup/namelist.h"
#include "setup/text.h"

namespace {

// The value token of `key`, or null when the key is missing or is the last
// token (a key without a value). An empty value read as a number or a name
// (not as a text) is told on stderr.
const char* FindValue(const CNameList* list, const char* key, bool text = false) {
  if (!list || !key) return nullptr;
  const int slot = list->SearchKey(key, true, -1);
  if (slot < 0) return nullptr;
  const char* value = list->GetName(slot + 1);
  if (value && !*value && !text) list->TellEmptyValue(slot);
  return value;
}


CNameList* LoadOwned(CNameList** owned, const char* name, int pairs, int* result) {
  // The list is made only on the first load; later loads reuse it, so their `pairs` has no effect.
  if (!*owned) {
    // Widened to 64 bits so doubling cannot overflow: pairs 2^30 gives 2^31, which is then held to
    // kMaxSlots; a negative count gives 0.
    int64_t capacity = static_cast<int64_t>(pairs) * 2;
    if (capacity < 0) capacity = 0;
    if (capacity > CNameList::kMaxSlots) capacity = CNameList::kMaxSlots;
    *owned = new (std::nothrow) CNameList(static_cast<int>(capacity));
  }
  *result = *owned ? (*owned)->LoadInit(name) : 0;
  return *owned;
}

int GetInt(const CNameList* list, int* out, const char* key) {
  const char* value = FindValue(list, key);
  if (!value || !out) return 0;
  *out = setup::ParseDecimal(value);
  return 1;
}

int GetString(const CNameList* list, const char** out, const char* key, bool text = false) {
  const char* value = FindValue(list, key, text);
  if (!value || !out) return 0;
  *out = value;
  return 1;
}

}  // namespace

CSetupList::~CSetupList() {
  delete owned_;
}

int CSetupList::LoadSetupFile(const char* name, int pairs) {
  int result = 0;
  // Lookups move to the owned list and drop any attached one; if the list could not be made,
  // lookups become null and 0 is returned.
  lookup_ = LoadOwned(&owned_, name, pairs, &result);
  return result;
}

int CSetupList::GetSetupInt(int* out, const char* key) const { return GetInt(lookup_, out, key); }

int CSetupList::GetSetupString(const char** out, const char* key) const {
  return GetString(lookup_, out, key);
}

int CSetupList::GetSetupText(const char** out, const char* key) const {
  return GetString(lookup_, out, key, true);
}

void CSetupList::Release() {
  // An attached list is owned elsewhere, so lookup_ is cleared only when it points at the list
  // about to be freed.
  if (lookup_ == owned_) lookup_ = nullptr;
  delete owned_;
  owned_ = nullptr;
}

CBasicSetup::~CBasicSetup() { delete owned_; }

int CBasicSetup::LoadSetupFile(const char* name, int pairs) {
  int result = 0;
  LoadOwned(&owned_, name, pairs, &result);
  return result;
}

int CBasicSetup::GetSetupInt(int* out, const char* key) const { return GetInt(owned_, out, key); }

int CBasicSetup::GetSetupString(const char** out, const char* key) const {
  return GetString(owned_, out, key);
}

int CBasicSetup::GetSetupText(const char** out, const char* key) const {
  return GetString(owned_, out, key, true);
}

void CBasicSetup::Release() {
  delete owned_;
  owned_ = nullptr;
}

int KeepKeyedCount(const char* list, const char* key, int count, const char* entries, const char* keeper) {
  // Held to 0..kMaxKeyedEntries: 300 becomes 256 and -5 becomes 0, and each is then named on
  // stderr.
  const int kept = count < 0 ? 0 : count > kMaxKeyedEntries ? kMaxKeyedEntries : count;
  if (kept != count) {
    const std::string most = std::to_string(kMaxKeyedEntries);
    TellListValue(list, key, count,
                  kept == 0 ? std::string("below 0; no ") + entries + " are read"
                            : "more than the " + most + " " + entries + " " + keeper + " keeps; the first " + most +
                                  " are read");
  }
  return kept;
}

void TellListValue(const char* list, const std::string& key, int value, const std::string& instead) {
  platform::ErrorOutput(
      (CNameList::InitFileShown(list) + ": \"" + key + "\" is " + std::to_string(value) + ", " + instead).c_str());
}

std::string NumberedKey(const char* format, int a, int b) {
  // A key longer than 127 characters is cut short by snprintf.
  char key[128];
  std::snprintf(key, sizeof key, format, a, b);
  return key;
}
