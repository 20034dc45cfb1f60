/*
 * Runs the results screen. Results earned in the save's result table are drawn as cells cut from
 * one plate picture per page. When the dialog flag is on, new results are announced one at a time
 * in a dialog with an OK button, and the hovered result shows its description and plays its voice.
 * The constructor reads the settings and builds one Result per result from the description list.
 * Init loads the plates, copies each state from the table and starts the first announcement. Calcu
 * then runs every frame on the OK button, the back and page buttons and the hover, and Print draws
 * from the state they share (page_, hovered_, announced_, scrollCounter_, voiceCountdown_).
 */
#include "mode/printresult.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "services/saveservices.h"
#include "services/soundservices.h"
#include "services/textservices.h"
#include "input/inputstatus.h"
#include "graphics/picture.h"
#include "graphics/systempicture.h"
#include "message/textprint.h"
#include "mode/modekeys.h"
#include "platform/clamp.h"
#include "platform/codec.h"
#include "platform/types.h"
#include "savedata/inttablefile.h"
#include "setup/namelist.h"
#include "setup/systempictures.h"
#include "setup/text.h"
#include "widget/backbutton.h"
#include "widget/commonbutton.h"
#include "widget/pageprint.h"
#include "widget/updownbutton.h"

namespace printresult {

// The page is r divided by the cells per page, and the remainder is laid out row by row. For
// example, with r = 13 on a 5 x 2 grid, perPage is 10 and c is 3, which gives page 1, column 3,
// row 0. A negative r is treated as 0.
Cell CellOf(int r, int numberX, int numberY) {
  numberX = std::max(numberX, 1);
  const int perPage = numberX * std::max(numberY, 1);
  r = std::max(r, 0);
  const int c = r % perPage;
  return {r / perPage, c % numberX, c / numberX};
}

// Rounds up, and the result is never below 1. For example, 21 results at 10 per page give (21 + 9)
// / 10 = 3 pages, and 0 results still give 1 page.
int PageCount(int results, int numberX, int numberY) {
  const int perPage = std::max(numberX, 1) * std::max(numberY, 1);
  return std::max((std::max(results, 0) + perPage - 1) / perPage, 1);
}

// A text of up to 30 characters fits without scrolling, so the counter stops at the start wait. A
// longer text adds one font width per extra character, divided by the speed. For example, length
// 40, font 22 and speed 3 give 10 * 22 / 3 = 73 frames more, so the limit is 150 + 73 = 223.
int ScrollLimit(int length, int fontSize, int speed, int startWait) {
  if (length <= 30) return startWait;
  const int64_t extra = int64_t{length - 30} * fontSize / std::max(speed, 1);
  return platform::ClampInt(startWait + extra);
}

// a is the number of pixels scrolled after the start wait. Past two font widths, whole characters
// are dropped from the front and the offset keeps one spare character width on the left. For
// example, with font 22 and a = 50, the offset is 50 % 22 + 22 = 28 and the dropped count is (50 -
// 22) / 22 = 1, so 22 + 28 = 50 again. With a = 40 the offset is 40 and nothing is dropped.
Scroll ScrollAt(int counter, int startWait, int speed, int fontSize) {
  fontSize = std::max(fontSize, 1);
  const int64_t a = counter > startWait ? int64_t{counter - startWait} * speed : 0;
  if (a > 2 * int64_t{fontSize})
    return {static_cast<int>(a % fontSize + fontSize),
            static_cast<int>(std::min<int64_t>((a - fontSize) / fontSize, INT32_MAX))};
  return {static_cast<int>(a), 0};
}

// Steps one byte at a time, or two bytes over a CP932 lead byte that has a following byte, and
// stops at the terminator. If a double-byte character starts on the last wanted byte, the result
// is one byte past the wanted count. For example, chars = 1 on "A" followed by a double-byte
// character returns 3.
size_t SkipChars(const char* text, int chars) {
  if (!text) return 0;
  const size_t want = static_cast<size_t>(std::max(chars, 0)) * 2;
  size_t at = 0;
  while (at < want && text[at]) {
    const bool dbcs = platform::IsCp932LeadByte(static_cast<unsigned char>(text[at])) && text[at + 1];
    at += dbcs ? 2 : 1;
  }
  return at;
}

}  // namespace printresult

