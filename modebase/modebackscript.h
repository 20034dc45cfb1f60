// CModeBackScript: the script a mode runs behind itself ("backScriptName"),
// whether it loops ("backScriptLoopFlag") and whether it has ended. A mode
// owns one when its "backScriptFlag" is set.
#pragma once

class CBackScriptServices;
class CModeSettings;

class CModeBackScript {
 public:
  // The name and the loop flag, which is `loopDefault` when missing.
  void Load(const CModeSettings& settings, int loopDefault);
  // Entering the mode loads the script and starts it.
  void Enter(CBackScriptServices* scripts);
  // One calculation frame of the script while its mode is on.
  void Calcu(CBackScriptServices* scripts);
  int IsEnded() const { return ended_; }

 private:
  const char* name_ = nullptr;
  int ended_ = 0;
  int loop_ = 1;
};
