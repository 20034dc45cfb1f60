// Every file the game reads is read here as the game reads it: pictures by
// the picture loader (CPicture::LoadDWQ), also those of the pack volumes the
// game's pack level reads, sounds and voices by the sound loader
// (CWaveBuffer::ReadWave, CWaveBuffer::LoadVoicePack for each voice of a
// voice pack), music by the music decoder (COggStreamDecoder) and music
// lists by the playlist (CBgmPlayList). What a reader refuses is an error, with the reason
// the reader gives on its stderr line; the loaders' own lines are kept
// from stderr here, as the finding says the same.
#include "tools/check/filecheck.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "graphics/dwqformat.h"
#include "graphics/packformat.h"
#include "graphics/packvolume.h"
#include "graphics/picture.h"
#include "graphics/picturepath.h"
#include "graphics/pictureloader.h"
#include "graphics/pngreader.h"
#include "mode/printcg.h"
#include "mode/printresult.h"
#include "modebase/picturekeys.h"
#include "platform/backend.h"
#include "platform/bytereader.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "savedata/cglist.h"
#include "savedata/scenevoice.h"
#include "setup/namelist.h"
#include "setup/setuplist.h"
#include "setup/systempictures.h"
#include "sound/musicfile.h"
#include "sound/playlist.h"
#include "sound/wavebuffer.h"
#include "tools/check/errorlines.h"
#include "tools/check/gamefolder.h"
#include "tools/check/listcheck.h"
#include "tools/common/hostfile.h"
#include "tools/common/names.h"
#include "tools/picture/dwqlimits.h"

namespace fs = std::filesystem;