namespace {

// Each result takes eight entries of the description list: its voice at record * 8 + 1 and its
// lines from record * 8 + 2. Since blockMax_ is at most 6, the lines stay inside the record.
constexpr int kRecord = 8;
// Rows of the result table hold result r at row r + 1.
constexpr int kTableRows = CSaveServices::kResultRows;

}  // namespace

CCommonPrintResult::CCommonPrintResult(const ModeLinks<Roles>& game) : CCommonGeneral(game), game_(game.roles) {
  background_ = CModeBackground(game_.screen);
  workPicture_ = WorkPictureOf(game_.screen);
  SetModeNumber(kModeNumber);
  LoadModeList(256);
  LoadBackScriptSetup();
  LoadMustAllPrintFlag();
  LoadFadeSetup();
  LoadBgmSetup();
  LoadEnterExitVoiceSetup();

  GetSetupMode("nextMode", &nextMode_);
  const char* descName = "mok\\resultDesc.xtx";
  GetSetupString(&descName, "resultDescName");
  GetSetupInt(&descPrintType_, "descprintType");
  GetSetupInt(&messageX_, "messagePrintX");
  GetSetupInt(&messageY_, "messagePrintY");
  GetSetupInt(&fontSize_, "messageFontSize");
  // The current colour members are passed in as the defaults for the colour keys.
  Rgb rgb{colorR_, colorG_, colorB_};
  ReadColorKeys(*this, "messageColor", "", &rgb);
  colorR_ = rgb.r;
  colorG_ = rgb.g;
  colorB_ = rgb.b;
  GetSetupInt(&sukima_, "messageSukima");
  GetSetupInt(&messageLength_, "messageLength");
  // The scrolling buffer in PrintDescription holds messageLength_ * 2 + 1 bytes, so this clamp
  // bounds that buffer.
  messageLength_ = std::clamp(messageLength_, 0, 1024);
  // The default line step is one and a half font sizes, so 22 gives 33. It is set before the key
  // is read so that the key overrides it.
  messageNextY_ = fontSize_ + fontSize_ / 2;
  GetSetupInt(&messageNextY_, "messageNextY");
  GetSetupInt(&blockMax_, "messageBlockMax");
  // A record has room for six lines after its voice.
  blockMax_ = std::clamp(blockMax_, 1, kMaxBlocks);
  GetSetupInt(&printX_, "resultsPrintX");
  GetSetupInt(&printY_, "resultsPrintY");
  GetSetupInt(&sizeX_, "resultsSizeX");
  GetSetupInt(&sizeY_, "resultsSizeY");
  sizeX_ = std::max(sizeX_, 0);
  sizeY_ = std::max(sizeY_, 0);
  // Cells sit edge to edge unless resultsNextX or resultsNextY give a different step.
  nextX_ = sizeX_;
  nextY_ = sizeY_;
  GetSetupInt(&nextX_, "resultsNextX");
  GetSetupInt(&nextY_, "resultsNextY");
  const int count = ReadCount(*this, "resultsMax", 20, kMaxResults);
  GetSetupInt(&numberX_, "resultsNumberX");
  GetSetupInt(&numberY_, "resultsNumberY");
  numberX_ = std::clamp(numberX_, 1, kMaxResults);
  // Keeps numberX_ * numberY_ within kMaxResults. For example, numberX_ = 100 limits numberY_ to
  // 40.
  numberY_ = std::clamp(numberY_, 1, kMaxResults / numberX_);
  HoldCoordinates({&messageX_, &messageY_, &messageNextY_, &printX_, &printY_, &sizeX_, &sizeY_,
                   &nextX_, &nextY_, &sukima_});
  fontSize_ = std::clamp(fontSize_, 1, 256);
  GetSetupString(&plateTag_, picturekeys::kResultPlate.key);
  GetSetupInt(&dialogFlag_, "dialogFlag");
  GetSetupString(&dialogTag_, picturekeys::kResultDialog.key);
  GetSetupInt(&dialogX_, "dialogPrintX");
  GetSetupInt(&dialogY_, "dialogPrintY");
  GetSetupInt(&dialogSizeX_, "dialogSizeX");
  GetSetupInt(&dialogSizeY_, "dialogSizeY");
  HoldCoordinates({&dialogX_, &dialogY_, &dialogSizeX_, &dialogSizeY_});
  GetSetupInt(&voiceFlag_, "voiceFlag");
  GetSetupInt(&voiceStartWait_, "voiceStartWait");
  GetSetupInt(&scrollStartWait_, "scrollStartWait");
  GetSetupInt(&scrollSpeed_, "scrollSpeed");

  // With the defaults, 20 results on a 5 x 2 grid make 2 pages.
  pages_ = printresult::PageCount(count, numberX_, numberY_);
  LoadBackButtonSetup();
  // The up/down control is built only when there is more than one page; otherwise only the back
  // button is used.
  if (pages_ > 1) {
    LoadUpDownButtonSetup();
    pageButtons_.MakeControl();
  }
  // The page printer is given the background picture only when there is no back script and no
  // must-all-print flag; otherwise it gets null.
  CPicture* back = backScriptFlag_ || mustAllPrintFlag_ ? nullptr : background_.Picture();
  pagePrint_ = std::make_unique<CPagePrint>(GetSetupList(), back);
  if (dialogFlag_) {
    okButton_ = std::make_unique<CCommonButton>(GetSetupList(), "ok", nullptr);
    // The OK button's configured position is relative to the dialog, so the dialog origin is added
    // to it.
    okButton_->SetPrintPos(okButton_->GetPrintX() + dialogX_, okButton_->GetPrintY() + dialogY_);
    okButton_->SetPicture(CPicturePool::GetPicture(kOkPicture));
  }

  // The descriptions: result r takes its voice, its scrolling line and the
  // lines drawn one below another from record r + 1 (record 0 is the
  // list's head). A record past the end of the list gives no voice and no
  // lines.
  descList_ = std::make_unique<CNameList>();
  descList_->Load(descName, false, false);
  // Collects up to blockMax_ entries starting at the record's first line slot, and skips null
  // entries and entries that begin with '@'.
  auto recordLines = [&](int record) {
    std::vector<const char*> lines;
    for (int k = 0; k < blockMax_; ++k) {
      const char* line = descList_->GetName(record * kRecord + 2 + k);
      if (line && line[0] != '@') lines.push_back(line);
    }
    return lines;
  };
  results_.resize(count);
  for (int r = 0; r < count; ++r) {
    Result& result = results_[r];
    result.voice = descList_->GetName((r + 1) * kRecord + 1);
    result.lines = recordLines(r + 1);
    for (const char* line : result.lines) result.text += line;
    // The length counts two bytes per character, so a 66-byte text has length 33. ScrollLimit uses
    // this value.
    result.length = static_cast<int>(result.text.size() / 2);
  }
}

