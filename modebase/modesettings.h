// CModeSettings: a mode's own settings list and the reading of its keys.
// Every mode reads its keys through these operations (CCommonGeneral
// derives from it); the helpers a mode owns for one concern (fades, voices,
// music, buttons, layers, ...) read their keys through the same object.
#pragma once

#include <memory>
#include <string>

class CNameList;
class CSetupList;

class CModeSettings {
 public:
  CModeSettings();
  ~CModeSettings();
  CModeSettings(const CModeSettings&) = delete;
  CModeSettings& operator=(const CModeSettings&) = delete;

  // Makes the list (room for `pairs` pairs) on first use and loads the
  // settings list `name`; the load result, 0 without a list.
  int LoadSetupFile(const char* name, int pairs);
  // 1 with *out set when the key is found, else 0 with *out unchanged.
  int GetSetupString(const char** out, const char* key) const;
  // A text the mode shows, which "key," empties quietly.
  int GetSetupText(const char** out, const char* key) const;
  int GetSetupInt(int* out, const char* key) const;
  // *out := def, then GetSetupInt.
  int GetSetupIntDefault(int* out, const char* key, int def) const;
  // 1 with *out set when the value names a mode above 0 (a mode name or a
  // decimal number), else 0.
  int GetSetupMode(const char* key, int* out) const;
  // The loaded list (for the widgets read from it); null before a load.
  CNameList* GetSetupList() const;
  // The name of the settings list LoadSetupFile read last ("" before).
  const std::string& GetSetupName() const { return setupName_; }
  // Three colour components "<prefix>R", "<prefix>G", "<prefix>B" (0 when
  // missing), held to 0..255.
  void ReadColor(const char* prefix, int* r, int* g, int* b) const;

 protected:
  std::unique_ptr<CSetupList> setupList_;
  std::string setupName_;  // the settings list LoadSetupFile read last
};
