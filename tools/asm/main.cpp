// zor-asm [--game GAME_DIR [--wrap]] IN.txt OUT.spt
//   Assembles a script text (UTF-8) into a compiled script file; `.wrap`
//   (or --wrap, for the whole text) breaks pages as the game folder's
//   message window lays them out.
// zor-asm --dump FILE.spt
//   Lists the header, records and tables of a compiled script.
// zor-asm --commands
//   Prints the command reference (a Markdown table) of docs/authoring.md.
#include <cstdio>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/headless/headless.h"
#include "script/script.h"
#include "tools/asm/assembler.h"
#include "tools/check/gamefolder.h"
#include "tools/check/pagelayout.h"
#include "tools/asm/commandref.h"
#include "tools/asm/linenotes.h"
#include "tools/common/hostfile.h"
#include "tools/common/inputfile.h"
#include "tools/common/partfile.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: zor-asm [--game GAME_DIR [--wrap]] IN.txt OUT.spt\n"
               "       zor-asm --dump FILE.spt\n"
               "       zor-asm --commands\n");
  return 2;
}

// A note of the assembler as every tool names a place in a file:
// "FILE:N: error: TEXT", as zor-check prints its findings.
std::string NoteLine(const std::string& file, const zasm::Note& note) {
  return file + ":" + std::to_string(note.line) + (note.error ? ": error: " : ": warning: ") + note.text + "\n";
}

}  // namespace

// True (after saying so) when the file at `path` is larger than the game
// takes a script: neither a compiled script nor its source may be.
bool TooLarge(const std::string& path) {
  const std::string over = toolsupport::OverGameLimit(path, CScriptFile::kMaxFileBytes, "a script");
  if (over.empty()) return false;
  std::fprintf(stderr, "zor-asm: %s; nothing is read\n", over.c_str());
  return true;
}

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--commands") {
    std::fputs(zasm::CommandReference().c_str(), stdout);
    return 0;
  }
  std::string game;
  bool wrapAll = false;
  int at = 1;
  for (; at < argc; ++at) {
    const std::string arg = argv[at];
    if (arg == "--game" && at + 1 < argc) {
      game = argv[++at];
    } else if (arg == "--wrap") {
      wrapAll = true;
    } else {
      break;
    }
  }
  if (argc - at != 2 || (wrapAll && game.empty())) return Usage();
  argv += at - 1;
  const std::string first = argv[1];
  if (!game.empty() && first == "--dump") return Usage();
  if (TooLarge(first == "--dump" ? argv[2] : first)) return 1;
  if (first == "--dump") {
    // What the size and the header say is told before the file is read.
    const std::string early = zasm::CheckScriptFileStart(argv[2]);
    if (!early.empty()) {
      std::fprintf(stderr, "zor-asm: %s is not a compiled script: %s\n", argv[2], early.c_str());
      return 1;
    }
    // The words are read straight from the file, and the listing is
    // written out as it is made.
    std::vector<uint32_t> words;
    long long size = 0;
    std::string why;
    if (!toolsupport::InputSize(argv[2], &size, &why) || !zasm::ReadScriptWords(argv[2], &words)) {
      std::fprintf(stderr, "zor-asm: cannot read %s\n", argv[2]);
      return 1;
    }
    why = zasm::CheckScriptWordsOfFile(words, static_cast<uint64_t>(size));
    if (!why.empty()) {
      std::fprintf(stderr, "zor-asm: %s is not a compiled script: %s\n", argv[2], why.c_str());
      return 1;
    }
    const bool written = zasm::Disassemble(words, [](std::string_view piece) {
      return std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size();
    });
    if (!written || std::fflush(stdout) != 0) {
      std::fprintf(stderr, "zor-asm: %s: cannot write its listing to the standard output\n", argv[2]);
      return 1;
    }
    return 0;
  }
  zasm::Options options;
  options.wrapAll = wrapAll;
  // The game's layout, read when the first page is wrapped.
  std::unique_ptr<gamecheck::GameFolderScope> folder;
  std::unique_ptr<pagelayout::PageLayout> layout;
  if (!game.empty()) {
    if (!platform::HostIsDirectory(game + "/init") && !platform::HostIsDirectory(game + "/init2")) {
      std::fprintf(stderr,
                   "zor-asm: %s is not a game folder (it has no init/): --game names the folder the game's "
                   "lists were made into\n",
                   game.c_str());
      return 1;
    }
    options.wrap = [&](const std::string& text, int extra, int margin) {
      if (!layout) {
        platform::InstallHeadless().SetBoxEcho(false);
        folder = std::make_unique<gamecheck::GameFolderScope>(game);
        layout = std::make_unique<pagelayout::PageLayout>();
      }
      pagelayout::PageLayout::Wrapped wrapped = layout->Wrap(text, extra, margin);
      return zasm::WrappedPages{std::move(wrapped.pages), std::move(wrapped.notes)};
    };
  }
  // The text is read a line at a time and the script written as it is
  // made, under a temporary name it leaves only when all went well. The
  // notes wait in line order (in a temporary file when they are many) and
  // are told when the text has been read.
  std::FILE* in = platform::HostIsDirectory(first) ? nullptr : std::fopen(first.c_str(), "rb");
  if (!in) {
    std::fprintf(stderr, "zor-asm: cannot read %s\n", first.c_str());
    return 1;
  }
  const std::string out = argv[2];
  toolsupport::PartFile script(out, "w+b");
  if (!script.get()) {
    std::fclose(in);
    std::fprintf(stderr, "zor-asm: cannot write %s: %s\n", out.c_str(), script.Why().c_str());
    return 1;
  }
  zasm::LineOrderedNotes notes;
  options.notes = [&notes](zasm::Note note) { notes.Add(std::move(note)); };
  zasm::Streamed streamed;
  const zasm::Assembly assembly = zasm::AssembleFile(in, script.get(), options, &streamed);
  std::fclose(in);
  if (streamed.readFailed) {
    std::fprintf(stderr, "zor-asm: cannot read %s\n", first.c_str());
    return 1;
  }
  // Many notes are written a piece of whole lines at a time.
  std::string lines;
  const bool told = notes.Tell([&](const zasm::Note& note) {
    lines += NoteLine(first, note);
    if (lines.size() >= 65536) {
      std::fwrite(lines.data(), 1, lines.size(), stderr);
      lines.clear();
    }
  });
  std::fwrite(lines.data(), 1, lines.size(), stderr);
  if (!told) {
    std::fprintf(stderr, "zor-asm: %s: cannot keep its notes in a temporary file (TMPDIR or /tmp): some are not told\n",
                 first.c_str());
    return 1;
  }
  if (!assembly.ok()) return 1;
  if (streamed.bytes > CScriptFile::kMaxFileBytes) {
    std::fprintf(stderr, "zor-asm: %s: the script would be %lld bytes, over the %lld bytes the game takes for a script\n",
                 first.c_str(), streamed.bytes, CScriptFile::kMaxFileBytes);
    return 1;
  }
  if (streamed.writeFailed || !script.Commit()) {
    std::fprintf(stderr, "zor-asm: cannot write %s: %s\n", out.c_str(), script.Why().c_str());
    return 1;
  }
  return 0;
}
