/*
 * Builds the Markdown command table from script::kCommands, one row per entry. A row gives the
 * mnemonic (or `cmd 0x…` with the code when there is none), the arguments (`none` when empty) and
 * the meaning, with each '|' escaped.
 */
#include "tools/asm/commandref.h"

#include <cstdio>

#include "script/commandtable.h"

namespace zasm {

namespace {

// A table cell: a '|' of the text would end the cell.
std::string Cell(const char* text) {
  std::string out;
  // A null text counts as empty, so a command without arguments reads none.
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == '|') out += '\\';
    out += *p;
  }
  return out;
}

}  // namespace

std::string CommandReference() {
  std::string out = "| command | arguments | what it does |\n| --- | --- | --- |\n";
  for (const script::CommandInfo& c : script::kCommands) {
    std::string name;
    if (c.mnemonic) {
      name = c.mnemonic;
    } else {
      char code[32];
      std::snprintf(code, sizeof code, "cmd 0x%08X", static_cast<unsigned>(c.code));
      name = code;
    }
    const std::string args = Cell(c.args);
    out += "| `" + name + "` | " + (args.empty() ? std::string("none") : "`" + args + "`") + " | " +
           Cell(c.meaning) + " |\n";
  }
  return out;
}

}  // namespace zasm
