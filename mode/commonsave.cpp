/*
 * Runs the save screen and holds CModeVoices, which the load screen shares. CModeVoices reads a
 * numbered list of voice names and plays one at random or one picked by a variable. CCommonSave
 * can build two dialogs: an overwrite warning (dialog 0) and a comment entry (dialog 1).
 * PrintDialogExtra draws the comment dialog's extras: thumbnail, dates, an extra picture and a
 * special number. Slot choices from CCommonLoadSave pass through dialogState_ (0 none, 1 warning,
 * 2 comment) to WriteSave. WriteSave writes the slot, peeks it back and marks it as the last saved
 * one on success. QuickSave writes the quick slot without any dialog.
 */
#include "mode/commonsave.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "modebase/picturekeys.h"
#include "services/saveservices.h"
#include "services/screenservices.h"
#include "services/soundservices.h"
#include "services/textservices.h"
#include "services/variableservices.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "graphics/systempicture.h"
#include "platform/system.h"
#include "savedata/datafilesetup.h"
#include "savedata/savedatafile.h"
#include "savedata/slotdisplay.h"
#include "setup/random.h"
#include "setup/setuplist.h"
#include "setup/text.h"
#include "widget/buttongroup.h"
#include "widget/commonbutton.h"
#include "widget/numberprint.h"
#include "widget/textinputbox.h"
#include "widget/updownbutton.h"
#include "widget/radiobuttongroup.h"
#include "widget/backbutton.h"

namespace {
// The warning buttons draw into work pictures 3 and 4, the comment
// buttons into 5 and 6.
constexpr int kWarningButtonPicture = 3;
constexpr int kCommentButtonPicture = 5;
// One text-box style is shared by both LoadStyle calls in the constructor and by SetStyle in
// OpenCommentDialog.
constexpr int kTextBoxStyle = 2;
}  // namespace

// --- Voices ---

void CModeVoices::Load(const CCommonGeneral& mode, const char* countKey, const char* nameKey) {
  // The list is cleared first, so loading again replaces the voices instead of appending to them.
  names_.clear();
  int count = 0;
  mode.GetSetupInt(&count, countKey);
  // A screen keeps at most kMaxKeyedEntries voices of a kind, as the
  // game's other numbered tables.
  count = KeepKeyedCount(mode.GetSetupName().c_str(), countKey, count, "voices", "a screen");
  for (int i = 0; i < count; ++i) {
    char key[64];
    // Keys count from 1, so i 0 with nameKey "saveVoice" reads "saveVoice1". The name part is cut
    // to 40 characters so the key fits the 64-byte buffer.
    std::snprintf(key, sizeof key, "%.40s%d", nameKey, i + 1);
    const char* name = nullptr;
    mode.GetSetupString(&name, key);
    // A missing name keeps its place as an empty string, so variable-chosen numbers still match
    // the list; Play stays silent on an empty entry.
    names_.emplace_back(name ? name : "");
  }
}

void CModeVoices::Play(CSoundServices* sound, CVariableServices* variables, int fixVar) const {
  if (names_.empty() || !sound || !variables) return;
  // A random index is picked first. A fix variable holding v from 1 to Count overrides it with v -
  // 1; for example, v 3 picks names_[2]. Any other value keeps the random pick.
  int i = crt::rand() % Count();
  if (fixVar >= 0) {
    const int v = variables->GetVar(fixVar);
    if (v >= 1 && v <= Count()) i = v - 1;
  }
  if (!names_[i].empty()) sound->PlayVoice(names_[i].c_str());
}

// --- The save screen ---

