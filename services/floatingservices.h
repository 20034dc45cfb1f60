// CFloatingServices: what floats over the story screens: the floating layers
// (the game mouse, the notices) and the floating buttons, the quick save and
// quick load switches, and the short-cut keys that open the system
// screens.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>

#include "services/variableservices.h"

class CFloatingServices {
 public:
  // Bit n: whether the enable table lets a short cut open mode n now (one
  // bit for each of the 100 mode numbers).
  using ModeEnables = std::bitset<100>;
  // The enable table's answers the caller of CheckShortCut hands in, read
  // at the call; without the variables (a mode test's roles) every mode is
  // enabled, as the table is where it names no variable.
  static ModeEnables EnabledModes(CVariableServices* vars) {
    ModeEnables enabled;
    enabled.set();
    if (vars)
      for (std::size_t n = 0; n < enabled.size(); ++n) enabled[n] = vars->CheckEnableVar(static_cast<int>(n)) != 0;
    return enabled;
  }

  virtual void RestoreFloatingLayers() = 0;
  virtual int CheckFloatingButtons() = 0;
  virtual void HideFloatingButtons() = 0;
  virtual void RequestFloatingButtons() = 0;
  virtual void ShowFloatingButtons() = 0;
  // The game-mouse layer's offset ((0, 0) without the layer).
  virtual void GetGameMousePos(int* x, int* y) const = 0;
  // The short-cut keys from mode `mode`: the mode they open (-1 none);
  // a row opens its target only where `enabled` allows it.
  virtual int CheckShortCut(int mode, const ModeEnables& enabled) = 0;
  // "quickLoadEnable" and "quickSaveEnable".
  virtual int IsQuickLoadEnable() const = 0;
  virtual int GetQuickSaveEnable() const = 0;

 protected:
  ~CFloatingServices() = default;
};
