// The scripts' checks. Every compiled script of spt/ is walked record by
// record in file order; each record that names a file, an effect, a wipe,
// a choice's labels or a page of text is checked the way the game would
// take it when it runs:
//
// - loaddwq / preloaddwq: the picture's folder rule (graphics/picturepath.h)
//   and the pack volumes of init/game's dwqPackLevel (graphics/packvolume.h);
// - the name a voice command plays (its notice record): cdvaw/XY.vpk, then
//   cdvaw/XY/NAME.vaw;
// - se N: pair N of spt/selist, then vaw/se/NAME.vaw;
// - bgm N (N > 0): pair N - 1 of spt/bgmlist, then wgq/NAME.mml or .wgq;
// - callscript / callscript2 / jumpscript: spt/NAME.spt, and the name in
//   spt/project (matched as the game matches it, letter case included);
// - effect CH N: the effect registry, and for the simple wipe its wipe;
//   wipe KIND: the wipe table;
// - choice: the label every answer (and a time limit's answer) goes on at,
//   and, from the source, an answer line without `-> label` that reaches a
//   label by its number alone;
// - text / fulltext / moretext: the print-message mode itself takes each
//   page and says whether it fits (CCommonPrintMessage::TakePageFitProblem);
// - exitscript where it runs at level 0 (the control script, and the scripts
//   it goes on in by jumpscript): there is no script to return to, and the
//   story stands there for good.
//
// Names and numbers are those written in the record: commands take no
// expressions, so everything a script names is known here, except the
// variant pictures the game adds a suffix to at run time.
#include "tools/check/scriptcheck.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "effect/allwipe.h"
#include "effect/effectregistry.h"
#include "effect/effectmanager.h"
#include "effect/effectstart.h"
#include "effect/effectwipe.h"
#include "effect/fisheffects.h"
#include "effect/particleeffects.h"
#include "modebase/modescreens.h"
#include "graphics/dwqformat.h"
#include "graphics/packvolume.h"
#include "graphics/picture.h"
#include "graphics/pictureloader.h"
#include "graphics/picturepath.h"
#include "graphics/screenbuffer.h"
#include "message/cutin.h"
#include "message/messagewindow.h"
#include "message/textprint.h"
#include "message/textstate.h"
#include "message/rendersettings.h"
#include "mode/printmessage.h"
#include "mode/selectmessage.h"
#include "mode/selectmessage_fit.h"
#include "mode/screensetvars.h"
#include "platform/backend.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "script/codes.h"
#include "script/commandtable.h"
#include "script/gamevars.h"
#include "script/script.h"
#include "setup/gamelistnames.h"
#include "setup/namelist.h"
#include "setup/setuplist.h"
#include "sound/musicfile.h"
#include "setup/systempictures.h"
#include "sound/wavebuffer.h"
#include "tools/asm/assembler.h"
#include "tools/check/errorlines.h"
#include "tools/check/filecheck.h"
#include "tools/check/gamefolder.h"
#include "tools/check/pagelayout.h"
#include "tools/check/soundlookup.h"
#include "tools/check/textcheck.h"
#include "tools/common/hostfile.h"

namespace gamecheck {

namespace {

using namespace script;

bool EndsWithNoCase(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && platform::EqualNoCase(text.substr(text.size() - tail.size()), tail);
}

// A data list read quietly; null when the file is missing (the lists'
// own checks report that).
std::unique_ptr<CNameList> ReadList(const char* path) {
  if (!platform::FileExists(path)) return nullptr;
  auto list = std::make_unique<CNameList>();
  if (!list->Load(path, false, true)) return nullptr;
  return list;
}

// Whether a picture is in a pack volume the game reads.
bool PictureInPack(const std::string& path) {
  int bytes = 0;
  FILE* file = OpenPackEntry(path.c_str(), &bytes);
  if (!file) return false;
  std::fclose(file);
  return true;
}

// One compiled script, with the source it was assembled from when known.
struct Script {
  std::string name;   // as in spt/, without ".spt"
  std::string file;   // what findings name, relative to its folder
  bool fromSource = false;  // `file` is in the source folder, not the game's
  std::vector<uint32_t> words;
  std::map<int, int> lines;  // record word -> source line (empty: none known)
};

class Checker {
 public:
  Checker(const CheckInput& input, Findings& findings) : input_(input), findings_(findings) {}

  void Run() {
    {
      ErrorLines held;  // what the list reader says is told by the data lists' check
      projects_ = ReadList(gamelists::kProjectList);
      bgms_ = ReadList(gamelists::kBgmList);
      ses_ = ReadList(gamelists::kSeList);
      functions_ = ReadList(gamelists::kFunctionList);
      commands_ = ReadList(gamelists::kCommandList);
      if (platform::FileExists("init\\game.xtx") || platform::FileExists("init2\\game.fxf"))
        hasGameList_ = gameList_.LoadSetupFile("game", 256) != 0;
      held.Take();
    }
    CheckProjectList();
    if (!platform::IsDirectory("spt")) return;
    StartPageMode();
    // The picture loader's pack volumes, as the game reads them at its start
    // (a broken index is told by the lists' check).
    ResetPackVolumes();
    {
      ErrorLines held;
      LoadPackVolumes();
      held.Take();
    }
    CWaveBuffer::ForgetPackIndexes();
    packsOn_ = GetDwqPackLevel() > 0;
    for (const std::string& entry : platform::ListFolder("spt")) {
      if (!EndsWithNoCase(entry, ".spt")) continue;
      std::optional<Script> script = Read(entry.substr(0, entry.size() - 4));
      if (script) Walk(*script);
    }
    CheckOpaqueChannels();
    CheckSpecialGlyphs();
    CheckLevelZeroExits();
    CheckSpeakers();
    CheckUnsetVariables();
    CheckNamePlaceholders();
    page_ = nullptr;
    choice_.reset();
    layout_.reset();
    ResetPackVolumes();
    CWaveBuffer::ForgetPackIndexes();
  }

 private:
  // A line of a script as findings name it.
  struct Place {
    std::string file;
    int line = 0;
    bool fromSource = false;
  };

  // Findings name files by their place on disk, as the lists' checks do:
  // FILE is a game file or (with `source`) a source file, given relative.
  void Add(const std::string& file, int line, const std::string& text, Severity severity = Severity::kError,
           bool source = false) {
    findings_.push_back({severity, ((source ? input_.source : input_.game) / file).string(), line, text});
  }
  void Add(const Script& s, int at, const std::string& text) {
    const auto found = s.lines.find(at);
    Add(s.file, found != s.lines.end() ? found->second : 0, text, Severity::kError, s.fromSource);
  }