CCommonLoadSave::Dialog& CCommonSave::MakeDialog(int dialog, const char* suffix, int firstPicture) {
  // Dialog 0 is the warning and 1 is the comment. The comment's keys take suffix "2", for example
  // "dialogX2" and "dialog2Ok"-style button names built as name plus suffix.
  Dialog& d = dialogs_[dialog];
  auto key = [suffix](const char* name) { return std::string(name) + suffix; };
  const picturekeys::PictureKey& picture =
      dialog == 0 ? picturekeys::kSaveDialog : picturekeys::kSaveCommentDialog;
  d.fileName = picture.defaultName;
  GetSetupString(&d.fileName, picture.key);
  // Missing keys give a dialog at 236,160 sized 340 by 145.
  GetSetupIntDefault(&d.x, key("dialogX").c_str(), 236);
  GetSetupIntDefault(&d.y, key("dialogY").c_str(), 160);
  GetSetupIntDefault(&d.sizeX, key("dialogSizeX").c_str(), 340);
  GetSetupIntDefault(&d.sizeY, key("dialogSizeY").c_str(), 145);
  const std::string ok = key("dialogOk"), cancel = key("dialogCancel");
  const char* const names[] = {ok.c_str(), cancel.c_str()};
  auto& group = buttons_[dialog];
  group = std::make_unique<CCommonButtonGroup>(GetSetupList(), 2, nullptr, nullptr, names);
  // Button positions in the settings are relative to the dialog. A button at 20,100 in a dialog at
  // 236,160 prints at 256,260.
  for (int i = 0; i < 2; ++i) {
    const platform::Point p = group->GetPrintXY(i);
    group->SetPrintXY(i, p.x + d.x, p.y + d.y);
    group->SetPicture(i, CPicturePool::GetPicture(firstPicture + i));
  }
  // Button 1 is the cancel button, so CheckButtonResult2 yields 1 for it in both dialog handlers.
  group->SetCancelButton(1, 1);
  d.buttons = group.get();
  d.exists = 1;
  return d;
}

