// The choice mode over a random "SelectMessage" list, random counts, texts,
// selectors, time limits and saved words, then entered as the current mode
// and run for frames with random mouse, key and wheel input. Nothing may be
// read or written outside the 64 slots, the special tables or the pictures;
// the slots always end in NULs within 254 bytes and the remaining time is
// never negative.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/mode/mode_fuzz.h"
#include "fuzz/support/fuzz_support.h"
#include "game/game.h"
#include "game/modeflowpart.h"
#include "mode/selectmessage.h"
#include "platform/files.h"
#include "platform/types.h"
#include "savedata/systemfile.h"

namespace {

platform::HeadlessBackend* g_host = nullptr;
platform::Window* g_window = nullptr;

constexpr int kWidth = 640, kHeight = 480;
// Eight variables: Fill's default case picks one with in.Byte() % kVars, so only indexes 0 to 7
// are ever set.
constexpr int kVars = 8;

// Keys of the random SelectMessage list. Their values come from kWords, which holds the two strips
// WriteGameFolder writes ("pic", "strip"), other names with no picture written for them, and an
// empty word.
constexpr const char* kKeys[] = {
    "optionOk", "backLogOk", "windowPrintFlag", "windowFileName", "windowPrintX", "windowSizeY",
    "timeLimitWindowPrintFlag", "timeLimitWindowFileName", "firstAppearType", "firstAppearTime",
    "clickingTime", "animePatternNumber", "animeFrame", "animeReverse", "animePrintType",
    "backPrintMode", "backFileName", "messagePrintX", "messagePrintY", "messageNextY",
    "cursorSizeX", "cursorSizeY", "cursorDeltaX", "fontSize", "cursorFileName", "messagePrintGyo",
    "backlogMessage", "selectSound", "timeLimitOptionOk", "useScrollFlag", "timerPrintType",
    "timerPicSizeX", "timerPicSizeY", "fileNameTimer", "timerPicNumber", "timerBarHoukou",
    "timerTimePrintFlag", "timerTimeKeta", "fileNameTimerTime", "timerTimeFontSizeX",
    "timerTimeKeta2", "useSpecialNumber", "filenameSpecialWindow", "specialWindowSizeX",
    "specialWindowSizeY", "centeringFlag", "centerAreaSizeX", "specialWindow2printX1",
    "specialWindow2printY2", "specialWindow3printY3", "specialWindowVarName1",
    "specialWindowVarName2", "specialAnimePatternNumber", "specialAnimeFrame",
    "filenameSpecialCursor", "specialFontSize", "specialCursorSizeX", "keyMoveEnable",
    "keyMoveLeftRightEnable"};
constexpr const char* kWords[] = {"v1", "v2", "v3", "pic", "strip", "missing", ""};
// Arrows, return, space and a plain letter. RandomInput presses each and releases it at once.
constexpr int kKeyCodes[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_RETURN, VK_SPACE, 'A'};

using fuzzsupport::Reader;

using FuzzGame = modefuzz::ModeGame;

using modefuzz::Value;
using modefuzz::Write;
using modefuzz::WriteStrip;

// Runs once at start-up, so every input's list can name these strips.
void WriteGameFolder() {
  modefuzz::WriteVarNamesAndPictureFolder(kVars);
  WriteStrip("ta_win_select", 64, 48);
  WriteStrip("ta_select01", 40, 64);
  WriteStrip("pic", 50, 30);
  WriteStrip("strip", 16, 96);
}

std::string RandomList(Reader& in) { return modefuzz::RandomList(in, kKeys, kWords, 40); }

// The length is either one byte (0 to 255) or twice one (0 to 510). For example, an even first
// byte followed by 100 gives 200. OR-ing 1 makes every byte odd, so no NUL can cut the text short;
// the loop stops early when the input runs out.
std::string RandomText(Reader& in) {
  std::string text;
  const int n = in.Byte() & 1 ? in.Byte() : in.Byte() * 2;
  for (int i = 0; i < n && in.More(); ++i) text += static_cast<char>(in.Byte() | 1);
  return text;
}

// Runs up to 23 random setter calls. It is called before the mode is entered and again between
// frames, so every setter is tried both while the mode is idle and while it runs.
void Fill(Reader& in, CCommonSelectMessage* mode, FuzzGame& game) {
  const int calls = in.Byte() % 24;
  for (int i = 0; i < calls && in.More(); ++i) {
    switch (in.Byte() % 8) {
      case 0: mode->AddBackLogHeader(); break;
      case 1: mode->SetSelectRange(Value(in), Value(in)); break;
      case 2: mode->SetSelectExtra(Value(in)); break;
      // The temporary's c_str stays valid only until the call returns.
      case 3: mode->SetSelectText(Value(in), RandomText(in).c_str()); break;
      case 4: mode->SetTimeLimit(Value(in), Value(in)); break;
      case 5: mode->SetSelectState(Value(in)); break;
      case 6: {
        const std::string bytes = RandomText(in);
        // The same odd-byte text is given as raw saved bytes.
        mode->RestoreSelectTexts(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        break;
      }
      default: game.SetVar(in.Byte() % kVars, Value(in)); break;
    }
  }
}

// Makes up to three events. Each press is followed by its release, so no button or key stays down
// into the next frame.
void RandomInput(Reader& in) {
  const int events = in.Byte() % 4;
  for (int i = 0; i < events; ++i) {
    switch (in.Byte() % 4) {
      // x runs from -40 to 725 and y from -20 to 490, which goes past the 640x480 window on every
      // side.
      case 0: g_host->InjectMouseMove(in.Byte() * 3 - 40, in.Byte() * 2 - 20); break;
      case 1: {
        const int button = in.Byte() % 3;
        g_host->InjectButton(button, true);
        g_host->InjectButton(button, false);
        break;
      }
      case 2: {
        const int vk = kKeyCodes[in.Byte() % std::size(kKeyCodes)];
        g_host->InjectKey(vk, true);
        g_host->InjectKey(vk, false);
        break;
      }
      // One wheel notch up or down.
      default: g_host->InjectWheel(in.Byte() & 1 ? 120 : -120); break;
    }
  }
}


void CheckSlots(const CCommonSelectMessage* mode) {
  fuzzsupport::Check(mode->GetSelectStart() >= 0 && mode->GetSelectEnd() <= 64 &&
                         mode->GetSelectStart() <= mode->GetSelectEnd(),
                     "the range fits the slots");
  for (int i = 0; i < CCommonSelectMessage::kTextSlots; ++i) {
    const char* slot = mode->GetSelectText(i);
    // Both bytes must be zero, so each slot is read as 256 bytes and its text ends by 254.
    fuzzsupport::Check(slot && slot[254] == 0 && slot[255] == 0, "slots end in two NULs");
  }
  fuzzsupport::Check(mode->GetSelectState() >= 0, "no negative time");
  fuzzsupport::Check(mode->GetTimeLimit() >= 0, "no negative limit");
  // -1 stands for no row under the cursor.
  fuzzsupport::Check(mode->State().hover >= -1 && mode->State().hover < 64,
                     "hover is a row");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_host = &fuzzsupport::EnterGameFolder("init");
  WriteGameFolder();
  g_window = fuzzsupport::MakeWindow(kWidth, kHeight);
  return 0;
}

// Each input builds its own system file and game on the stack, so only the written files and the
// host carry over between inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!g_window) return 0;
  Reader in(data, size);
  // Written before the game below is made, so that game can read this input's list.
  Write("init\\SelectMessage.xtx", RandomList(in));
  {
    CCommonSystemFile systemFile;
    FuzzGame game(g_window, &systemFile, kWidth, kHeight, 32);
    game.Init();
    game.CreateModes();
    auto* mode = static_cast<CCommonSelectMessage*>(game.Modes().GetSelectMessage());
    fuzzsupport::Check(mode != nullptr, "mode 9 made");
    Fill(in, mode, game);
    CheckSlots(mode);
    // The next mode must be set before ChangeMode makes it current.
    game.Modes().SetNextMode(CCommonSelectMessage::kModeNumber);
    game.Modes().ChangeMode();
    // At most 40 frames; the loop ends early once the input is used up.
    for (int frame = 0; frame < 40 && in.More(); ++frame) {
      RandomInput(in);
      modefuzz::Pump(game, g_window);
      // One frame in eight changes the mode while it is current.
      if (in.Byte() % 8 == 0) Fill(in, mode, game);
      game.Frame(in.Byte() % 120);
      CheckSlots(mode);
    }
  }
  // Runs after the game has been destroyed at the end of the block above.
  g_host->ClearBoxes();
  return 0;
}
