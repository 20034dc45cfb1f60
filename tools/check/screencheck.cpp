#include "tools/check/screencheck.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "modebase/modescreens.h"
#include "graphics/packvolume.h"
#include "graphics/screenbuffer.h"
#include "graphics/pictureloader.h"
#include "mode/config.h"
#include "mode/printmessage.h"
#include "mode/selectheroin.h"
#include "mode/messagepagefit.h"
#include "mode/systemmenu.h"
#include "modebase/modenames.h"
#include "modebase/neededkeys.h"
#include "platform/backend.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "savedata/cgvoice.h"
#include "setup/namelist.h"
#include "setup/settingskeys.h"
#include "setup/setuplist.h"
#include "setup/text.h"
#include "sound/musicfile.h"
#include "tools/check/errorlines.h"
#include "tools/check/gamefolder.h"
#include "tools/check/knownkeys.h"
#include "tools/check/listcheck.h"
#include "tools/check/pagelayout.h"
#include "tools/check/soundlookup.h"
#include "tools/common/hostfile.h"
#include "tools/common/nearest.h"
#include "widget/menupanel.h"

namespace fs = std::filesystem;

namespace gamecheck {

namespace {

// The keys a screen reads as a screen's name or number (GetSetupMode).
constexpr const char* kModeKeys[] = {"nextMode", "restartNextMode", "backMode", "exitFadeOutSpecialMode",
                                     "miniGameCheckMode"};

// A menu button's special mode ("basicButtonSpecialMode6"): the game reads
// a number, and a button with none (or 0) starts a new game.
bool IsSpecialModeKey(const std::string& key) {
  for (const bool basic : {true, false}) {
    const std::string stem = CMenuButtonSetup::SpecialModeKey(basic, 0);
    const std::string head = stem.substr(0, stem.size() - 1);
    if (key.size() > head.size() && platform::StartsWithNoCase(key, head) &&
        setup::IsDecimalText(key.c_str() + head.size()))
      return true;
  }
  return false;
}

class ScreenChecker {
 public:
  ScreenChecker(const CheckInput& input, Findings& findings) : input_(input), findings_(findings) {}

  void Run() {
    if (platform::FileExists("init\\game.xtx") || platform::FileExists("init2\\game.fxf"))
      hasGameList_ = game_.LoadSetupFile("game", 256) != 0;
    lines_.Take();
    CheckNeededKeys();
    CheckScreenKeys();
    CheckConfigScreen();
    CheckSystemMenu();
    CheckTextPlace();
    CheckMusicRoom();
    CheckPictureVoices();
    CheckHeroinList();
    CheckConfigSamples();
  }

 private:
  void Add(const fs::path& file, int line, const std::string& text) {
    findings_.push_back({Severity::kError, file.string(), line, text});
  }

  const CSetupList* GameList() const { return hasGameList_ ? &game_ : nullptr; }

  // Whether the game makes the screen of mode n (0: the program's own list).
  bool Makes(int n) const { return n == 0 || modescreens::WhyNoScreen(n, GameList()).empty(); }

  // A settings list as the game loads it; false when the game has none.
  bool OpenList(const std::string& name, CSetupList& list, fs::path& shown) {
    shown = SettingsListShown(input_, name);
    if (shown.empty()) return false;
    const int loaded = list.LoadSetupFile(name.c_str(), 256);
    lines_.Take();
    return loaded != 0 && list.GetList();
  }

  // The file a finding on a data list names: its source where the author's
  // folder has it (SOURCE/mok/NAME.txt), else the game's.
  fs::path DataListShown(const std::string& folder, const std::string& name) const {
    std::error_code error;
    const fs::path source = input_.source / folder / (name + ".txt");
    if (!input_.source.empty() && fs::is_regular_file(source, error)) return source;
    return input_.game / folder / (name + ".xtx");
  }