  // Every script the project list names must be there: line 1 is the one a
  // new game runs.
  void CheckProjectList() {
    if (!projects_) return;
    if (projects_->GetCount() == 0 || !projects_->GetName(0) || !*projects_->GetName(0)) {
      Add("spt/project.xtx", 0, "names no script on its first line, so a new game has no script to run");
      return;
    }
    for (int i = 0; i < projects_->GetCount(); ++i) {
      const char* name = projects_->GetName(i);
      if (!name || !*name) continue;
      const std::string path = CScriptFile::FilePath(name);
      if (!platform::FileExists(path))
        Add("spt/project.xtx", 0,
            "script " + Quoted(name) + " is named by spt/project but is not in the game (looked for " + Shown(path) +
                ")");
    }
  }

  // The print-message mode without a game, laid out as the game lays its
  // pages out (pagelayout.h): the same measure zor-asm's `.wrap` breaks
  // lines with.
  void StartPageMode() {
    layout_ = std::make_unique<pagelayout::PageLayout>();
    oneByte_ = GetRenderSettings().codeByte == 1;
    // Which characters the layout draws from the special glyphs' picture.
    GetTextState().santenUseFlag = 1;
    GetTextState().dashUseFlag = 1;
    if (hasGameList_) {
      gameList_.GetSetupInt(&GetTextState().santenUseFlag, "santenUseFlag");
      gameList_.GetSetupInt(&GetTextState().dashUseFlag, "dashUseFlag");
    }
    windowName_ = layout_->WindowName();
    windowPictureWidth_ = layout_->WindowPictureWidth();
    windowRight_ = layout_->WindowRight();
    {
      // The choice mode on its own list, laid out on the same screen.
      ErrorLines held;
      choice_ = std::make_unique<CCommonSelectMessage>(nullptr);
      held.Take();
    }
    if (!layout_->HasPrintMessageList()) return;
    page_ = &layout_->Page();
    // Which first lines the game takes for a speaker's name.
    CSetupList print;
    int v = 0;
    if (print.LoadSetupFile("PrintMessage", 256) && print.GetSetupInt(&v, "autoNameWindowFlag") && v) {
      const char* file = gamelists::kNameColourList;
      print.GetSetupString(&file, "nameColorFileName");
      nameColorFile_ = file;
      nameLengthMax_ = 5;
      print.GetSetupInt(&nameLengthMax_, "nameLengthMax");
      nameColors_ = std::make_unique<CNameColorList>();
      nameColors_->Load(file);
    }
  }

  std::optional<Script> Read(const std::string& name) {
    Script s;
    s.name = name;
    const std::string path = CScriptFile::FilePath(name);
    const std::string gameFile = Shown(path);
    s.file = gameFile;
    std::string bytes;
    const long long size = platform::FileSize(path);
    if (size > CScriptFile::kMaxFileBytes) {
      Add(gameFile, 0,
          "the script is " + toolsupport::SizeOverLimit(size, CScriptFile::kMaxFileBytes, "a script") +
              "; the game refuses to run it");
      return std::nullopt;
    }
    // What the size and the header say is told before the file is read.
    const std::string early = zasm::CheckScriptFileStart(platform::ResolvePath(path));
    if (!early.empty()) {
      Add(gameFile, 0, "not a compiled script: " + early + "; the game refuses to run it");
      return std::nullopt;
    }
    if (!platform::ReadWholeFile(path, &bytes)) {
      Add(gameFile, 0, "the script cannot be read");
      return std::nullopt;
    }
    const std::string why = zasm::CheckScriptFile(bytes);
    if (!why.empty()) {
      Add(gameFile, 0, "not a compiled script: " + why + "; the game refuses to run it");
      return std::nullopt;
    }
    s.words = zasm::DecodeFile(bytes);
    if (!input_.source.empty()) MapToSource(&s);
    return s;
  }

  // Findings name the source line when the source assembles to the very
  // words of the game's file.
  void MapToSource(Script* s) {
    // The source of a game file is its name with ".txt" added.
    const std::string text = Shown(CScriptFile::FilePath(s->name)) + ".txt";
    const std::filesystem::path path = input_.source / text;
    std::error_code sizeError;
    const auto size = static_cast<long long>(std::filesystem::file_size(path, sizeError));
    if (!sizeError && size > CScriptFile::kMaxFileBytes) {
      Add(text, 0,
          "the source is " + toolsupport::SizeOverLimit(size, CScriptFile::kMaxFileBytes, "a script") +
              "; it is not read, and the findings below name " + s->file,
          Severity::kWarning, true);
      return;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return;
    std::string source;
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) source.append(buffer, n);
    std::fclose(file);
    // `.wrap` breaks pages by this game's layout, as zor-build's zor-asm did;
    // a script zor-build.txt has wrapped whole ("wrap") is tried that way
    // when it does not assemble to the game's words as written.
    zasm::Options options;
    options.wrap = [this](const std::string& page, int extra, int margin) {
      pagelayout::PageLayout::Wrapped wrapped = layout_->Wrap(page, extra, margin);
      return zasm::WrappedPages{std::move(wrapped.pages), std::move(wrapped.notes)};
    };
    zasm::Assembly assembly = zasm::Assemble(source, options);
    if (assembly.ok() && assembly.words != s->words) {
      options.wrapAll = true;
      zasm::Assembly wrapped = zasm::Assemble(source, options);
      if (wrapped.ok() && wrapped.words == s->words) assembly = std::move(wrapped);
    }
    if (!assembly.ok() || assembly.words != s->words) {
      Add(text, 0,
          "does not assemble to " + s->file + " (the game holds another build of it); the findings below name " +
              s->file,
          Severity::kWarning, true);
      return;
    }
    s->file = text;
    s->fromSource = true;
    s->lines = assembly.recordLines;
    // Only the source says which answers name no label: the game's file
    // holds the label numbers alone.
    for (const zasm::Assembly::LineNote& note : assembly.unlabelledAnswers)
      Add(text, note.line, note.text, Severity::kWarning, true);
  }

  // A NUL-terminated text of a table (the message or the string table).
  std::string Text(const Script& s, int tableWord, int i) const { return zasm::TableText(s.words, tableWord, i); }

