// The flow-chart menu: one drawn frame of a chart of 300 nodes (a screen
// of back and centre layers, links, buttons with marks, the mini-map and
// the completion), and one chart slot file written, beside memcpy of the
// 800 x 600 screen. A frame lasts 50 ms; the aim for the frame is under 5 %
// of it.
//
// Measured (Release, the 8-core build machine, median of 3): memcpy of the
// screen 0.129 ms; a frame 0.68 ms (5.3 x memcpy, 1.4 % of a 50 ms frame);
// one slot file 0.12 ms of CPU (0.9 x memcpy), 0.6 to 2.6 ms of wall time
// as the whole-file writer waits for the disk.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "bench/support/game_folder.h"
#include "bench/support/headless_window.h"
#include "bench/support/masked_picture.h"
#include "bench/support/memcpy_reference.h"
#include "game/game.h"
#include "game/modeflowpart.h"
#include "graphics/screenbuffer.h"
#include "mode/chartmenu.h"
#include "platform/files.h"
#include "savedata/savefolder.h"

namespace {

constexpr int kW = 800, kH = 600;
constexpr size_t kBytes = size_t{kW} * kH * 4;
constexpr int kNodes = 300;

BENCHMARK(benchsupport::Memcpy)->Arg(static_cast<int64_t>(kBytes));

void Write(const char* path, const std::string& text) {
  platform::WriteWholeFile(path, text.data(), text.size());
}

// Ten columns of 30 nodes, each linked to the node below and the next
// column's; every third node of three sub-items.
std::string Chart() {
  std::string text = "6200\r\n";
  char line[96];
  for (int n = 1; n <= kNodes; ++n) {
    const int column = (n - 1) / 30, row = (n - 1) % 30;
    // Node 1000 lies in another chart: its links are not drawn.
    std::snprintf(line, sizeof line, "@%d %d %d %d %d %d description\r\n", n, n % 3 ? 1 : 3,
                  60 + column * 55, 100 + row * 200, row < 29 ? n + 1 : 1000,
                  column < 9 ? n + 30 : 1000);
    text += line;
  }
  return text;
}

template <typename Body>
void WithMenu(benchmark::State& state, Body body) {
  benchsupport::GameFolder folder(state);
  if (!folder.Ok()) return;
  for (const char* dir : {"init", "spt", "chart", "dwq", "dwq\\sys"}) platform::CreateDirectory(dir);
  Write("init\\game.xtx", "selectchartIsDefault,1\r\n");
  Write("init\\selectchart.xtx", "slotVarName,v0\r\nslotSizeX,50\r\nslotSizeY,20\r\n");
  std::string vars = "v0\r\n";
  for (char& c : vars) c = static_cast<char>(~c);
  Write("spt\\var.fxf", vars);
  Write("chart\\chart1.xtx", Chart());
  bool ok = benchsupport::WriteMaskedPicture("ta_chart_button1_1", 500, 600, 1u);
  ok = benchsupport::WriteMaskedPicture("ta_chart_button0", 50, 20, 2u) && ok;
  ok = benchsupport::WriteMaskedPicture("chart_back1_1", kW, kH, 3u) && ok;
  ok = benchsupport::WriteMaskedPicture("chart_back1_2", kW, kH, 4u) && ok;
  ok = benchsupport::WriteMaskedPicture("ta_chart_center1", kW, kH, 5u) && ok;
  ok = benchsupport::WriteMaskedPicture("ta_compmark", 8, 8, 6u) && ok;
  ok = benchsupport::WriteMaskedPicture("ta_chart_minimap01", 48, 3, 7u) && ok;
  ok = benchsupport::WriteMaskedPicture("ta_chart_minimap02", 140, 220, 8u) && ok;
  ok = benchsupport::WriteMaskedPicture("ta_chart_minimap03", 120, 60, 9u) && ok;
  if (!ok) {
    state.SkipWithError("no pictures");
    return;
  }
  SetSaveFolder(nullptr, nullptr, 0);
  CreateSaveFolder();
  platform::Window* window = benchsupport::HeadlessWindow(kW, kH);
  CGame game(window, nullptr, kW, kH, 32);
  game.Init();
  game.CreateModes();
  auto* menu = dynamic_cast<CCommonChartMenu*>(game.Modes().GetMode(CCommonChartMenu::kModeNumber));
  if (!menu) {
    state.SkipWithError("no chart menu");
    return;
  }
  for (int n = 1; n <= kNodes; n += 2) menu->Slots().SetSeen(n, 5);
  menu->Model().UpdateCompletion();
  game.SetVar(0, 35);
  menu->Init();
  body(game, *menu);
}

void ChartFrame(benchmark::State& state) {
  WithMenu(state, [&](CGame&, CCommonChartMenu& menu) {
    for (auto _ : state) {
      CScreenBuffer::ClearDirtyRects();
      menu.Calcu();
      menu.Print();
      benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
  });
}
BENCHMARK(ChartFrame);

void SaveChartSlot(benchmark::State& state) {
  WithMenu(state, [&](CGame& game, CCommonChartMenu& menu) {
    for (int i = 0; i < 1000; i += 4) game.SetVar(i, i);
    for (auto _ : state) menu.SaveChartSlot(1);
  });
}
BENCHMARK(SaveChartSlot);

}  // namespace
