// A plain listing of a compiled script: header, records and the words after
// the end of the code. Meant for looking at what the assembler wrote.
#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/codec.h"
#include "script/commandtable.h"
#include "script/scriptcheck.h"
#include "tools/asm/assembler.h"

namespace zasm {

using namespace script;

namespace {

// Short names of the record classes for the listing; an unknown class shows as ?.
const char* ClassName(int32_t cls) {
  switch (cls) {
    case kClassSkipped: return "skipped";
    case kClassControl: return "control";
    case kClassSystemCall: return "syscall";
    case kClassFunction: return "func";
    case kClassExpression: return "expr";
    case kClassText: return "text";
    case kClassCommand: return "cmd";
    default: return "?";
  }
}

// A command found in the table is named by its mnemonic, or empty when it has none. Other control
// codes get their keyword, with any unlisted one shown as stop; an unlisted text code shows as ?,
// and any other class gives an empty name.
const char* CodeName(int32_t cls, int32_t code) {
  if (const CommandInfo* command = FindCommand(cls, code))
    return command->mnemonic ? command->mnemonic : "";
  if (cls == kClassControl) {
    switch (code) {
      case kBlockOpen: return "{";
      case kBlockClose: return "}";
      case kNop: return "nop";
      case kIf: return "if";
      case kIfOnly: return "if(only)";
      case kElsif: return "elsif";
      case kElse: return "else";
      case kCase: return "case";
      case kReturn: return "return";
      case kCall: return "call";
      case kGoto: return "goto";
      default: return "stop";
    }
  }
  return cls == kClassText ? "?" : "";
}

void Line(std::string* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Appends printf-style text through a 256-byte buffer, so a longer result is cut at 255
// characters.
void Line(std::string* out, const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof(buffer), format, args);
  va_end(args);
  *out += buffer;
}

// A choice record's question lines and answers, each answer with the label
// the game goes on at (number + the label base) and that label's word.
void ListChoice(std::string* out, const std::vector<uint32_t>& words, size_t pc, uint32_t len) {
  const size_t count = words.size();
  const uint32_t n = words[pc + 3];
  // A choice needs its three head words, n and the key; when n does not fit the length, nothing is
  // listed for the record.
  if (len < 5 || n > len - 5) return;
  // The short form ends with the key after the n texts; the full form has
  // m further texts, the key, R, Q, P and m.
  const bool full = len != n + 5;
  const uint32_t m = full ? words[pc + len - 1] : 0;
  // The full form takes n + m + 9 words, summed in 64 bits so a huge m cannot wrap past the check;
  // n=2 and m=1 need len at least 12.
  if (full && uint64_t{n} + m + 9 > len) return;
  const uint32_t q = full ? words[pc + len - 3] : 0, p = full ? words[pc + len - 2] : 0;
  // Header words past the end of a short script count as zero, so every answer then shows no
  // label.
  const uint32_t labels = count > kHeaderLabelCount ? words[kHeaderLabelCount] : 0;
  const uint32_t table = count > kHeaderLabelTable ? words[kHeaderLabelTable] : 0;
  const int32_t base = count > kHeaderLabelBase ? static_cast<int32_t>(words[kHeaderLabelBase]) : 0;
  auto target = [&](long long answer) {
    // An answer's label is its number plus the base: base 10 makes answer 2 label 12. A label
    // beyond the count, or a table entry past the words, means going on after the choice.
    const long long label = answer + base;
    if (label < 0 || label >= labels || table + static_cast<size_t>(label) >= count)
      return std::string("no label (goes on after the choice)");
    return "label " + std::to_string(label) + " (word " + std::to_string(words[table + static_cast<size_t>(label)]) +
           ")";
  };
  // The m question texts come first, then the n answers numbered from 1. The index stays inside
  // the record because n + m is at most len - 9.
  for (uint32_t i = 0; i < n + m; ++i) {
    std::string text = TableText(words, kHeaderStringTable, words[pc + 4 + i]);
    if (i < m) {
      // The game drops the question line's first byte, its mark.
      if (!text.empty()) text.erase(0, 1);
      *out += "         question \"" + platform::Cp932ToUtf8(text) + "\"\n";
    } else {
      *out += "         answer " + std::to_string(i - m + 1) + " \"" + platform::Cp932ToUtf8(text) + "\" -> " +
              target(i - m + 1) + "\n";
    }
  }
  if (p != 0) {
    // A nonzero P is a time limit; its answer is Q, or n + 1 (one past the last answer) when Q is
    // zero.
    const uint32_t answer = q != 0 ? q : n + 1;
    *out += "         timeout: answer " + std::to_string(answer) + " -> " + target(answer) + "\n";
  }
}

}  // namespace

std::string CheckScriptFile(std::string_view bytes) {
  // The size is judged on the bytes themselves, not on the decoded words, which lose a last
  // incomplete word.
  return CheckScriptWordsOfFile(DecodeFile(bytes), bytes.size());
}

std::string CheckScriptWordsOfFile(const std::vector<uint32_t>& words, uint64_t fileBytes) {
  // A size problem is told alone; the words are checked only when the size passes.
  const std::string why = CheckScriptSize(fileBytes);
  if (!why.empty()) return why;
  return CheckScriptWords(words.data(), words.size());
}

bool ReadScriptWords(const std::string& path, std::vector<uint32_t>* words) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return false;
  words->clear();
  // Room for the whole file at once: a vector that grows as it is filled
  // would hold up to twice the words for a moment.
  if (std::fseek(in, 0, SEEK_END) == 0) {
    const long size = std::ftell(in);
    // The reservation is size / 4 rounded down, matching the dropped partial word; a failed ftell
    // (-1) or an empty file reserves nothing.
    if (size > 0) words->reserve(static_cast<size_t>(size) / 4);
  }
  // Back to the start whether or not the seek to the end worked.
  std::rewind(in);
  char piece[65536];
  std::string carry;  // a word cut by the end of a piece
  size_t got = 0;
  while ((got = std::fread(piece, 1, sizeof piece, in)) > 0) {
    carry.append(piece, got);
    // Only whole words are decoded, the rest waits in carry. For a 65539-byte file, the first
    // piece decodes all 65536 bytes, and the last 3 never make a word, so they are dropped.
    const size_t whole = carry.size() / 4 * 4;
    const std::vector<uint32_t> decoded = DecodeFile(std::string_view(carry).substr(0, whole));
    words->insert(words->end(), decoded.begin(), decoded.end());
    carry.erase(0, whole);
  }
  // A short read at the end is normal; only a stream error makes the result false.
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  return !failed;
}