namespace gamecheck {

namespace {

// The extensions of the files the game reads by name.
constexpr const char* kGameFileExtensions[] = {".dwq", ".gtb", ".gpk", ".xtx", ".fxf", ".spt", ".dat",
                                               ".vaw", ".vtb", ".vpk", ".wgq", ".mml", ".sav", ".org"};

// The reason after "NAME: " in a loader's line that starts with `start`.
std::string Reason(const std::vector<std::string>& lines, const std::string& start, const std::string& name) {
  const std::string head = start + name + ": ";
  for (const std::string& line : lines)
    if (line.starts_with(head)) return line.substr(head.size());
  return "";
}

// Engine name of a file below a folder of the game: "bg\\bg01" for
// dwq/bg/bg01.dwq below dwq. Host names are UTF-8, the game's CP932.
std::string EngineName(const fs::path& file, const fs::path& below) {
  std::string name = platform::Utf8ToCp932(file.lexically_relative(below).replace_extension().string());
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

class FileChecker {
 public:
  FileChecker(const CheckInput& input, Findings& findings) : input_(input), findings_(findings) {}

  void Run() {
    std::error_code error;
    std::vector<fs::path> files, folders;
    for (fs::recursive_directory_iterator it(input_.game, error), end; !error && it != end; it.increment(error)) {
      const fs::path& path = it->path();
      if (it->is_directory(error)) {
        if (IsGameFileName(path)) {
          folders.push_back(path);
          it.disable_recursion_pending();
        }
      } else if (it->is_regular_file(error)) {
        files.push_back(path);
      }
    }
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders)
      Add(folder, "is a folder where the game reads a file of that name; the game cannot read it");
    std::sort(files.begin(), files.end());
    // The pack volumes as the game reads them at its start.
    ResetPackVolumes();
    CWaveBuffer::ForgetPackIndexes();
    const bool started = GetPictureDecodeBufferSize() == 0;
    if (started) InitPictureLoader(dwq::kDecodeMegabytes);
    else LoadPackVolumes();
    lines_.Take();  // a broken index is told by its own check
    // Volumes from the highest down, as a lookup finds them.
    std::vector<fs::path> volumes;
    for (const fs::path& file : files) {
      const std::string top = TopFolder(file);
      const std::string extension = toolsupport::AsciiLower(file.extension().string());
      const fs::path rel = file.lexically_relative(input_.game);
      const bool atTop = std::distance(rel.begin(), rel.end()) == 2;  // dwq/bg0.gtb, not dwq/bg/x.gtb
      if (top == "dwq" && extension == ".dwq") CheckPicture(file);
      else if (top == "dwq" && extension == ".gtb" && atTop) volumes.push_back(file);
      else if ((top == "vaw" || top == "cdvaw") && extension == ".vaw") CheckSound(file);
      else if (top == "cdvaw" && extension == ".vtb" && atTop) CheckVoicePack(file);
      else if (top == "wgq" && extension == ".wgq") CheckMusic(file);
      else if (top == "wgq" && extension == ".mml") CheckMusicList(file);
    }
    std::sort(volumes.begin(), volumes.end(), [](const fs::path& a, const fs::path& b) {
      return VolumeNumber(a) > VolumeNumber(b) || (VolumeNumber(a) == VolumeNumber(b) && a < b);
    });
    for (const fs::path& file : volumes) CheckPictureVolume(file);
    CheckPictureKeys();
    CheckSceneThumbnails();
    CheckPictureLists();
    if (started) ReleasePictureLoader();
    ResetPackVolumes();
    CWaveBuffer::ForgetPackIndexes();
  }

 private:
  void Add(const fs::path& file, const std::string& text, int line = 0) {
    findings_.push_back({Severity::kError, file.string(), line, text});
  }

  static bool IsGameFileName(const fs::path& path) {
    const std::string extension = toolsupport::AsciiLower(path.extension().string());
    return std::any_of(std::begin(kGameFileExtensions), std::end(kGameFileExtensions),
                       [&](const char* e) { return extension == e; });
  }

  std::string TopFolder(const fs::path& file) const {
    const fs::path rel = file.lexically_relative(input_.game);
    return rel.empty() ? "" : toolsupport::AsciiLower(rel.begin()->string());
  }

  // The volume number of "bg12.gtb": 12 (-1 without digits).
  static int VolumeNumber(const fs::path& file) {
    const std::string stem = file.stem().string();
    size_t digits = stem.size();
    while (digits > 0 && stem[digits - 1] >= '0' && stem[digits - 1] <= '9') --digits;
    if (digits == stem.size() || stem.size() - digits > 6) return -1;
    return std::stoi(stem.substr(digits));
  }

  // The volume prefix entry of "bg0.gtb", or -1.
  static int VolumePrefix(const fs::path& file) {
    const std::string stem = toolsupport::AsciiLower(file.stem().string());
    const std::string prefix = stem.substr(0, stem.find_first_of("0123456789"));
    for (int k = 0; k < dwqpack::kPrefixCount; ++k)
      if (*dwqpack::kPrefixes[k] && prefix == dwqpack::kPrefixes[k]) return k;
    return -1;
  }

  // A pack volume: every picture a volume the game's pack level reads
  // serves, through the picture loader (the highest volume that lists a
  // picture serves it); every picture of any other volume by what its
  // header declares, as zor-pack holds a picture to. The index itself is
  // checked with the lists.
  void CheckPictureVolume(const fs::path& index) {
    const int k = VolumePrefix(index), v = VolumeNumber(index);
    fs::path data = index;
    data.replace_extension(index.extension() == ".GTB" ? ".GPK" : ".gpk");
    std::string bytes;
    std::error_code error;
    if (!fs::is_regular_file(data, error) || !toolsupport::ReadHostFile(index.string(), &bytes)) return;
    const int64_t volumeSize = static_cast<int64_t>(fs::file_size(data, error));
    const auto parsed = DwqPackIndex::Parse(std::move(bytes), volumeSize);
    if (!parsed) return;
    const bool read = k >= 0 && v >= 0 && v < GetDwqPackLevel();
    std::ifstream in(data, std::ios::binary);
    for (int i = 0; i < parsed->GetCount(); ++i) {
      const std::string key = parsed->GetName(i);
      const std::string what = "the picture \"" + key + "\" of this pack ";
      if (!read) {
        // An entry runs to the next one, the last to the end of the data file.
        const int64_t start = parsed->GetDataOffset(i);
        const int64_t stop = i + 1 < parsed->GetCount() ? parsed->GetDataOffset(i + 1) : volumeSize;
        const uint64_t entryBytes = static_cast<uint64_t>(std::max<int64_t>(stop - start, 0));
        uint8_t head[dwqtool::kHeadBytes] = {};
        in.clear();
        in.seekg(start);
        in.read(reinterpret_cast<char*>(head), static_cast<std::streamsize>(std::min<uint64_t>(sizeof head, entryBytes)));
        const std::string limit = dwqtool::HeaderLimitProblem(head, static_cast<size_t>(in.gcount()), entryBytes);
        if (!limit.empty()) Add(data, what + Beyond(limit));
        continue;
      }
      const std::string name =
          std::string(dwqpack::PrefixInSys(k) ? "sys\\" : "") + dwqpack::kPrefixes[k] + "\\" + key;
      if (PackPrefixFor(name.c_str()) != k || !packed_.insert(name).second) continue;
      std::string why;
      if (!LoadPicture(name, &why, data, what))
        Add(data, "the game cannot load the picture \"" + key + "\" of this pack" + why + kNoPicture);
    }
  }

  // What a picture whose header breaks the loader's limits is told.
  static std::string Beyond(const std::string& limit) {
    return "declares what the game's picture loader does not take: " + limit +
           " (zor-pack refuses to pack it for the same reason)";
  }

  // The system pictures each screen's settings list names (or its screen's
  // default, where the screen asks for it whenever it is set up), looked
  // up as the screen looks them up and read by the picture loader. A
  // picture whose own check has failed is told there, once.
  void CheckPictureKeys() {
    for (const picturekeys::PictureKey& entry : picturekeys::kPictureKeys) {
      if (std::strstr(entry.key, "%s")) {
        CheckPartPictures(entry);
        continue;
      }
      CSetupList list;
      fs::path shown;
      bool setUp = false;
      if (!OpenPictureList(entry, list, shown, setUp)) continue;
      CheckScreenPicture(list, shown, entry, entry.key, setUp);
      for (int n = 1; entry.numbered && n <= 999; ++n) {
        const std::string key = entry.key + std::to_string(n);
        if (!CheckScreenPicture(list, shown, entry, key.c_str(), false)) break;
      }
    }
    // A row without a list is a fixed name or a key of whichever list asks
    // for it: the scripts' check looks up the effects' pictures.
    for (const picturekeys::PictureKey& entry : picturekeys::kPartPictureKeys)
      if (entry.list && entry.key) CheckPartPictures(entry);
  }

  // The list a picture row reads, loaded as the game loads it (what the
  // loader says about it is told by the lists' check). False when the game
  // has no such list or it cannot be read. A list left empty sets up no
  // screen or part, so `setUp` is false and its defaults are not asked for.
  bool OpenPictureList(const picturekeys::PictureKey& entry, CSetupList& list, fs::path& shown, bool& setUp) {
    shown = ListFile(entry.list);
    if (shown.empty() || !list.LoadSetupFile(entry.list, 256)) return false;
    lines_.Take();
    setUp = list.GetList() && list.GetList()->GetCount() > 0;
    return true;
  }

  // One key of a part's list and, for a numbered key, every key of the
  // list that is that key with a number after it ("filenameWindow2",
  // "filenameMouse1_2"); for a key with a "%s", every key of the list that
  // fits it ("bgmBarFileName"), each looked up only where the list names it.
  void CheckPartPictures(const picturekeys::PictureKey& entry) {
    CSetupList list;
    fs::path shown;
    bool setUp = false;
    if (!OpenPictureList(entry, list, shown, setUp)) return;
    const CNameList* pairs = list.GetList();
    const bool pattern = std::strstr(entry.key, "%s") != nullptr;
    if (!pattern) CheckScreenPicture(list, shown, entry, entry.key, setUp);
    if ((!entry.numbered && !pattern) || !pairs) return;
    const std::string stem = toolsupport::AsciiLower(entry.key);
    std::set<std::string> seen;
    for (int i = 0; i + 1 < pairs->GetCount(); i += 2) {
      const std::string key = pairs->GetName(i);
      const std::string lower = toolsupport::AsciiLower(key);
      const bool fits = pattern ? picturekeys::KeyFits(entry, key)
                                : lower.size() > stem.size() && lower.starts_with(stem) &&
                                      std::isdigit(static_cast<unsigned char>(lower[stem.size()]));
      if (fits && seen.insert(lower).second) CheckScreenPicture(list, shown, entry, key.c_str(), false);
    }
  }

  // One key of a screen's or a part's list; false when the list has no
  // such key.
  bool CheckScreenPicture(const CSetupList& list, const fs::path& shown, const picturekeys::PictureKey& entry,
                          const char* key, bool useDefault) {
    const char* name = nullptr;
    const bool named = list.GetSetupString(&name, key) != 0;
    lines_.Take();  // an empty value is told by the lists' check
    if (!named) {
      if (!useDefault || !entry.defaultName || entry.need != picturekeys::Need::kRequired) return false;
      if (Holds(list, entry.when) && Holds(list, entry.also)) name = entry.defaultName;
    }
    if (!name || !*name || !Holds(list, entry.plainWhile)) return named;
    std::string what = "\"" + std::string(key) + "\"";
    what += named ? " names the picture " : " is not set, so the screen asks for its default picture ";
    using picturekeys::Suffix;
    switch (entry.suffix) {
      case Suffix::kNone:
        CheckSysPicture(shown, what + Quoted(name), name, true, entry.folder, named ? SettingsKeyLine(shown, key) : 0);
        break;
      case Suffix::kAtPlay:  // the number is a variable's at play
        break;
      case Suffix::kNumber:
      case Suffix::kTwoDigits: {
        const int count = Count(list, entry.count);
        what += Quoted(name);
        what += " with a number (";
        what += picturekeys::SuffixedName("", entry.suffix, 1);
        what += " to ";
        what += picturekeys::SuffixedName("", entry.suffix, count);
        what += "): ";
        // A list asking for many pictures that all fail is told in a few lines.
        constexpr int kTold = 3;
        int failed = 0;
        for (int n = 1; n <= count; ++n) {
          const std::string made = picturekeys::SuffixedName(name, entry.suffix, n);
          if (!CheckSysPicture(shown, what + Quoted(made.c_str()), made.c_str(), failed < kTold)) ++failed;
        }
        if (failed > kTold) {
          std::string text = what;
          text += std::to_string(failed - kTold);
          text += " more of these pictures fail the same way";
          Add(shown, text);
        }
        break;
      }
    }
    return named;
  }

  // How many pictures a suffixed key stands for, as its screen counts them.
  int Count(const CSetupList& list, const picturekeys::Count& count) {
    const auto read = [&](const char* key, int value) {
      list.GetSetupInt(&value, key);
      lines_.Take();
      return value;
    };
    const int n = std::clamp(read(count.key, count.def), 0, count.max);
    if (!count.perRow) return n;
    const int perRow = std::clamp(read(count.perRow, count.perRowDefault), 1, count.max);
    const int perColumn = std::clamp(read(count.perColumn, count.perColumnDefault), 1, std::max(count.max / perRow, 1));
    return printresult::PageCount(n, perRow, perColumn);
  }

  // A system picture a screen asks for, looked up in dwq/sys (or the
  // row's folder) or its pack and loaded; `what` says who asks. False when
  // the game cannot load it; the finding is added when `tell`, on `line` of
  // the list.
  bool CheckSysPicture(const fs::path& shown, const std::string& what, const char* name, bool tell = true,
                       const char* folder = "sys", int line = 0) {
    const std::string engineName = std::string(folder) + "\\" + name;
    std::string hostName = name;  // a name in a folder of sys ("sc\\NAME")
    std::replace(hostName.begin(), hostName.end(), '\\', '/');
    const fs::path file = input_.game / "dwq" / folder / (hostName + ".dwq");
    int left = 0;
    std::FILE* packed = OpenPackEntry(engineName.c_str(), &left);
    if (packed) std::fclose(packed);
    std::error_code error;
    if (!packed && !fs::exists(file, error)) {
      if (!tell) return false;
      std::string text = what;
      text += ", which the game cannot find: no ";
      text += file.string();
      text += " and no pack lists it";
      text += kNoPicture;
      Add(shown, text, line);
      return false;
    }
    if (failed_.count(toolsupport::AsciiLower(engineName))) return false;
    std::string why;
    if (!LoadPicture(engineName, &why, packed ? shown : file, "the picture " + Quoted(engineName.c_str()) + " ")) {
      if (!tell) return false;
      std::string text = what;
      text += ", which the game cannot load (";
      text += packed ? "from its pack" : file.string();
      text += ")";
      text += why;
      text += kNoPicture;
      Add(shown, text, line);
      return false;
    }
    return true;
  }

  // The scene gallery's thumbnails: each scene of mok/sceneVoice names its
  // picture, which the gallery loads from sys\sc\ for a seen scene. A
  // game without a scene list ("noSceneListFlag,1") shows none.
  void CheckSceneThumbnails() {
    CSetupList game;
    int noSceneList = 0;
    if (game.LoadSetupFile("game", 256)) game.GetSetupInt(&noSceneList, "noSceneListFlag");
    lines_.Take();
    if (noSceneList) return;
    const CSceneVoiceList voices;
    lines_.Take();  // a list the game cannot read is told by the lists' check
    if (!voices.IsLoaded()) return;
    const fs::path shown = input_.game / "mok" / "sceneVoice.xtx";
    for (int c = 0; c < voices.GetSectionCount(); ++c)
      for (int s = 0; s < voices.GetSceneCount(c); ++s) {
        const char* name = voices.GetScenePictureName(c, s);
        if (!name || !*name) continue;
        CheckSysPicture(shown,
                        "scene " + std::to_string(s + 1) + " of character " + std::to_string(c + 1) +
                            " names the thumbnail " + Quoted(name),
                        ("sc\\" + std::string(name)).c_str());
      }
  }

  // The picture gallery's lists (spt/cglist01, ... as the game counts
  // them): each word is a picture the viewer opens (dwq/XY/NAME, with its
  // tiles NAME_2, ... for a bracketed layout) and whose thumbnail a seen
  // cell shows (dwq/sys/sm/smNAME). A name the game lacks is a cell that
  // never shows its picture.
  void CheckPictureLists() {
    for (int n = 1; n <= CCGList::kMaxLists; ++n) {
      const std::string engineName = CGListFileName(n);
      if (!platform::FileExists(engineName)) break;
      std::string rel = engineName.substr(0, engineName.size() - 4);  // without ".xtx"
      std::replace(rel.begin(), rel.end(), '\\', '/');
      const fs::path game = input_.game / (rel + ".xtx");
      const fs::path source = input_.source / (rel + ".txt");
      std::error_code error;
      const fs::path shown = !input_.source.empty() && fs::is_regular_file(source, error) ? source : game;
      std::string text;
      if (!ReadListText(game, &text)) continue;
      std::vector<ListLine> lines;
      SplitListLines(text, &lines);
      int entry = 0;
      for (const ListLine& line : lines)
        for (const std::string& word : line.tokens) {
          ++entry;
          if (word.empty()) continue;
          CheckPictureListEntry(shown, line.number, entry, word);
        }
    }
  }

  void CheckPictureListEntry(const fs::path& shown, int line, int entry, const std::string& word) {
    const std::string name = CCGList::StripPrefix(word.c_str());
    const std::string what = "picture " + std::to_string(entry) + " of the gallery's list names ";
    const std::string path = PicturePath(name.c_str());
    if (path.empty()) {
      Add(shown, what + Quoted(name) + ", which is no picture's name (a picture's name starts with the two "
                                        "letters of its folder, dwq/XY/NAME.dwq): its cell never shows a picture",
          line);
      return;
    }
    const std::string folder = path.substr(0, path.find('\\'));
    // The tiles of a layout: across times down, at most the viewer's.
    const auto count = [&](int direction, int number) {
      const int d = CCGList::ParseAttribute(word.c_str(), direction);
      return d == -1 ? 1 : std::max(CCGList::ParseAttribute(word.c_str(), number), 1);
    };
    const int across = std::min(count(CCGList::kHorizontal, CCGList::kHorizontalCount), CCommonPrintCG::kMaxTiles);
    const int down = std::clamp(count(CCGList::kVertical, CCGList::kVerticalCount), 1,
                                std::max(CCommonPrintCG::kMaxTiles / across, 1));
    for (int tile = 0; tile < across * down; ++tile) {
      const std::string tileName = tile == 0 ? name : name + "_" + std::to_string(tile + 1);
      if (!CheckSysPicture(shown, what + "the picture " + Quoted(tileName), tileName.c_str(), true, folder.c_str(),
                           line))
        return;
    }
    CheckSysPicture(shown, what + "the picture " + Quoted(name) + ", whose thumbnail for its cell is " +
                               Quoted("sm" + name),
                    ("sm\\sm" + name).c_str(), true, "sys", line);
  }

  // Whether a screen's condition holds over its list (no key: always).
  bool Holds(const CSetupList& list, const picturekeys::When& when) {
    const bool holds = picturekeys::Holds(when, list);
    lines_.Take();
    return holds;
  }

  fs::path ListFile(const std::string& name) const { return SettingsListShown(input_, name); }

  // A voice pack: its index and every voice it lists through the voice
  // loader, as a script's voice line reads them.
  void CheckVoicePack(const fs::path& index) {
    const std::string prefix = index.stem().string();
    fs::path data = index;
    data.replace_extension(index.extension() == ".VTB" ? ".VPK" : ".vpk");
    const std::string enginePack = "cdvaw\\" + prefix;
    CWaveBuffer voice;  // the loaders keep the pack index while one lives
    CWaveBuffer::FindPackIndex(prefix.c_str());
    for (const std::string& line : lines_.Take()) AddEngineLine(line, enginePack, index, data);
    std::string bytes;
    if (!toolsupport::ReadHostFile(index.string(), &bytes)) return;
    const size_t records = bytes.size() / VoicePackIndexEntry::kSize;
    std::error_code error;
    if (records > 1 && !fs::is_regular_file(data, error)) {
      Add(index, "its data file " + data.filename().string() + " is missing; the game finds none of its " +
                     std::to_string(records - 1) + " voices there");
      return;
    }
    for (size_t i = 0; i + 1 < records; ++i) {
      const char* record = bytes.data() + i * VoicePackIndexEntry::kSize;
      const std::string name(record, strnlen(record, VoicePackIndexEntry::kNameSize));
      if (name.size() < 2 || toolsupport::AsciiLower(name.substr(0, 2)) != toolsupport::AsciiLower(prefix)) continue;
      if (voice.LoadVoicePack(name.c_str())) {
        lines_.Take();
        continue;
      }
      const std::vector<std::string> lines = lines_.Take();
      if (lines.empty()) Add(data, "the game cannot read the voice \"" + name + "\" of this pack; nothing plays");
      for (const std::string& line : lines) AddEngineLine(line, enginePack, index, data);
    }
  }

  // A loader's line about a voice pack ("cdvaw\\mi.vtb: TEXT",
  // "cdvaw\\mi.vpk (entry NAME): TEXT", "cdvaw\\mi.vpk: TEXT") as a finding
  // on the file it names.
  void AddEngineLine(const std::string& line, const std::string& enginePack, const fs::path& index,
                     const fs::path& data) {
    const size_t colon = line.find(": ");
    const std::string head = line.substr(0, colon);
    const std::string text = colon == std::string::npos ? line : line.substr(colon + 2);
    if (toolsupport::AsciiLower(head) == toolsupport::AsciiLower(enginePack + ".vtb")) {
      Add(index, text);
      return;
    }
    const size_t entry = head.find(" (entry ");
    Add(data, entry == std::string::npos ? text
                                          : "the voice \"" + head.substr(entry + 8, head.size() - entry - 9) + "\": " + text);
  }

  // A music list: the playlist reads it as the music stream does, and every
  // name it plays must open as music.
  void CheckMusicList(const fs::path& file) {
    const std::string name = EngineName(file, input_.game / "wgq");
    CBgmPlayList list;
    if (!list.Load(name.c_str())) {
      std::string why;
      const std::string head = MusicListPath(name) + ": ";
      for (const std::string& line : lines_.Take())
        if (line.starts_with(head)) why = line.substr(head.size());
      Add(file, why.empty() ? std::string("the game cannot read this music list; the music is not played") : why);
      return;
    }
    lines_.Take();
    std::set<std::string> named;
    // Endless repeats end after a round without sound; the bound keeps a
    // huge counted repeat short.
    for (int step = 0; step < 100000; ++step) {
      const char* next = list.Next();
      if (!next) break;
      if (!named.insert(next).second) continue;
      std::FILE* in = OpenMusicFile(next);
      if (in) {
        std::fclose(in);
        continue;
      }
      Add(file, "names the music " + Quoted(next) + ", which is not in wgq (looked for " + Shown(MusicFilePath(next)) +
                    "); that part of the list plays nothing");
    }
    lines_.Take();
  }

  // A file shorter than a picture header is reported by the lists' checks.
  void CheckPicture(const fs::path& file) {
    std::error_code error;
    if (fs::file_size(file, error) < static_cast<uintmax_t>(dwq::kHeaderSize)) return;
    const std::string name = EngineName(file, input_.game / "dwq");
    // A picture a read pack volume lists is read from there: the volume's
    // check reads it.
    int left = 0;
    if (std::FILE* packed = OpenPackEntry(name.c_str(), &left)) {
      std::fclose(packed);
      return;
    }
    std::string why;
    if (!LoadPicture(name, &why, file, "this picture ")) Add(file, "the game cannot load this picture" + why + kNoPicture);
  }

 public:
  // What a picture file's first bytes declare, read as the loader finds
  // the file (from its pack, or loose): its pixel count, whether its body
  // is a PNG stream, and why its header breaks the loader's limits (the
  // rule zor-pack holds a picture to; empty when it does not). False when
  // the file cannot be opened.
  struct Declared {
    int64_t pixels = 0;
    int width = 0, height = 0;  // as the picture header gives them
    bool png = false;
    std::string limit;
  };
  static bool ReadDeclared(const std::string& name, Declared* declared) {
    int left = -1;
    std::FILE* in = OpenPackEntry(name.c_str(), &left);
    if (!in) in = platform::FileOpen("dwq\\" + name + ".dwq", "rb");
    if (!in) return false;
    uint8_t head[dwqtool::kHeadBytes] = {};
    const size_t got = std::fread(head, 1, sizeof head, in);
    int64_t bytes = left;
    if (bytes < 0) {
      const long at = std::ftell(in);
      if (std::fseek(in, 0, SEEK_END) == 0) bytes = std::ftell(in) - at + static_cast<long>(got);
    }
    std::fclose(in);
    if (bytes < 0 || got < static_cast<size_t>(dwq::kHeaderSize)) return false;
    declared->limit = dwqtool::HeaderLimitProblem(head, got, static_cast<uint64_t>(bytes));
    const char type = static_cast<char>(head[dwq::kType]);
    declared->png = type == dwq::kTypePng;
    int64_t width = dwq::GetI32(head + dwq::kWidth), height = dwq::GetI32(head + dwq::kHeight);
    declared->width = static_cast<int>(width);
    declared->height = static_cast<int>(height < 0 ? -height : height);
    if (type != dwq::kTypePng && type != dwq::kTypeJpeg && type != dwq::kTypeJpegMask) {
      if (got < static_cast<size_t>(dwqtool::kHeadBytes)) return false;
      const dwq::BitmapInfoHeader info = dwq::ParseInfoHeader(head + dwq::kHeaderSize + dwq::kFileHeaderSize);
      width = info.biWidth;
      height = info.biHeight;
    }
    declared->pixels = width * (height < 0 ? -height : height);
    return true;
  }

 private:

  // A PNG body read as the loader reads it, a row at a time, without a
  // place for its pixels: "" when the game reads it, else why not.
  static std::string ReadPngBody(const std::string& name, const Declared& declared) {
    int left = -1;
    std::FILE* in = OpenPackEntry(name.c_str(), &left);
    if (!in) in = platform::FileOpen("dwq\\" + name + ".dwq", "rb");
    if (!in) return "the file cannot be opened";
    std::string why;
    if (std::fseek(in, dwq::kHeaderSize, SEEK_CUR) != 0) {
      why = "the file has no body";
    } else {
      platform::ByteReader body(in, left < 0 ? -1 : left - dwq::kHeaderSize);
      CPngReader reader(0);
      if (!reader.ReadInto(&body, {nullptr, 0, 0, 0}, nullptr, nullptr, declared.width, declared.height))
        why = reader.GetError();
    }
    std::fclose(in);
    return why;
  }

  // One row of zero-run coding over the row before it, as the loader
  // unpacks packed rows and mask rows: a non-zero byte is XORed in, a zero
  // byte and its count n skip n bytes. False when the coded bytes end
  // before the row does.
  static bool UnpackRow(const std::vector<uint8_t>& coded, size_t* pos, uint8_t* row, int width) {
    size_t p = *pos;
    int x = 0;
    while (x < width) {
      if (p >= coded.size()) return false;
      const uint8_t b = coded[p++];
      if (b) {
        row[x++] ^= b;
        continue;
      }
      if (p >= coded.size()) return false;
      const int run = coded[p++];
      x = run >= width - x ? width : x + run;
    }
    *pos = p;
    return true;
  }

  // The rest of a picture too large to decode whole, other than a PNG
  // body, read as the loader reads it but without a place for its pixels:
  // the BMP headers and an 8-bit palette, 24-bit and 8-bit rows in the
  // file, packed rows unpacked one row at a time, and the mask section's
  // headers, palette and coded rows the same way. A JPEG body is passed
  // over whole (its header declares a size within the file). "" when the
  // loader reads it all, else why not, in the loader's words. What the
  // header rule already names (a body beyond the decode buffer or the
  // file) is left to it.
  static std::string ReadLargeRest(const std::string& name) {
    int left = -1;
    std::FILE* file = OpenPackEntry(name.c_str(), &left);
    if (!file) file = platform::FileOpen("dwq\\" + name + ".dwq", "rb");
    if (!file) return "the file cannot be opened";
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);
    int64_t remaining = left;
    if (remaining < 0) {
      const long at = std::ftell(file);
      if (at < 0 || std::fseek(file, 0, SEEK_END) != 0) return "the file cannot be read";
      remaining = std::ftell(file) - at;
      if (std::fseek(file, at, SEEK_SET) != 0) return "the file cannot be read";
    }
    const auto read = [&](void* to, int64_t n) {
      if (n > remaining || std::fread(to, 1, static_cast<size_t>(n), file) != static_cast<size_t>(n)) return false;
      remaining -= n;
      return true;
    };
    const auto skip = [&](int64_t n) {
      if (n > remaining || std::fseek(file, static_cast<long>(n), SEEK_CUR) != 0) return false;
      remaining -= n;
      return true;
    };
    const int64_t buffer = GetPictureDecodeBufferSize();
    uint8_t header[dwq::kHeaderSize];
    if (!read(header, sizeof header)) return "the file is shorter than its header";
    const char type = static_cast<char>(header[dwq::kType]);
    const int64_t bodySize = dwq::GetI32(header + dwq::kBodySize);
    const bool jpeg = type == dwq::kTypeJpeg || type == dwq::kTypeJpegMask;
    const bool packed = type == dwq::kTypePacked;
    int width = 0, height = 0;
    if (jpeg) {
      if (bodySize <= 0 || !skip(bodySize)) return "";
      width = dwq::GetI32(header + dwq::kWidth);
      height = std::abs(dwq::GetI32(header + dwq::kHeight));
    } else {
      uint8_t raw[dwq::kBmpHeadersSize];
      if (!read(raw, sizeof raw)) return "the bitmap headers are cut short";
      const dwq::BitmapInfoHeader info = dwq::ParseInfoHeader(raw + dwq::kFileHeaderSize);
      const int bits = info.biBitCount;
      if (bits != 8 && bits != 24) return "the rows are of " + std::to_string(bits) + " bits, not 8 or 24";
      if (packed && bits != 8) return "packed rows are of " + std::to_string(bits) + " bits, not 8";
      if (info.biWidth <= 0 || info.biHeight == 0 || info.biHeight == INT32_MIN) return "the bitmap has no size";
      width = info.biWidth;
      height = info.biHeight < 0 ? -info.biHeight : info.biHeight;
      const uint32_t colours = bits == 8 ? dwq::PaletteCount(info) : 0;
      if (colours > 256) return "the palette holds more than 256 colours";
      uint8_t palette[256 * 4];
      if (!read(palette, int64_t{colours} * 4)) return "the palette is cut short";
      if (!packed) {
        const int64_t stride = ((int64_t{bits} / 8) * width + 3) & ~int64_t{3};
        if (stride > buffer) return "";
        if (!skip(stride * height)) return "the rows run past the end of the file";
      } else {
        const int64_t coded = bodySize - dwq::kBmpHeadersSize - int64_t{colours} * 4;
        if (coded < height) return "the packed body is too small for its rows";
        if (coded > remaining) return "the packed body runs past the end of the file";
        if (coded > buffer) return "";
        if (int64_t{width} * height > coded * dwq::kPackedPixelsPerByte)
          return "the picture size is far larger than its body can hold";
        std::vector<uint8_t> rows(static_cast<size_t>(coded));
        if (!read(rows.data(), coded)) return "the body is broken or cut short";
        std::vector<uint8_t> row(static_cast<size_t>(width));
        size_t pos = 0;
        for (int y = 0; y < height; ++y)
          if (!UnpackRow(rows, &pos, row.data(), width)) return "the body is broken or cut short";
      }
    }
    if (type != dwq::kTypeBmpMask && !packed && type != dwq::kTypeJpegMask) return "";
    // The mask section: its BMP headers, a palette and coded rows that run
    // to the end of the file or entry.
    uint8_t raw[dwq::kBmpHeadersSize];
    if (!read(raw, sizeof raw)) return "the mask's headers are cut short";
    const uint32_t entries = dwq::PaletteCount(dwq::ParseInfoHeader(raw + dwq::kFileHeaderSize));
    if (entries > 256) return "the mask's palette holds more than 256 entries";
    uint8_t palette[256 * 4];
    if (!read(palette, int64_t{entries} * 4)) return "the mask's palette is cut short";
    const int64_t all = remaining;
    std::vector<uint8_t> coded(static_cast<size_t>(std::min(all, buffer)));
    if (!read(coded.data(), static_cast<int64_t>(coded.size()))) return "the mask's rows are cut short";
    std::vector<uint8_t> row(static_cast<size_t>(std::max(width, 0)));
    size_t pos = 0;
    for (int y = 0; y < height; ++y)
      if (!UnpackRow(coded, &pos, row.data(), width))
        return all > buffer ? "" : "the mask's rows are cut short";
    return "";
  }

