/*
 * Builds the index of a pack volume: a 32-bit count, then each name's offset within the name area,
 * then each member's offset in the data file, then the NUL-ended names, all little-endian.
 * MakeIndexFor sorts the members by their game key, refuses empty or clashing keys, and gives the
 * offsets and the order in which their bytes must follow one another. MakeVolume does the same
 * with the data held in memory.
 */
#include "packwriter.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "graphics/packformat.h"

namespace packtool {

namespace {

// The low byte goes first: 258 is written as 02 01 00 00.
void PutI32(std::vector<uint8_t>* out, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out->push_back(static_cast<uint8_t>(v >> shift));
}

}  // namespace

std::vector<uint8_t> MakeIndex(const std::vector<std::string>& names,
                               const std::vector<int32_t>& dataOffsets) {
  std::vector<uint8_t> out;
  PutI32(&out, static_cast<int32_t>(names.size()));
  int32_t at = 0;
  for (const std::string& name : names) {
    PutI32(&out, at);
    // The names "a" and "bc" get the offsets 0 and 2, each counting its NUL.
    at += static_cast<int32_t>(name.size() + 1);
  }
  for (size_t i = 0; i < names.size(); ++i)
    PutI32(&out, i < dataOffsets.size() ? dataOffsets[i] : 0);
  for (const std::string& name : names) {
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
  }
  return out;
}

bool MakeIndexFor(const std::vector<Member>& members, std::vector<size_t>* order,
                  std::vector<uint8_t>* index, std::string* error) {
  struct Keyed {
    std::string key;
    size_t member;
  };
  std::vector<Keyed> keyed;
  for (size_t i = 0; i < members.size(); ++i) {
    const std::string key = dwqpack::Key(members[i].name);
    if (key.empty()) {
      *error = "\"" + members[i].name + "\" has no name after its folder";
      return false;
    }
    keyed.push_back({key, i});
  }
  // Byte order, as the game's search compares (unsigned bytes).
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  // After sorting, equal keys are neighbours, so comparing each key with the one before finds
  // every clash.
  for (size_t i = 1; i < keyed.size(); ++i)
    if (keyed[i].key == keyed[i - 1].key) {
      *error = "\"" + members[keyed[i - 1].member].name + "\" and \"" + members[keyed[i].member].name +
               "\" are the same name to the game";
      return false;
    }
  std::vector<std::string> names;
  std::vector<int32_t> offsets;
  order->clear();
  uint64_t at = 0;
  for (const Keyed& k : keyed) {
    const uint64_t size = members[k.member].size;
    // Written as a subtraction so that at + size cannot overflow. Each member must end by
    // INT32_MAX: with at at 2,000,000,000, a member of 200,000,000 bytes is refused.
    if (size > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) - at) {
      *error = "the data file would pass 2 GB";
      return false;
    }
    names.push_back(k.key);
    offsets.push_back(static_cast<int32_t>(at));
    order->push_back(k.member);
    at += size;
  }
  *index = MakeIndex(names, offsets);
  return true;
}

bool MakeVolume(const std::vector<Entry>& entries, std::vector<uint8_t>* index,
                std::vector<uint8_t>* data, std::string* error) {
  std::vector<Member> members;
  // Members are made in entry order, so the numbers in order index entries.
  for (const Entry& entry : entries) members.push_back({entry.name, entry.data.size()});
  std::vector<size_t> order;
  if (!MakeIndexFor(members, &order, index, error)) return false;
  data->clear();
  for (size_t i : order) data->insert(data->end(), entries[i].data.begin(), entries[i].data.end());
  return true;
}

bool WriteBytes(const std::string& hostPath, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(hostPath.c_str(), "wb");
  if (!file) return false;
  // An empty vector writes nothing and counts as written. The fclose result is checked too, so a
  // failed final flush also returns false.
  const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && ok;
}

}  // namespace packtool
