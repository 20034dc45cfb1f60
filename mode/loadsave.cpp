/*
 * Builds and runs the screen that the save and load screens share. The constructor reads the
 * settings list into page, grid and dialog values and makes one slot display per grid cell. Init
 * reloads the pictures and has every slot read its file for the current page. Calcu gives the
 * frame to the first of these that applies: an open dialog, a held page control, a slot that is
 * blinking, and otherwise the page controls and the pointer. While waiting_ is set, chosen_ -2
 * marks a held page control and a value of 0 or more marks a slot that blinks for clickTime_
 * frames before it is handed to the hooks.
 */
#include "mode/loadsave.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "modebase/picturekeys.h"
#include "services/floatingservices.h"
#include "services/modeflowservices.h"
#include "services/saveservices.h"
#include "services/soundservices.h"
#include "services/textservices.h"
#include "input/inputstatus.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "graphics/systempicture.h"
#include "platform/system.h"
#include "platform/types.h"
#include "savedata/datafilesetup.h"
#include "savedata/savedatafile.h"
#include "savedata/slotdisplay.h"
#include "setup/text.h"
#include "widget/animepart.h"
#include "widget/backbutton.h"
#include "widget/buttoncode.h"
#include "widget/buttongroup.h"
#include "widget/pageprint.h"
#include "widget/radiobuttongroup.h"
#include "widget/textinputbox.h"
#include "widget/updownbutton.h"

namespace {
// The number of key/value pairs LoadModeList reads from the settings list.
constexpr int kListPairs = 32;
// The tabs draw into work pictures 7, 8, ... of the pool.
constexpr int kFirstTabPicture = 7;
// The page controls decided nothing this frame.
constexpr int kNoDecision = -2;
}  // namespace

