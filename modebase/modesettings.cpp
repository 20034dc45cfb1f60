// CModeSettings: the mode's settings list. Every key is optional; a missing
// one leaves the caller's value (or the default it names).
#include "modebase/modesettings.h"

#include <algorithm>
#include <string>

#include "modebase/modenames.h"
#include "platform/system.h"
#include "setup/namelist.h"
#include "setup/setuplist.h"
#include "setup/text.h"

CModeSettings::CModeSettings() = default;

CModeSettings::~CModeSettings() = default;

int CModeSettings::LoadSetupFile(const char* name, int pairs) {
  if (!setupList_) setupList_ = std::make_unique<CSetupList>();
  setupName_ = name ? name : "";
  return setupList_->LoadSetupFile(name, pairs);
}

int CModeSettings::GetSetupString(const char** out, const char* key) const {
  return setupList_ ? setupList_->GetSetupString(out, key) : 0;
}

int CModeSettings::GetSetupText(const char** out, const char* key) const {
  return setupList_ ? setupList_->GetSetupText(out, key) : 0;
}

int CModeSettings::GetSetupInt(int* out, const char* key) const {
  return setupList_ ? setupList_->GetSetupInt(out, key) : 0;
}

int CModeSettings::GetSetupIntDefault(int* out, const char* key, int def) const {
  *out = def;
  return GetSetupInt(out, key);
}

int CModeSettings::GetSetupMode(const char* key, int* out) const {
  const char* name = nullptr;
  if (!GetSetupString(&name, key) || !name || !*name) return 0;
  const int mode = modenames::GetModeNumber(name);
  if (mode <= 0 && !setup::IsDecimalText(name)) {
    // A number (0, -1) turns the key off; a name the table lacks is a slip.
    platform::ErrorOutput((CNameList::InitFileShown(setupName_.c_str()) + ": \"" + key + "\" is \"" + name +
                           "\", which names no screen (a screen's name, such as \"title\", or its number): the "
                           "screen keeps its default")
                              .c_str());
  }
  if (mode <= 0) return 0;
  *out = mode;
  return 1;
}

CNameList* CModeSettings::GetSetupList() const {
  return setupList_ ? setupList_->GetList() : nullptr;
}

void CModeSettings::ReadColor(const char* prefix, int* r, int* g, int* b) const {
  int* const parts[3] = {r, g, b};
  static constexpr const char* kSuffix[3] = {"R", "G", "B"};
  for (int i = 0; i < 3; ++i) {
    GetSetupIntDefault(parts[i], (std::string(prefix) + kSuffix[i]).c_str(), 0);
    // A bad value must not spill into the next channel of the colour word.
    *parts[i] = std::clamp(*parts[i], 0, 255);
  }
}
