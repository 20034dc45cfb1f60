// CBackLogStore: every line the story showed, kept for the back log. A
// ring of 256 lines of which the newest 226 can be read; a line holds at
// most 254 bytes of text (with the text printer's '#' codes, cut on a whole
// character and ended by at least two NULs), a colour word (R << 16 |
// G << 8 | B) and a voice name of at most 14 bytes. A voice name names the
// line about to be added; the names of the slots a page of the log reaches
// past the newest line are cleared as lines come, so that a slot the ring
// comes back to shows no voice of an older round.
#pragma once

class CBackLogStore {
 public:
  static constexpr int kSlots = 256;
  static constexpr int kTextSize = 256;
  static constexpr int kMaxTextBytes = 254;
  static constexpr int kVoiceSize = 16;
  static constexpr int kMaxVoiceBytes = 14;
  static constexpr int kMaxReadable = 226;

  // Slot i of the ring, for any i.
  static int Wrap(int slot) { return slot & (kSlots - 1); }

  // The rows a page of the log shows (1..226): how far ahead of the newest
  // line the voice names are cleared.
  void SetPageRows(int rows) { pageRows_ = rows; }

  // A line in the colour (r, g, b); a null text is ignored.
  void AddLine(const char* text, int r, int g, int b);
  // The voice file name (null: none) of the line about to be added; the
  // names of the following lines are cleared.
  void SetVoice(const char* name);
  // The colour of the line linesBack before the next one (1: the last line
  // added); any count stays in the ring.
  void SetLineColor(int linesBack, int r, int g, int b);
  // The line linesBack before the next one (1: the last added); NULL past
  // the readable lines.
  const char* GetNewestLine(int linesBack) const;
  // No line readable, the next one into slot 0, no voice names.
  void Clear();

  const char* GetText(int slot) const { return texts_[Wrap(slot)]; }
  unsigned GetColor(int slot) const { return colors_[Wrap(slot)]; }
  const char* GetVoice(int slot) const { return voices_[Wrap(slot)]; }
  // The slot the next line goes into.
  int GetWriteIndex() const { return writeIndex_; }
  int GetReadableCount() const { return readable_; }

 private:
  char texts_[kSlots][kTextSize] = {};
  unsigned colors_[kSlots] = {};
  char voices_[kSlots][kVoiceSize] = {};
  int writeIndex_ = 0;
  int readable_ = 0;
  int pageRows_ = 15;
};
