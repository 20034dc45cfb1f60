// CQuickButtonTable: which quick buttons a mode disables, by the mode each
// leads to ("disableQuick<name>Button" for each quick button's mode name).
// A mode owns one when these settings disable a button
// (CCommonGeneral::LoadQuickButtonSetup).
#pragma once

class CModeSettings;

class CQuickButtonTable {
 public:
  static constexpr int kSize = 256;

  void Load(const CModeSettings& settings);
  // The value for the button that leads to `mode`; 0 outside 0..255.
  int Get(int mode) const { return mode < 0 || mode >= kSize ? 0 : table_[mode]; }
  // No button is disabled.
  bool IsEmpty() const;

 private:
  int table_[kSize] = {};
};
