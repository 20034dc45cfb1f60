// CCompanionModes: the companion modes of the mode flow, which the keyed
// flag table lists (CKeyFlagTable, keyflagtable.h): row r names the modes
// calculated, drawn, entered and left together with mode r while it is
// current. A change of mode leaves the companions the new mode does not
// list and prepares those it lists anew; each frame the current mode's
// companions calculate and draw as their flags say. The mode flow owns it;
// it reaches the modes through the mode flow's table.
#pragma once

#include <memory>

class CKeyFlagTable;
class CModeFlowPart;

class CCompanionModes {
 public:
  explicit CCompanionModes(const CModeFlowPart& modes);
  ~CCompanionModes();
  CCompanionModes(const CCompanionModes&) = delete;
  CCompanionModes& operator=(const CCompanionModes&) = delete;

  // The table made, with the mode flow's "useExtClass" as its mode word.
  void MakeKeyFlagTable();
  // The table (null before it is made) and its mode word (0 without it).
  CKeyFlagTable* GetKeyFlagTable() const { return table_.get(); }
  int GetKeyFlagModeWord() const;

  // The companion modes that a change from mode `from` to mode `to`
  // releases (left) and prepares (initialised), -1 standing for no mode.
  void LoadModeResources(int from, int to);
  void ReleaseModeResources(int from, int to);
  void ChangeModeResources(int from, int to);
  // The current mode's companions' calculation and drawing steps of a
  // frame.
  void CalcuListedModes();
  void PrintListedModes();
  // Every companion of the current mode initialised again.
  void NotifyListedModes();

 private:
  const CModeFlowPart& modes_;
  std::unique_ptr<CKeyFlagTable> table_;
};