CCommonPrintResult::~CCommonPrintResult() { Release(); }

// Called by the destructor as well, and clears the results before the objects they point into.
void CCommonPrintResult::Release() {
  results_.clear();
  descList_.reset();
  okButton_.reset();
  pagePrint_.reset();
}

const std::string& CCommonPrintResult::GetText(int r) const {
  // A static empty string keeps the returned reference valid when r is out of range.
  static const std::string kNone;
  return Valid(r) ? results_[r].text : kNone;
}

std::vector<std::string> CCommonPrintResult::GetLines(int r) const {
  if (!Valid(r)) return {};
  return std::vector<std::string>(results_[r].lines.begin(), results_[r].lines.end());
}

CPicture* CCommonPrintResult::Plate(int page) const {
  // The plate of page k is picture kFirstPlatePicture + k. The sum is computed in 64 bits so that
  // a large page cannot overflow before the pool bound is checked.
  const int64_t index = int64_t{kFirstPlatePicture} + page;
  return page >= 0 && index < CPicturePool::kCount ? CPicturePool::GetPicture(static_cast<int>(index))
                                                   : nullptr;
}

void CCommonPrintResult::SetPage(int page) {
  // Clamps to the pages that exist and keeps the page control showing the same page.
  page_ = std::clamp(page, 0, pages_ - 1);
  if (pageButtons_.Control() && pages_ > 1) pageButtons_.Control()->SetPage(page_);
}