std::string CheckScriptFileStart(const std::string& path) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return "";
  char head[kMaxHeaderLength * 4];
  // At most the longest header is read; a shorter file gives fewer bytes, and the header check
  // sees only those words.
  const size_t got = std::fread(head, 1, sizeof head, in);
  long long size = -1;
  if (std::fseek(in, 0, SEEK_END) == 0) size = std::ftell(in);
  std::fclose(in);
  if (size < 0) return "";
  const std::string why = CheckScriptSize(static_cast<uint64_t>(size));
  if (!why.empty()) return why;
  const std::vector<uint32_t> words = DecodeFile(std::string_view(head, got));
  // The header is checked against the file's whole words, size / 4.
  return CheckScriptHeader(words.data(), words.size(), static_cast<uint64_t>(size) / 4);
}

std::string TableText(const std::vector<uint32_t>& words, int tableWord, int64_t i) {
  if (tableWord < 0 || static_cast<size_t>(tableWord) >= words.size()) return {};
  const uint32_t table = words[static_cast<size_t>(tableWord)];
  // A zero table word means there is no table. Entry i lies at word table + i and holds the word
  // where text i starts.
  if (i < 0 || table == 0 || table + static_cast<uint64_t>(i) >= words.size()) return {};
  std::string text;
  for (size_t w = words[table + static_cast<size_t>(i)]; w < words.size(); ++w)
    for (int k = 0; k < 4; ++k) {
      // Bytes are taken low to high within each word, as the little-endian file holds them. The
      // first NUL ends the text, and a text running off the words stops there.
      const char c = static_cast<char>(words[w] >> (8 * k) & 0xFF);
      if (c == 0) return text;
      text += c;
    }
  return text;
}

