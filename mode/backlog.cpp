// CCommonBackLog: settings, the store, scrolling, entering and the
// calculation step.
#include "mode/backlog.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "services/floatingservices.h"
#include "services/inputservices.h"
#include "services/saveservices.h"
#include "services/screenservices.h"
#include "services/soundservices.h"
#include "services/textservices.h"
#include "input/inputstatus.h"
#include "graphics/allgraphics.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "message/textprint.h"
#include "mode/backlogtexts.h"
#include "platform/types.h"
#include "setup/text.h"

namespace {

// Keys of the arrow and voice-mark animations: pattern count, type and
// steps per pattern, with the defaults of an animated mark.
struct AnimeKeys {
  const char* pattern;
  const char* type;
  const char* speed;
  // The defaults apply only to animated marks; for an unanimated mark the lambda in LoadSettings
  // starts all three values at 1 instead.
  int defPattern, defType, defSpeed;
};
constexpr AnimeKeys kArrowAnime = {"updownArrowAnimePattern", "updownArrowAnimeType",
                                   "updownArrowANimeSpeed", 2, 5, 10};
constexpr AnimeKeys kVoiceAnime = {"voicePicAnimePattern", "voicePicAnimeType",
                                   "voicePicAnimeSpeed", 2, 5, 10};

// "sys\\<name>" into the picture; 0 without a picture or a name.
int LoadSys(CPicture* picture, const char* name) {
  // Without a picture or with an empty name nothing is loaded, so the picture keeps whatever it
  // held before.
  if (!picture || !name || !*name) return 0;
  return picture->LoadDWQ(picturekeys::SysPath(name).c_str());
}

}  // namespace

// The background and work picture come from the screen role before anything else. LoadSettings
// must run before LoadPictures, which needs its flags and file names.
CCommonBackLog::CCommonBackLog(const ModeLinks<Roles>& game) : CCommonGeneral(game), game_(game.roles) {
  background_ = CModeBackground(game_.screen);
  workPicture_ = WorkPictureOf(game_.screen);
  SetModeNumber(kModeNumber);
  LoadModeList(32);
  LoadBackScriptSetup();
  LoadFadeSetup();
  LoadSettings();
  LoadFirstMessage();
  // Without roles or a font, textPrint_ stays null and PrintText then draws nothing.
  if (game_ && game_.text->GetFont()) textPrint_ = std::make_unique<CTextPrint>(game_.text->GetFont());
  LoadPictures();
  // ClearLog comes last because it adds firstMessage_ and barMessage_, which the loaders above
  // have just filled.
  ClearLog();
}

CCommonBackLog::~CCommonBackLog() { Release(); }

