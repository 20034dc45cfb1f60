// Reads the input as the record beside a save slot: matched to the slot
// file its first entry names, every place it holds read back; and a record
// built over it keeps the entry it matches and is found again whole.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "platform/bytes.h"
#include "savedata/gamestatus.h"
#include "savedata/slotscripts.h"

namespace {

uint64_t Long(const std::vector<uint8_t>& bytes, size_t at) {
  if (bytes.size() < at + 8) return 0;
  return static_cast<uint64_t>(platform::GetLE32(bytes.data() + at + 4)) << 32 | platform::GetLE32(bytes.data() + at);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > slotscripts::MaxSideSize() + 1) return 0;
  const std::vector<uint8_t> side(data, data + size);
  // The slot file the first entry names (its length and hash behind the
  // magic, the version, the count and the entry's length).
  const uint64_t slotSize = Long(side, 20), slotHash = Long(side, 28);
  std::vector<uint8_t> status(gamestatus::kPlacedStatusSize, 0);
  gamestatus::Set(status.data(), gamestatus::kScriptLevel, 3);
  std::string reason;
  const slotscripts::SideMatch match = slotscripts::MatchSide(side, slotSize, slotHash, status.data(), &reason);
  fuzzsupport::Check(match != slotscripts::SideMatch::kDamaged || !reason.empty(), "a damaged record says why");
  if (match != slotscripts::SideMatch::kFound) return 0;
  slotscripts::SavedScripts saved;
  fuzzsupport::Check(slotscripts::ReadScripts(status.data(), status.size(), &saved) && saved.placed,
                     "a found entry gives a placed status");
  for (int k = 0; k < gamestatus::kScriptLevels; ++k)
    for (int i = 0; i < gamestatus::kPlacesPerLevel; ++i) slotscripts::PlaceAt(status.data(), status.size(), k, i);
  // A new save over it keeps this entry behind its own.
  const std::vector<uint8_t> built = slotscripts::BuildSide(status.data(), 7, 9, side, slotSize, slotHash);
  std::vector<uint8_t> again(gamestatus::kPlacedStatusSize, 0), old(gamestatus::kPlacedStatusSize, 0);
  fuzzsupport::Check(slotscripts::MatchSide(built, 7, 9, again.data(), &reason) == slotscripts::SideMatch::kFound &&
                         std::memcmp(again.data() + gamestatus::kScriptNamesOffset,
                                     status.data() + gamestatus::kScriptNamesOffset,
                                     status.size() - gamestatus::kScriptNamesOffset) == 0,
                     "a built record gives back its status");
  fuzzsupport::Check((slotSize == 7 && slotHash == 9) ||
                         slotscripts::MatchSide(built, slotSize, slotHash, old.data(), &reason) ==
                             slotscripts::SideMatch::kFound,
                     "a built record keeps the entry of the slot there");
  return 0;
}
