// A saved place described by the script's records and found again in a
// later build of the script: pages, a return from a call, a script call and
// a system call, with pages inserted and removed around them; records that
// read alike; and the resume entries of the records found.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>
#include <string>

#include "script/scriptplace.h"
#include "script_fixture.h"

namespace script_test {
namespace {

using scriptplace::Place;
using scriptplace::Table;

// The story: pages, a call, a script call and a system call. `{X}` marks
// where a variant puts its lines.
const char* const kBase = R"(.header 32
{0}  text "a"
{1}  text "b"
{2}  call sub
{3}  text "c"
{4}  callscript "next"
{5}  text "d"
{6}  syscall 1
{7}  text "e"
  endgame
sub:
{8}  text "s"
  return
)";

std::string Variant(const std::function<std::string(int)>& at) {
  std::string text = kBase;
  for (int i = 0; i <= 8; ++i) {
    const std::string mark = "{" + std::to_string(i) + "}";
    text.replace(text.find(mark), mark.size(), at(i));
  }
  return text;
}

// Where the story stands in a script: the program counter after each of
// the records it yielded at, and the return position, call site and the
// two resume entries seen on the way.
struct Stops {
  std::map<std::string, int> after;  // "text b", "callscript next", "syscall 1"
  std::vector<std::pair<std::string, int>> sequence;  // every yield in turn
  int returnTo = -1, callSite = -1, stopEntry = -1, systemCallEntry = -1;
};

class ScriptPlaceTest : public ScriptTest {
 protected:
  // Runs `source` to its end, keeping where each yield left it.
  Stops Play(const std::string& source) {
    CScript& script = Load(source);
    Stops stops;
    for (int guard = 0; guard < 50; ++guard) {
      const size_t before = game_.calls.size();
      const int result = script.Run();
      if (game_.calls.size() == before) break;
      const Call& call = game_.calls.back();
      std::string name = call.op == "syscall" ? "syscall " + std::to_string(call.code) : call.text;
      if (call.op == "command" && call.code == 0x22220001) name = "text " + call.text;
      if (call.op == "command" && script::FindCommand(call.code)->shape == script::CommandShape::kScriptCall) {
        name = "callscript " + call.text;
        stops.stopEntry = script.GetReturnStack(CScript::kStopEntrySlot);
      }
      if (call.op == "syscall") stops.systemCallEntry = script.GetReturnStack(CScript::kSystemCallEntrySlot);
      if (script.GetCallDepth() == 1) {
        stops.returnTo = script.GetReturnStack(0);
        stops.callSite = script.GetCallSite(0);
      }
      stops.after[name] = script.GetPC();
      stops.sequence.emplace_back(name, script.GetPC());
      if (result == script::kResultEnd || call.code == 0x5556000B) break;
    }
    return stops;
  }
  // Where one place lies in the script loaded last, and why not (null
  // when found).
  int LocateOne(const Place& place, const char** why) {
    int found = -2;
    scriptplace::Locate(script_->File().Words(), &place, 1, &found, why);
    return found;
  }
  // The places of the base story's stops.
  std::vector<Place> Describe(const Stops& stops, std::vector<int>* positions) {
    *positions = {0, stops.after.at("text b"), stops.returnTo, stops.after.at("callscript next"),
                  stops.after.at("syscall 1")};
    std::vector<Place> places(positions->size());
    scriptplace::Describe(script_->File().Words(), positions->data(), static_cast<int>(positions->size()),
                          places.data());
    return places;
  }
};

TEST_F(ScriptPlaceTest, EachPlaceIsFoundAgainWhereItsRecordStillIs) {
  const Stops base = Play(Variant([](int) { return ""; }));
  std::vector<int> positions;
  const std::vector<Place> places = Describe(base, &positions);
  for (const Place& place : places) EXPECT_TRUE(scriptplace::IsKnown(place));
  EXPECT_EQ(places[1].key, 1);  // "b", the second text, keyed from 0

  const struct {
    const char* what;
    std::function<std::string(int)> lines;
  } variants[] = {
      {"a page inserted before each", [](int i) { return "  text \"new" + std::to_string(i) + "\"\n"; }},
      {"a page inserted after each",
       [](int i) { return i == 0 ? std::string() : "  text \"new" + std::to_string(i) + "\"\n"; }},
      {"records and labels inserted before each",
       [](int i) { return "  wait 0\n  nop\nextra" + std::to_string(i) + ":\n"; }},
      {"a jump over a new page before b", [](int i) { return i == 1 ? "  goto skip\n  text \"x\"\nskip:\n" : ""; }},
  };
  for (const auto& v : variants) {
    SCOPED_TRACE(v.what);
    const Stops later = Play(Variant(v.lines));
    std::vector<int> found(places.size());
    std::vector<const char*> why(places.size());
    scriptplace::Locate(script_->File().Words(), places.data(), static_cast<int>(places.size()), found.data(),
                        why.data());
    EXPECT_EQ(found[0], 0);
    EXPECT_EQ(found[1], later.after.at("text b"));
    EXPECT_EQ(found[2], later.returnTo);
    EXPECT_EQ(found[3], later.after.at("callscript next"));
    EXPECT_EQ(found[4], later.after.at("syscall 1"));
    // The resume entries of the records found are those a run records.
    EXPECT_EQ(scriptplace::EntryEndingAt(script_->File().Words(), Table::kCallSites, found[2]), later.callSite);
    EXPECT_EQ(scriptplace::EntryEndingAt(script_->File().Words(), Table::kStopEntries, found[3]), later.stopEntry);
    EXPECT_EQ(scriptplace::EntryEndingAt(script_->File().Words(), Table::kSystemCallEntries, found[4]),
              later.systemCallEntry);
    EXPECT_EQ(scriptplace::EntryEnd(script_->File().Words(), Table::kStopEntries, later.stopEntry), found[3]);
    // A record that ends there but belongs to another table has no entry.
    EXPECT_EQ(scriptplace::EntryEndingAt(script_->File().Words(), Table::kCallSites, found[3]), -1);
  }

  // The page gone or changed: its place is not found, the others are.
  for (const char* change : {"", "  text \"B\"\n"}) {
    SCOPED_TRACE(std::string("page b replaced by ") + change);
    std::string source = Variant([](int) { return ""; });
    source.replace(source.find("  text \"b\"\n"), 11, change);
    Play(source);
    std::vector<int> found(places.size());
    std::vector<const char*> why(places.size());
    scriptplace::Locate(script_->File().Words(), places.data(), static_cast<int>(places.size()), found.data(),
                        why.data());
    EXPECT_EQ(found[1], -1);
    EXPECT_STREQ(why[1], "is no longer there");
    EXPECT_NE(found[3], -1);
  }
}

// Records that read alike are told apart by the page before them and the
// records between; where that no longer tells them, the place is not
// taken for one of them.
TEST_F(ScriptPlaceTest, RecordsThatReadAlikeGoByThePageBefore) {
  const std::string base = ".header 32\n  text \"one\"\n  text \"same\"\n  text \"two\"\n  text \"same\"\n  endgame\n";
  const Stops saved = Play(base);
  // After the second "same": the position where the run stands at its end.
  const int second = saved.after.at("text same");
  Place place;
  scriptplace::Describe(script_->File().Words(), &second, 1, &place);
  EXPECT_EQ(place.alike, 2);
  const struct {
    const char* what;
    const char* source;
    bool found;
  } later[] = {
      {"a page before both", ".header 32\n  text \"zero\"\n  text \"one\"\n  text \"same\"\n  text \"two\"\n  text \"same\"\n  endgame\n", true},
      {"a third one at the end", ".header 32\n  text \"one\"\n  text \"same\"\n  text \"two\"\n  text \"same\"\n  text \"same\"\n  endgame\n", true},
      {"the first one gone", ".header 32\n  text \"one\"\n  text \"two\"\n  text \"same\"\n  endgame\n", true},
      {"the page before it changed", ".header 32\n  text \"one\"\n  text \"same\"\n  text \"TWO\"\n  text \"same\"\n  endgame\n", false},
      {"the page before it and the first one gone", ".header 32\n  text \"one\"\n  text \"same\"\n  endgame\n", false},
  };
  for (const auto& l : later) {
    SCOPED_TRACE(l.what);
    const Stops stops = Play(l.source);
    const char* why = nullptr;
    const int found = LocateOne(place, &why);
    if (!l.found) {
      EXPECT_EQ(found, -1);
      EXPECT_STREQ(why, "cannot be told from the records that read as it");
      continue;
    }
    // The "same" right after "two", wherever it is now.
    int expected = -1;
    for (size_t i = 1; i < stops.sequence.size(); ++i)
      if (stops.sequence[i].first == "text same" && stops.sequence[i - 1].first == "text two")
        expected = stops.sequence[i].second;
    EXPECT_EQ(found, expected);
  }
}

// Calls read alike; the routine each calls tells them apart, and the page
// before them tells a call whose routine now starts otherwise.
TEST_F(ScriptPlaceTest, CallsAreToldApartByTheRoutineTheyCall) {
  const auto story = [](const std::string& calls, const std::string& routineB) {
    return ".header 32\n  text \"p\"\n" + calls + "  endgame\na:\n  text \"in a\"\n  return\nb:\n" + routineB +
           "  text \"in b\"\n  return\n";
  };
  const Stops base = Play(story("  call a\n  call b\n", ""));
  // The return from b: where the run stood inside b.
  const int returnTo = base.returnTo;
  Place place;
  scriptplace::Describe(script_->File().Words(), &returnTo, 1, &place);
  EXPECT_EQ(place.alike, 2);
  const struct {
    const char* what;
    std::string source;
    bool found;
  } later[] = {
      {"the call of a gone", story("  call b\n", ""), true},
      {"the call of b gone", story("  call a\n", ""), false},
      {"routine b starting with a new page", story("  call a\n  call b\n", "  text \"new\"\n"), true},
      {"routine b starting with nothing that does something", story("  call a\n  call b\n", "  nop\n"), true},
  };
  for (const auto& l : later) {
    SCOPED_TRACE(l.what);
    const Stops stops = Play(l.source);
    const char* why = nullptr;
    EXPECT_EQ(LocateOne(place, &why), l.found ? stops.returnTo : -1);
  }
}

// A position inside a record, or past the code, is no place; the start of
// the script is always one.
TEST_F(ScriptPlaceTest, APositionThatNoRecordEndsAtIsUnknown) {
  CScript& script = Load(".header 32\n  text \"a\"\n  endgame\n");
  const int positions[] = {0, 33, 1 << 20, -1};
  Place places[4];
  scriptplace::Describe(script.File().Words(), positions, 4, places);
  EXPECT_TRUE(scriptplace::IsKnown(places[0]));
  EXPECT_EQ(places[0].record, scriptplace::kStart);
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(scriptplace::IsKnown(places[i])) << i;
  int found[4];
  const char* why[4];
  scriptplace::Locate(script.File().Words(), places, 4, found, why);
  EXPECT_EQ(found[0], 0);
  EXPECT_EQ(found[1], -1);
  EXPECT_STREQ(why[1], "is not recorded by the save");
  // Without resume tables there are no entries.
  CScript& plain = Load(".header 24\n  callscript \"x\"\n  endgame\n");
  const script::ScriptWords words = plain.File().Words();
  const int end = words.RecordLength(0) + words.RecordLength(words.RecordLength(0));
  EXPECT_EQ(scriptplace::EntryEndingAt(words, Table::kStopEntries, end), -1);
}

}  // namespace
}  // namespace script_test
