/*
 * Holds the edit mode's state: the node being dragged with the left button, and a countdown for
 * the save message. The constructor backs up every chart file first. The menu then calls Tick each
 * frame, SaveDisplayedChart on a middle click, and StartDrag when a click lands on a node. It
 * calls Drag every frame after that, and Print to show the message and the dragged node's place.
 */
#include "mode/charteditor.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "message/textprint.h"
#include "platform/clamp.h"
#include "platform/files.h"
#include "platform/system.h"
#include "savedata/chartfile.h"

namespace {

// Once a write succeeds, the save message stays up for this many frames, counted down by Tick.
constexpr int kMessageFrames = 70;

// Chart numbers in file names are 1-based: chart 0 is chart1.xtx.
std::string ChartName(int c) { return "chart\\chart" + std::to_string(c + 1) + ".xtx"; }

}  // namespace

CChartEditor::CChartEditor(const CChartModel& model) : model_(model) { BackupCharts(); }

void CChartEditor::BackupCharts() {
  // Without the backup folder no chart is backed up, but the editor still runs.
  if (!platform::CreateDirectory("chart\\bak")) {
    platform::ErrorOutput("chart\\bak cannot be made: the charts are not backed up");
    return;
  }
  for (int c = 0; c < model_.GetChartFileCount(); ++c)
    if (!model_.GetChart(c)->Backup())
      platform::ErrorOutput((ChartName(c) + " is not backed up in chart\\bak").c_str());
}

void CChartEditor::Reset() {
  drag_ = ChartNodeDrag{};
  messageCount_ = 0;
}

void CChartEditor::Tick() {
  if (messageCount_ > 0) --messageCount_;
}

void CChartEditor::SaveDisplayedChart() {
  const int c = model_.GetDisplayedChart();
  const CChartFile* chart = model_.GetChart(c);
  // A missing chart or a failed write reports an error and leaves any running message as it is.
  if (chart && chart->Save()) {
    messageChart_ = c;
    messageCount_ = kMessageFrames;
    return;
  }
  platform::ErrorOutput((ChartName(c) + " is not saved: it cannot be written").c_str());
}

void CChartEditor::StartDrag(int n, platform::Point m) {
  const platform::Point p = model_.GetChart(model_.GetDisplayedChart())->GetNodePos(n);
  // Keeps where the node and the mouse were, so that Drag moves the node by the mouse's change,
  // not to the mouse's place.
  drag_ = ChartNodeDrag{n, p.x, p.y, m.x, m.y};
}

void CChartEditor::Drag(platform::Point m, bool held) {
  if (drag_.node < 0) return;
  if (!held) {
    // Releasing the button ends the drag, and the node keeps its last place.
    drag_.node = -1;
  } else if (CChartFile* chart = model_.GetChart(model_.ChartOf(drag_.node))) {
    // Unclamped: an author may move a node anywhere, within an int.
    const int x = platform::ClampInt(int64_t{drag_.startX} + m.x - drag_.mouseX);
    // Example: a node starts at y 100 and the mouse moves from 50 to 20, so y = 100 + 20 - 50 =
    // 70. The sum is made in 64 bits and clamped, so it cannot overflow int.
    const int y = platform::ClampInt(int64_t{drag_.startY} + m.y - drag_.mouseY);
    chart->SetNodePos(drag_.node, x, y);
  }
}

void CChartEditor::Print(CTextPrint* text) {
  if (!text) return;
  constexpr int kSize = 16;
  char line[128];
  if (messageCount_ > 0) {
    // "ＳＡＶＥ：%d"
    std::snprintf(line, sizeof line, "\x82\x72\x82\x60\x82\x75\x82\x64\x81\x46%d", messageChart_);
    text->Print(350, 300, line, kSize, 255, 255, 255);
  }
  // ChartOf is asked even when no node is dragged; the test below drops that case before any place
  // is read.
  const CChartFile* chart = model_.GetChart(model_.ChartOf(drag_.node));
  if (drag_.node < 0 || !chart) return;
  const platform::Point p = chart->GetNodePos(drag_.node);
  // "スロット%d（%d，%d）"
  std::snprintf(line, sizeof line, "\x83\x58\x83\x8d\x83\x62\x83\x67%d\x81\x69%d\x81\x43%d\x81\x6a",
                drag_.node, p.x, p.y);
  text->Print(200, 0, line, kSize, 255, 255, 255);
}