CCommonLoadSave::CCommonLoadSave(const ModeLinks<Roles>& game, int saveScreen)
    : CCommonGeneral(game), saveScreen_(saveScreen ? 1 : 0), game_(game.roles) {
  background_ = CModeBackground(game_.screen);
  workPicture_ = WorkPictureOf(game_.screen);
  SetModeNumber(saveScreen_ ? modenumber::kSave : modenumber::kLoad);
  LoadModeList(kListPairs);
  listName_ = GetSetupName();

  char bg[64];
  // "%.50s" caps the list name at 50 bytes so that the name and the suffix fit in 64 bytes. When
  // the row's key is set, it replaces the built name.
  std::snprintf(bg, sizeof bg, "%.50s%s", listName_.c_str(), picturekeys::kSaveScreenBackgroundSuffix);
  backgroundName_ = bg;
  const char* bgKey = nullptr;
  const picturekeys::PictureKey& bgRow = saveScreen_ ? picturekeys::kSaveBackground : picturekeys::kLoadBackground;
  if (GetSetupString(&bgKey, bgRow.key) && bgKey) backgroundName_ = bgKey;
  background_.SetFileName(backgroundName_.c_str());

  // A page count, grid or blink below 1 counts as 1; the arrows hold at
  // most kMaxPages pages.
  GetSetupIntDefault(&pages_, "page", 10);
  // The page count is held to 1..CUpDownButton::kMaxPages. pageMode defaults to the arrows (1)
  // when there is more than one page and to the back button alone (0) otherwise; 2 means tabs. Any
  // value outside 0..2 falls back to 0.
  pages_ = std::clamp(pages_, 1, CUpDownButton::kMaxPages);
  GetSetupIntDefault(&pageMode_, "pageMode", pages_ > 1 ? 1 : 0);
  if (pageMode_ < 0 || pageMode_ > 2) pageMode_ = 0;
  GetSetupIntDefault(&lastSelectFlag_, "lastSelectFlag", 0);
  GetSetupIntDefault(&warningUpDownBackPrintFlag_, "warningUpDownBackPrintFlag", 1);
  GetSetupIntDefault(&blockX_, "blockNumberX", 4);
  GetSetupIntDefault(&blockY_, "blockNumberY", 3);
  blockX_ = std::clamp(blockX_, 1, kMaxBlocks);
  blockY_ = std::clamp(blockY_, 1, kMaxBlocks);
  // These are the grid defaults: slot i sits at column i % blockX and row i / blockX. For example,
  // on a 4×3 grid slot 5 is at column 1, row 1, so x = 85 + 166 = 251 and y = 113 + 124 = 237.
  int printX = 85, printY = 113, nextX = 166, nextY = 124, custom = 0;
  GetSetupInt(&printX, "printX");
  GetSetupInt(&printY, "printY");
  GetSetupInt(&nextX, "nextX");
  GetSetupInt(&nextY, "nextY");
  GetSetupInt(&custom, "dataPrintCustomFlag");
  GetSetupIntDefault(&clickTime_, "clickTime", 8);

  LoadBackScriptSetup();
  LoadMustAllPrintFlag();
  LoadBackButtonSetup();
  // Only the arrow mode makes the up/down control; the other modes use the back button alone.
  if (pageMode_ == 1) {
    LoadUpDownButtonSetup();
    pageButtons_.MakeControl();
  }
  LoadBgmSetup();
  // Leaving the load screen for the title captures the exit screen; a
  // special fade runs only when the list gives one.
  if (!saveScreen_) {
    // Only the load screen sets up the special exit to the title; LoadFadeSetup runs after it.
    fade_.specialMode = modenumber::kTitle;
    fade_.special.createScreen = 1;
  }
  LoadFadeSetup();
  LoadEnterExitVoiceSetup();
  LoadDialogVoiceSetup();

  // An empty role set leaves layout_ null, so the quick slot and last-save values keep their
  // defaults.
  if (game_) {
    layout_ = game_.saves->GetSaveSlotLayout();
    game_.saves->GetMiniCGSize(&miniCGSizeX_, &miniCGSizeY_);
  }
  if (layout_) {
    // Loading and saving use the same quick slot. The last-save animation exists only with
    // "lastSelectFlag".
    quickLoadSlot_ = quickSaveSlot_ = layout_->GetQuickSlotNumber();
    if (lastSelectFlag_) lastSave_ = layout_->GetLastSaveAnime();
  }

  // Under a back script the widgets get no background picture to restore their areas from.
  CPicture* back = backScriptFlag_ ? nullptr : background_.Picture();
  pagePrint_ = std::make_unique<CPagePrint>(GetSetupList(), back);
  if (pageMode_ == 2) {
    // One tab per page; tab i draws into pool picture kFirstTabPicture + i.
    tabs_ = std::make_unique<CCommonRadioButtonGroup>(GetSetupList(), "tab", back, pages_);
    for (int i = 0; i < tabs_->GetCount(); ++i)
      tabs_->SetPicture(CPicturePool::GetPicture(kFirstTabPicture + i), i, -1);
  }
  const int count = blockX_ * blockY_;
  for (int i = 0; i < count; ++i) {
    int x = i % blockX_ * nextX + printX;
    int y = i / blockX_ * nextY + printY;
    // With "dataPrintCustomFlag", the 1-based keys dataPrintX<n> and dataPrintY<n> override the
    // grid position of slot n - 1 when they are present.
    if (custom) {
      char key[32];
      std::snprintf(key, sizeof key, "dataPrintX%d", i + 1);
      GetSetupInt(&x, key);
      std::snprintf(key, sizeof key, "dataPrintY%d", i + 1);
      GetSetupInt(&y, key);
    }
    slots_.push_back(std::make_unique<CSlotDisplay>(
        CSlotDisplay::Roles(game_.saves, game_.screen, game_.text, game_.variables), x, y, back));
  }
}

CCommonLoadSave::~CCommonLoadSave() { Release(); }