void CCommonBackLog::LoadSettings() {
  // Without roles, the screen buffer's own width stands in for the screen width.
  const int width = game_ ? game_.screen->GetScreenWidth() : CScreenBuffer::GetWidth();

  GetSetupIntDefault(&bgMode_, picturekeys::kLogBackground.when.key, picturekeys::kLogBackground.when.whenDefault);
  // A set back-script flag replaces whatever background mode the list gave.
  if (GetBackScriptFlag()) bgMode_ = kBgBackScript;
  GetSetupIntDefault(&backR_, "backColorR", 0);
  GetSetupIntDefault(&backG_, "backColorG", 0);
  GetSetupIntDefault(&backB_, "backColorB", 0);
  GetSetupIntDefault(&returnSoundNumber_, "returnSoundNumber", -1);
  GetSetupString(&bgFileName_, picturekeys::kLogBackground.key);
  filter_.Read(*this, "back");

  GetSetupIntDefault(&fontSize_, "fontSize", 24);
  GetSetupIntDefault(&printLines_, "printLines", 15);
  // No rows would leave the log unreadable and its scrolling undefined.
  printLines_ = std::clamp(printLines_, 1, CBackLogStore::kMaxReadable);
  // The store is given the clamped row count, so it and the mode agree on the page size.
  store_.SetPageRows(printLines_);
  GetSetupIntDefault(&printX_, "printX", 110);
  GetSetupIntDefault(&printY_, "printY", 32);
  // Read after fontSize_ so its default follows the font size chosen: fontSize 24 gives nextY 24.
  GetSetupIntDefault(&nextY_, "nextY", fontSize_);
  // The default centres an arrow one font size wide: screen width 800, font 24 gives 400 - 12 =
  // 388.
  GetSetupIntDefault(&upX_, "upArrowPrintX", Clamp32(int64_t{width} / 2 - fontSize_ / 2));
  // With the defaults, printY 32 and nextY 24, this gives 80, one line step above the first text
  // row at RowY(0) = 104.
  GetSetupIntDefault(&upY_, "upArrowPrintY", Clamp32(int64_t{printY_} + 2 * int64_t{nextY_}));
  GetSetupIntDefault(&downX_, "downArrowPrintX", Clamp32(int64_t{width} / 2 - fontSize_ / 2));
  // The default is RowY(printLines), the row just below the last one shown: (15 + 3) * 24 + 32 =
  // 464, while row 14 sits at 440.
  GetSetupIntDefault(&downY_, "downArrowPrintY",
                     Clamp32((int64_t{printLines_} + 3) * nextY_ + printY_));
  GetSetupIntDefault(&arrowSizeX_, "updownArrowSizeX", fontSize_);
  GetSetupIntDefault(&arrowSizeY_, "updownArrowSizeY", fontSize_);
  // Width 800 and font 24 give 400 - 72 = 328.
  GetSetupIntDefault(&titleX_, "titlePrintX", Clamp32(int64_t{width} / 2 - 3 * int64_t{fontSize_}));
  GetSetupIntDefault(&titleY_, "titlePrintY", printY_);
  GetSetupIntDefault(&titlePrintFlag_, "titlePrintFlag", 1);
  // The default is assigned first so that the list's text, when present, replaces it.
  titleMessage_ = backlogtexts::kTitleDefault;
  GetSetupText(&titleMessage_, backlogtexts::kTitle);
  GetSetupIntDefault(&titlePicFlag_, picturekeys::kLogTitle.when.key, picturekeys::kLogTitle.when.whenDefault);
  GetSetupString(&titlePicFileName_, picturekeys::kLogTitle.key);
  GetSetupIntDefault(&titlePicX_, "titlePicPrintX", 0);
  GetSetupIntDefault(&titlePicY_, "titlePicPrintY", 0);
  GetSetupIntDefault(&titlePicUpper_, "titlePicUpperFlag", 0);

  GetSetupIntDefault(&arrowPicFlag_, "updownArrowPicFlag", 0);
  GetSetupIntDefault(&arrowAnimeFlag_, "updownArrowAnimeFlag", 0);
  GetSetupString(&arrowFileName_, picturekeys::kLogArrows.key);
  GetSetupString(&upArrowFileName_, picturekeys::kLogUpArrow.key);
  GetSetupString(&downArrowFileName_, picturekeys::kLogDownArrow.key);
  upMessage_ = backlogtexts::kUpArrowDefault;
  downMessage_ = backlogtexts::kDownArrowDefault;
  GetSetupText(&upMessage_, backlogtexts::kUpArrow);
  GetSetupText(&downMessage_, backlogtexts::kDownArrow);

  GetSetupIntDefault(&voicePicFlag_, "voicePicFlag", 0);
  GetSetupString(&voiceFileName_, picturekeys::kLogVoice.key);
  GetSetupIntDefault(&voiceAnimeFlag_, "voicePicAnimeFlag", 0);
  voiceMessage_ = backlogtexts::kVoiceDefault;
  GetSetupText(&voiceMessage_, backlogtexts::kVoice);
  // By default the voice mark sits one font size left of the text column: printX 110 and font 24
  // put it at 86.
  GetSetupIntDefault(&voiceX_, "voicePrintX", Clamp32(-int64_t{fontSize_}));
  GetSetupIntDefault(&voiceY_, "voicePrintY", 0);
  GetSetupIntDefault(&voiceSizeX_, "voiceSizeX", fontSize_);
  GetSetupIntDefault(&voiceSizeY_, "voiceSizeY", fontSize_);

  // The animations: unanimated marks keep one pattern.
  auto anime = [this](CAnimeCounter* counter, const AnimeKeys& keys, int animated) {
    // The list still overrides all three values whatever the flag. Set takes the type first, then
    // the pattern count and the speed.
    int p = 1, t = 1, s = 1;
    if (animated) {
      p = keys.defPattern;
      t = keys.defType;
      s = keys.defSpeed;
    }
    GetSetupInt(&p, keys.pattern);
    GetSetupInt(&t, keys.type);
    GetSetupInt(&s, keys.speed);
    counter->Set(t, p, s);
  };
  anime(&arrowAnime_, kArrowAnime, arrowAnimeFlag_);
  anime(&voiceAnime_, kVoiceAnime, voiceAnimeFlag_);

  barMessage_ = backlogtexts::kBarDefault;
  GetSetupText(&barMessage_, backlogtexts::kBar);
}