  void Walk(const Script& s) {
    const std::vector<uint32_t>& w = s.words;
    const int count = static_cast<int>(w.size());
    const int labelCount = count > kHeaderLabelCount ? static_cast<int>(w[kHeaderLabelCount]) : 0;
    const int labelBase = count > kHeaderLabelBase ? static_cast<int32_t>(w[kHeaderLabelBase]) : 0;
    if (page_) page_->SetLineCount(0);
    const std::set<int> targets = JumpTargets(w);
    // The record before could go on to this one.
    bool fallsThrough = true;
    for (int pc = static_cast<int>(w[0]); pc < count;) {
      const int len = static_cast<int>(w[static_cast<size_t>(pc)]);
      if (len <= 0 || len > count - pc) break;
      auto word = [&](int k) { return k < len ? static_cast<int32_t>(w[static_cast<size_t>(pc + k)]) : 0; };
      const int32_t cls = word(1), code = word(2);
      // kWordsN: the count at word 3, the numbers from word 4.
      const int n = std::clamp(word(3), 0, std::max(len - 4, 0));
      auto number = [&](int k, int missing) { return k < n ? word(4 + k) : missing; };
      const std::string string3 = Text(s, kHeaderStringTable, word(3));
      const std::string string4 = Text(s, kHeaderStringTable, word(4));
      NoteVariables(s, pc, len, cls, code);
      if (cls == kClassFunction) {
        CheckFunction(s, pc, code);
      } else if (cls == kClassSystemCall) {
        CheckSystemCall(s, pc, code);
      } else if (cls == kClassCommand) {
        if (code == CommandCode("loaddwq") || code == CommandCode("preloaddwq")) {
          if (CheckPicture(s, pc, string4) && code == CommandCode("loaddwq")) NoteOpaqueLoad(s, pc, word(3), string4);
        }
        else if (code == CommandCode("se") && number(0, -1) != -1) CheckSoundEffect(s, pc, number(0, -1));
        else if (code == CommandCode("bgm") && number(0, 0) > 0) CheckMusic(s, pc, number(0, 0));
        else if (code == CommandCode("effect")) CheckEffect(s, pc, n, number);
      } else if (cls == kClassNotice && code == CommandCode("voice") && len >= 5) {
        CheckVoice(s, pc, string4);
      } else if (cls == kClassControl && (code == kCallScript || code == kCallScript2 || code == kReplaceScript)) {
        CheckScriptName(s, pc, string3);
        if (code == kReplaceScript) levelZero_[ScriptKey(s.name)].jumps.emplace(ScriptKey(string3), PlaceOf(s, pc));
      } else if (cls == kClassControl && code == kStopHere6) {
        // An exitscript nothing can reach (after endgame, say) is no ending.
        if (fallsThrough || targets.count(pc)) levelZero_[ScriptKey(s.name)].exits.push_back(PlaceOf(s, pc));
      } else if (cls == kClassText) {
        if (code == kTextWipe) {
          if (!WipeExists(number(0, 0)))
            Add(s, pc, "wipe " + std::to_string(number(0, 0)) + " does not exist; the transition shows no wipe");
          if (page_) page_->SetScreenWait(number(0, 0), number(1, 0));
        } else if (code == kTextWait) {
          if (page_) page_->SetWaitTime(word(4));
        } else if (code == kTextChoice) {
          CheckChoice(s, pc, len, word, labelCount, labelBase);
          CheckChoiceWidths(s, pc, len, word);
        } else if (code == kTextWindow || code == kTextFull || code == kTextAppend) {
          CheckPage(s, pc, code, Text(s, kHeaderMessageTable, word(3)), len >= 6 ? word(5) : 0);
          NoteText(s, pc, Text(s, kHeaderMessageTable, word(3)));
          if (oneByte_) CheckOneBytePage(s, pc, Text(s, kHeaderMessageTable, word(3)));
        }
      }
      fallsThrough = !(cls == kClassControl && (code == kStopAfterB || code == kStopHere5 || code == kStopHere6 ||
                                                code == kReplaceScript || code == kGoto || code == kReturn));
      pc += len;
    }
  }

  // The words a label or a goto leads to.
  static std::set<int> JumpTargets(const std::vector<uint32_t>& w) {
    std::set<int> targets;
    const int count = static_cast<int>(w.size());
    if (count > kHeaderLabelTable) {
      const int64_t table = w[kHeaderLabelTable];
      const int64_t labels = count > kHeaderLabelCount ? w[kHeaderLabelCount] : 0;
      for (int64_t i = 0; table > 0 && i < labels && table + i < count; ++i)
        targets.insert(static_cast<int32_t>(w[static_cast<size_t>(table + i)]));
    }
    for (int pc = static_cast<int>(w[0]); pc < count;) {
      const int len = static_cast<int>(w[static_cast<size_t>(pc)]);
      if (len <= 0 || len > count - pc) break;
      if (len > 3 && static_cast<int32_t>(w[static_cast<size_t>(pc + 1)]) == kClassControl &&
          static_cast<int32_t>(w[static_cast<size_t>(pc + 2)]) == kGoto)
        targets.insert(static_cast<int32_t>(w[static_cast<size_t>(pc + 3)]));
      pc += len;
    }
    return targets;
  }

  // --- exitscript at level 0 ---
  // The control script runs at level 0, and so does a script it goes on in
  // by jumpscript (and one that script jumps to, ...). An exitscript there
  // has no script to return to: the game stays on it, so the story stands
  // on its last page for good (it says so on stderr).
  // A script's name as the game's file lookup matches it: ASCII letters
  // without regard to case, two-byte characters exactly.
  static std::string ScriptKey(const std::string& name) {
    std::string key = name;
    for (size_t i = 0; i < key.size(); ++i) {
      const auto c = static_cast<unsigned char>(key[i]);
      if (platform::IsCp932LeadByte(c)) ++i;
      else if (c >= 'A' && c <= 'Z') key[i] = static_cast<char>(c - 'A' + 'a');
    }
    return key;
  }
  Place PlaceOf(const Script& s, int at) const {
    const auto found = s.lines.find(at);
    return {s.file, found != s.lines.end() ? found->second : 0, s.fromSource};
  }
  void CheckLevelZeroExits() {
    // Each script at level 0, with how it got there (empty: the control script).
    std::map<std::string, std::string> reached = {{ScriptKey(script::kControlScript), ""}};
    std::vector<std::string> todo = {ScriptKey(script::kControlScript)};
    while (!todo.empty()) {
      const std::string from = todo.back();
      todo.pop_back();
      const auto found = levelZero_.find(from);
      if (found == levelZero_.end()) continue;
      for (const auto& [to, place] : found->second.jumps) {
        // Appended piece by piece: GCC 12 at -O3 warns of an overlapping
        // copy in a chain of + on temporaries.
        std::string how = place.file;
        if (place.line > 0) {
          how += ':';
          how += std::to_string(place.line);
        }
        if (reached.emplace(to, std::move(how)).second) todo.push_back(to);
      }
    }
    for (const auto& [name, how] : reached) {
      const auto found = levelZero_.find(name);
      if (found == levelZero_.end()) continue;
      std::string text = "exitscript runs at level 0 here (";
      if (how.empty()) {
        text += "in the control script";
      } else {
        text += "in the control script's place, where jumpscript at ";
        text += how;
        text += " puts it";
      }
      text +=
          "), where there is no script to return to: the story stands at this line for good (clicks do nothing and "
          "no title comes; the game says so on stderr); end the story with endgame, which shows the title";
      for (const Place& exit : found->second.exits) Add(exit.file, exit.line, text, Severity::kWarning, exit.fromSource);
    }
  }

