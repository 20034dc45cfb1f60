// The record beside a slot file: built from a status, matched to the slot
// file by its length and hash, the entry of the file there before kept
// behind the new one, and every way a record can be damaged told apart
// from one that belongs to other slot files. The names a status holds, in
// each of the three shapes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "savedata/gamestatus.h"
#include "savedata/slotscripts.h"

namespace {

namespace gs = gamestatus;
using slotscripts::SideMatch;

// A placed status whose level 1 runs "spt\scene.spt" with two places.
std::vector<uint8_t> Status(uint32_t mark) {
  std::vector<uint8_t> status(gs::kPlacedStatusSize, 0);
  gs::Set(status.data(), gs::kScriptLevel, 1);
  gs::Set(status.data(), gs::kLevelZeroScript, 0);
  gs::Set(status.data(), gs::kScriptNumber1, 2);
  uint8_t* names = status.data() + gs::kScriptNamesOffset;
  std::memcpy(names, "spt\\sys.spt", 11);
  std::memcpy(names + gs::kScriptNameSize, "spt\\scene.spt", 13);
  platform::SetLE32(names + gs::kScriptNameSize + gs::kScriptWordsAt, 400);
  platform::SetLE32(names + gs::kScriptNameSize + gs::kScriptFingerprintAt, mark);
  for (int index : {0, 3}) {
    uint8_t* place = status.data() + gs::kScriptPlacesOffset + (gs::kPlacesPerLevel + index) * gs::kPlaceSize;
    const uint32_t words[6] = {mark + 7, 9, 3, 4, 1, 0};  // steps kept one up: 2
    for (int i = 0; i < 6; ++i) platform::SetLE32(place + 4 * i, words[i]);
  }
  return status;
}

std::vector<uint8_t> Tail(const std::vector<uint8_t>& status) {
  return {status.begin() + gs::kScriptNamesOffset, status.end()};
}

TEST(SlotScripts, TheRecordBesideASlotFindsItsOwnEntry) {
  const std::vector<uint8_t> first = Status(111), second = Status(222);
  const std::vector<uint8_t> one = slotscripts::BuildSide(first.data(), 1000, 5, {}, 0, 0);
  // The next save keeps the entry of the slot file there (1000, 5) behind
  // its own; an entry of another file is not kept.
  const std::vector<uint8_t> two = slotscripts::BuildSide(second.data(), 2000, 6, one, 1000, 5);
  EXPECT_GT(two.size(), one.size());
  EXPECT_EQ(slotscripts::BuildSide(second.data(), 2000, 6, one, 1000, 4).size(), one.size());

  std::vector<uint8_t> read(gs::kPlacedStatusSize, 0xEE);
  std::string reason;
  ASSERT_EQ(slotscripts::MatchSide(two, 2000, 6, read.data(), &reason), SideMatch::kFound) << reason;
  EXPECT_EQ(Tail(read), Tail(second));
  EXPECT_EQ(read[0], 0xEE);  // the record is the slot file's
  ASSERT_EQ(slotscripts::MatchSide(two, 1000, 5, read.data(), &reason), SideMatch::kFound) << reason;
  EXPECT_EQ(Tail(read), Tail(first));
  const scriptplace::Place place = slotscripts::PlaceAt(read.data(), read.size(), 1, 3);
  EXPECT_EQ(place.record, 118u);
  EXPECT_EQ(place.steps, 2);
  EXPECT_FALSE(scriptplace::IsKnown(slotscripts::PlaceAt(read.data(), read.size(), 1, 1)));
  // Another length or hash: a sound record of other slot files.
  EXPECT_EQ(slotscripts::MatchSide(two, 2000, 7, read.data(), &reason), SideMatch::kStale);
  EXPECT_EQ(slotscripts::MatchSide(two, 2001, 6, read.data(), &reason), SideMatch::kStale);
}

TEST(SlotScripts, ADamagedRecordIsToldApartFromAStaleOne) {
  const std::vector<uint8_t> good = slotscripts::BuildSide(Status(1).data(), 1000, 5, {}, 0, 0);
  const struct {
    const char* what;
    std::function<void(std::vector<uint8_t>*)> damage;
    const char* reason;
  } cases[] = {
      {"another start", [](std::vector<uint8_t>* r) { (*r)[0] = 'X'; }, "does not start"},
      {"a later version", [](std::vector<uint8_t>* r) { platform::SetLE32(r->data() + 8, 2); }, "version"},
      {"three entries", [](std::vector<uint8_t>* r) { platform::SetLE32(r->data() + 12, 3); }, "count"},
      {"a byte of the names changed", [](std::vector<uint8_t>* r) { (*r)[16 + 4 + 20] ^= 1; }, "checksum"},
      {"an entry too long", [](std::vector<uint8_t>* r) { platform::SetLE32(r->data() + 16, 1 << 20); }, "length"},
      {"cut short", [](std::vector<uint8_t>* r) { r->resize(r->size() - 3); }, "ends inside"},
      {"a byte after it", [](std::vector<uint8_t>* r) { r->push_back(0); }, "follow"},
      {"empty", [](std::vector<uint8_t>* r) { r->clear(); }, "does not start"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> record = good;
    c.damage(&record);
    std::vector<uint8_t> status(gs::kPlacedStatusSize, 0);
    std::string reason;
    EXPECT_EQ(slotscripts::MatchSide(record, 1000, 5, status.data(), &reason), SideMatch::kDamaged);
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
  }
}

// A slot file's first chunks give its game status chunk, of either size;
// anything else is no save's.
TEST(SlotScripts, TheGameStatusOfASlotFilesFirstChunks) {
  const auto chunk = [](uint32_t size, uint32_t type) {
    std::vector<uint8_t> bytes(size, 0);
    platform::SetLE32(bytes.data(), size);
    platform::SetLE32(bytes.data() + 4, type);
    return bytes;
  };
  for (const uint32_t size : {7088u, 8112u}) {
    std::vector<uint8_t> head = chunk(32, 0), info = chunk(64, 1), status = chunk(size, 2);
    gs::Set(status.data(), gs::kScriptLevel, 2);
    head.insert(head.end(), info.begin(), info.end());
    head.insert(head.end(), status.begin(), status.end());
    std::vector<uint8_t> read;
    ASSERT_TRUE(slotscripts::StatusOfSlotHead(head, &read)) << size;
    EXPECT_EQ(read, status);
    head[32 + 4] = 5;  // INFO of another type
    EXPECT_FALSE(slotscripts::StatusOfSlotHead(head, &read));
    head[32 + 4] = 1;
    head.resize(head.size() - 1);  // the status cut
    EXPECT_FALSE(slotscripts::StatusOfSlotHead(head, &read));
  }
  std::vector<uint8_t> head = chunk(32, 0), info = chunk(64, 1), odd = chunk(7092, 2);
  head.insert(head.end(), info.begin(), info.end());
  head.insert(head.end(), odd.begin(), odd.end());
  std::vector<uint8_t> read;
  EXPECT_FALSE(slotscripts::StatusOfSlotHead(head, &read));
}

TEST(SlotScripts, ThePathBesideASlot) {
  EXPECT_EQ(slotscripts::SidePath("sav\\data9.sav"), "sav\\data9.scripts");
  EXPECT_EQ(slotscripts::SidePath("sav\\chart1\\slot5.dat"), "sav\\chart1\\slot5.scripts");
  EXPECT_EQ(slotscripts::SidePath("/x.y/data"), "/x.y/data.scripts");
  EXPECT_EQ(slotscripts::SidePath("data0.sav"), "data0.scripts");
}

// A record alone, one with the names, and one with the places: each
// names what it holds.
TEST(SlotScripts, AStatusNamesItsScriptsInEachShape) {
  const std::vector<uint8_t> status = Status(77);
  for (const size_t size : {gs::kScriptNamesOffset, gs::kNamedStatusSize, gs::kPlacedStatusSize}) {
    SCOPED_TRACE(size);
    slotscripts::SavedScripts saved;
    ASSERT_TRUE(slotscripts::ReadScripts(status.data(), size, &saved));
    EXPECT_EQ(saved.level, 1);
    EXPECT_EQ(saved.named, size >= gs::kNamedStatusSize);
    EXPECT_EQ(saved.placed, size == gs::kPlacedStatusSize);
    ASSERT_EQ(saved.levels.size(), 2u);
    EXPECT_EQ(saved.levels[0].entry, -1);
    EXPECT_EQ(saved.levels[1].entry, 2);
    EXPECT_EQ(saved.levels[1].path, saved.named ? "spt\\scene.spt" : "");
    EXPECT_EQ(saved.levels[1].fingerprint, saved.named ? 77u : 0u);
    EXPECT_EQ(saved.levels[1].words, saved.named ? 400u : 0u);
  }
  std::vector<uint8_t> broken = status;
  gs::Set(broken.data(), gs::kScriptLevel, 4);
  slotscripts::SavedScripts saved;
  EXPECT_FALSE(slotscripts::ReadScripts(broken.data(), broken.size(), &saved));
  EXPECT_EQ(slotscripts::ScriptName("spt\\scene.spt"), "scene");
  EXPECT_EQ(slotscripts::ScriptName("SPT\\Scene.SPT"), "Scene");
  EXPECT_EQ(slotscripts::ScriptName("spt\\..\\init\\game.spt"), "");
  EXPECT_EQ(slotscripts::ScriptName("init\\game.xtx"), "");
}

}  // namespace
