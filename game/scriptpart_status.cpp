// CScriptPart: the check on a saved game status before it is restored
// (through CSavedScriptFinder), and a new game's script words.
#include <string>

#include "game/gamelists.h"
#include "game/scriptpart.h"
#include "script/script.h"
#include "setup/namelist.h"

// Only these are reset: the variant variables, the costume variable, its suffixes and the last
// loaded channel keep their values.
void CScriptPart::ClearStatus() {
  SetScriptStartFlag(0);
  pictures_.costumeMask = 0;
  for (int& flag : pictures_.holdFlags) flag = 0;
}

CSavedScriptFinder::Links CScriptPart::FinderLinks() const {
  return {*links_.lists, links_.callback, {GetScript(0), GetScript(1), GetScript(2), GetScript(3)}};
}

// The reason is copied into statusRefusal_, so the returned pointer stays valid until the next
// refusal; the settled status is discarded.
const char* CScriptPart::CheckStatus(const uint8_t* chunk, size_t size) {
  CSavedScriptFinder finder(FinderLinks());
  CSavedScriptFinder::Settled settled;
  const char* why = finder.Settle(chunk, size, &settled);
  if (!why) return nullptr;
  statusRefusal_ = why;
  return statusRefusal_.c_str();
}

// Outside levels 1..3 number 0 is looked up; a missing project list or an unnamed number gives "",
// and a negative number gives null.
const char* CScriptPart::SceneScriptName() const {
  const int level = GetScriptLevel();
  const int number = level > 0 && level < kLevels ? GetScriptNumber(level) : 0;
  if (number < 0) return nullptr;
  const CNameList* projects = links_.lists->GetProjectList();
  const char* name = projects ? projects->GetName(number) : nullptr;
  return name ? name : "";
}