// Each widget releases its resources before it is dropped. A second call finds nothing left,
// because every pointer has been reset.
void CCommonLoadSave::Release() {
  if (tabs_) tabs_->Release();
  tabs_.reset();
  for (auto& slot : slots_)
    if (slot) slot->Release();
  slots_.clear();
  if (pagePrint_) pagePrint_->Release();
  pagePrint_.reset();
}

// Without roles, both quick switches read as 0, which is off.
int CCommonLoadSave::QuickLoadSwitch() { return game_ ? game_.floating->IsQuickLoadEnable() : 0; }

int CCommonLoadSave::QuickSaveSwitch() { return game_ ? game_.floating->GetQuickSaveEnable() : 0; }

// The base dialog hooks do nothing and return -1, which keeps the mode running.
int CCommonLoadSave::CalcuWarningDialog() { return -1; }

int CCommonLoadSave::CalcuCommentDialog() { return -1; }

void CCommonLoadSave::PrintDialogExtra() {}

void CCommonLoadSave::SetExtSizeAll(int index, int size) {
  for (auto& slot : slots_) slot->File().SetExtSize(index, size);
}

// Returns null for any index outside the page, including the -1 used for "no slot".
CSlotDisplay* CCommonLoadSave::GetSlotDisplay(int i) const {
  return i >= 0 && i < GetSlotCount() ? slots_[i].get() : nullptr;
}

CCommonDataFile* CCommonLoadSave::GetSlot(int i) const {
  return i >= 0 && i < GetSlotCount() ? &slots_[i]->File() : nullptr;
}

// The page is clamped, so SetPage(12) with 10 pages shows page 9. Init then reloads the pictures
// and rereads the slots' files for the new page.
void CCommonLoadSave::SetPage(int n) {
  page_ = std::clamp(n, 0, pages_ - 1);
  CScreenBuffer::SetFullRedraw(0);
  Init();
}

// Runs at every entry and after every page change.
int CCommonLoadSave::Init() {
  // No slot chosen yet; the last save is read again and every sound stops.
  loadChosen_ = 0;
  if (lastSave_) lastSave_->Init();
  if (game_) game_.sound->StopAllSound();
  quickLoadEnable_ = QuickLoadSwitch();
  quickSaveEnable_ = QuickSaveSwitch();
  // The background and the dialog picture.
  background_.Load(*this);
  if (dialogs_[0].exists && dialogs_[0].fileName && workPicture_)
    workPicture_->LoadDWQ(picturekeys::SysPath(dialogs_[0].fileName).c_str());
  // The page buttons for the slot pages.
  if (pageMode_ == 1 && pageButtons_.Control()) {
    pageButtons_.Control()->SetPageMax(pages_);
    pageButtons_.Control()->SetPage(page_);
    pageButtons_.Control()->Init();
  }
  if (pageMode_ == 2 && tabs_) tabs_->SetSelect(page_);
  // Every slot on the page reads its file; one listing of the save folder
  // settles the slots that have none.
  const CCommonDataFile::FolderListing listing = CCommonDataFile::ListSaveFolder();
  for (int i = 0; i < GetSlotCount(); ++i) {
    slots_[i]->SetQuickEnable(quickLoadEnable_, quickSaveEnable_);
    // Slot i of the page reads the absolute slot page × slots per page + i.
    slots_[i]->File().Peek(GetAbsoluteSlot(i), listing);
    slots_[i]->ResetAnime();
  }
  // The back button and the page switcher.
  pageButtons_.ReloadBackPicture();
  pageButtons_.SetBackPos();
  // In arrow mode the control's Init runs again here, after its pictures have been reloaded.
  if (pageMode_ == 1) {
    pageButtons_.ReloadUpDownPicture();
    pageButtons_.SetUpDownPos();
    if (pageButtons_.Control()) pageButtons_.Control()->Init();
  } else if (pageButtons_.Back()) {
    pageButtons_.Back()->Init();
  }
  if (pageMode_ == 2 && tabs_) {
    for (int i = 0; i < tabs_->GetCount(); ++i)
      if (CPicture* picture = tabs_->GetPicture(i, -1))
        if (const char* file = tabs_->GetFilename(i, -1))
          picture->LoadDWQ(picturekeys::SysPath(file).c_str());
    tabs_->SetSelect(page_);
  }
  // The dialogs' buttons start idle.
  for (Dialog& d : dialogs_)
    if (d.exists && d.buttons) d.buttons->Init();
  // No slot under the pointer; nothing waits.
  current_ = previous_ = -1;
  // Clearing waiting_ also ends a blink or a held control that was in progress before the page
  // changed.
  waiting_ = 0;
  blinkCounter_ = 0;
  dialogState_ = 0;
  return -1;
}

