// CCommonConfig: mode 12, the configuration screen. The player's options on
// one or more pages: value bars for volumes, speeds and the window
// opacity with the volumes' on/off checks, the screen, skip and auto
// radios, the game's extra radios and checks, per-character voice buttons
// with their volume bars (CConfigVoiceButtons, configvoicebuttons.h), and
// a live sample of the message window. Every change goes into the system
// settings at once; leaving keeps what was set and hands the paused story
// back (the game's return flag).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modebase/commongeneral.h"
#include "modebase/hostedlinks.h"
#include "modebase/modebackground.h"
#include "modebase/moderoles.h"
#include "modebase/modenumbers.h"
#include "mode/configvoicebuttons.h"
#include "services/confighost.h"

class CCommonButtonSetup;
class CCommonCheckButton;
class CCommonMultiStateButton;
class CCommonRadioButtonGroup;
class CCommonSlider;
class CInputStatus;
class CNameList;
class CPicture;
class CTextPrint;

// The screen's pure rules, shared by the mode and its tests.
namespace config {

// Bar kinds 0..7 and the three mode radios, by their list names.
constexpr int kBarKinds = 8;
constexpr const char* kBarNames[kBarKinds] = {"messageSpeed", "music",     "sound",         "voice",
                                              "movie",        "soundvoice", "windowPercent", "autoSpeed"};
constexpr int kModeRadios = 3;
constexpr const char* kModeRadioNames[kModeRadios] = {"screen", "skip", "auto"};
constexpr int kModeRadioSettings[kModeRadios] = {4, 2, 6};

// Bar value 0..100 of a stored volume in min..max.
int BarFromVolume(int volume, int min, int max);
// Stored volume (held to 0..100) of a bar value.
int VolumeFromBar(int bar, int min, int max);
// The setting a bar of kind k writes and the value it stores; the bar's
// value from the settings.
int BarSetting(int kind);
int BarStoredValue(int kind, int bar, int volumeMin, int volumeMax);
int BarShownValue(int kind, int stored, int volumeMin, int volumeMax);
// The sample entry of a bar value: first entry d (-1 none), c divisions,
// full value e; -1 when nothing plays for want of an entry.
int SampleEntry(int d, int c, int e, int value);
// A printf pattern with one name ("%sVolumePrintX" with "music"); a
// pattern with numbers is setup's NumberedKey.
std::string Key(const char* pattern, const char* name);
// The samples of the list "mok\\configSe.xtx" a bar of kind k plays with
// "extSeFlag": its first entry ("messageSeNumber", "%sSeNumber", from 1;
// 0 none) and its intermediate samples ("%sSeBunkatsu"), as the screen
// reads them from its settings list.
constexpr int kSampleDivisions[kBarKinds] = {3, 0, 0, 9, 0, 0, 0, 3};
struct SampleRange {
  int first = 0, divisions = 0;
};
template <typename List>
SampleRange ReadSampleRange(const List& list, int k) {
  SampleRange range;
  range.divisions = kSampleDivisions[k];
  list.GetSetupInt(&range.divisions, Key("%sSeBunkatsu", kBarNames[k]).c_str());
  if (k == 0) list.GetSetupInt(&range.first, "messageSeNumber");
  list.GetSetupInt(&range.first, Key("%sSeNumber", kBarNames[k]).c_str());
  return range;
}
// "" when a sample list of `entries` pairs holds every sample the bar of
// kind k plays (SampleEntry), else what it lacks.
std::string SampleRangeProblem(int k, const SampleRange& range, int entries);
// Button i's grid cell: (column, row), or (-1, -1) when the grid places
// nothing (both counts 0).
void GridCell(int i, int numberX, int numberY, int* column, int* row);

// A control the screen draws on one of its pages and a picture it is
// drawn from: what it is, the key that names the picture and the name it
// gives ("" when none is named), whether the list sets that key, and for a
// button its place and size and the look the picture is ("while chosen";
// "" when every look of the button is drawn from it). A button has an
// entry for each look whose picture another key names. The screen tells
// those it cannot draw when the player first opens it; the lint
// (zor-check) makes the screen over the game's list and names the same.
struct ControlPicture {
  std::string what;  // "the \"music\" bar", "the \"screen\" radio's button 1"
  std::string key;   // "musicBarFileName", "screen1Button1Filename"
  std::string name;
  bool keySet = false;
  bool button = false;
  int x = 0, y = 0, w = 0, h = 0;
  std::string look = {};  // "while off", "while on", "while not chosen", "while chosen"
};
// Whether the system picture `name` (a name as the list gives it) is found
// in dwq/sys.
bool SysPictureFound(const std::string& name);
// The controls drawn without their picture, each a line: a button that
// names no picture, a bar or a button whose picture `found` (as a rule
// SysPictureFound) says the game lacks.
std::vector<std::string> ControlPictureProblems(const std::vector<ControlPicture>& controls,
                                                const std::function<bool(const std::string&)>& found);

// The line for a window sample (the whole message window, w x h pixels)
// whose place (x, y) runs off a screen of screenW x screenH; "" when it
// fits.
std::string WindowSampleProblem(int x, int y, int w, int h, int screenW, int screenH);

// The roles the configuration's own code calls (CCommonConfig::game_).
using Roles = RoleSet<role::Sound, role::Screen, role::BackScript, role::Text, role::ModeFlow, role::Variables>;

}  // namespace config