  void CheckNeededKeys() {
    for (const neededkeys::NeededKey& row : neededkeys::kNeededKeys) {
      if (!Makes(row.mode)) continue;
      // An emptied mini-games' list is a game without mini-games, unless
      // something opens their screen.
      if (row.mode == modenumber::kMiniGame && !ReachesMiniGames()) continue;
      CSetupList list;
      fs::path shown;
      if (!OpenList(row.list, list, shown)) continue;
      const std::string missing = neededkeys::Missing(row, list, list.GetList()->GetCount() == 0);
      if (!missing.empty()) Add(shown, 0, missing);
    }
  }

  // Whether anything opens the mini-game screen: spt/command names it for
  // the scripts, a screen lists the mini-games ("miniGameFlag") or a menu
  // button's special mode is its number.
  bool ReachesMiniGames() {
    CNameList calls;
    const bool listed = calls.Load("spt\\command.xtx", false, true) != 0;
    lines_.Take();
    for (int i = 0; listed && i < calls.GetCount(); i += 2)
      if (modenames::GetModeNumber(calls.GetName(i)) == modenumber::kMiniGame) return true;
    for (const std::string& name : SettingsListNames()) {
      CSetupList list;
      fs::path shown;
      if (!OpenList(name, list, shown)) continue;
      int flag = 0;
      list.GetSetupInt(&flag, "miniGameFlag");
      lines_.Take();
      if (flag) return true;
      const CNameList* pairs = list.GetList();
      for (int i = 0; i + 1 < pairs->GetCount(); i += 2)
        if (IsSpecialModeKey(pairs->GetName(i)) &&
            setup::ParseDecimal(pairs->GetName(i + 1)) == modenumber::kMiniGame)
          return true;
    }
    return false;
  }

