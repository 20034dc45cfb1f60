/*
 * Runs the picture gallery for one character. The constructor splits each character's CG list into
 * entries; Init finds the current character and picture, marks which pictures are seen and opens
 * the page that holds the current entry. BuildPage fills the grid cells from the entries and the
 * seen marks, and is passed to CGalleryPages as the callback for page turns. Calcu hands each
 * frame to CGalleryPages and either opens the viewer on an entry's first seen picture or goes
 * back.
 */
#include "mode/selectcg.h"

#include <algorithm>
#include <string>

#include "modebase/picturekeys.h"
#include "services/saveservices.h"
#include "services/screenservices.h"
#include "services/soundservices.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "mode/gallerygrid.h"
#include "savedata/cglist.h"
#include "widget/updownbutton.h"

CCommonSelectCG::CCommonSelectCG(const ModeLinks<Roles>& game) : CCommonGeneral(game), game_(game.roles) {
  background_ = CModeBackground(game_.screen);
  SetModeNumber(kModeNumber);
  LoadModeList(256);
  if (game_) cgList_ = game_.saves->GetCGList();
  LoadBackScriptSetup();
  LoadBackButtonSetup();
  LoadUpDownButtonSetup();
  pageButtons_.MakeControl();
  LoadBgmSetup();
  LoadFadeSetup();
  LoadEnterExitVoiceSetup();
  GetSetupInt(&cgPianoSoundFlag_, "cgPianoSoundFlag");
  background_.ReadFileName(*this, picturekeys::kCGBackground);
  GetSetupInt(&selectSound_, "selectSound");
  grid_ = std::make_unique<CGalleryGrid>(*this);
  // The page picture is built on the background picture only when no back script draws behind the
  // mode.
  pages_ = std::make_unique<CGalleryPages>(*this, *grid_, [this] { BuildPage(); }, picturekeys::kCGAdd,
                                           backScriptFlag_ ? nullptr : background_.Picture());

  // Entries: a name not beginning with '@' starts one.
  const int charas = cgList_ ? std::max(cgList_->GetCharaCount(), 1) : 1;
  // There is always at least one character slot, so chara_ = 0 stays a valid index even without a
  // list.
  entryStarts_.resize(static_cast<size_t>(charas));
  for (int c = 0; c < charas; ++c) {
    const int count = cgList_ ? cgList_->GetCGCount(c) : 0;
    auto& starts = entryStarts_[static_cast<size_t>(c)];
    for (int i = 0; i < count; ++i) {
      const char* name = cgList_->GetCGName(c, i, 0);
      if (name && *name != '@') starts.push_back(i);
      // A list starting with a variation: its first pictures form an entry.
      if (i == 0 && name && *name == '@') starts.push_back(0);
    }
    // The final picture count closes the last entry. For example, names "A", "@a", "B" give starts
    // {0, 2, 3}, which make the entries [0, 2) and [2, 3).
    starts.push_back(count);
  }
}

CCommonSelectCG::~CCommonSelectCG() { Release(); }

void CCommonSelectCG::Release() {
  pages_.reset();
  grid_.reset();
}

int CCommonSelectCG::GetEntryCount(int c) const {
  if (c < 0 || c >= static_cast<int>(entryStarts_.size())) return 0;
  // One less than the number of starts, because the list ends with the picture count.
  return static_cast<int>(entryStarts_[static_cast<size_t>(c)].size()) - 1;
}

// Requires chara_ to be valid and e to be in [0, GetEntryCount(chara_)).
int CCommonSelectCG::EntryBegin(int e) const { return entryStarts_[static_cast<size_t>(chara_)][static_cast<size_t>(e)]; }

int CCommonSelectCG::EntryEnd(int e) const {
  return entryStarts_[static_cast<size_t>(chara_)][static_cast<size_t>(e) + 1];
}

// Reads the seen_ marks that Init fills in, and returns -1 when no picture of the entry is seen.
int CCommonSelectCG::FirstSeen(int e) const {
  for (int i = EntryBegin(e); i < EntryEnd(e); ++i)
    if (seen_[static_cast<size_t>(i)]) return i;
  return -1;
}

