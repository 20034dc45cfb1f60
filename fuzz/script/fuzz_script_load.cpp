// Loads the input as a script file into buffers of varied capacity and
// follows every table lookup with indexes taken from the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz/support/fuzz_support.h"
#include "fuzz_common.h"
#include "script/script.h"
#include "script/scriptplace.h"

namespace {

class SilentGame : public CScriptCallBack {
 public:
  void SystemCommand(int, int, const void*, int) override {}
  void CommandNotice(int, int, const char*) override {}
  void SystemCall(int, int, const int*) override {}
  int SystemFunction(int, int, const int*) override { return 0; }
  int GetVar(int) override { return 1; }
  int GetSystemVar(int) override { return 1; }
  void SetVar(int, int) override {}
};

// Everything read goes here, so the reads stay.
size_t g_sink = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_script::EnterFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz_script::WriteScript("input", data, size)) return 0;
  SilentGame game;
  // Small buffers make the loader read the file a second time.
  const int capacity = size > 0 ? data[size - 1] % 40 : -1;
  CScript script(&game, capacity);
  if (!script.Load("spt\\input.spt")) {
    fuzzsupport::Check(!script.File().IsLoaded() && script.File().GetWordCount() == 0, "failed load left words");
    return 0;
  }
  fuzzsupport::Check(script.File().GetWordCount() == static_cast<int>(size / 4), "word count");
  fuzzsupport::Check(script.File().GetWordCount() < script.File().GetCapacity(), "capacity");
  fuzzsupport::Check(script.Load("SPT\\INPUT.SPT") == 1 && script.GetPC() == 0, "reload");

  // Lookups with indexes from the input (words 1..16 of it).
  for (size_t k = 1; k <= 16; ++k) {
    const int v = static_cast<int>(fuzz_script::InputWord(data, size, k * 4));
    g_sink += std::strlen(script.File().GetString(v));
    g_sink += std::strlen(script.File().GetMessageText(v));
    g_sink += static_cast<size_t>(script.File().GetIntConstant(v));
    int used = 0;
    g_sink += static_cast<size_t>(script.CalcuExpression(v % (script.File().GetWordCount() + 8), &used));
    script.GotoLabel(v);
    g_sink += static_cast<size_t>(script.SearchCase(v % (script.File().GetWordCount() + 8), v & 0xFFFF));
    script.SearchMessage(v);
    script.SearchChoice(v);
    script.SetReturnStack(CScript::kStopEntrySlot, v);
    script.SetReturnStack(CScript::kSystemCallEntrySlot, v >> 3);
    script.JumpToEntryA();
    script.JumpToEntryB();
    script.SetCallDepth(static_cast<int>(k));
    for (int i = 0; i < static_cast<int>(k); ++i) script.SetReturnStack(i, static_cast<int>(static_cast<uint32_t>(v) + static_cast<uint32_t>(i)));
    script.RestoreCallStack();
  }

  // Places at word positions from the input: found again in the same
  // script, each is where it was or not found (never elsewhere); a resume
  // entry of the record ending somewhere leads back there.
  constexpr int kPlaces = 8;
  int positions[kPlaces];
  for (int i = 0; i < kPlaces; ++i)
    positions[i] = static_cast<int>(fuzz_script::InputWord(data, size, 4 * (17 + i)) %
                                    static_cast<uint32_t>(script.File().GetWordCount() + 8));
  scriptplace::Place places[kPlaces];
  scriptplace::Describe(script.File().Words(), positions, kPlaces, places);
  int found[kPlaces];
  const char* why[kPlaces];
  scriptplace::Locate(script.File().Words(), places, kPlaces, found, why);
  for (int i = 0; i < kPlaces; ++i) {
    fuzzsupport::Check(found[i] == -1 || found[i] == positions[i], "a place found in its own script is where it was");
    fuzzsupport::Check((found[i] == -1) == (why[i] != nullptr), "a place not found says why");
    for (const auto table : {scriptplace::Table::kCallSites, scriptplace::Table::kStopEntries,
                             scriptplace::Table::kSystemCallEntries}) {
      const int entry = scriptplace::EntryEndingAt(script.File().Words(), table, positions[i]);
      if (entry >= 0)
        fuzzsupport::Check(scriptplace::EntryEnd(script.File().Words(), table, entry) == positions[i],
                           "a record's resume entry leads back to it");
    }
  }
  return 0;
}