  static constexpr const char* kNoPicture =
      "; the game names it on stderr (in a box too for the message window's picture, in debug mode or with "
      "\"startupLoadErrorPrintFlag\") and draws nothing in its place";

  // Loads a picture as a script does; false with ": REASON" (or "") in why
  // when the loader refuses it. What the picture's header declares is read
  // first: a picture too large to decode whole here is read as far as can
  // be without its pixels. A picture the game loads although its header
  // breaks the loader's limits (a body size past the end of the file, which
  // 24-bit rows do without) is named on `shown` as `what` declaring it,
  // once. A load that fails for want of the lint's own memory is named as
  // that, a warning on `shown`, and counts as read.
  bool LoadPicture(const std::string& name, std::string* why, const fs::path& shown, const std::string& what) {
    *why = "";
    Declared declared;
    const bool read = ReadDeclared(name, &declared);
    if (read && declared.pixels > kWholeDecodePixels) {
      const std::string problem = declared.png ? ReadPngBody(name, declared) : ReadLargeRest(name);
      lines_.Take();
      if (!problem.empty()) {
        failed_.insert(toolsupport::AsciiLower(name));
        *why = ": " + problem;
        return false;
      }
    } else {
      CPicture picture;
      CQuietMissingPictures quiet;
      const bool loaded = picture.LoadDWQ(name.c_str(), 0, "dwq");
      const std::vector<std::string> lines = lines_.Take();
      const std::string memory = Reason(lines, "LOAD DWQ ERROR ", name);
      if (!loaded && memory.starts_with("no memory")) {
        findings_.push_back({Severity::kWarning, shown.string(), 0,
                             "zor-check could not decode " + what + "for want of memory of its own (" + memory +
                                 "), so it is not checked; the game needs as much memory to show it"});
        return true;
      }
      if (!loaded) {
        failed_.insert(toolsupport::AsciiLower(name));
        const std::string reason = Reason(lines, "LOAD DWQ ERROR(Bad File) ", name);
        *why = reason.empty() ? "" : ": " + reason;
        return false;
      }
    }
    if (read && !declared.limit.empty() && beyond_.insert(toolsupport::AsciiLower(name)).second)
      Add(shown, what + Beyond(declared.limit));
    return true;
  }