int CCommonSelectCG::Init() {
  // The pictures of the grid and the percentage: on the first entry, so a
  // game without a gallery never reads them.
  grid_->LoadPictures();
  pages_->LoadHeaderPictures();
  chara_ = cgList_ ? cgList_->GetCurrentChara() : 0;
  cg_ = cgList_ ? cgList_->GetCurrentCG() : 0;
  // A character or picture set outside the list by another screen is 0.
  if (chara_ < 0 || chara_ >= static_cast<int>(entryStarts_.size())) chara_ = 0;
  // The last start is the character's picture count. With no list it is 0, so the loops below
  // never read the list.
  const int count = entryStarts_[static_cast<size_t>(chara_)].back();
  if (cg_ < 0 || cg_ >= count) cg_ = 0;
  if (game_) {
    game_.sound->StopAllSound();
    game_.screen->ResetFrameTime();
  }
  const int entries = GetEntryCount(chara_);
  int entry = 0;
  // The page is the one holding the entry that contains cg_, divided by the cells per page.
  for (int e = 0; e < entries; ++e)
    if (EntryBegin(e) <= cg_ && cg_ < EntryEnd(e)) entry = e;
  pages_->Enter(entry / grid_->GetCells(), entries);
  // The seen marks must be filled before BuildPage, which reads them.
  seen_.assign(static_cast<size_t>(count), 0);
  int seen = 0;
  // Each mark is 1 or 0, so the marks add up to the seen count.
  for (int i = 0; i < count; ++i) seen += seen_[static_cast<size_t>(i)] = cgList_->IsCGSeen(chara_, i) ? 1 : 0;
  seenPercent_ = GalleryPercent(seen, count);
  BuildPage();
  pageButtons_.ReloadUpDownPicture();
  pageButtons_.ReloadBackPicture();
  pages_->Pick().Enter();
  if (pageButtons_.Control()) pageButtons_.Control()->Init();
  pageButtons_.SetBackPos();
  return -1;
}

void CCommonSelectCG::BuildPage() {
  const int entries = GetEntryCount(chara_);
  grid_->BuildPage([&](int k) {
    CGalleryGrid::CellInfo info;
    const int e = pages_->EntryOf(k);
    // Cells past the last entry stay at the default, empty CellInfo.
    if (e >= entries) return info;
    info.total = EntryEnd(e) - EntryBegin(e);
    for (int i = EntryBegin(e); i < EntryEnd(e); ++i) info.seen += seen_[static_cast<size_t>(i)];
    const int shown = FirstSeen(e);
    info.state = shown >= 0 ? CGalleryGrid::CellState::kSeen : CGalleryGrid::CellState::kUnseenShown;
    // The thumbnail comes from column 1 of the first seen picture's row, or of the entry's first
    // picture when none is seen.
    info.thumbnail = cgList_->GetCGName(chara_, shown >= 0 ? shown : EntryBegin(e), 1);
    return info;
  });
  pages_->DrawPagePicture(background_, [this] { PrintStatic(); });
}

void CCommonSelectCG::PrintStatic() {
  for (int k = 0; k < grid_->GetCells(); ++k) grid_->PrintCell(k);
  pages_->PrintHeader(chara_, seenPercent_);
}

int CCommonSelectCG::Calcu() {
  switch (pages_->Step(input_, mouse_, selectSound_, cgPianoSoundFlag_ != 0, game_.sound)) {
    // Opens the viewer on the selected entry's first seen picture. The current CG is left
    // unchanged when nothing in the entry is seen.
    case CGalleryPages::Frame::kOpen: {
      CGalleryPick& pick = pages_->Pick();
      const int shown = FirstSeen(pages_->EntryOf(pick.GetSelected()));
      pick.ClearSelected();
      if (cgList_ && shown >= 0) cgList_->SetCurrentCG(shown);
      if (game_) game_.screen->ResetFrameTime();
      return ExitToMode(modenumber::kPrintCG);
    }
    case CGalleryPages::Frame::kBack:
      return ExitToMode(parameter_);
    default:
      return -1;
  }
}

int CCommonSelectCG::Print() {
  const int full = CScreenBuffer::CheckFullRedraw();
  background_.Print(*this);
  // Without a back script the static parts are already in the page picture; with one they are
  // redrawn every frame.
  if (backScriptFlag_) PrintStatic();
  if (pageButtons_.Control()) pageButtons_.Control()->Print();
  CPicture* page = backScriptFlag_ ? nullptr : background_.Picture();
  for (int k = 0; k < grid_->GetCells(); ++k)
    if (grid_->GetState(k) == CGalleryGrid::CellState::kSeen) pages_->Pick().PrintSeenCell(*grid_, k, full, page);
  return -1;
}

int CCommonSelectCG::PrintEnterScreen() {
  // Clears the full-redraw flag before the entry frame is drawn.
  CScreenBuffer::SetFullRedraw(0);
  return Print();
}
