// CSlotDisplay: one save slot as the load and save screens draw it. It owns
// the slot's file (CCommonDataFile, savedata/savedatafile.h), which reads,
// writes and peeks at "data<slot>.sav", and draws what the last peek found
// with the game's save-slot layout ("dataFile", savedata/datafilesetup.h):
// the thumbnail, the save time, the in-game date, the numbers, the comment
// and status lines, the version marks, the damaged line and the cursors.
// The layout values are copied when the display is made; pictures and
// printers stay the layout's.
#pragma once

#include <cstdint>
#include <memory>

#include "savedata/datafilesetup.h"
#include "savedata/gamestatus.h"
#include "savedata/savedatafile.h"
#include "services/roleset.h"

class CScreenServices;
class CTextServices;
class CPicture;

// The frame of a slot cursor animation: the cell shown, the cell faded
// into and the weight of the first in percent.
struct SlotCursorFrame {
  int pattern = 0, next = 0, blend = 100;
};

class CSlotDisplay {
 public:
  // The roles the display and its file call.
  using Roles = RoleSet<role::Saves, role::Screen, role::Text, role::Variables>;

  // A slot display at (x, y): copies the game's save-slot layout (its
  // defaults when the game has none) and borrows the screen's back picture
  // (may be null).
  CSlotDisplay(const Roles& game, int x, int y, CPicture* backPicture);
  ~CSlotDisplay();
  CSlotDisplay(const CSlotDisplay&) = delete;
  CSlotDisplay& operator=(const CSlotDisplay&) = delete;

  // The slot's file: what Peek, Load and Save found and wrote.
  CCommonDataFile& File() { return file_; }
  const CCommonDataFile& File() const { return file_; }
  // The file's buffers and the thumbnail picture freed.
  void Release();

  // データが壊れています ("the data is damaged"), CP932; a one-byte game
  // ("codeByte,1"), which reads text byte by byte, draws kDamagedTextOneByte.
  static constexpr char kDamagedText[] =
      "\x83\x66\x81\x5b\x83\x5e\x82\xaa\x89\xf3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb7";
  static constexpr char kDamagedTextOneByte[] = "The data is damaged";

  // Draws the slot and adds its area to the update rectangles. cursorState
  // 0 none, 1 save cursor, 2 load cursor, 3 overwrite cursor; mode the
  // blink value (0 none); slotLabel the number of the "number" printer
  // (drawn when >= 0); loadOrSave non-zero on the save screen; lastSaved > 0
  // draws the last-saved animation. A slot whose file is damaged shows the
  // layout's bad mark, or kDamagedText where the layout has no bad-mark
  // picture.
  void Print(int cursorState, int mode, int slotLabel, int loadOrSave, int lastSaved);
  // 1 when (x, y) lies in the slot's area.
  int HitTest(int x, int y);
  // The six cursor counters back to 0.
  void ResetAnime();
  // Cursor animation i (0..2 save, load, overwrite; 3..5 the same while
  // blinking): one step, and its frame.
  void AdvanceAnime(int i);
  SlotCursorFrame CalcuAnimeFrame(int i) const;
  int64_t GetAnimeCounter(int i) const { return i >= 0 && i < kAnimeCount ? anime_[i] : 0; }
  // The game's quick-load and quick-save switches, handed in by the screen.
  void SetQuickEnable(int load, int save) {
    quickLoadEnable_ = load;
    quickSaveEnable_ = save;
  }
  int GetPrintX() const { return x_; }
  int GetPrintY() const { return y_; }
  const SlotLayoutValues& GetLayout() const { return layout_; }

  // The cursor rules: with n patterns and speed s (at least 1) a pass is n
  // steps, 2n - 2 for the back-and-forth types; the once types stop at its
  // end, the others wrap; nothing moves with n <= 1.
  static int64_t StepCursor(const SlotCursorAnime& anime, int64_t counter);
  static SlotCursorFrame CursorFrame(const SlotCursorAnime& anime, int64_t counter);

 private:
  static constexpr int kAnimeCount = 6;
  // Where the peeked record holds what the display shows.
  static constexpr int kCommentOffset = gamestatus::kStatusExtraOffset;
  static constexpr int kCommentSize = gamestatus::kStatusExtraRoom + 2;
  static constexpr int kSpecialNumberOffset = 4 * gamestatus::kSpecialNumber;
  static constexpr int kSaveTimeOffset = 4 * gamestatus::kSaveTime;
  const SlotCursorAnime& CursorAnime(int i) const;
  void PrintThumbnail(int x, int y);
  void PrintSaveTime(int x, int y);
  void PrintGameDate(int x, int y);
  void PrintExtraPicture(int x, int y, int special);
  void PrintTexts(int x, int y);
  void PrintMark(int x, int y);
  void PrintDamagedLine(int x, int y);
  void PrintCursor(int x, int y, int cursorState, int mode);

  CCommonDataFile file_;
  // The screen the slot is drawn on and its text printer (null: none).
  CScreenServices* screen_;
  CTextServices* text_;
  int x_ = 0, y_ = 0;
  CPicture* back_ = nullptr;
  const CDataFileSetup* setup_ = nullptr;
  SlotLayoutValues layout_;
  int64_t anime_[kAnimeCount] = {};
  int quickLoadEnable_ = 0, quickSaveEnable_ = 0;
  int yearVar_ = -1, dateVar_ = -1;
  // The peeked thumbnail as a picture, made again when the file's
  // thumbnail changed since (its serial).
  std::unique_ptr<CPicture> thumbnailPicture_;
  uint32_t pictureSerial_ = 0;
};