CCommonSave::CCommonSave(const ModeLinks<Roles>& game) : CCommonLoadSave(game, 1) {
  GetSetupInt(&miniCGPrint_, "miniCGPrintFlag");
  GetSetupInt(&miniCGX_, "miniCGPrintX");
  GetSetupInt(&miniCGY_, "miniCGPrintY");
  GetSetupInt(&warningPrint_, "warningPrintFlag");
  GetSetupInt(&commentInput_, "commentInputFlag");
  GetSetupInt(&textBoxX_, "textBoxPrintX");
  GetSetupInt(&textBoxY_, "textBoxPrintY");
  GetSetupInt(&commentLine_, "saveCommentLineNumber");
  GetSetupInt(&specialLimit_, "textBoxSpecialNumberPrintLimit");
  GetSetupInt(&saveSound_, "saveSound");
  GetSetupInt(&warningSound_, "warningSound");
  saveVoices_.Load(*this, "saveVoiceNumber", "saveVoice");
  warningVoices_.Load(*this, "warningVoiceNumber", "warningVoice");
  GetSetupInt(&quickSaveSelectOk_, "quickSaveSelectOk");
  GetSetupInt(&quickSetLast_, "quickSetLastFlag");
  const char* fix = nullptr;
  // Fix-variable names are turned into variable numbers once here. Without the key, the voices
  // keep their default fix variable.
  if (game_ && GetSetupString(&fix, "saveVoiceFixVar") && fix) saveFixVar_ = game_.variables->GetVarNumber(fix);
  fix = nullptr;
  if (game_ && GetSetupString(&fix, "warningVoiceFixVar") && fix)
    warningFixVar_ = game_.variables->GetVarNumber(fix);

  if (warningPrint_) MakeDialog(0, "", kWarningButtonPicture);
  // Everything after this point (thumbnail, text box and field printers) exists only when comment
  // input is on.
  if (!commentInput_) return;

  Dialog& d = MakeDialog(1, "2", kCommentButtonPicture);
  commentPicture_.reset(NewSysPicture(d.fileName));
  d.picture = commentPicture_.get();
  if (miniCGPrint_) {
    // The layout's thumbnail size, its defaults when the game has none.
    const SlotLayoutValues v = layout_ ? layout_->GetValues() : SlotLayoutValues{};
    // The thumbnail picture is at least 1 by 1, even when the layout gives a zero size.
    miniCG_ = std::make_unique<CPicture>(std::max(v.picSizeX, 1), std::max(v.picSizeY, 1), 0);
  }
  if (CTextInputBox* box = game_ ? game_.text->GetTextInputBox() : nullptr) {
    box->SetSetupList(GetSetupList());
    box->LoadStyle("", kTextBoxStyle);
    box->LoadStyle("textInput", kTextBoxStyle);
  }

  // A printer of one field: its font (owned), glyph size and advance.
  auto printer = [&](const char* prefix, const char* fontKey, int keta, int upZero, int* nextX,
                     const char* inheritFont = nullptr, int inheritW = 8, int inheritH = 8,
                     int leftFlag = 0) {
    // Each printer reads prefix + "FontSizeX", "FontSizeY" and "FontNextX". The advance defaults
    // to the glyph width. The font picture is owned by fonts_, which Release clears only after the
    // printers that point at it.
    char key[80];
    const char* font = inheritFont;
    GetSetupString(&font, fontKey);
    int w = inheritW, h = inheritH;
    std::snprintf(key, sizeof key, "%sFontSizeX", prefix);
    GetSetupInt(&w, key);
    std::snprintf(key, sizeof key, "%sFontSizeY", prefix);
    GetSetupInt(&h, key);
    *nextX = w;
    std::snprintf(key, sizeof key, "%sFontNextX", prefix);
    GetSetupInt(nextX, key);
    CPicture* picture = nullptr;
    if (font) {
      fonts_.emplace_back(NewSysPicture(font));
      picture = fonts_.back().get();
    }
    return std::make_unique<CNumberPrint>(picture, w, h, keta, *nextX, upZero, 1, leftFlag);
  };
  GetSetupInt(&ex_.date, "textBoxDatePrintFlag");
  GetSetupInt(&ex_.dateX, "textBoxDatePrintX");
  GetSetupInt(&ex_.dateY, "textBoxDatePrintY");
  int upZero = 1;
  GetSetupInt(&upZero, "textBoxDateUpZeroFlag");
  date4_ = printer("textBoxDate", picturekeys::kSlotDateFont.key, 4, 1, &ex_.dateNextX);
  // The two-digit date printer shares the four-digit one's font, glyph size and advance, and
  // differs only in digit count and the zero-fill flag.
  date2_ = std::make_unique<CNumberPrint>(date4_->GetFont(), date4_->GetFontWidth(),
                                          date4_->GetFontHeight(), 2, ex_.dateNextX, upZero, 1, 0);

  GetSetupInt(&ex_.year, "textBoxGameYearPrintFlag");
  GetSetupInt(&ex_.yearX, "textBoxGameYearPrintX");
  GetSetupInt(&ex_.yearY, "textBoxGameYearPrintY");
  const char* yearFont = nullptr;
  // The year font name is read separately so the month printer can fall back to it when no
  // game-date font is set.
  GetSetupString(&yearFont, picturekeys::kSlotYearFont.key);
  // The key of the year's advance is spelled with a small "y".
  year4_ = printer("textBoxGameYear", picturekeys::kSlotYearFont.key, 4, 1, &ex_.yearNextX);
  GetSetupInt(&ex_.yearNextX, "textBoxGameyearFontNextX");
  GetSetupInt(&ex_.gameDate, "textBoxGameDatePrintFlag");
  // By default, the game date starts five advances right of the year. For example, yearX 10 with
  // advance 16 gives x 90.
  ex_.gameDateX = ex_.yearNextX * 5 + ex_.yearX;
  ex_.gameDateY = ex_.yearY;
  GetSetupInt(&ex_.gameDateX, "textBoxGameDatePrintX");
  GetSetupInt(&ex_.gameDateY, "textBoxGameDatePrintY");
  int monthZero = 0, monthLeft = 0;
  GetSetupInt(&monthZero, "textBoxGameDateUpZeroFlag");
  GetSetupInt(&monthLeft, "textBoxGameDateLeftFlag");
  // The day's zero-fill and left flags default to the month's, unless the "2" keys are set.
  int dayZero = monthZero, dayLeft = monthLeft;
  GetSetupInt(&dayZero, "textBoxGameDateUpZeroFlag2");
  GetSetupInt(&dayLeft, "textBoxGameDateLeftFlag2");
  month_ = printer("textBoxGameDate", picturekeys::kSlotGameDateFont.key, 2, monthZero, &ex_.gameDateNextX,
                   yearFont, year4_->GetFontWidth(), year4_->GetFontHeight(), monthLeft);
  day_ = std::make_unique<CNumberPrint>(month_->GetFont(), month_->GetFontWidth(),
                                        month_->GetFontHeight(), 2, ex_.gameDateNextX, dayZero, 1,
                                        dayLeft);

  GetSetupInt(&ex_.addPic, "textBoxAddPicPrintFlag");
  GetSetupInt(&ex_.addPicWithSpecial, "textBoxAddPicWithSpecialFlag");
  GetSetupInt(&ex_.addPicX, "textBoxAddPicPrintX");
  GetSetupInt(&ex_.addPicY, "textBoxAddPicPrintY");
  GetSetupInt(&ex_.addPicW, "textBoxAddPicSizeX");
  GetSetupInt(&ex_.addPicH, "textBoxAddPicSizeY");
  GetSetupInt(&ex_.addPicMulti, "textBoxAddPicMultiFlag");
  GetSetupInt(&ex_.addPicPerRow, "textBoxAddPicMultiNumberX");
  // At least one picture per row, so the cell arithmetic in PrintDialogExtra never divides by
  // zero.
  if (ex_.addPicPerRow <= 0) ex_.addPicPerRow = 1;
  const char* addName = nullptr;
  if (ex_.addPic && GetSetupString(&addName, picturekeys::kSlotAddPicture.key) && addName && game_)
    addPicture_ = game_.screen->LoadSystemPicture(addName, 0);

  GetSetupInt(&ex_.special, "textBoxSpecialNumberPrintFlag");
  GetSetupInt(&ex_.specialX, "textBoxSpecialNumberPrintX");
  GetSetupInt(&ex_.specialY, "textBoxSpecialNumberPrintY");
  int specialKeta = 2, specialNext = 16;
  GetSetupInt(&specialKeta, "textBoxSpecialNumberKeta");
  special_ = printer("textBoxSpecialNumber", "filenameTextBoxSpecialNumberFont", specialKeta, 0,
                     &specialNext, nullptr, 16, 16);
  if (game_) {
    // The variables named "year" and "date" are looked up once; a negative number makes
    // PrintDialogExtra print 0.
    ex_.yearVar = game_.variables->GetVarNumber("year");
    ex_.dateVar = game_.variables->GetVarNumber("date");
  }
}