  // True when the game finds the picture.
  bool CheckPicture(const Script& s, int at, const std::string& name) {
    const std::string path = PicturePath(name.c_str());
    if (path.empty()) {
      Add(s, at, "picture " + Quoted(name) +
                     " cannot be found: a picture's name starts with the two letters of its folder (dwq/XY/NAME.dwq)");
      return false;
    }
    const std::string file = "dwq\\" + path + ".dwq";
    if (platform::FileExists(file) && !platform::IsDirectory(file)) return true;
    if (packsOn_ && PictureInPack(path)) return true;
    Add(s, at, "picture " + Quoted(name) + " is not in the game (looked for " + Shown(file) +
                   (packsOn_ && PackPrefixFor(path.c_str()) >= 0 ? " and in its pack volumes" : "") + ")" +
                   UnreadVolumeNote(path.c_str()) + "; the game shows an error box and the channel shows nothing");
    return false;
  }

  // --- Pictures with transparency on the opaque channels ---
  // Channels 0-3 and 14 draw their picture without its mask: a picture
  // whose mask makes any of it transparent shows black (or its hidden
  // colours) there. Each such load is noted and the pictures read once, after
  // the scripts, each told once at its first load.
  struct OpaqueLoad {
    std::string name;  // as the script writes it
    std::string file;
    int line;
    bool fromSource;
    int channel;
  };
  void NoteOpaqueLoad(const Script& s, int at, int channel, const std::string& name) {
    if (!CEffectManager::IsOpaqueChannel(channel)) return;
    const std::string path = PicturePath(name.c_str());
    const auto found = s.lines.find(at);
    const int line = found != s.lines.end() ? found->second : 0;
    if (!path.empty()) opaqueLoads_.emplace(path, OpaqueLoad{name, s.file, line, s.fromSource, channel});
  }
  void CheckOpaqueChannels() {
    if (opaqueLoads_.empty()) return;
    const bool started = GetPictureDecodeBufferSize() == 0;
    ErrorLines held;  // a damaged picture is told by the files' check
    if (started) InitPictureLoader(dwq::kDecodeMegabytes);
    for (const auto& [path, load] : opaqueLoads_) {
      // A picture too large to decode here is not looked at for
      // transparent parts.
      if (DeclaredPicturePixels(path) > kWholeDecodePixels) continue;
      CPicture picture;
      CQuietMissingPictures quiet;
      if (!picture.LoadDWQ(path.c_str(), 0, "dwq") || !picture.GetMaskFlag() || !picture.GetMask()) continue;
      const int64_t area = int64_t{picture.GetWidth()} * picture.GetHeight();
      const unsigned char* mask = picture.GetMask();
      if (area <= 0 || area > picture.GetMaskBytes() || std::all_of(mask, mask + area, [](unsigned char m) { return m == 255; }))
        continue;
      Add(load.file, load.line,
          "picture " + Quoted(load.name) + " has transparent parts, but channel " + std::to_string(load.channel) +
              " draws its picture without the mask (channels 0-3 and 14 do): they show black; load it on "
              "channel 4-13 or 15",
          Severity::kWarning, load.fromSource);
    }
    if (started) ReleasePictureLoader();
    held.Take();
  }

  // --- Special glyphs ---
  // The layout draws "…", "―" and the codes "#心" to "#薔" from the
  // special glyphs' picture, sys\spfont24, one 50 x 48 cell a glyph; a game
  // without it (or with a narrower one) shows them blank, and the game says
  // so once on stderr. Each glyph a text draws is noted with its first text,
  // and the first text of all that needs a glyph the picture lacks is told.
  struct GlyphUse {
    Place place;
    int order = 0;  // the text's place among all texts noted
    int texts = 0;  // how many texts draw the glyph
  };
  // Each page and each choice's line: its readings, and the special glyphs
  // it draws.
  void NoteText(const Script& s, int at, const std::string& text) {
    CheckAnnotationClose(s, at, text);
    ++textsNoted_;
    const int glyph = CTextPrint::FirstSpecialGlyph(text.c_str());
    if (glyph == 0) return;
    GlyphUse& use = glyphUses_[glyph];
    if (use.texts++ == 0) {
      use.place = PlaceOf(s, at);
      use.order = textsNoted_;
    }
  }
  // A reading or emphasis run that characters follow before "#］": the
  // game's measure of the line stops at it (textcheck.h).
  void CheckAnnotationClose(const Script& s, int at, const std::string& text) {
    if (oneByte_) return;
    const std::string run = UnclosedAnnotation(text);
    if (run.empty()) return;
    const Place place = PlaceOf(s, at);
    Add(place.file, place.line,
        "the reading " + Quoted(run) +
            " is followed on its line by text before a \"#］\", so the game measures the line only up to it "
            "(its page check, the choice window's width, zor-check and .wrap do not count what follows); write "
            "\"#］\" after the reading's \"］\"",
        Severity::kWarning, place.fromSource);
  }

  void CheckSpecialGlyphs() {
    if (glyphUses_.empty()) return;
    int held = 0;
    bool found = false;
    {
      ErrorLines quiet;  // a damaged picture is told by the files' check
      const bool started = GetPictureDecodeBufferSize() == 0;
      if (started) InitPictureLoader(dwq::kDecodeMegabytes);
      CPicture picture;
      found = picture.LoadDWQ(picturekeys::LoaderName(picturekeys::kSpecialGlyphPicture).c_str()) &&
              picture.IsLoaded();
      if (found) held = CFontPrint::GlyphsHeld(&picture);
      if (started) ReleasePictureLoader();
      quiet.Take();
    }
    const GlyphUse* first = nullptr;
    int glyph = 0, texts = 0;
    for (const auto& [g, use] : glyphUses_) {
      if (g <= held) continue;
      texts += use.texts;
      if (!first || use.order < first->order) {
        first = &use;
        glyph = g;
      }
    }
    if (!first) return;
    std::string text = "this text draws " + platform::Cp932ToUtf8(CFontPrint::SpecialGlyphName(glyph)) +
                       " from the special glyphs' picture dwq/sys/spfont24.dwq, ";
    text += found ? "which holds " + std::to_string(held) + (held == 1 ? " glyph" : " glyphs") + " and not glyph " +
                        std::to_string(glyph)
                  : std::string("which the game lacks");
    text += ", so it shows blank there";
    if (texts > 1) text += " (as in " + std::to_string(texts - 1) + " more " + (texts == 2 ? "text" : "texts") + ")";
    text += "; make the picture with zor-spfont from tools/spfont/spfont24.txt (as the source "
            "dwq/sys/spfont24.spfont.txt of zor-build)";
    if (glyph == 1) text += ", or draw \"…\" from the font with santenUseFlag,0 in init/game";
    if (glyph >= 2 && glyph <= 4) text += ", or draw \"―\" from the font with dashUseFlag,0 in init/game";
    Add(first->place.file, first->place.line, text, Severity::kError, first->place.fromSource);
  }

