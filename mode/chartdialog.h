// CChartDialog: the flow-chart menu's confirmation dialog, asked before a
// jump to a node that is no next node: its picture and its OK and Cancel
// buttons (list keys "dialogOk", "dialogCancel", placed from "dialogX",
// "dialogY"). Made only when the settings ask for the question.
#pragma once

#include <memory>

struct ChartMenuSettings;
class CCommonButtonGroup;
class CInputStatus;
class CNameList;
class CPicture;

class CChartDialog {
 public:
  CChartDialog(CNameList* list, const ChartMenuSettings& set);
  ~CChartDialog();
  // The dialog's picture (once) and its buttons' pictures.
  void LoadPictures();

  bool IsShown() const { return shown_; }
  void Show();
  void Hide() { shown_ = false; }
  // The buttons' step: the button code.
  int Calcu(CInputStatus* input);
  // The dialog and its buttons, while shown.
  void Print();

 private:
  const ChartMenuSettings& set_;
  std::unique_ptr<CPicture> picture_;
  std::unique_ptr<CPicture> buttonPictures_[2];
  std::unique_ptr<CCommonButtonGroup> buttons_;
  bool shown_ = false;
};
