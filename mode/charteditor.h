// CChartEditor: the flow-chart menu's edit mode ("editMode" 2), an authoring
// aid. Every chart is backed up in chart\bak when it begins; the left button
// moves nodes anywhere, the middle button writes the displayed chart's file
// and shows a short message when it was written, and the moved node's
// number and place are shown.
#pragma once

#include "mode/chartmodel.h"
#include "platform/types.h"

class CTextPrint;

class CChartEditor {
 public:
  explicit CChartEditor(const CChartModel& model);

  // The node being moved (-1: none).
  int GetDragNode() const { return drag_.node; }
  // Frames left of the save message (0: none).
  int GetMessageCount() const { return messageCount_; }
  // No node moved, no message.
  void Reset();
  // One frame: the message counts down.
  void Tick();
  // Writes the displayed chart's file.
  void SaveDisplayedChart();
  // Node n starts to move with the mouse at m.
  void StartDrag(int n, platform::Point m);
  // The moved node follows the mouse while the left button is held.
  void Drag(platform::Point m, bool held);
  void Print(CTextPrint* text);

 private:
  void BackupCharts();

  const CChartModel& model_;
  ChartNodeDrag drag_;
  int messageChart_ = 0, messageCount_ = 0;
};