  void CheckVoice(const Script& s, int at, const std::string& name) {
    if (name.empty()) return;
    const std::string looked = VoiceNotFound(name);
    if (!looked.empty()) Add(s, at, "voice " + Quoted(name) + " is not in the game (" + looked + "); nothing plays");
  }

  void CheckSoundEffect(const Script& s, int at, int number) {
    const std::string said = "sound effect " + std::to_string(number);
    const char* name = ses_ && number >= 0 && number <= (INT32_MAX - 1) / 2 ? ses_->GetName(2 * number) : nullptr;
    if (!name) {
      const int pairs = ses_ ? ses_->GetCount() / 2 : 0;
      Add(s, at, said + " is not in spt/selist (it lists " + std::to_string(pairs) +
                     (pairs == 1 ? " sound, numbered from 0" : " sounds, numbered from 0") + "); nothing plays");
      return;
    }
    const std::string file = CWaveBuffer::SoundEffectPath(name);
    if (platform::FileExists(file) && !platform::IsDirectory(file)) return;
    Add(s, at, said + " plays " + Quoted(name) + ", which is not in the game (looked for " + Shown(file) +
                   "); nothing plays");
  }

  void CheckMusic(const Script& s, int at, int number) {
    const std::string said = "bgm " + std::to_string(number);
    const int track = number - 1;
    const char* name = bgms_ && track <= (INT32_MAX - 1) / 2 ? bgms_->GetName(2 * track) : nullptr;
    if (!name) {
      const int pairs = bgms_ ? bgms_->GetCount() / 2 : 0;
      Add(s, at, said + " is not in spt/bgmlist (it lists " + std::to_string(pairs) +
                     (pairs == 1 ? " track, bgm 1" : " tracks, bgm 1 to " + std::to_string(pairs)) +
                     "); no music plays");
      return;
    }
    const std::string file = MusicFilePath(name), list = MusicListPath(name);
    if (platform::FileExists(list) || platform::FileExists(file)) return;
    Add(s, at, said + " plays " + Quoted(name) + ", which is not in the game (looked for " + Shown(file) + " and " +
                   Shown(list) + "); no music plays");
  }

  void CheckScriptName(const Script& s, int at, const std::string& name) {
    const std::string path = CScriptFile::FilePath(name);
    if (!platform::FileExists(path) || platform::IsDirectory(path)) {
      Add(s, at, "script " + Quoted(name) + " is not in the game (looked for " + Shown(path) +
                     "); the game shows an error box and the script stops");
      return;
    }
    if (!projects_ || projects_->Search(name.c_str(), 0) < 0)
      Add(s, at, "script " + Quoted(name) +
                     " is not named in spt/project (letter case counts there); the game then counts it as the "
                     "project's first script, so its saves and read-text marks go to the wrong script");
  }

  template <typename Number>
  void CheckEffect(const Script& s, int at, int n, Number number) {
    const int ch = number(0, 0), effect = number(1, -1);
    if (effect == -1) return;
    if (!IsEffectNumberDefined(effect)) {
      Add(s, at, "effect " + std::to_string(effect) + " does not exist; channel " + std::to_string(ch) +
                     " starts nothing");
      return;
    }
    CheckEffectPictures(s, at, effect);
    CheckEffectValues(s, at, n, number, effect);
    // The simple wipe's second value is the wipe it draws.
    if (effect == CEffectSimpleWipe::kNumber && n > 2 + CEffectSimpleWipe::kWipeNumber) {
      const int wipe = number(2 + CEffectSimpleWipe::kWipeNumber, 0);
      if (!WipeExists(wipe))
        Add(s, at, "wipe " + std::to_string(wipe) + " of effect " + std::to_string(effect) +
                       " does not exist; channel " + std::to_string(ch) + " draws nothing");
    }
  }

  // Each value against its effect's start table, as the game tells it on
  // stderr: outside what the value takes, or held by the start's clamps.
  template <typename Number>
  void CheckEffectValues(const Script& s, int at, int n, Number number, int effect) {
    if (!effects_) effects_ = std::make_unique<CEffectManager>();
    const auto* start = dynamic_cast<const CTableStartEffect*>(effects_->GetEffect(effect));
    if (!start || n <= 2) return;
    std::vector<int> values;
    for (int k = 2; k < n; ++k) values.push_back(number(k, 0));
    const int w = CScreenBuffer::GetWidth() > 0 ? CScreenBuffer::GetWidth() : 800;
    const int h = CScreenBuffer::GetHeight() > 0 ? CScreenBuffer::GetHeight() : 600;
    for (const effectstart::ValueFault& fault :
         effectstart::FindValueFaults(start->Table(), static_cast<int>(values.size()), values.data(), w, h))
      Add(s, at, "effect " + std::to_string(effect) + " on channel " + std::to_string(number(0, 0)) + ": " +
                     effectstart::DescribeValueFault(start->Table(), fault) + " (the game says so on stderr)");
  }

  // The effects that draw a picture of their own, loaded by a fixed name
  // (the first of two that loads): with none in the game the effect draws
  // nothing. Told once an effect.
  void CheckEffectPictures(const Script& s, int at, int effect) {
    struct Drawn {
      int number;
      const picturekeys::PictureKey* first;
      const picturekeys::PictureKey* second;
      const char* said;  // what the game does without one
    };
    static constexpr const char* kBox = "the game shows an error box and the effect draws nothing";
    static constexpr const char* kLine = "the effect draws nothing (the game says so on stderr)";
    static constexpr Drawn kDrawn[] = {
        {CEffectKira::kNumber, &picturekeys::kSparklePicture, nullptr, kLine},
        {CEffectSnow::kNumber, &picturekeys::kSnowPicture, &picturekeys::kSnowPicture2, kBox},
        {CEffectSnow2::kNumber, &picturekeys::kSnowPicture, &picturekeys::kSnowPicture2, kBox},
        {CEffectFlower::kNumber, &picturekeys::kPetalPicture, &picturekeys::kPetalPicture2, kBox},
    };
    for (const Drawn& d : kDrawn) {
      if (d.number != effect || !toldEffects_.insert(effect).second) continue;
      std::string looked;
      for (const picturekeys::PictureKey* row : {d.first, d.second}) {
        if (!row) continue;
        const std::string path = picturekeys::LoaderName(*row);
        const std::string file = "dwq\\" + path + ".dwq";
        if ((platform::FileExists(file) && !platform::IsDirectory(file)) || (packsOn_ && PictureInPack(path))) return;
        looked += looked.empty() ? "" : " and ";
        looked += Shown(file);
      }
      Add(s, at, "effect " + std::to_string(effect) + " draws a picture of its own, which is not in the game (looked for " +
                     looked + (packsOn_ ? " and in the pack volumes" : "") + "); " + d.said);
    }
  }