// Returns kNoDecision (-2) when nothing happened, -1 after a page change or a press, or
// ExitToMode's result after the back button. Without input the controls run with a null input.
int CCommonLoadSave::CalcuPageControls(bool withInput) {
  const CInputStatus* input = withInput ? input_ : nullptr;
  // A "pressed" code means the button is held but not yet released.
  auto pressed = [](int32_t code) { return GetButtonCodeKind(code) == buttoncode::kPressed; };
  // Going back raises the mode flow's return flag, then exits to parameter_.
  auto back = [&] {
    if (game_) game_.modeFlow->SetReturnFlag();
    return ExitToMode(parameter_);
  };
  // A press makes Calcu route the following frames to the page controls alone (chosen_ -2) until
  // they decide.
  auto press = [&] {
    waiting_ = 1;
    blinkCounter_ = 0;
    chosen_ = -2;
    return -1;
  };
  // In tab mode a tab's result is the 0-based page itself. In the other modes a result above 0 is
  // a page + 1 and 0 means back.
  if (pageMode_ == 2) {
    const int32_t backCode = pageButtons_.Back() ? pageButtons_.Back()->Calcu(input) : -1;
    const int32_t tabCode = tabs_ ? tabs_->Calcu(input) : -1;
    // Only a held tab keeps the slot highlight; the back button held here
    // leaves the slots to the pointer.
    if (backCode != -1 && CheckButtonResult(backCode) == 0) return back();
    if (tabCode != -1) {
      const int v = CheckButtonResult2(tabCode);
      if (v >= 0) {
        SetPage(v);
        return -1;
      }
      if (pressed(tabCode)) return press();
    }
    return kNoDecision;
  }
  int32_t code = -1;
  if (pageMode_ == 1)
    code = pageButtons_.Control() ? pageButtons_.Control()->Calcu(input) : -1;
  else
    code = pageButtons_.Back() ? pageButtons_.Back()->Calcu(input) : -1;
  if (code == -1) return kNoDecision;
  // The arrow control reports through CheckButtonResult3; the back button alone reports through
  // CheckButtonResult.
  const int v = pageMode_ == 1 ? CheckButtonResult3(code) : CheckButtonResult(code);
  if (v == 0) return back();
  if (v > 0) {
    SetPage(v - 1);
    return -1;
  }
  if (pressed(code)) return press();
  return kNoDecision;
}