int CCommonPrintResult::AnnounceNext() {
  if (!dialogFlag_) return -1;
  // Without a table the announcement still advances in memory, but nothing is written back.
  CIntTableFile* table = game_ ? game_.saves->GetResultTable() : nullptr;
  if (Valid(announced_)) {
    results_[announced_].state = 2;
    if (table) table->SetValue(announced_ + 1, 2, 0);
  }
  announced_ = -1;
  // Picks the lowest-numbered new result, loads its numbered dialog picture and turns to its page.
  // For example, r = 12 on a 5 x 2 grid turns to page 1.
  for (int r = 0; r < GetResultCount(); ++r) {
    if (results_[r].state != 1) continue;
    // The result's number, two digits at least.
    const int n = r + 1;
    if (workPicture_)
      workPicture_->LoadDWQ(
          picturekeys::SysPath(picturekeys::SuffixedName(dialogTag_, picturekeys::kResultDialog.suffix, n)).c_str());
    SetPage(printresult::CellOf(r, numberX_, numberY_).page);
    announced_ = r;
    return r;
  }
  return -1;
}

// Returns -1 like Calcu and Print.
int CCommonPrintResult::Init() {
  page_ = 0;
  hovered_ = -1;
  announced_ = -1;
  // Plate pictures are named by page number starting at 1.
  for (int k = 0; k < pages_; ++k)
    if (CPicture* plate = Plate(k))
      plate->LoadDWQ(
          picturekeys::SysPath(picturekeys::SuffixedName(plateTag_, picturekeys::kResultPlate.suffix, k + 1)).c_str());
  if (pages_ > 1 && pageButtons_.UpDown()) {
    pageButtons_.SetUpDownPos();
    if (pageButtons_.Control()) {
      pageButtons_.Control()->SetPageMax(pages_);
      pageButtons_.Control()->SetPage(0);
    }
    pageButtons_.ReloadUpDownPicture();
  }
  pageButtons_.ReloadBackPicture();
  // When the up/down control exists it handles both paging and back, so only one of the two
  // widgets is initialised.
  if (pages_ > 1 && pageButtons_.Control())
    pageButtons_.Control()->Init();
  else if (pageButtons_.Back())
    pageButtons_.Back()->Init();
  pageButtons_.SetBackPos();
  if (okButton_) {
    ReloadButtonPicture(okButton_.get(), nullptr);
    okButton_->Init();
  }
  CIntTableFile* table = game_ ? game_.saves->GetResultTable() : nullptr;
  for (int r = 0; r < GetResultCount(); ++r) {
    const int row = r + 1;
    // A result whose row lies beyond kTableRows, or any result when there is no table, counts as
    // not earned.
    results_[r].state = table && row < kTableRows ? table->GetValue(row, 0) : 0;
  }
  voiceCountdown_ = voiceStartWait_;
  // Runs after the states are read, because it looks for state 1. It may also change the page that
  // was set above.
  AnnounceNext();
  scrollCounter_ = 0;
  return -1;
}