  // `func N`: row N of spt/function, or the call does nothing (the game
  // says so on stderr). Told once a function a script.
  void CheckFunction(const Script& s, int at, int number) {
    const int rows = functions_ ? functions_->GetCount() / 2 : 0;
    if ((number >= 0 && number < rows) || !toldFunctions_.insert({s.file, number}).second) return;
    Add(s, at, "function " + std::to_string(number) + " is not in spt/function (it lists " + std::to_string(rows) +
                   (rows == 1 ? " function" : " functions") + ", numbered from 0); the call does nothing (the game "
                   "says so on stderr)");
  }

  // `syscall N`: pair N of spt/command names the screen it opens; a screen
  // the game switches off answers no call. Told once a call a script.
  void CheckSystemCall(const Script& s, int at, int number) {
    const int pairs = commands_ ? commands_->GetCount() / 2 : 0;
    const std::string said = "system call " + std::to_string(number);
    if (number < 0 || number >= pairs) {
      if (toldSystemCalls_.insert({s.file, number}).second)
        Add(s, at, said + " is not in spt/command (it lists " + std::to_string(pairs) +
                       (pairs == 1 ? " call" : " calls") + ", numbered from 0); no screen opens");
      return;
    }
    const CExtraModeList extras;
    for (int i = 0; i < extras.GetCount(); ++i) {
      const int token = commands_->Search(extras.GetName(i), -1);
      if (token < 0 || token / 2 != number) continue;
      const std::string why = modescreens::WhyNoScreen(extras.GetNumber(i), hasGameList_ ? &gameList_ : nullptr);
      if (!why.empty() && toldSystemCalls_.insert({s.file, number}).second)
        Add(s, at, said + " (" + Quoted(extras.GetName(i)) + " in spt/command) opens no screen: " + why);
    }
  }

  bool WipeExists(int n) {
    if (!wipes_) wipes_ = std::make_unique<CAllWipe>();
    return wipes_->GetWipe(n) != nullptr;
  }

  // A choice record: n, the n answers' strings, then either the key alone
  // or the question lines, the key, R, Q, P and their count m. The game
  // goes on at label (answer + label base); a time limit (P) also gives
  // its timeout answer Q, or n + 1 without one.
  template <typename Word>
  void CheckChoice(const Script& s, int at, int len, Word word, int labelCount, int labelBase) {
    const int n = word(3);
    if (n < 0 || n > len) return;
    std::vector<int> answers;
    for (int k = 1; k <= n; ++k) answers.push_back(k);
    if (len != n + 5) {
      const int p = word(len - 2), q = word(len - 3);
      if (p != 0) answers.push_back(q != 0 ? q : n + 1);
    }
    std::string missing;
    int missingCount = 0;
    for (size_t i = 0; i < answers.size(); ++i) {
      const long long label = static_cast<long long>(answers[i]) + labelBase;
      if (label >= 0 && label < labelCount) continue;
      if (!missing.empty()) missing += ", ";
      missing += std::to_string(answers[i]);
      if (i == static_cast<size_t>(n)) missing += " (the answer when the time runs out)";
      ++missingCount;
    }
    if (missing.empty()) return;
    Add(s, at, std::string(missingCount == 1 ? "answer " : "answers ") + missing + " of this choice " +
                   (missingCount == 1 ? "has" : "have") + " no label, so the run goes on after the choice (answer k "
                   "goes on at label k + " + std::to_string(labelBase) + ", the label base, of the script's " +
                   std::to_string(labelCount) + (labelCount == 1 ? " label" : " labels") +
                   " counted from 0; write `.labelbase -1` and the answers' labels first)");
  }

  // A choice record's texts (words 4 ..: the m question lines, each with
  // the mark the game drops, then the n answers; m is the last word of the
  // full form) measured as the choice mode lays them out: past the
  // screen's right edge the game cuts the line (an error), past the choice
  // window's it runs over the window's edge (a warning).
  template <typename Word>
  void CheckChoiceWidths(const Script& s, int at, int len, Word word) {
    if (!choice_) return;
    const int n = word(3);
    const bool full = len != n + 5;
    const int m = full ? word(len - 1) : 0;
    if (n < 0 || m < 0 || static_cast<long long>(n) + m + 4 > len) return;
    const bool timed = full && word(len - 2) != 0;
    const int64_t screen = CScreenBuffer::GetWidth();
    for (int i = 0; i < n + m; ++i) {
      std::string text = Text(s, kHeaderStringTable, word(4 + i));
      if (i < m && !text.empty()) text.erase(0, 1);
      NoteText(s, at, text);
      selectmessage::Rect window;
      const int64_t reach = MeasureChoiceLine(*choice_, text.c_str(), timed, &window);
      const int64_t windowRight = window.w > 0 ? int64_t{window.x} + window.w : screen;
      if (reach <= std::min(screen, windowRight)) continue;
      const std::string what = i < m ? "question line " + std::to_string(i + 1)
                                     : "answer " + std::to_string(i - m + 1) + " (" + Quoted(text) + ")";
      const std::string reaches = what + " reaches x " + std::to_string(reach);
      if (reach > screen) {
        Add(s, at, reaches + ", past the screen's right edge at " + std::to_string(screen) + ": the game cuts it there");
        continue;
      }
      const auto found = s.lines.find(at);
      Add(s.file, found != s.lines.end() ? found->second : 0,
          reaches + ", past the " + (timed ? "time-limit window" : "choice window") +
              " of init/SelectMessage, which ends at x " + std::to_string(windowRight) + " (\"" +
              (timed ? "timeLimitWindowPrintX" : "windowPrintX") + "\" " + std::to_string(window.x) + " + \"" +
              (timed ? "timeLimitWindowSizeX" : "windowSizeX") + "\" " + std::to_string(window.w) +
              "): it runs over the window's edge",
          Severity::kWarning, s.fromSource);
    }
  }