std::string Disassemble(const std::vector<uint32_t>& words) {
  std::string listing;
  // The pieces are gathered into one string, so this writer never refuses.
  Disassemble(words, [&listing](std::string_view piece) {
    listing += piece;
    return true;
  });
  return listing;
}

bool Disassemble(const std::vector<uint32_t>& words, const std::function<bool(std::string_view)>& write) {
  std::string out;
  const size_t count = words.size();
  // at() reads zero past the end, so the header line can still be printed for a script shorter
  // than its header.
  auto at = [&](size_t i) -> uint32_t { return i < count ? words[i] : 0; };
  if (count == 0) return write("empty\n");
  const uint32_t header = at(0);
  Line(&out,
       "header %u words: messages@%u strings@%u labels %u@%u base %d constants@%u", header,
       at(kHeaderMessageTable), at(kHeaderStringTable), at(kHeaderLabelCount),
       at(kHeaderLabelTable), static_cast<int32_t>(at(kHeaderLabelBase)),
       at(kHeaderConstantTable));
  // The call-site, syscall and stop tables exist only in headers at least kHeaderResumeLength
  // words long.
  if (header >= static_cast<uint32_t>(kHeaderResumeLength)) {
    Line(&out, " callsites@%u syscalls@%u stops@%u", at(kHeaderCallSiteTable),
         at(kHeaderSystemCallEntries), at(kHeaderStopEntries));
  }
  out += "\n";
  // The records start right after the header, whose first word is its own length.
  size_t pc = header;
  while (pc < count) {
    // The listing leaves a piece at a time, so it is never held whole.
    if (out.size() >= 65536) {
      if (!write(out)) return false;
      out.clear();
    }
    const uint32_t len = words[pc];
    // A zero length marks the end of the code; what follows is counted as tables and texts.
    if (len == 0) {
      Line(&out, "%6zu: end\n", pc);
      ++pc;
      break;
    }
    // A record running past the words ends the listing; what was made so far is still written.
    if (len > count - pc) {
      Line(&out, "%6zu: bad length %u\n", pc, len);
      return write(out);
    }
    const int32_t cls = static_cast<int32_t>(at(pc + 1));
    const int32_t code = static_cast<int32_t>(at(pc + 2));
    Line(&out, "%6zu: %-7s %-11s %08X", pc, ClassName(cls), CodeName(cls, code),
         static_cast<uint32_t>(code));
    // The words after class and code are shown in hex; the check above keeps len within the words.
    for (size_t k = 3; k < len; ++k) Line(&out, " %08X", words[pc + k]);
    out += "\n";
    if (cls == kClassText && code == kTextChoice) ListChoice(&out, words, pc, len);
    // A page's text, its line breaks written as in the source.
    if (cls == kClassText && (code == kTextWindow || code == kTextFull || code == kTextAppend) && len > 3) {
      std::string page = platform::Cp932ToUtf8(TableText(words, kHeaderMessageTable, words[pc + 3]));
      // Each CR or LF becomes a two-character escape, and k += 2 steps past it. For example,
      // "a\r\nb" is listed as a\r\nb.
      for (size_t k = 0; (k = page.find_first_of("\r\n", k)) != std::string::npos; k += 2)
        page.replace(k, 1, page[k] == '\r' ? "\\r" : "\\n");
      out += "         page \"" + page + "\"\n";
    }
    pc += len;
  }
  // pc is one past the end mark, or the words' end when there was none, so count - pc is never
  // negative.
  Line(&out, "%6zu: %zu words of tables and texts\n", pc, count - pc);
  // The last piece goes out even when short, and the result is what the writer answers.
  return write(out);
}

}  // namespace zasm