class CCommonConfig : public CCommonGeneral, public CConfigScreen {
 public:
  static constexpr int kModeNumber = modenumber::kConfig;
  // First pool picture of the page allocator; channel pictures 0..15 go
  // first.
  static constexpr int kFirstPoolPicture = 3;
  static constexpr int kEffectPictures = 16;
  // Bounds of the list's counts.
  static constexpr int kMaxPages = 127;
  static constexpr int kMaxExtras = 64;
  static constexpr int kMaxRadioButtons = 16;
  static constexpr int kMaxSampleLines = 64;

  // The roles its own code calls, and what the game does for it alone.
  using Roles = config::Roles;
  using Host = CConfigHost;
  explicit CCommonConfig(const ModeLinks<Roles, Host>& game);
  ~CCommonConfig() override;
  void RegisterRoles(ModeRoles* roles) override { roles->config = this; }

  int Calcu() override;
  int Print() override;
  int Init() override;
  void BeforeInit() override;
  int PrintEnterScreen() override;
  void Release();

  // After a window / full-screen switch made anywhere: the "screen" radio
  // shows setting 4.
  void UpdateWindowModeButtons() override;
  // The 1-based voice button whose setting governs character `chara`; the
  // character itself when no custom table names it.
  int GetVoiceOffButton(int chara) const override;
  // Plays the sample of bar kind `kind` at bar value `value`.
  void PlaySampleSound(int kind, int value);
  // Every control drawn on a page the screen has, with its picture.
  std::vector<config::ControlPicture> ControlPictures() const;
  // Where the message window sample ("windowPrintFlag") puts the window's
  // place; false when the screen draws no sample on a page it has.
  bool GetWindowSamplePlace(int* x, int* y) const;

  // For tests.
  int GetPage() const { return page_; }
  int GetPageCount() const { return pageMax_; }
  int GetPageMode() const { return pageMode_; }
  int GetPressState() const { return pressState_; }
  CCommonSlider* GetBar(int kind) const;
  CCommonCheckButton* GetSwitch(int kind) const;
  CCommonRadioButtonGroup* GetModeRadio(int i) const;
  CCommonRadioButtonGroup* GetExtraRadio(int i) const;
  CCommonCheckButton* GetExtraCheck(int i) const;
  const CConfigVoiceButtons& GetVoiceButtons() const { return voiceButtons_; }
  int GetSampleListCount() const;

