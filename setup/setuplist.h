// Settings readers over a CNameList of key/value pairs. A key is found
// without regard to ASCII case, the first pair in file order wins, and a
// getter that finds nothing leaves the caller's default in *out.
#pragma once

#include <string>

class CNameList;

// The most entries numbered keys give one table ("autoExtDataMode1" to
// "autoExtDataMode256", "renameTag1" to "renameTag256"), and the largest
// count a key may set for such a table ("extSaveDataNumber",
// "renameTagNumber").
constexpr int kMaxKeyedEntries = 256;

// `count`, read from `key` of the settings list `list`, held to
// 0..kMaxKeyedEntries; a count outside is named on stderr with what is
// read instead (`entries` names what is counted, `keeper` who keeps them:
// "the first 256 tags the game keeps").
int KeepKeyedCount(const char* list, const char* key, int count, const char* entries, const char* keeper);

// Names a value of the settings list `list` that its reader cannot take as
// it is, on stderr: `init/LIST.xtx: "<key>" is <value>, <instead>`, where
// `instead` says what is done in its place.
void TellListValue(const char* list, const std::string& key, int value, const std::string& instead);

// A key with its numbers put in ("autoExtDataMode%d", "fukuro%d_%d").
std::string NumberedKey(const char* format, int a, int b = 0);

class CSetupList {
 public:
  CSetupList() = default;
  virtual ~CSetupList();
  CSetupList(const CSetupList&) = delete;
  CSetupList& operator=(const CSetupList&) = delete;

  // Loads the settings list `name` into the owned list (made with room for
  // `pairs` pairs on first use) and looks keys up there.
  int LoadSetupFile(const char* name, int pairs);
  // Looks keys up in a list owned elsewhere.
  void AttachList(CNameList* list) { lookup_ = list; }
  // 1 with the value in *out, or 0 with *out unchanged.
  int GetSetupInt(int* out, const char* key) const;
  int GetSetupString(const char** out, const char* key) const;
  // A text the engine shows: "key," (an empty value, meaning no text) is
  // read quietly, where the other getters tell it on stderr.
  int GetSetupText(const char** out, const char* key) const;
  // The list keys are looked up in; null before a load or attach.
  CNameList* GetList() const { return lookup_; }
  virtual void Release();

 private:
  CNameList* lookup_ = nullptr;
  CNameList* owned_ = nullptr;
};

class CBasicSetup {
 public:
  CBasicSetup() = default;
  virtual ~CBasicSetup();
  CBasicSetup(const CBasicSetup&) = delete;
  CBasicSetup& operator=(const CBasicSetup&) = delete;

  int LoadSetupFile(const char* name, int pairs);
  int GetSetupInt(int* out, const char* key) const;
  int GetSetupString(const char** out, const char* key) const;
  int GetSetupText(const char** out, const char* key) const;
  void Release();

 private:
  CNameList* owned_ = nullptr;
};