CCommonSave::~CCommonSave() { Release(); }

void CCommonSave::Release() {
  // Button groups and dialogs go first, and the printers before fonts_, so no printer outlives its
  // font. The base release comes last.
  for (auto& group : buttons_) group.reset();
  for (Dialog& d : dialogs_) d = Dialog{};
  date4_.reset();
  date2_.reset();
  year4_.reset();
  month_.reset();
  day_.reset();
  special_.reset();
  fonts_.clear();
  commentPicture_.reset();
  miniCG_.reset();
  CCommonLoadSave::Release();
}

int CCommonSave::Calcu() { return CCommonLoadSave::Calcu(); }

int CCommonSave::Print() { return CCommonLoadSave::Print(); }

void CCommonSave::ReloadButtonPictures(CCommonButtonGroup* group) {
  // Each Init reloads every button picture from "sys\\" plus its file name; buttons without a
  // picture or file are skipped.
  for (int i = 0; group && i < group->GetCount(); ++i)
    if (CPicture* picture = group->GetPicture(i); picture && group->GetFilename(i))
      picture->LoadDWQ((std::string("sys\\") + group->GetFilename(i)).c_str());
}

int CCommonSave::Init() {
  // The base Init runs first; the dialog buttons' pictures are reloaded after it.
  const int result = CCommonLoadSave::Init();
  for (auto& group : buttons_) ReloadButtonPictures(group.get());
  return result;
}