int CCommonPrintResult::Drawn(int r) const {
  // With the dialog on, a result is drawn only once it has been announced (state 2). Without the
  // dialog, any earned result is drawn.
  return Valid(r) && results_[r].state >= (dialogFlag_ ? 2 : 1);
}

// Returns the first result on the current page, among those with a nonzero state, whose cell
// contains the point and whose plate pixel passes HitCheck; otherwise -1.
int CCommonPrintResult::HitResult(int x, int y) const {
  CPicture* plate = Plate(page_);
  for (int c = 0; c < PerPage(); ++c) {
    const int64_t r = int64_t{page_} * PerPage() + c;
    if (r >= GetResultCount() || results_[r].state == 0) continue;
    const printresult::Cell cell = printresult::CellOf(c, numberX_, numberY_);
    const int64_t left = printX_ + int64_t{cell.column} * nextX_, top = printY_ + int64_t{cell.row} * nextY_;
    if (x < left || y < top || x >= left + sizeX_ || y >= top + sizeY_) continue;
    // The plate holds the cells edge to edge at sizeX_ by sizeY_, whatever the screen step is. For
    // example, column 2 with sizeX_ = 150 and a point 10 pixels into the cell maps to px = 310.
    const int64_t px = cell.column * int64_t{sizeX_} + (x - left), py = cell.row * int64_t{sizeY_} + (y - top);
    if (!plate || px >= plate->GetWidth() || py >= plate->GetHeight()) continue;
    if (plate->HitCheck(static_cast<int>(px), static_cast<int>(py), 0, 0))
      return static_cast<int>(r);
  }
  return -1;
}

int CCommonPrintResult::Calcu() {
  // The announcement waits for its OK.
  if (Valid(announced_)) {
    // A button result of 0 means OK was pressed: the next result is announced, and the button is
    // reset for the next dialog.
    if (okButton_ && CheckButtonResult(okButton_->Calcu(input_)) == 0) {
      AnnounceNext();
      okButton_->Init();
    }
    return -1;
  }
  // Back and the pages.
  CCommonUpdownBack* control = pageButtons_.Control();
  CCommonBackButton* back = pageButtons_.Back();
  const int code = pages_ > 1 && control ? control->Calcu(input_)
                   : back                ? back->Calcu(input_)
                                         : -1;
  const int button = CheckButtonResult(code);
  // Result 0 leaves the screen, and a positive result is a page number plus one.
  if (button == 0) return ExitToMode(nextMode_);
  if (button > 0) SetPage(button - 1);
  // The hovered result.
  platform::Point mouse{-1, -1};
  // Without a mouse the point stays at (-1, -1), which hits no cell.
  if (mouse_) mouse_->GetPos(&mouse);
  const int now = HitResult(mouse.x, mouse.y);
  // A new one restarts the voice wait and the scroll.
  if (now != hovered_) {
    hovered_ = now;
    voiceCountdown_ = voiceStartWait_;
    scrollCounter_ = 0;
    if (Valid(now))
      scrollLimit_ = printresult::ScrollLimit(results_[now].length, fontSize_, scrollSpeed_,
                                              scrollStartWait_);
    return -1;
  }
  // While it stays hovered.
  if (!Valid(hovered_)) return -1;
  // The voice plays once, on the frame the countdown reaches 0. A wait of 0 or less never plays
  // it. A voice name that is empty or starts with '!' is skipped.
  if (voiceCountdown_ > 0 && --voiceCountdown_ == 0 && voiceFlag_ && game_) {
    const char* voice = results_[hovered_].voice;
    if (voice && voice[0] && voice[0] != '!') game_.sound->PlayVoice(voice);
  }
  // The counter stops at the limit, so a long line ends its scroll there instead of running past
  // the text.
  if (scrollCounter_ < scrollLimit_) ++scrollCounter_;
  return -1;
}

