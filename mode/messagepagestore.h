// CMessagePageStore: the lines of the message mode's page. It holds 64
// lines of at most 254 bytes of whole CP932 characters (each slot ends in
// at least two NULs), for each line the cells typed and the cells measured
// (-1 until the typing has measured it), and the 128 words of cut-in marks,
// two a line: the cut-in character and how many lines of its group run
// from this line on. The message mode enters the script's texts and types
// them; the store keeps what they leave and what a save holds of it.
#pragma once

#include <cstddef>
#include <string>

#include "modebase/moderoles.h"

class CMessagePageStore {
 public:
  static constexpr int kLines = 64;
  static constexpr int kLineSize = 256;
  static constexpr int kLineMax = 254;
  static constexpr int kMarkWords = CStoryMessageMode::kCutinWords;
  static_assert(kMarkWords == 2 * kLines, "two cut-in words a line");

  CMessagePageStore();

  // `length` bytes of `bytes` cut to a line's limit on a whole character.
  static std::string Cut(const char* bytes, size_t length);

  static bool Valid(int i) { return i >= 0 && i < kLines; }
  int GetCount() const { return count_; }
  // Line i (NULL outside 0..63).
  const char* GetLine(int i) const { return Valid(i) ? lines_[i] : nullptr; }
  // A saved line into slot i (0..63): at most 254 bytes up to the first
  // NUL, cut on a whole character.
  void SetLine(int i, const char* bytes, size_t size);
  // The count a save gives, held to 0..64; a cut-in group that reaches
  // past it is dropped.
  void SetSavedCount(int n);

  // --- Entering a page ---
  // A new page: no line held, every line's counts and marks cleared (the
  // texts stay until overwritten).
  void NewPage();
  // `line` (already cut) as a new line after the last; the store must not
  // be full. The slot it went into.
  const char* Append(const std::string& line);
  // `line` (already cut) joined to the last line held, the whole cut again
  // and measured at once. The last line.
  const char* JoinLast(const std::string& line);
  // The first line dropped and the others moved up by one.
  void DropFirst();
  // At most n lines held (the window's page limit).
  void Limit(int n);
  // The last `lines` lines held get the marks of cut-in character `chara`,
  // from the bottom up.
  void MarkLast(int lines, int chara);

  // --- Typing ---
  // Typing a continued page on: every line counts as typed as far as it
  // was measured (one not measured yet from its first cell), and the last
  // line is measured again.
  void ResumeTyping();
  int GetTyped(int i) const { return Valid(i) ? typed_[i] : 0; }
  int GetMeasured(int i) const { return Valid(i) ? total_[i] : -1; }
  // Line i typed to `typed` cells of `measured` (-1 not measured yet).
  void SetTyped(int i, int typed, int measured) {
    if (!Valid(i)) return;
    typed_[i] = typed;
    total_[i] = measured;
  }
  bool IsComplete(int i) const { return Valid(i) && total_[i] != -1 && typed_[i] >= total_[i]; }
  // The restored page is typed again from the start.
  void RestartTyping();

  // --- Cut-in marks ---
  // Word k (0 the character, 1 the group's lines) of line i; 0 outside.
  int GetMark(int i, int k) const { return Valid(i) && (k == 0 || k == 1) ? marks_[2 * i + k] : 0; }
  // The 128 words of the CUTIN chunk; LoadMarks drops marks that are
  // negative or run past the 64 lines.
  void SaveMarks(int* out) const;
  void LoadMarks(const int* in);

 private:
  void ClearLine(int i);

  char lines_[kLines][kLineSize] = {};
  int typed_[kLines] = {};
  int total_[kLines] = {};
  int marks_[kMarkWords] = {};
  int count_ = 0;
};
