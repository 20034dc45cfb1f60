// CModeBackScript: the mode's back script.
#include "modebase/modebackscript.h"

#include "modebase/modesettings.h"
#include "services/backscriptservices.h"

void CModeBackScript::Load(const CModeSettings& s, int loopDefault) {
  s.GetSetupString(&name_, "backScriptName");
  // Set before the read, so a list without "backScriptLoopFlag" keeps the caller's default.
  loop_ = loopDefault;
  s.GetSetupInt(&loop_, "backScriptLoopFlag");
}

void CModeBackScript::Enter(CBackScriptServices* scripts) {
  ended_ = 0;
  scripts->SetBackScriptMode(1);
  scripts->LoadBackScript(name_);
}

void CModeBackScript::Calcu(CBackScriptServices* scripts) {
  // Nothing steps while the script mode is off. ended_ stays 1 until the next Enter clears it.
  if (scripts->GetBackScriptMode() && scripts->CalcuBackScript(loop_ ? 1 : 0)) ended_ = 1;
}