void CCommonPrintResult::PrintDescription(int r) {
  CTextPrint* text = game_ ? game_.text->GetTextBuffer() : nullptr;
  if (!text || !Valid(r)) return;
  const Result& result = results_[r];
  // Description type 0 prints the stored lines one below another. Any other type prints one
  // scrolling line built from the joined text.
  if (descPrintType_ == 0) {
    int k = 0;
    for (const char* line : result.lines)
      text->Print(messageX_, messageY_ + k++ * messageNextY_, line, fontSize_, colorR_, colorG_,
                  colorB_, sukima_);
    return;
  }
  const printresult::Scroll s =
      printresult::ScrollAt(scrollCounter_, scrollStartWait_, scrollSpeed_, fontSize_);
  const char* from = result.text.c_str() + printresult::SkipChars(result.text.c_str(), s.dropped);
  std::string shown(static_cast<size_t>(messageLength_) * 2 + 1, '\0');
  // Copies at most messageLength_ characters' worth of bytes from the first character that is not
  // dropped.
  setup::CopyCp932Cut(shown.data(), from, messageLength_ * 2);
  // Clips one character width left of the message start and roughly one character past its end.
  // With the defaults (x 56, font 22, gap 1, length 33), left is 33 and right is 56 + 21 * 34 =
  // 770.
  const int left = messageX_ - fontSize_ - sukima_;
  const int right = messageX_ + (fontSize_ - sukima_) * (messageLength_ + 1);
  text->PrintSoftClip(left, right, messageX_ - s.offset, messageY_, shown.c_str(), fontSize_,
                      colorR_, colorG_, colorB_, sukima_);
}

int CCommonPrintResult::Print() {
  background_.Print(*this);
  if (CPicture* plate = Plate(page_)) {
    for (int c = 0; c < PerPage(); ++c) {
      const int64_t r = int64_t{page_} * PerPage() + c;
      // Only results that Drawn accepts get their plate cell.
      if (r >= GetResultCount() || !Drawn(static_cast<int>(r))) continue;
      const printresult::Cell cell = printresult::CellOf(c, numberX_, numberY_);
      const int64_t sx = int64_t{cell.column} * sizeX_, sy = int64_t{cell.row} * sizeY_;
      const int64_t x = printX_ + int64_t{cell.column} * nextX_, y = printY_ + int64_t{cell.row} * nextY_;
      // A cell whose source rectangle would run past the plate is skipped.
      if (sx + sizeX_ > plate->GetWidth() || sy + sizeY_ > plate->GetHeight()) continue;
      // Cells far off the screen are left out.
      if (x < -kMaxCoordinate || x > kMaxCoordinate || y < -kMaxCoordinate || y > kMaxCoordinate)
        continue;
      plate->Blt(static_cast<int>(x), static_cast<int>(y), static_cast<int>(sx), static_cast<int>(sy),
                 sizeX_, sizeY_, 1);
    }
  }
  const bool announcing = Valid(announced_);
  // The description is hidden while an announcement is showing.
  if (!announcing && Valid(hovered_)) PrintDescription(hovered_);
  // The dialog picture is drawn no larger than the configured dialog size or the picture itself.
  if (announcing && dialogFlag_ && workPicture_ && workPicture_->IsLoaded())
    workPicture_->Blt(dialogX_, dialogY_, 0, 0, std::min(dialogSizeX_, workPicture_->GetWidth()),
                      std::min(dialogSizeY_, workPicture_->GetHeight()), 1);
  if (pagePrint_) pagePrint_->Print(page_ + 1, pages_);
  // During an announcement only the OK button is drawn, so the back and page buttons cannot be
  // seen.
  if (announcing) {
    if (okButton_) okButton_->Print();
  } else if (pages_ > 1 && pageButtons_.Control()) {
    pageButtons_.Control()->Print();
  } else if (pageButtons_.Back()) {
    pageButtons_.Back()->Print();
  }
  return -1;
}

void CCommonPrintResult::AtExit() {
  // Stops any voice still playing when the screen is left.
  if (game_) game_.sound->StopAllSound();
}