  void CheckSound(const fs::path& file) {
    std::string path = file.lexically_relative(input_.game).string();
    std::replace(path.begin(), path.end(), '/', '\\');
    std::FILE* in = platform::FileOpen(path, "rb");
    if (!in) {
      Add(file, "the sound file cannot be opened; nothing plays");
      return;
    }
    CWaveBuffer wave;
    const int ok = wave.ReadWave(in, 0);
    std::fclose(in);
    lines_.Take();
    if (!ok) Add(file, "the game cannot play this sound: " + wave.GetProblem() + "; nothing plays");
  }

  void CheckMusic(const fs::path& file) {
    const std::string name = EngineName(file, input_.game / "wgq");
    std::FILE* in = OpenMusicFile(name.c_str());
    if (!in) {
      Add(file, "the music file cannot be opened; no music plays");
      return;
    }
    std::vector<uint8_t> output(COggStreamDecoder::kOutputSize);
    COggStreamDecoder decoder(output.data());
    const int ok = decoder.Open(in);
    const std::string why = ok ? "" : decoder.GetProblem();
    decoder.Close();
    std::fclose(in);
    lines_.Take();
    if (!ok) Add(file, "the game cannot play this music: " + why + "; no music plays");
  }

  const CheckInput& input_;
  Findings& findings_;
  ErrorLines lines_;
  std::set<std::string> packed_;  // picture names a checked volume serves
  std::set<std::string> failed_;  // picture names the loader refused, in lower case
  std::set<std::string> beyond_;  // picture names told to break the loader's limits, in lower case
};

}  // namespace

int64_t DeclaredPicturePixels(const std::string& name) {
  FileChecker::Declared declared;
  return FileChecker::ReadDeclared(name, &declared) ? declared.pixels : -1;
}

void CheckFiles(const CheckInput& input, Findings& findings) {
  // The lint names what the game's boxes would show in its own lines.
  if (!platform::IsInstalled()) platform::InstallHeadless().SetBoxEcho(false);
  const GameFolderScope folder(input.game.string());
  FileChecker(input, findings).Run();
}

}  // namespace gamecheck