int CCommonSave::PrintEnterScreen() { return Print(); }

void CCommonSave::PlaySaveSound() {
  if (saveSound_ != -1 && game_) game_.sound->PlaySystemSe(saveSound_ - 1, 0);
  saveVoices_.Play(game_.sound, game_.variables, saveFixVar_);
}

void CCommonSave::OpenWarning() {
  // Entering state 1 lets Calcu route input to CalcuWarningDialog, and the full redraw shows the
  // dialog.
  dialogState_ = 1;
  if (buttons_[0]) buttons_[0]->Init();
  if (warningSound_ != -1 && game_) game_.sound->PlaySystemSe(warningSound_ - 1, 0);
  warningVoices_.Play(game_.sound, game_.variables, warningFixVar_);
  CScreenBuffer::SetFullRedraw(0);
}

int CCommonSave::OnEmptySlot(int index) {
  // An empty slot never needs the warning. With comment input, the dialog opens with n -1, so the
  // box starts empty; otherwise the blink starts at once.
  overwrite_ = 0;
  chosen_ = index;
  if (commentInput_) {
    OpenCommentDialog(-1);
    return -1;
  }
  blinkCounter_ = 0;
  waiting_ = 1;
  PlaySaveSound();
  return -1;
}

int CCommonSave::OnSlotWithData(int index) {
  // With neither dialog, a slot with data is saved like an empty one. overwrite_ is set after the
  // call because OnEmptySlot clears it.
  if (!commentInput_ && !warningPrint_) {
    OnEmptySlot(index);
    overwrite_ = 1;
    return -1;
  }
  overwrite_ = 1;
  chosen_ = index;
  if (commentInput_)
    OpenCommentDialog(GetAbsoluteSlot(index));
  else
    OpenWarning();
  return -1;
}

void CCommonSave::OpenCommentDialog(int n) {
  dialogState_ = 2;
  if (buttons_[1]) buttons_[1]->Init();
  // The comment comes back from the line the save writes it to.
  char text[kCommentBytes + 2] = {};
  CCommonDataFile* slot = GetSlot(chosen_);
  // The old comment is read from status line commentLine_ - 1 of the chosen slot and cut to
  // kCommentBytes. The buffer's two extra bytes keep it terminated.
  if (n >= 0 && slot) setup::CopyCp932Cut(text, slot->GetStatusText(commentLine_ - 1), kCommentBytes);
  if (CTextInputBox* box = game_ ? game_.text->GetTextInputBox() : nullptr) {
    box->SetStyle(kTextBoxStyle);
    box->SetPrintXY(dialogs_[1].x + textBoxX_, dialogs_[1].y + textBoxY_, kTextBoxStyle);
    box->Start();
    box->Clear();
    box->SetText(text, 1);
  }
  if (miniCGPrint_ && miniCG_ && game_) {
    // The game copies its own thumbnail size; only what fits the picture
    // is taken.
    int w = 0, h = 0;
    game_.saves->GetMiniCGSize(&w, &h);
    if (w > 0 && h > 0) {
      // The game's thumbnail is fetched at its own size, and only the top-left part that fits is
      // copied row by row. For example, 160 by 120 into a 100 by 75 picture copies 75 rows of 100
      // pixels, with a source stride of 160.
      std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
      game_.saves->GetMiniCG(pixels.data(), -2, w, h);
      uint32_t* dst = miniCG_->GetPixelBuffer();
      const int cw = std::min(w, miniCG_->GetWidth()), ch = std::min(h, miniCG_->GetHeight());
      for (int y = 0; dst && y < ch; ++y)
        std::copy_n(pixels.data() + static_cast<size_t>(y) * w, cw,
                    dst + static_cast<size_t>(y) * miniCG_->GetWidth());
    }
  }
}