  // With "autoNameWindowFlag", a page's first line is a speaker's name only
  // when the name colour list holds it. A short first line over more lines
  // that the list lacks reads as a forgotten speaker when it begins several
  // pages or a quotation follows it (a line that opens with a quotation
  // mark): the game draws it as narration. Short is "nameLengthMax" cells
  // of the name's font; a one-byte letter is half a cell, so a one-byte
  // game's names may have twice as many letters. A first line with a
  // quotation mark or a sentence's end of its own is narration, whatever
  // follows it.
  void NoteSpeaker(const Script& s, int at, const std::string& text) {
    if (!nameColors_) return;
    const size_t end = text.find("\r\n");
    if (end == std::string::npos || end == 0 || end + 2 >= text.size()) return;
    const std::string first = text.substr(0, end);
    const int longest = oneByte_ ? 2 * nameLengthMax_ : nameLengthMax_;
    if (CTextPrint::GetTextLength(first.c_str()) > longest || nameColors_->Find(first.c_str()) >= 0) return;
    Speaker& speaker = speakers_[first];
    if (speaker.pages++ == 0) {
      const auto found = s.lines.find(at);
      speaker.place = {s.file, found != s.lines.end() ? found->second : 0, s.fromSource};
    }
    if (OpensQuotation(text.substr(end + 2)) && !HasQuoteOrSentenceEnd(first)) speaker.quoted = true;
  }
  // Quotation marks a spoken line opens with: 「『（“‘ and " ' ( in CP932.
  static bool OpensQuotation(const std::string& line) {
    static constexpr const char* kOpen[] = {"\x81\x75", "\x81\x77", "\x81\x69", "\x81\x67", "\x81\x65",
                                            "\"", "'", "("};
    return std::any_of(std::begin(kOpen), std::end(kOpen),
                       [&](const char* mark) { return line.starts_with(mark); });
  }
  // A quotation mark or the end of a sentence (。！？.!? and the closing
  // 」』), walked by characters so that a second byte never matches.
  static bool HasQuoteOrSentenceEnd(const std::string& text) {
    static constexpr uint16_t kMarks[] = {0x8142, 0x8148, 0x8149, 0x8175, 0x8176, 0x8177, 0x8178};
    for (size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      if (platform::IsCp932LeadByte(c) && i + 1 < text.size()) {
        const unsigned code = c << 8 | static_cast<unsigned char>(text[++i]);
        if (std::find(std::begin(kMarks), std::end(kMarks), code) != std::end(kMarks)) return true;
      } else if (c != 0 && std::strchr(".!?\"", c)) {
        return true;
      }
    }
    return false;
  }

  // Which variables a record sets and which its condition reads. An
  // expression's assignments set; a condition's variables are read; a
  // variable handed to anything else (a system call, a function, a
  // command) may be written by it, so it counts as set.
  void NoteVariables(const Script& s, int pc, int len, int32_t cls, int32_t code) {
    const std::vector<uint32_t>& w = s.words;
    const int first = pc + 3, end = pc + len;
    auto isVar = [](uint32_t word) { return (word >> 28) == 8 && (word & kVarLiteralBit) == 0; };
    auto number = [](uint32_t word) { return static_cast<int>(word & 0x7FFF); };
    const bool condition = cls == kClassControl && (code == kIf || code == kElsif || code == kIfOnly);
    if (!condition && cls != kClassExpression) {
      if (cls == kClassControl) return;
      for (int i = first; i < end; ++i)
        if (isVar(w[static_cast<size_t>(i)])) setVars_.insert(number(w[static_cast<size_t>(i)]));
      return;
    }
    if (first >= end) return;
    std::vector<uint32_t> rpn;
    if (w[static_cast<size_t>(first)] != kListMark) {
      rpn.push_back(w[static_cast<size_t>(first)]);
    } else if (first + 1 < end) {
      const int n = std::clamp(static_cast<int>(w[static_cast<size_t>(first + 1)]), 0, end - first - 2);
      rpn.assign(w.begin() + first + 2, w.begin() + first + 2 + n);
    }
    // The operand stack as the interpreter keeps it: an assignment's target
    // is the operand below the value ("!" alone sets a variable it is
    // applied to).
    std::vector<uint32_t> stack;
    for (const uint32_t token : rpn) {
      if ((token >> 28) != 0xA) {
        stack.push_back(token);
        if (condition && isVar(token)) {
          const auto line = s.lines.find(pc);
          reads_.push_back({s.file, line != s.lines.end() ? line->second : 0, s.fromSource, number(token)});
        }
        continue;
      }
      const uint32_t group = token >> 24, c = token & 0xFF;
      if (group == kGroupArith && c == '!') {
        if (!stack.empty() && isVar(stack.back())) setVars_.insert(number(stack.back()));
        continue;
      }
      if (stack.size() < 2) break;
      const uint32_t target = stack[stack.size() - 2];
      const bool assigns = (group == kGroupArith && c == '=') || (group == kGroupAssign && c != '=');
      stack.pop_back();
      if (assigns) {
        if (isVar(target)) setVars_.insert(number(target));
      } else {
        stack.back() = kLiteral;
      }
    }
  }

  // A variable a condition reads that nothing sets: no script's expression
  // or call, no screen (the settings keys of mode/screensetvars.h), not the
  // system file (the kept variables) and not the engine's computed system
  // variables. The condition always sees 0 there.
  void CheckUnsetVariables() {
    if (reads_.empty()) return;
    // The variable names, inverted as the game reads them.
    std::unique_ptr<CNameList> names;
    if (platform::FileExists(gamelists::kVarNameList)) {
      names = std::make_unique<CNameList>();
      if (!names->Load(gamelists::kVarNameList, true, true)) names.reset();
    }
    auto numberOf = [&](const char* name) {
      for (int i = 0; names && name && i < names->GetCount(); ++i) {
        const char* token = names->GetName(i);
        if (token && *token && std::strcmp(token, name) == 0) return i;
      }
      return -1;
    };
    for (int k = 0; k < static_cast<int>(SystemVar::kCount); ++k)
      setVars_.insert(numberOf(CGameVariables::SystemVarName(static_cast<SystemVar>(k))));
    for (const screensetvars::SetVarKey& key : screensetvars::kSetVarKeys) {
      if (!platform::FileExists(std::string("init\\") + key.list + ".xtx")) continue;
      CSetupList list;
      if (!list.LoadSetupFile(key.list, 256)) continue;
      const char* name = key.defaultName;
      list.GetSetupString(&name, key.key);
      if (name) setVars_.insert(numberOf(name));
      for (int n = 1; key.numbered && n <= kMaxKeyedEntries; ++n) {
        const char* numbered = nullptr;
        if (list.GetSetupString(&numbered, (key.key + std::to_string(n)).c_str()) && numbered)
          setVars_.insert(numberOf(numbered));
      }
    }
    std::set<std::pair<std::string, int>> told;  // (script, variable)
    for (const VarRead& read : reads_) {
      const int v = read.var;
      if (setVars_.count(v) || CGameVariables::IsKeptVar(v)) continue;
      if (!told.insert({read.file, v}).second) continue;
      const char* name = names && v < names->GetCount() ? names->GetName(v) : nullptr;
      Add(read.file, read.line,
          "variable " + std::to_string(v) + (name && *name ? " (" + Quoted(name) + ")" : "") +
              " is read in a condition, but no script sets it and no screen's settings name it; the condition "
              "always sees 0",
          Severity::kWarning, read.fromSource);
    }
  }

