// The script assembler: a readable text (UTF-8) in, the words of a compiled
// script out. The syntax is described in tools/asm/README.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "script/scriptcheck.h"

namespace zasm {

// Header lengths the assembler writes and the dump accepts.
using script::kMaxHeaderLength;
using script::kMinHeaderLength;

struct LabelInfo {
  int number = -1;  // entry in the label table: what `call` and GotoLabel use
  int word = -1;    // word index of the first record after the label
};

// A mistake of a text (an error) or what assembles but is likely wrong (a
// warning), by its line.
struct Note {
  int line = 0;
  bool error = false;
  std::string text;  // without "line N: "
};
using NoteSink = std::function<void(Note note)>;

struct Assembly {
  // The script as the engine holds it after loading (the XOR undone).
  std::vector<uint32_t> words;
  std::map<std::string, LabelInfo> labels;
  // The source line of each record, by the word the record starts at.
  std::map<int, int> recordLines;
  // "line N: message", in the order they were found; empty when the text
  // assembled, and when the notes went to Options::notes.
  std::vector<std::string> errors;
  // "line N: message": what assembles but is likely wrong.
  std::vector<std::string> warnings;
  // The errors found, wherever they went.
  int errorCount = 0;
  // The warnings about answer lines without `-> label` (and time limits
  // without `timeout -> label`) whose answer still reaches a label by its
  // number: the line and the message without "line N: ".
  struct LineNote {
    int line = 0;
    std::string text;
  };
  std::vector<LineNote> unlabelledAnswers;

  bool ok() const { return errorCount == 0; }
  // The file: every word XORed with the key, little-endian.
  std::string FileBytes() const;
  int LabelWord(const std::string& name) const;
  int LabelNumber(const std::string& name) const;
  std::string ErrorText() const;
};

// How `.wrap` breaks a window page ("text") into lines and pages that fit
// the game's message window: given the page (CP932), its cut-in character
// and the pixels to keep free before the line's end (`.wrap margin=N`),
// the pages it becomes (one, the same text, when it fits) and notes
// (UTF-8) on what still does not fit. zor-asm and zor-check give the
// game's own layout (tools/check/pagelayout.h).
struct WrappedPages {
  std::vector<std::string> pages;
  std::vector<std::string> notes;
};
using PageWrapper = std::function<WrappedPages(const std::string& text, int extra, int margin)>;

struct Options {
  // What `.wrap` breaks pages with; without it a `.wrap` is an error.
  PageWrapper wrap;
  // The whole text is wrapped, as if it began with `.wrap`.
  bool wrapAll = false;
  // Where the errors and warnings go as they are found (not in line order:
  // a label found undefined at the end names an earlier line); without it
  // they are kept in the Assembly.
  NoteSink notes;
};

Assembly Assemble(std::string_view source, const Options& options = {});

// The longest line a text read from a file may have (its line end
// included): a longer one is an error, and only this much of a line is
// ever held.
constexpr size_t kMaxLineBytes = 1 << 20;
// What AssembleFile did besides the Assembly.
struct Streamed {
  long long bytes = 0;       // the script's size (counted past the game's limit)
  bool readFailed = false;   // the text could not be read to its end
  bool writeFailed = false;  // the script could not be written
};
// The same from a text read a line at a time, the script's words written to
// `script` as they are made (and patched there): memory holds the tables,
// the labels and a few pieces, not the text or the script. The Assembly
// has no words; nothing is written past the most the game takes of a
// script (streamed->bytes then says how large it would be).
Assembly AssembleFile(std::FILE* in, std::FILE* script, const Options& options, Streamed* streamed);

std::string EncodeWords(const std::vector<uint32_t>& words);
// The words of a file with the XOR undone; a last incomplete word is dropped.
std::vector<uint32_t> DecodeFile(std::string_view bytes);
// Why the bytes are not a compiled script (empty when they are one): the
// engine loader's checks (script/scriptcheck.h).
std::string CheckScriptFile(std::string_view bytes);
// The same from the file's size and its header alone, read from the host
// file at `path` before anything else of it: why it cannot be a compiled
// script, or "" when its whole words must be checked (or it cannot be read:
// its read then says why).
std::string CheckScriptFileStart(const std::string& path);
// The words of the compiled script at the host path `path`, read straight
// into *words; false when it cannot be read. Check its size and header
// with CheckScriptFileStart first.
bool ReadScriptWords(const std::string& path, std::vector<uint32_t>* words);
// Why the words of a file of `fileBytes` bytes are not a compiled script
// (empty when they are one), as CheckScriptFile says it.
std::string CheckScriptWordsOfFile(const std::vector<uint32_t>& words, uint64_t fileBytes);
// A listing of the header, the records and the tables, for debugging.
std::string Disassemble(const std::vector<uint32_t>& words);
// The same handed to `write` a piece at a time; false as soon as `write`
// says false.
bool Disassemble(const std::vector<uint32_t>& words, const std::function<bool(std::string_view)>& write);

// Text number i of the table whose place the header word tableWord gives
// (the message or the string table), CP932 up to its NUL; empty when the
// table or the text lies outside the words.
std::string TableText(const std::vector<uint32_t>& words, int tableWord, int64_t i);

}  // namespace zasm