void CCommonSave::SetControlsBack() {
  // Page mode 1 restores the page control, and mode 2 restores the back button and the selected
  // tab. Every slot's animation restarts after a dialog closes.
  if (pageMode_ == 1 && pageButtons_.Control()) {
    pageButtons_.Control()->SetPageMax(pages_);
    pageButtons_.Control()->SetPage(page_);
    pageButtons_.Control()->Init();
  } else if (pageMode_ == 2) {
    if (pageButtons_.Back()) pageButtons_.Back()->Init();
    if (tabs_) tabs_->SetSelect(page_);
  }
  for (int i = 0; i < GetSlotCount(); ++i) GetSlotDisplay(i)->ResetAnime();
  CScreenBuffer::SetFullRedraw(0);
}

int CCommonSave::CalcuCommentDialog() {
  if (!buttons_[1]) return -1;
  const int32_t code = buttons_[1]->Calcu(input_);
  if (code == -1) return -1;
  // Either button ends the entry and turns text input off, whatever
  // "imeAutoCloseFlag" says; the typed comment stays in the box for the save.
  CTextInputBox* box = game_ ? game_.text->GetTextInputBox() : nullptr;
  const int v = CheckButtonResult2(code);
  if (v == 0) {
    if (box) box->Stop();
    // An OK over a slot with data goes on to the warning when a warning dialog exists. Otherwise
    // the blink starts, and the save is written later in OnSlotDecided.
    if (overwrite_ && dialogs_[0].exists) {
      OpenWarning();
      return -1;
    }
    blinkCounter_ = 0;
    waiting_ = 1;
    dialogState_ = 0;
    PlaySaveSound();
  } else if (v == 1) {
    if (box) box->Stop();
    dialogState_ = 0;
    SetControlsBack();
  }
  return -1;
}

int CCommonSave::CalcuWarningDialog() {
  if (!buttons_[0]) return -1;
  const int32_t code = buttons_[0]->Calcu(input_);
  if (code == -1) return -1;
  const int v = CheckButtonResult2(code);
  if (v == 0) {
    // The warning's OK writes the save at once without a blink, so waiting_ is cleared here.
    WriteSave();
    dialogState_ = 0;
    waiting_ = 0;
    SetControlsBack();
  } else if (v == 1) {
    dialogState_ = 0;
    SetControlsBack();
  }
  return -1;
}

int CCommonSave::OnSlotDecided(int) {
  WriteSave();
  waiting_ = 0;
  SetControlsBack();
  return -1;
}

void CCommonSave::WriteSave() {
  CCommonDataFile* slot = GetSlot(chosen_);
  if (!slot || !game_) return;
  const int absolute = GetAbsoluteSlot(chosen_);
  game_.saves->SaveSystemFile();
  if (commentInput_)
    if (CTextInputBox* box = game_.text->GetTextInputBox()) game_.saves->SetSaveComment(box->GetText(), commentLine_ - 1);
  const int written = slot->Save(absolute);
  // The slot is peeked after writing so its display shows what is now on disk; a written value of
  // 0 means success.
  slot->Peek(absolute);
  // A slot that could not be written is not the last saved one.
  if (written == 0) game_.saves->SetLastSaveSlot(absolute);
}

bool CCommonSave::IsSaveConfirmed() const {
  auto okClicked = [](const std::unique_ptr<CCommonButtonGroup>& group) {
    const CCommonButton* ok = group ? group->GetButton(0) : nullptr;
    return ok && ok->GetState() == CCommonButton::kClicked;
  };
  switch (dialogState_) {
    case 1: return okClicked(buttons_[0]);
    // The comment's OK over a slot with data leads to the warning first.
    case 2: return okClicked(buttons_[1]) && !(overwrite_ && dialogs_[0].exists);
    // Without an open dialog, a save is confirmed only while a chosen slot is blinking.
    default: return waiting_ && chosen_ >= 0;
  }
}

int CCommonSave::WriteConfirmedSave() {
  if (!IsSaveConfirmed()) return 0;
  // Text input is stopped before the write, as the comment's OK would do.
  if (dialogState_ == 2 && game_)
    if (CTextInputBox* box = game_.text->GetTextInputBox()) box->Stop();
  WriteSave();
  waiting_ = 0;
  dialogState_ = 0;
  return 1;
}