  void CheckSpeakers() {
    for (const auto& [name, speaker] : speakers_) {
      if (speaker.pages < 2 && !speaker.quoted) continue;
      const std::string list = Shown(nameColorFile_);
      const std::string how = speaker.pages > 1 ? " begins " + std::to_string(speaker.pages) + " pages"
                                                : " begins a page above a quotation";
      Add(speaker.place.file, speaker.place.line,
          Quoted(name) + how + " like a speaker's name, but " + list +
              " does not list it, so the game draws it as a white first line of narration; add " +
              Quoted(name + ",R,G,B") + " to " + list + " if it is a speaker",
          Severity::kWarning, speaker.place.fromSource);
    }
  }

  // A one-byte page's name codes ("#L" the family name, "#F" the given
  // name) show the game's stored names; before there are any, the names of
  // "seiInitData" / "meiInitData" in init/game, else the engine's two-byte
  // placeholders.
  void CheckNamePlaceholders() {
    static constexpr const char* kKeys[2] = {"seiInitData", "meiInitData"};
    static constexpr const char* kShows[2] = {"a page's family name (\"#L\"), until the player enters one,",
                                              "a page's given name (\"#F\"), until the player enters one,"};
    for (int f = 0; f < 2; ++f) {
      if (!usesName_[f]) continue;
      const std::string problem = OneByteKeyProblem(gameList_, kKeys[f], NamePlaceholder(f == 0), kShows[f]);
      const std::filesystem::path shown = SettingsListShown(input_, "game");
      if (!problem.empty() && !shown.empty()) findings_.push_back({Severity::kError, shown.string(), 0, problem});
    }
  }

  // A page of a one-byte game ("codeByte,1"): every two-byte character
  // comes out wrong, with the one-byte text to write instead.
  void CheckOneBytePage(const Script& s, int at, const std::string& text) {
    if (text.find("#L") != std::string::npos) usesName_[0] = true;
    if (text.find("#F") != std::string::npos) usesName_[1] = true;
    const std::string found = TwoByteCharacters(text);
    if (found.empty()) return;
    Add(s, at,
        "this page has two-byte characters, which this one-byte game (\"codeByte,1\" of init/game) draws as wrong "
        "letters or not at all: " + found);
  }

  void CheckPage(const Script& s, int at, int code, const std::string& text, int extra) {
    if (!page_) return;
    if (code == kTextWindow) NoteSpeaker(s, at, text);
    page_->SetMessage(code, 0x00010001, text.c_str(), extra);
    const std::string problem = page_->TakePageFitProblem();
    if (!problem.empty()) {
      Add(s, at, "this page does not fit the message window of init/PrintMessage: " + problem);
      return;
    }
    const CMessagePageFit& fit = page_->GetPageFit();
    if (code != kTextWindow || windowRight_ <= 0 || fit.GetReach() <= windowRight_) return;
    const auto found = s.lines.find(at);
    Add(s.file, found != s.lines.end() ? found->second : 0,
        "line " + std::to_string(fit.GetReachLine()) + " of this page reaches x " +
            std::to_string(fit.GetReach()) + ", past the message window picture " + Quoted(windowName_) +
            ", which ends at x " + std::to_string(windowRight_) + " (" + std::to_string(windowPictureWidth_) +
            " wide from x " + std::to_string(windowRight_ - windowPictureWidth_) +
            " of init/messageWindow); the text runs over the window's frame",
        Severity::kWarning, s.fromSource);
  }

  const CheckInput& input_;
  Findings& findings_;
  std::unique_ptr<CNameList> projects_, bgms_, ses_, functions_, commands_;
  CSetupList gameList_;
  bool hasGameList_ = false;
  // (script, number) of the functions and the system calls told.
  std::set<std::pair<std::string, int>> toldFunctions_, toldSystemCalls_;
  struct VarRead {
    std::string file;
    int line;
    bool fromSource;
    int var;
  };
  std::vector<VarRead> reads_;  // the variables conditions read, in file order
  std::set<int> setVars_;
  std::set<int> toldEffects_;  // the effects whose missing picture is told
  bool packsOn_ = false;
  std::unique_ptr<pagelayout::PageLayout> layout_;
  std::unique_ptr<CCommonSelectMessage> choice_;  // the choice mode, with page_
  CCommonPrintMessage* page_ = nullptr;  // the layout's page mode, when the game has init/PrintMessage
  std::unique_ptr<CAllWipe> wipes_;
  std::unique_ptr<CEffectManager> effects_;  // the effects' start tables
  struct Speaker {
    int pages = 0;
    bool quoted = false;  // a page it begins goes on with a quotation
    Place place;          // the first page it begins
  };
  std::unique_ptr<CNameColorList> nameColors_;
  std::string nameColorFile_;
  int nameLengthMax_ = 5;
  bool oneByte_ = false;  // "codeByte,1": texts are read byte by byte
  bool usesName_[2] = {false, false};  // a one-byte page shows the family, the given name
  std::map<std::string, Speaker> speakers_;
  std::string windowName_;
  int windowPictureWidth_ = 0, windowRight_ = 0;  // 0: no window picture
  std::map<std::string, OpaqueLoad> opaqueLoads_;  // by picture path, the first load
  std::map<int, GlyphUse> glyphUses_;  // by special glyph
  int textsNoted_ = 0;
  // Per script (by ScriptKey): its jumpscript targets, the first place each
  // is named, and the exitscript records its code can reach.
  struct LevelZeroNotes {
    std::map<std::string, Place> jumps;
    std::vector<Place> exits;
  };
  std::map<std::string, LevelZeroNotes> levelZero_;
};

}  // namespace

void CheckScripts(const CheckInput& input, Findings& findings) {
  if (!platform::IsInstalled()) platform::InstallHeadless().SetBoxEcho(false);
  const GameFolderScope folder(input.game.string());
  Checker(input, findings).Run();
}

}  // namespace gamecheck
