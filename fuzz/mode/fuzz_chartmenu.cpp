// The flow-chart menu over a random chart file and a random "selectchart"
// list (keys of the mode with random values), random variables and seen
// bits, then its entry and frames of random input (moves, presses and
// releases of the three buttons, wheel steps) with random script functions
// of every type, arrivals, ends of the game and jumps between them, each
// frame drawn. Nothing may be read or written outside the arrays, pictures
// or screen.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/mode/mode_fuzz.h"
#include "fuzz/support/fuzz_support.h"
#include "game/game.h"
#include "game/inputpart.h"
#include "game/modeflowpart.h"
#include "input/inputstatus.h"
#include "mode/chartmenu.h"
#include "mode/chartnodes.h"
#include "mode/chartpanels.h"
#include "mode/chartscroll.h"
#include "platform/files.h"
#include "savedata/chartfile.h"
#include "savedata/savefolder.h"
#include "savedata/systemfile.h"

namespace {

platform::HeadlessBackend* g_host = nullptr;
platform::Window* g_window = nullptr;

constexpr int kWidth = 320, kHeight = 240;
// Chart conditions name $v0 to $v7, and each run sets variables 0 to 7 from the input.
constexpr int kVars = 8;

// The setting names of the "selectchart" list, handed to RandomList together with kWords and a
// limit of 24.
constexpr const char* kKeys[] = {
    "chartListNumber", "chartBlockSize", "chartDescMax", "basicChartNumber", "slotVarName",
    "workVarName", "workVarName2", "chartOpenVar", "savePrintChartFlag", "slotAreaStartX",
    "slotAreaStartY", "slotAreaSizeX", "slotSizeX", "slotSizeY", "bottomSpace",
    "backPicNumber1", "backPicSizeY1", "backPicNumberCommon", "centerMulti", "scrollSpeedX1",
    "buttonMulti", "buttonMultiCount", "selectButtonMulti", "compPrintX", "compNextX",
    "compNextY", "compPercent", "lineColorCount", "lineColorR5", "miniMapSizeX", "miniMapSizeY",
    "miniMapSizeY1", "miniMapButtonSizeX", "miniMapButtonSizeY", "miniButtonTime",
    "miniMapWindowUpSize", "miniMapWindowDownSize", "miniWindowTime", "miniWindowPercent2",
    "eraseButtonBack", "descNextY", "tasseidoX", "chartFontSizeX", "grow1Button2PrintX",
    "allClickOk", "warningPrintFlag", "dontRightMove", "mainCaptureOk", "captureReverse",
    "autoJumpMiniWindow", "scrollSpeed", "autoNextOn", "editMode", "useSlotOnFunction",
    "useSlotOpenFunction", "newMarkPrintFlag", "newMarkVarName", "dialogOkSizeX",
    "dialogCancelPrintX", "grow1Button1SizeX", "grow2Button1SizeY", "miniMapBasePrintY",
    "lowerDescWindowPrintY", "selectSound", "overSound"};
constexpr const char* kWords[] = {"v1", "v2", "v3", "v4", "missing", ""};

using fuzzsupport::Reader;
using modefuzz::Value;
using modefuzz::Write;
using modefuzz::WriteStrip;

// "height, then nodes @n size x y and links, labels and texts".
std::string RandomChart(Reader& in) {
  // Value's result is widened to int64_t before each multiplication here and below, so a large
  // value becomes a large number in the text instead of overflowing an int.
  std::string text = std::to_string(int64_t{Value(in)} * 100) + "\r\n";
  // At most 23 nodes.
  const int nodes = in.Byte() % 24;
  for (int i = 0; i < nodes; ++i) {
    // Half the time the node number is 0 to 39, small enough that nodes collide with one another
    // and with the hovered and described node numbers below; otherwise it is any Value.
    text += "@" + std::to_string(in.Byte() & 1 ? in.Byte() % 40 : Value(in)) + " " +
            std::to_string(Value(in)) + " " + std::to_string(int64_t{Value(in)} * 10) + " " +
            std::to_string(int64_t{Value(in)} * 40);
    // Up to four extras per node: a variable condition on $v0 to $v7, a hidden mark, a word, or
    // another number.
    const int extra = in.Byte() % 5;
    for (int k = 0; k < extra; ++k) {
      switch (in.Byte() % 4) {
        case 0: text += " $v" + std::to_string(in.Byte() % kVars); break;
        case 1: text += " !hidden"; break;
        case 2: text += " text"; break;
        default: text += " " + std::to_string(in.Byte() & 1 ? in.Byte() % 40 : Value(in)); break;
      }
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace

// Writes the variable names, the pictures the mode draws, and a settings list that makes
// selectchart the default; it then sets up the save folder before any input runs.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_host = &fuzzsupport::EnterGameFolder("init");
  modefuzz::WriteVarNamesAndPictureFolder(kVars);
  Write("init\\game.xtx", "selectchartIsDefault,1\r\n");
  platform::CreateDirectory("chart");
  WriteStrip("ta_chart_button1_1", 60, 30);
  WriteStrip("ta_chart_button1_2", 60, 30);
  WriteStrip("ta_chart_button0", 16, 8);
  WriteStrip("chart_back1_1", kWidth, kHeight);
  WriteStrip("ta_chart_center1", kWidth, kHeight);
  WriteStrip("ta_compmark", 4, 4);
  WriteStrip("ta_chart_minimap01", 12, 3);
  WriteStrip("ta_chart_minimap02", 40, 60);
  WriteStrip("ta_chart_minimap03", 30, 40);
  WriteStrip("ta_chart_meswin1", 200, 60);
  WriteStrip("ta_chart_buttoncur", 20, 10);
  g_window = fuzzsupport::MakeWindow(kWidth, kHeight);
  SetSaveFolder(nullptr, nullptr, 0);
  CreateSaveFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!g_window) return 0;
  Reader in(data, size);
  // Both files are rewritten from the input before the game is made, so this run's Init reads
  // them.
  Write("chart\\chart1.xtx", RandomChart(in));
  Write("init\\selectchart.xtx", modefuzz::RandomList(in, kKeys, kWords, 24));
  {
    CCommonSystemFile systemFile;
    CGame game(g_window, &systemFile, kWidth, kHeight, 32);
    game.Init();
    game.CreateModes();
    auto* mode = dynamic_cast<CCommonChartMenu*>(game.Modes().GetMode(CCommonChartMenu::kModeNumber));
    fuzzsupport::Check(mode != nullptr, "mode 34 made");
    // Variables are set after the modes exist and before the mode's Init; each value is 0 to 49
    // half the time, otherwise any int.
    for (int v = 0; v < kVars; ++v) game.SetVar(v, in.Byte() & 1 ? in.Byte() % 50 : in.Int());
    // Up to 15 seen marks on slots 0 to 59.
    for (int k = in.Byte() % 16; k > 0; --k)
      mode->Slots().SetSeen(in.Byte() % 60, in.Byte());
    // Completion is recomputed from the seen marks before Init, so Init starts from them.
    mode->Model().UpdateCompletion();
    mode->Init();
    mode->Nodes().SetHoveredNode(in.Byte() % 50);
    // The offset of 2 lets the described node be -2 or -1 as well.
    mode->Panels().SetDescNode(in.Byte() % 50 - 2);
    // `% 100000 * 50` keeps the scroll within about ±5,000,000, far inside an int.
    mode->Scroll().SetScrollY(Value(in) % 100000 * 50);
    CMouseStatus* mouse = game.Input().GetMouseStatus();
    // At most 48 frames; the run stops earlier when the input runs out.
    for (int frame = 0; frame < 48 && in.More(); ++frame) {
      switch (in.Byte() % 8) {
        case 0: {
          // x is read on its own line so it is taken from the input before y; the order in which a
          // call's arguments are evaluated is unspecified.
          const int x = in.Byte() % 2 ? Value(in) : in.Int();
          mouse->SetPos(x, in.Byte() % 2 ? Value(in) : in.Int());
          break;
        }
        // Gives x from -100 to 410 and y from -8 to 247, around and past the 320 x 240 screen's
        // edges.
        case 1: mouse->SetPos(in.Byte() * 2 - 100, in.Byte() - 8); break;
        case 2: mouse->SetButton(in.Byte() % 3, in.Byte() & 1); break;
        case 3: mouse->SetWheel(in.Signed()); break;
        case 4: {
          int args[2] = {in.Byte() % 2 ? in.Byte() % 50 : in.Int(), in.Byte() % 2 ? in.Byte() % 3 : in.Int()};
          mode->Function(in.Byte() % 8 - 1, in.Byte() % 4, args);
          break;
        }
        case 5:
          game.SetVar(in.Byte() % kVars, in.Byte() & 1 ? in.Byte() % 50 : in.Int());
          switch (in.Byte() % 4) {
            case 0: mode->SetCallArgs(0, nullptr); break;
            case 1: mode->ExitGame(); break;
            case 2: mode->AtExit(); break;
            default: mode->Init(); break;
          }
          break;
        // Starts a new game and resets it, then enters the mode again, all within one frame.
        case 6: mode->NewGame(); mode->ResetGame(); mode->Init(); break;
        default: break;
      }
      // Every frame is computed and then drawn, whatever the action was.
      mode->Calcu();
      mode->Print();
      if (in.Byte() & 1) mouse->Calcu();
      // The wheel step is cleared after each frame, so one step counts for one frame only.
      mouse->SetWheel(0);
    }
    mode->AtExit();
    // Checked after AtExit: the total must stay a percentage, whatever the chart and seen marks
    // were.
    fuzzsupport::Check(mode->Model().GetTotalPercent() >= 0 && mode->Model().GetTotalPercent() <= 100,
                       "a percentage");
  }
  // The description limit belongs to the class, not to one game; resetting it keeps one run's
  // "chartDescMax" from carrying into the next.
  CChartFile::SetChartDescMax(CChartFile::kDefaultDescMax);
  g_host->ClearBoxes();
  return 0;
}