int CCommonSave::QuickSave() {
  CCommonDataFile* slot = GetSlot(0);
  // QuickSave returns 1 even without a slot.
  if (!slot) return 1;
  const int written = slot->Save(quickSaveSlot_);
  slot->Peek(quickSaveSlot_);
  // A quick slot that could not be written (the slot reported it) does not
  // become the last saved one.
  if (game_ && quickSetLast_ == -1)
    game_.saves->SetLastSaveSlot(-1);
  else if (game_ && quickSetLast_ != 0 && written == 0)
    game_.saves->SetLastSaveSlot(quickSaveSlot_);
  return 1;
}

void CCommonSave::PrintDialogExtra() {
  const int x2 = dialogs_[1].x, y2 = dialogs_[1].y;
  // The thumbnail.
  if (miniCGPrint_ && miniCG_) miniCG_->Put(x2 + miniCGX_, y2 + miniCGY_, 0);
  // Today's date and time.
  if (ex_.date && date4_) {
    const platform::LocalTime t = platform::GetLocalTime();
    // Positions count in advances: year at 0, slashes at 4 and 7, month at 5, day at 8, hour at
    // 11, colon at 13, minute at 14. For example, advance 8 puts the minute at x + 112.
    const int x = x2 + ex_.dateX, y = y2 + ex_.dateY, n = ex_.dateNextX;
    date4_->Print(x, y, t.year);
    date2_->PrintChar(x + n * 4, y, numberfont::kSlash);
    date2_->Print(x + n * 5, y, t.month);
    date2_->PrintChar(x + n * 7, y, numberfont::kSlash);
    date2_->Print(x + n * 8, y, t.day);
    date2_->Print(x + n * 11, y, t.hour);
    date2_->PrintChar(x + n * 13, y, numberfont::kColon);
    date2_->Print(x + n * 14, y, t.minute);
  }
  // The in-game year and date.
  if (ex_.year && year4_ && game_) {
    const int x = x2 + ex_.yearX, y = y2 + ex_.yearY;
    year4_->Print(x, y, ex_.yearVar >= 0 ? game_.variables->GetVar(ex_.yearVar) : 0);
    if (ex_.gameDate) year4_->PrintChar(x + ex_.yearNextX * 4, y, numberfont::kSlash);
  }
  if (ex_.gameDate && month_ && game_) {
    const int d = ex_.dateVar >= 0 ? game_.variables->GetVar(ex_.dateVar) : 0;
    const int x = x2 + ex_.gameDateX, y = y2 + ex_.gameDateY, n = ex_.gameDateNextX;
    // The date variable holds month times 100 plus day: 1225 prints 12, a slash, then 25.
    month_->Print(x, y, d / 100);
    month_->PrintChar(x + n * 2, y, numberfont::kSlash);
    day_->Print(x + n * 3, y, d % 100);
  }
  // The mode variable drives both the extra picture's cell and the special number, which is
  // printed only when it is at least specialLimit_.
  const int special = game_ ? game_.variables->GetModeVariable() : 0;
  // The extra picture.
  if (ex_.addPic && addPicture_ && !(ex_.addPicWithSpecial && special < specialLimit_)) {
    int sx = 0, sy = 0;
    if (ex_.addPicMulti && special >= 0) {
      // The cell is picked from a sheet of addPicPerRow cells per row. For example, special 5 with
      // 4 per row and 64 by 32 cells gives sx 64 and sy 32.
      sx = special % ex_.addPicPerRow * ex_.addPicW;
      sy = special / ex_.addPicPerRow * ex_.addPicH;
    }
    addPicture_->Blt(x2 + ex_.addPicX, y2 + ex_.addPicY, sx, sy, ex_.addPicW, ex_.addPicH, 1);
  }
  // The special number.
  if (ex_.special && special_ && special >= specialLimit_)
    special_->Print(x2 + ex_.specialX, y2 + ex_.specialY, special);
}