// The parts "firstMessage1..N" joined; a missing part repeats the one
// before it (the first: the default message). The buffer bounds the join:
// a part that does not fit whole is cut at a character.
void CCommonBackLog::LoadFirstMessage() {
  // The default is copied first, so it stays when no parts are listed; the size minus one keeps
  // room for the terminator.
  setup::CopyCp932Cut(firstMessage_, backlogtexts::kFirstDefault, kFirstMessageSize - 1);
  int parts = 0;
  GetSetupIntDefault(&parts, backlogtexts::kFirstParts, 0);
  if (parts <= 0) return;
  // Emptied only once parts exist, so the join starts from nothing rather than from the default.
  firstMessage_[0] = 0;
  const char* part = backlogtexts::kFirstDefault;
  for (int i = 1; i <= parts; ++i) {
    // Part i is read from the key kFirst followed by i. When a key is missing, part keeps the
    // previous text.
    GetSetupText(&part, (backlogtexts::kFirst + std::to_string(i)).c_str());
    const int used = static_cast<int>(std::strlen(firstMessage_));
    // Room counts the bytes left before the terminator. With the size 512 and 500 bytes used, room
    // is 11; at 511 used it is 0, and the loop stops, dropping every later part.
    const int room = kFirstMessageSize - 1 - used;
    if (room <= 0) break;
    setup::CopyCp932Cut(firstMessage_ + used, part, room);
  }
}

void CCommonBackLog::LoadPictures() {
  // Animated arrows load two pictures, arrowPicture_ holding the up one. Unanimated arrows load
  // one picture that serves both. Pictures are created only when missing, then reloaded on every
  // call; load results are not checked.
  if (arrowPicFlag_) {
    if (arrowAnimeFlag_) {
      if (!arrowPicture_) arrowPicture_ = std::make_unique<CPicture>();
      if (!downArrowPicture_) downArrowPicture_ = std::make_unique<CPicture>();
      LoadSys(arrowPicture_.get(), upArrowFileName_);
      LoadSys(downArrowPicture_.get(), downArrowFileName_);
    } else {
      if (!arrowPicture_) arrowPicture_ = std::make_unique<CPicture>();
      LoadSys(arrowPicture_.get(), arrowFileName_);
    }
  }
  if (voicePicFlag_) {
    if (!voicePicture_) voicePicture_ = std::make_unique<CPicture>();
    LoadSys(voicePicture_.get(), voiceFileName_);
  }
}

// The destructor calls this. Init calls LoadPictures, which creates the pictures again when they
// are null.
void CCommonBackLog::Release() {
  arrowPicture_.reset();
  downArrowPicture_.reset();
  voicePicture_.reset();
}

// --- The store ---

void CCommonBackLog::AddLine(const char* text, int r, int g, int b) { store_.AddLine(text, r, g, b); }

void CCommonBackLog::SetVoice(const char* name) { store_.SetVoice(name); }

void CCommonBackLog::SetLineColor(int linesBack, int r, int g, int b) { store_.SetLineColor(linesBack, r, g, b); }

const char* CCommonBackLog::GetNewestLine(int linesBack) const { return store_.GetNewestLine(linesBack); }

void CCommonBackLog::ClearLog() {
  store_.Clear();
  // Init sets top_ again on entry; this only keeps it in range for the emptied store.
  top_ = 0;
  AddLine(firstMessage_, 255, 255, 255);
  AddLine(barMessage_, 255, 255, 255);
}