int CCommonLoadSave::Calcu() {
  // An open dialog takes the frame.
  if (dialogState_ == 1) {
    CScreenBuffer::SetFullRedraw(0);
    return CalcuWarningDialog();
  }
  if (dialogState_ == 2) {
    CScreenBuffer::SetFullRedraw(0);
    return CalcuCommentDialog();
  }
  // A page control is held.
  if (waiting_ && chosen_ == -2) {
    // Only the page controls see input until they decide; kNoDecision just keeps waiting.
    const int r = CalcuPageControls(true);
    return r == kNoDecision ? -1 : r;
  }
  // A chosen slot blinks, then is acted on.
  if (waiting_) {
    // During a slot's blink the page controls still run and animate, but with no input. A negative
    // chosen_ ends the wait without any action.
    CalcuPageControls(false);
    if (chosen_ < 0) {
      waiting_ = 0;
      return -1;
    }
    // The counter starts at 0, so with clickTime_ 8 the slot is acted on at the eighth frame.
    if (++blinkCounter_ < clickTime_) return -1;
    if (saveScreen_) return OnSlotDecided(chosen_);
    // The load screen only records the choice and leaves the mode with -1.
    loadChosen_ = 1;
    return ExitToMode(-1);
  }
  // The page controls.
  if (lastSave_) lastSave_->Calcu(1);
  // Any decision by the page controls ends the frame before the slots are checked.
  const int r = CalcuPageControls(true);
  if (r != kNoDecision) return r;
  // The slot under the mouse.
  platform::Point p{};
  if (mouse_) mouse_->GetPos(&p);
  // The quick slot is chosen by a click only where the screen's list
  // allows it; otherwise only quick save and quick load reach it.
  int hovered = -1, selectable = -1;
  // The first slot under the pointer wins. On the save screen it can be chosen unless it is the
  // blocked quick slot. On the load screen it is recorded as hovered, and a slot without loadable
  // data lets the search go on.
  bool quickBlocked = false;
  for (int i = 0; i < GetSlotCount(); ++i) {
    if (!slots_[i]->HitTest(p.x, p.y)) continue;
    CCommonDataFile* slot = GetSlot(i);
    const int absolute = GetAbsoluteSlot(i);
    if (saveScreen_) {
      quickBlocked = quickSaveEnable_ && absolute == quickSaveSlot_ && !quickSaveSelectOk_;
      selectable = quickBlocked ? -1 : i;
      break;
    }
    hovered = i;
    if (!slot->HasData() || !slot->IsLoadable()) continue;
    quickBlocked = quickLoadEnable_ && absolute == quickLoadSlot_ && !quickLoadSelectOk_;
    selectable = quickBlocked ? -1 : i;
    break;
  }
  // The slot under the pointer becomes the current one.
  previous_ = current_;
  current_ = selectable;
  if (previous_ != current_) {
    if (CSlotDisplay* slot = GetSlotDisplay(previous_)) slot->ResetAnime();
    if (CSlotDisplay* slot = GetSlotDisplay(current_)) slot->ResetAnime();
  }
  // A click on a slot acts on it.
  if (!GetClick(0)) return -1;
  // A click on a blocked quick slot prints the reason first and then carries on, so the load
  // screen still reaches OnEmptySlot through hovered.
  if (quickBlocked) TellQuickSlotRefused();
  // A slot that holds a file goes to OnSlotWithData, even when the file is damaged. An empty slot
  // is a choice only on the save screen.
  if (CCommonDataFile* slot = GetSlot(current_)) {
    // A damaged file is overwritten as a slot with data is.
    if (slot->HoldsFile()) return OnSlotWithData(current_);
    if (saveScreen_) return OnEmptySlot(current_);
    return -1;
  }
  // On the load screen a click on a slot that cannot be chosen still goes to OnEmptySlot.
  if (!saveScreen_ && hovered >= 0) return OnEmptySlot(hovered);
  return -1;
}

// Names the quick slot and its file path, and says which setting keeps it from being chosen.
void CCommonLoadSave::TellQuickSlotRefused() const {
  const int slot = saveScreen_ ? quickSaveSlot_ : quickLoadSlot_;
  const std::string line = "init\\" + listName_ + ": " + SlotShown(slot) + " (" + CCommonDataFile::SlotPath(slot) +
                           ") is the quick slot, " +
                           (saveScreen_ ? "saved only by quick save (\"quickSaveSelectOk\" is 0)"
                                        : "loaded only by quick load (\"quickLoadSelectOk\" is 0)");
  platform::ErrorOutput(line.c_str());
}