 private:
  struct Bar {
    std::unique_ptr<CCommonSlider> slider;
    std::unique_ptr<CCommonCheckButton> onOff;  // kinds 1..5
    int page = 1;
  };
  struct Extra {
    std::unique_ptr<CCommonRadioButtonGroup> radio;
    std::unique_ptr<CCommonCheckButton> check;
    int page = 1;
  };
  struct Sample {
    config::SampleRange range;
    int full = 100, isVoice = 0;
  };

  void LoadPages();
  void LoadBars();
  void LoadRadios();
  void LoadWindowSample();
  void LoadSamples();

  // The next work picture for page p (1-based; -1 a shared control).
  CPicture* TakePicture(int page);
  CPicture* ControlBack() const;
  bool OnPage(int page) const { return page == page_ + 1; }
  void ReloadCheck(CCommonMultiStateButton* check) const;
  void ReloadRadio(CCommonRadioButtonGroup* radio) const;
  void ReloadPage();
  void ChangePage();
  void WritePageVar();
  int LeaveScreen();

  void CalcuBars();
  int CalcuRadio(CCommonRadioButtonGroup* radio, const CInputStatus* input, int setting);
  int CalcuToggle(CCommonCheckButton* check, const CInputStatus* input, int setting);
  void PrintWindowSample();
  void CalcuWindowSample();
  void SetBarsFromSettings();
  // The controls it cannot draw, on stderr the first time the screen opens.
  void TellControlPictures();
  void PlayClickOfState(const CCommonCheckButton* button, int state) const;

  // Pages.
  int pageMax_ = 1, pageMode_ = 0, mustStartPage1_ = 0;
  int pageNumberSetFlag_ = 0, pageVar_ = -1, changePageRestartScript_ = 0;
  std::vector<const char*> pageBackground_;
  int page_ = 0, requestedPage_ = 0, pageRequested_ = 0;
  int pressState_ = -1;
  std::vector<int> effectCounter_, poolCounter_;
  std::unique_ptr<CCommonRadioButtonGroup> tab_;

  // Bars, radios, extras.
  int volumeNumber_ = 6, volumeMin_ = 80, volumeMax_ = 100;
  std::array<Bar, config::kBarKinds> bars_;
  // Each bar's picture and whether the list names it.
  std::array<std::string, config::kBarKinds> barFiles_;
  std::array<bool, config::kBarKinds> barFileSet_{};
  bool toldControlPictures_ = false;
  std::array<std::unique_ptr<CCommonRadioButtonGroup>, config::kModeRadios> modeRadios_;
  std::array<int, config::kModeRadios> modeRadioPage_{};
  int voicePage_ = 1;
  std::vector<Extra> extraRadios_, extraChecks_;

  // The message-window sample ("windowPrintFlag", "windowPrintPage", ...):
  // the window's place, its lines and the speaker's name, and how many
  // window designs a click on it goes through.
  struct WindowSample {
    int flag = 0, page = 1, x = 0, y = 0;
    std::vector<const char*> lines;
    int messageX = 0, messageY = 0, messageNextX = 0, messageNextY = 20, messageSize = 24;
    int messageColor[4] = {255, 255, 255, 255};
    const char* name = nullptr;
    int nameX = 0, nameY = 0, nameSize = 24;
    int nameColor[4] = {255, 255, 255, 255};
    int designCount = 1;
  };
  WindowSample windowSample_;
  std::unique_ptr<CTextPrint> text_;

  // The voice buttons, drawn on voicePage_.
  CConfigVoiceButtons voiceButtons_;

  // The sample sounds the bars play ("extSeFlag", "voiceSameBufferFlag"):
  // each bar's row and the list of their files.
  struct Samples {
    int extSe = 0, sameBuffer = 0;
    std::array<Sample, config::kBarKinds> rows{};
    std::unique_ptr<CNameList> list;
  };
  Samples samples_;

 private:
  config::Roles game_;
  Host* host_ = nullptr;
  // The picture behind the mode.
  CModeBackground background_;
};