  // The names of the game's settings lists (init/ and init2/).
  std::vector<std::string> SettingsListNames() const {
    std::vector<std::string> names;
    for (const char* folder : {"init", "init2"}) {
      const char* extension = std::strcmp(folder, "init") == 0 ? ".xtx" : ".fxf";
      for (const std::string& entry : platform::ListFolder(folder))
        if (platform::EndsWithNoCase(entry, extension)) names.push_back(entry.substr(0, entry.size() - 4));
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
  }

  // Every key of every settings list that names a screen: a button's
  // special mode, and the keys read as a screen's name or number.
  void CheckScreenKeys() {
    for (const std::string& name : SettingsListNames()) {
      CSetupList list;
      fs::path shown;
      if (!OpenList(name, list, shown)) continue;
      const CNameList* pairs = list.GetList();
      for (int i = 0; i + 1 < pairs->GetCount(); i += 2) {
        const std::string key = pairs->GetName(i), value = pairs->GetName(i + 1);
        if (IsSpecialModeKey(key)) CheckSpecialMode(shown, key, value);
        for (const char* modeKey : kModeKeys)
          if (platform::EqualNoCase(key, modeKey)) CheckModeName(shown, key, value);
      }
    }
  }

  void CheckSpecialMode(const fs::path& shown, const std::string& key, const std::string& value) {
    const std::string said = Quoted(key) + " is " + Quoted(value);
    const int line = SettingsKeyLine(shown, key);
    if (!setup::IsDecimalText(value.c_str())) {
      const int named = modenames::GetModeNumber(value.c_str());
      Add(shown, line,
          said + ", which is not a number: the game reads it as 0, so the button starts a new game instead of " +
              "opening a screen; write the screen's number" +
              (named > 0 ? " (" + std::to_string(named) + " for " + Quoted(value) + ")" : std::string("")));
      return;
    }
    const int n = setup::ParseDecimal(value.c_str());
    const std::string why = n > 0 ? modescreens::WhyNoScreen(n, GameList()) : "";
    if (!why.empty())
      Add(shown, line, said + ", but " + why + ": the button does nothing (the game says so on stderr at each click)");
  }

  void CheckModeName(const fs::path& shown, const std::string& key, const std::string& value) {
    if (value.empty()) return;
    const int n = modenames::GetModeNumber(value.c_str());
    const int line = SettingsKeyLine(shown, key);
    if (n <= 0) {
      if (!setup::IsDecimalText(value.c_str()))
        Add(shown, line,
            Quoted(key) + " is " + Quoted(value) +
                ", which names no screen (a screen's name, such as \"title\", or its number): the screen keeps its "
                "default");
      return;
    }
    const std::string why = modescreens::WhyNoScreen(n, GameList());
    if (!why.empty())
      Add(shown, line, Quoted(key) + " is " + Quoted(value) + ", but " + why + ": the game goes to no screen there");
  }

  // The configuration screen, made over the game's list as the game makes
  // it: each control it draws without a picture, and each key of the list
  // it does not read (the keys of a bar past "volumeNumber" or switched
  // off, of a page it does not have, ...), which the game's --debug-output
  // names too. Each look of a button is looked up here, by the key that
  // names its picture; a bar's picture a key names is the pictures'
  // check's. An emptied list is told by the needed keys.
  void CheckConfigScreen() {
    if (!Makes(modenumber::kConfig)) return;
    CSetupList list;
    fs::path shown;
    if (!OpenList("Config", list, shown) || list.GetList()->GetCount() == 0) return;
    const std::string path = CNameList::InitFileShown("Config");
    std::string engine = path;
    std::replace(engine.begin(), engine.end(), '/', '\\');
    CNameList::ForgetSettingsKeys();
    CNameList::RecordMissingKeys(true);
    std::vector<config::ControlPicture> controls;
    std::vector<std::pair<std::string, int>> unread;
    std::vector<std::string> missing;  // asked for, not in the list
    int sampleX = 0, sampleY = 0;
    bool sample = false;
    {
      const CCommonConfig screen(nullptr);
      controls = screen.ControlPictures();
      sample = screen.GetWindowSamplePlace(&sampleX, &sampleY);
      unread = setup::UnaskedSettingsKeys(engine);
      missing = setup::AskedMissingSettingsKeys(engine);
    }
    CNameList::RecordMissingKeys(false);
    CNameList::ForgetSettingsKeys();
    lines_.Take();
    ResetPackVolumes();
    LoadPackVolumes();
    for (const config::ControlPicture& control : controls) {
      if (control.keySet && !control.button) continue;  // the pictures' check looks it up
      for (const std::string& line : config::ControlPictureProblems({control}, config::SysPictureFound))
        Add(shown, control.keySet ? SettingsKeyLine(shown, control.key) : 0, line);
    }
    ResetPackVolumes();
    lines_.Take();
    if (sample) CheckWindowSample(shown, sampleX, sampleY);
    // A key the screen asked for and did not find, close to one it does not
    // read, is most likely what the author meant ("voice1Button1PrintX"
    // for "voice1ButtonPrintX").
    std::vector<std::string> folded;
    for (const std::string& key : missing) folded.push_back(FoldNoCase(key));
    for (const auto& [key, line] : unread) {
      const std::string nearest = toolsupport::NearestName(FoldNoCase(key), folded);
      std::string meant;
      if (!nearest.empty())
        meant = " (did you mean \"" +
                missing[static_cast<size_t>(std::find(folded.begin(), folded.end(), nearest) - folded.begin())] +
                "\"?)";
      Add(shown, line,
          "the configuration screen does not read \"" + key + "\" with this list" + meant +
              ": no control of its pages takes it (a bar past \"volumeNumber\" or switched off by "
              "its \"ExistFlag\", a control of a page past \"modePageMax\", a key of a feature left off); the "
              "game's --debug-output names it too");
    }
  }

  // The configuration screen's window sample draws the whole message
  // window, its picture's size, at ("windowPrintX", "windowPrintY"): what
  // does not fit the screen is cut off. The game says the same when the
  // screen first opens.
  void CheckWindowSample(const fs::path& shown, int x, int y) {
    pagelayout::PageLayout layout;
    lines_.Take();
    int wx = 0, wy = 0, w = 0, h = 0;
    if (!layout.WindowPlace(&wx, &wy, &w, &h)) return;
    const std::string problem =
        config::WindowSampleProblem(x, y, w, h, CScreenBuffer::GetWidth(), CScreenBuffer::GetHeight());
    if (!problem.empty()) Add(shown, SettingsKeyLine(shown, "windowPrintX"), problem);
  }

  // The system menu's options, each with a picture of its own.
  void CheckSystemMenu() {
    if (!Makes(modenumber::kSystemMenu)) return;
    CSetupList list;
    fs::path shown;
    if (!OpenList("SystemMenu", list, shown)) return;
    int options = systemmenu::kBuiltIn;
    list.GetSetupInt(&options, "optionNumber");
    const CMenuButtonSetup setup(list.GetList(), systemmenu::ClampOptionNumber(options));
    for (const std::string& line :
         systemmenu::OptionPictureProblems(setup, systemmenu::ClampOptionNumber(options),
                                           list.GetList()->GetCount() == 0))
      Add(shown, 0, line);
    lines_.Take();
  }

  // The story text's first line inside the message window picture.
  void CheckTextPlace() {
    if (!Makes(modenumber::kPrintMessage)) return;
    CSetupList list;
    fs::path shown;
    if (!OpenList("PrintMessage", list, shown)) return;
    pagelayout::PageLayout layout;
    lines_.Take();
    int x = 0, y = 0, w = 0, h = 0;
    if (!layout.WindowPlace(&x, &y, &w, &h)) return;
    const printmessage::Settings& s = layout.Page().GetSettings();
    const std::string problem =
        TextPlaceProblem(s.base.printX, s.base.printY, x, y, w, h, list.GetList()->GetCount() == 0);
    if (!problem.empty()) Add(shown, 0, problem);
  }

  // The music room's tracks (mok/listenbgmlist): eight words each, the
  // second the music it plays.
  void CheckMusicRoom() {
    if (!Makes(modenumber::kListenBGM)) return;
    std::vector<std::pair<int, std::string>> words;  // line, word
    if (!ReadDataList("mok", "listenbgmlist", &words)) return;
    const fs::path shown = DataListShown("mok", "listenbgmlist");
    constexpr int kWords = 8;
    if (words.empty()) {
      Add(shown, 0, "the list is empty: the music room (init/ListenBGM) shows no music");
      return;
    }
    const int tracks = static_cast<int>(words.size()) / kWords;
    if (words.size() % kWords != 0) {
      Add(shown, words[static_cast<size_t>(tracks) * kWords].first,
          "the last track has " + std::to_string(words.size() % kWords) + " of its " + std::to_string(kWords) +
              " words (title, music, minutes, seconds, locked name, music number, variable, one more): the music "
              "room leaves it out");
    }
    for (int t = 0; t < tracks; ++t) {
      const auto& [line, music] = words[static_cast<size_t>(t) * kWords + 1];
      if (music.empty()) continue;
      if (std::FILE* in = OpenMusicFile(music.c_str())) {
        std::fclose(in);
        continue;
      }
      Add(shown, line,
          "track " + std::to_string(t + 1) + " (" + Quoted(words[static_cast<size_t>(t) * kWords].second) +
              ") plays " + Quoted(music) + ", which is not in wgq (looked for " + Shown(MusicFilePath(music.c_str())) +
              "): the music room plays nothing for it");
    }
  }

  // The voices the picture viewer plays (spt/cgVoice): triples of
  // character, picture and voice.
  void CheckPictureVoices() {
    std::vector<std::pair<int, std::string>> words;
    if (!ReadDataList("spt", "cgVoice", &words)) return;
    const fs::path shown = DataListShown("spt", "cgVoice");
    CNameList list;
    list.Load(CCGVoiceList::kPath, false, true);
    lines_.Take();
    std::vector<bool> told(words.size() / 3 + 1, false);
    for (const CCGVoiceList::Problem& p : CCGVoiceList::FindProblems(list)) {
      const size_t at = static_cast<size_t>(p.token);
      Add(shown, at < words.size() ? words[at].first : 0, platform::Cp932ToUtf8(p.text));
      told[at / 3] = true;
    }
    for (size_t first = 0; first + 2 < words.size(); first += 3) {
      if (told[first / 3]) continue;
      const std::string& voice = words[first + 2].second;
      const std::string looked = voice.empty() ? "" : VoiceNotFound(voice);
      if (looked.empty()) continue;
      Add(shown, words[first + 2].first,
          "entry " + std::to_string(first / 3 + 1) + " plays the voice " + Quoted(voice) + ", which is not in the game (" +
              looked + "): the picture viewer plays nothing for it");
    }
  }

  // The heroine circle's pictures (mok/heroin): a row of "heroinPrintMax"
  // words for each variant, as the screen reads it.
  void CheckHeroinList() {
    if (!Makes(modenumber::kSelectHeroin) || !platform::FileExists("mok\\heroin.xtx")) return;
    CSetupList settings;
    fs::path shownSettings;
    int printMax = selectheroin::kDefaultPrintMax;
    if (OpenList("SelectHeroin", settings, shownSettings)) settings.GetSetupInt(&printMax, "heroinPrintMax");
    CNameList list;
    const bool loaded = list.Load("mok\\heroin.xtx", false, true) != 0;
    lines_.Take();
    if (!loaded) return;
    const std::string problem =
        selectheroin::ListProblem(list.GetCount(), std::clamp(printMax, 0, CCommonSelectHeroin::kMaxHeroines));
    if (!problem.empty()) Add(DataListShown("mok", "heroin"), 0, problem);
  }

  // The samples the configuration screen's bars play with "extSeFlag"
  // (mok/configSe): every bar's range within the list.
  void CheckConfigSamples() {
    if (!Makes(modenumber::kConfig) || !platform::FileExists("mok\\configSe.xtx")) return;
    CSetupList settings;
    fs::path shownSettings;
    int extSe = 0;
    if (!OpenList("Config", settings, shownSettings) || !settings.GetSetupInt(&extSe, "extSeFlag") || !extSe) return;
    CNameList list;
    const bool loaded = list.Load("mok\\configSe.xtx", false, true) != 0;
    lines_.Take();
    if (!loaded) return;
    for (int k = 0; k < config::kBarKinds; ++k) {
      const std::string problem =
          config::SampleRangeProblem(k, config::ReadSampleRange(settings, k), list.GetCount() / 2);
      if (!problem.empty()) Add(DataListShown("mok", "configSe"), 0, problem);
    }
  }

  // A data list's words with their lines, split as the game's list reader
  // splits it; false when the game has no such list, or none it would read
  // (one larger than a list can be, which the data lists' check names).
  bool ReadDataList(const std::string& folder, const std::string& name,
                    std::vector<std::pair<int, std::string>>* words) {
    const fs::path file = input_.game / folder / (name + ".xtx");
    std::error_code error;
    std::string text;
    if (!fs::is_regular_file(file, error) || !ReadListText(file, &text)) return false;
    std::vector<ListLine> split;
    SplitListLines(text, &split);
    for (const ListLine& line : split)
      for (const std::string& token : line.tokens) words->emplace_back(line.number, token);
    return true;
  }

  const CheckInput& input_;
  Findings& findings_;
  ErrorLines lines_;
  CSetupList game_;
  bool hasGameList_ = false;
};

}  // namespace

void CheckScreens(const CheckInput& input, Findings& findings) {
  if (!platform::IsInstalled()) platform::InstallHeadless().SetBoxEcho(false);
  const GameFolderScope folder(input.game.string());
  ScreenChecker(input, findings).Run();
}

}  // namespace gamecheck