// --- Scrolling ---

int CCommonBackLog::GetShownRows() const { return std::min(store_.GetReadableCount(), printLines_); }

int CCommonBackLog::CanGoOlder() const {
  const int readable = store_.GetReadableCount();
  // The readable lines end at the write index, so top_ + readable reaching it means top_ is
  // already the oldest readable slot. Example: write index 100, readable 40, top 60 gives 100, so
  // the log cannot go older.
  return readable > printLines_ && CBackLogStore::Wrap(top_ + readable) != store_.GetWriteIndex() ? 1 : 0;
}

int CCommonBackLog::CanGoNewer() const {
  const int readable = store_.GetReadableCount();
  // True while the shown page does not end at the newest line. Example: write index 100, 15 rows,
  // top 85 gives 100, the newest page, so the log cannot go newer.
  return readable > printLines_ && CBackLogStore::Wrap(top_ + printLines_) != store_.GetWriteIndex() ? 1 : 0;
}

int CCommonBackLog::GoOlder(int n) {
  const int old = top_;
  // Checking before each step stops at the end. Two steps asked for with one left still move once
  // and return 1.
  for (int i = 0; i < n && CanGoOlder(); ++i) top_ = CBackLogStore::Wrap(top_ - 1);
  if (top_ == old) return 0;
  CScreenBuffer::SetFullRedraw(0);
  return 1;
}

int CCommonBackLog::GoNewer(int n) {
  const int old = top_;
  for (int i = 0; i < n && CanGoNewer(); ++i) top_ = CBackLogStore::Wrap(top_ + 1);
  if (top_ == old) return 0;
  CScreenBuffer::SetFullRedraw(0);
  return 1;
}

// --- The mode ---

int CCommonBackLog::Init() {
  // Any playing sound, voices included, stops when the log opens.
  if (game_) game_.sound->StopAllSound();
  // Both animations restart from their first count on every entry.
  arrowAnime_.SetCount(0);
  voiceAnime_.SetCount(0);
  hoveredVoice_ = -1;
  upPressed_ = downPressed_ = 0;
  // Reloads the pictures, which Release may have freed since the last entry.
  LoadPictures();
  const int n = GetShownRows();
  // With nothing to show, top stays 0 and no background, title picture or input delay is set up.
  if (n == 0) {
    top_ = 0;
    return 0;
  }
  // Opens on the newest page: write index 100 with 15 rows gives top 85, so CanGoNewer is false on
  // entry.
  top_ = CBackLogStore::Wrap(store_.GetWriteIndex() - n);
  // Calcu returns at once on its next two calls, ignoring all input during them.
  inputDelay_ = 2;
  PrepareBackground();
  // The title picture goes into the work picture, which PrintTitlePicture then puts each frame.
  if (titlePicFlag_) LoadSys(workPicture_, titlePicFileName_);
  return 0;
}

void CCommonBackLog::PrepareBackground() {
  // The colour and back-script modes need nothing prepared here.
  if (bgMode_ == kBgPicture) {
    LoadSys(background_.Picture(), bgFileName_);
  } else if (bgMode_ == kBgScene) {
    if (game_) game_.floating->RestoreFloatingLayers();
    CScreenBuffer::SetFullRedraw(0);
    if (game_) {
      game_.screen->RefreshEffect(0);
      game_.screen->RefreshEffect(1);
    }
    const ScreenFilter& f = filter_;
    if (f.nega) CAllGraphics::Nega();
    if (f.grey) CAllGraphics::Grey();
    CAllGraphics::Multi(f.multiR, f.multiG, f.multiB);
    CAllGraphics::AddSub(f.deltaR, f.deltaG, f.deltaB);
    if (background_.Picture()) background_.Picture()->GetScreen();
  }
}

void CCommonBackLog::AtExit() {
  if (game_) game_.saves->RestoreGameState();
}

int CCommonBackLog::LeaveLog() {
  if (game_) {
    game_.sound->StopAllSound();
    // The setting counts from 1: 3 plays system sound 2, and 0 or the default -1 plays none.
    if (returnSoundNumber_ > 0) game_.sound->PlaySystemSe(returnSoundNumber_ - 1, 0);
  }
  // An opener that never named itself would leave the player in the log:
  // back to the story's mode then, as for a system mode without a return
  // mode.
  const int back = GetParameter();
  return ExitToMode(back > 0 ? back : modenumber::kDefaultReturnMode);
}