// With idle set, the controls' animations are reset before they are drawn.
void CCommonLoadSave::PrintPageControls(bool idle) {
  if (idle) {
    if (pageMode_ == 1 && pageButtons_.Control()) pageButtons_.Control()->ResetAnime();
    else if (pageButtons_.Back()) pageButtons_.Back()->ResetAnime();
    if (pageMode_ == 2 && tabs_) tabs_->ResetAnime();
  }
  if (pageMode_ == 1 && pageButtons_.Control()) {
    pageButtons_.Control()->Print();
  } else if (pageButtons_.Back()) {
    pageButtons_.Back()->Print();
  }
  if (pageMode_ == 2 && tabs_) tabs_->Print();
}

int CCommonLoadSave::Print() {
  // The back screen; the whole screen when it is drawn again.
  background_.Print(*this);
  const int last = game_ ? game_.saves->GetLastSaveSlot() : -1;
  const bool whole = CScreenBuffer::CheckFullRedraw() != 0;
  const bool script = backScriptFlag_ != 0;
  // Dialog state 1 selects dialog 0 (the warning) and state 2 selects dialog 1 (the comment).
  const Dialog* open = dialogState_ == 1 ? &dialogs_[0] : dialogState_ == 2 ? &dialogs_[1] : nullptr;
  // Under an open dialog only its own rectangle is restored.
  if (open && !whole && !script && background_.Picture())
    background_.Picture()->Blt(open->x, open->y, open->x, open->y, open->sizeX, open->sizeY, 0);
  // The slots, unless a dialog is open over a screen that stays.
  if (!open || script || whole) {
    for (int i = 0; i < GetSlotCount(); ++i) {
      CSlotDisplay* slot = slots_[i].get();
      const int absolute = GetAbsoluteSlot(i);
      const bool chosen = waiting_ && i == chosen_;
      // State 0 is idle. The current or chosen slot shows 2 on the load screen; on the save screen
      // it shows 3 over a file and 1 over an empty slot. On the load screen a slot without data
      // always shows 0.
      int state = 0;
      if (i == current_ || chosen)
        state = !saveScreen_ ? 2 : slot->File().HoldsFile() ? 3 : 1;
      if (!saveScreen_ && !slot->File().HasData()) state = 0;
      // The blink counts from 1, and only while no dialog covers the slot.
      const int blink = chosen && !open ? blinkCounter_ + 1 : 0;
      const int lastSaved = lastSave_ && absolute == last ? 1 : 0;
      // Without a full redraw, only the slots that may have changed are drawn again: the current,
      // previous, chosen and last-saved ones.
      if (whole || script || i == current_ || i == previous_ || chosen || lastSaved)
        slot->Print(state, blink, absolute, saveScreen_, lastSaved);
    }
  }
  // The open dialog.
  if (open) {
    // The warning dialog is drawn from the work picture that Init loads; the comment dialog is
    // drawn from its own picture.
    if (dialogState_ == 1) {
      if (workPicture_) workPicture_->Put(open->x, open->y, 1);
    } else if (open->picture) {
      open->picture->Put(open->x, open->y, 1);
    }
    if (open->buttons) open->buttons->Print();
    CScreenBuffer::AddDirtyRect(open->x, open->y, open->sizeX, open->sizeY);
    if (dialogState_ == 2) {
      PrintDialogExtra();
      if (CTextInputBox* box = game_ ? game_.text->GetTextInputBox() : nullptr) box->Print();
    }
    // With "warningUpDownBackPrintFlag", the page controls stay visible in their idle look above
    // an open dialog.
    if (warningUpDownBackPrintFlag_) PrintPageControls(true);
  } else {
    PrintPageControls(false);
  }
  // The page number.
  if (pagePrint_) pagePrint_->Print(page_ + 1, pages_);
  // Print never asks the mode flow for anything; -1 means stay.
  return -1;
}
