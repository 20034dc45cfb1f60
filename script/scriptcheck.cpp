/*
 * Decides whether a file's words can be a compiled script. CheckScriptSize judges the byte count
 * alone. CheckScriptHeader judges the header length and table places from as many leading words as
 * are given, so it can run before a large file is read whole. CheckScriptWords walks the chain of
 * length-prefixed records and then runs the header check over the full file.
 */
#include "script/scriptcheck.h"

#include "script/codes.h"

namespace script {

std::string CheckScriptSize(uint64_t bytes) {
  if (bytes == 0) return "the file is empty";
  // A 10-byte file leaves 2 bytes over and is refused.
  if (bytes % 4 != 0) return "the file is not a whole number of 4-byte words";
  return "";
}

std::string CheckScriptHeader(const uint32_t* words, size_t available, uint64_t count) {
  if (count == 0) return "the file is empty";
  // With no words given only the count can be judged.
  if (available == 0) return "";
  const uint32_t header = words[0];
  if (header < static_cast<uint32_t>(kMinHeaderLength) ||
      header > static_cast<uint32_t>(kMaxHeaderLength) || header > count)
    return "the header length " + std::to_string(header) + " is not " +
           std::to_string(kMinHeaderLength) + ".." + std::to_string(kMaxHeaderLength) +
           " words within the file's " + std::to_string(count);
  // Each table lies inside the file (0: none); the label table's count is known.
  const struct {
    int word;
    const char* name;
  } tables[] = {{kHeaderMessageTable, "message"},     {kHeaderStringTable, "string"},
                {kHeaderLabelTable, "label"},         {kHeaderConstantTable, "constant"},
                {kHeaderCallSiteTable, "call site"},  {kHeaderSystemCallEntries, "system call"},
                {kHeaderStopEntries, "stop"}};
  for (const auto& table : tables) {
    // Table words past the header's end or past the words given are skipped, so a short header or
    // partial read is judged on what it holds.
    if (static_cast<uint32_t>(table.word) >= header || static_cast<size_t>(table.word) >= available) continue;
    const uint64_t at = words[static_cast<size_t>(table.word)];
    // Only the label table has a known entry count, taken from the label-count word. Every other
    // table counts 0 entries, so only its start is checked. Label table at word 100 with 20 labels
    // in a 110-word file: 120 > 110, refused.
    const uint64_t entries =
        table.word == kHeaderLabelTable && static_cast<size_t>(kHeaderLabelCount) < available ? words[kHeaderLabelCount] : 0;
    if (at != 0 && (at < header || at + entries > count))
      return std::string("the ") + table.name + " table at word " + std::to_string(at) +
             " lies outside the file";
  }
  return "";
}

std::string CheckScriptWords(const uint32_t* words, size_t count) {
  if (count == 0) return "the file is empty";
  const uint32_t header = words[0];
  if (header < static_cast<uint32_t>(kMinHeaderLength) ||
      header > static_cast<uint32_t>(kMaxHeaderLength) || header > count)
    return CheckScriptHeader(words, count, count);
  // Records follow the header, each led by its length in words; a zero length is the end word.
  size_t pc = header;
  while (true) {
    if (pc >= count) return "the code has no end word";
    const uint32_t len = words[pc];
    if (len == 0) break;
    // Compared as a remainder so pc + len cannot overflow: with count 100 and pc 95, a length of 6
    // exceeds 5 and is refused.
    if (len > count - pc)
      return "the record at word " + std::to_string(pc) + " runs past the end of the file";
    pc += len;
  }
  return CheckScriptHeader(words, count, count);
}

}  // namespace script