int CCommonBackLog::RowY(int row) const {
  // Row 0 sits three line steps below printY: 32 + 3 * 24 = 104, then one step per row.
  return Clamp32(int64_t{printY_} + (int64_t{row} + 3) * nextY_);
}

bool CCommonBackLog::Inside(int x, int y, int left, int top, int w, int h) {
  // The right and bottom edges are exclusive and are summed in 64 bits; x equal to left + w is
  // outside.
  return x >= left && y >= top && x < int64_t{left} + w && y < int64_t{top} + h;
}

int CCommonBackLog::VoiceSlotAt(int x, int y) const {
  // Only rows whose slot has a voice name count. The rectangle is the one PrintRows draws the mark
  // in, and the first hit from the top wins.
  for (int j = 0; j < GetShownRows(); ++j) {
    const int slot = CBackLogStore::Wrap(top_ + j);
    if (store_.GetVoice(slot)[0] &&
        Inside(x, y, Clamp32(int64_t{printX_} + voiceX_), Clamp32(int64_t{RowY(j)} + voiceY_),
               voiceSizeX_, voiceSizeY_))
      return slot;
  }
  return -1;
}

int CCommonBackLog::Calcu() {
  // Only the countdown runs during the delay; no input is read.
  if (inputDelay_ > 0) {
    --inputDelay_;
    return -1;
  }
  const int wheel = mouse_ ? mouse_->GetWheel() : 0;
  // Wheel up at the oldest line falls through, so the keys and clicks are still checked in the
  // same frame.
  if (wheel > 0 && GoOlder(2)) return -1;
  if (wheel < 0) {
    // Wheel down on the newest page leaves the log.
    if (!CanGoNewer()) return LeaveLog();
    if (GoNewer(2)) return -1;
  }

  // Right arrow, Left arrow, Page Down, Page Up: the newer keys leave from
  // the newest page.
  struct KeyStep {
    int code;
    int newer;
    int lines;
  };
  static constexpr KeyStep kKeys[] = {
      {gamekey::kRight, 1, 5}, {gamekey::kLeft, 0, 5}, {gamekey::kPageDown, 1, 10}, {gamekey::kPageUp, 0, 10}};
  // The first key that moves the log ends the step. A pressed key that cannot move lets the
  // following keys be checked.
  for (const KeyStep& k : kKeys) {
    if (!game_ || !game_.input->CheckKeyTrig(k.code)) continue;
    // Only the newer keys leave at the end; the older keys at the oldest line do nothing.
    if (k.newer && !CanGoNewer()) return LeaveLog();
    if (k.newer ? GoNewer(k.lines) : GoOlder(k.lines)) return -1;
  }

  // A click of button 1 leaves before the hover or the arrows are looked at.
  if (GetClick(1)) return LeaveLog();

  platform::Point p{};
  if (mouse_) mouse_->GetPos(&p);
  // Hover is found again every frame; without a mouse the point stays at (0, 0).
  hoveredVoice_ = VoiceSlotAt(p.x, p.y);
  // The pressed flags last one frame: cleared here and set only on a click, so the pressed cell
  // shows for that frame.
  upPressed_ = downPressed_ = 0;

  if (GetClick(0)) {
    // The areas are tested even while an arrow is hidden; the flag is then set, but GoOlder or
    // GoNewer does nothing at the end.
    if (Inside(p.x, p.y, upX_, upY_, arrowSizeX_, arrowSizeY_)) {
      upPressed_ = 1;
      GoOlder(1);
    } else if (Inside(p.x, p.y, downX_, downY_, arrowSizeX_, arrowSizeY_)) {
      downPressed_ = 1;
      GoNewer(1);
    } else if (hoveredVoice_ >= 0 && game_) {
      // The voice under the mouse is played again from the name stored with its slot.
      game_.sound->PlayVoice(store_.GetVoice(hoveredVoice_));
    }
  }
  return -1;
}
