// CModeSaveChunks: the modes' share of the saved game, read and written
// over the mode flow and the message window's story words: the return mode
// and the story modes' words in the game status, the MESSAGE and CUTIN
// chunks of the story modes, the keyed flag table in the OMAKECLASS chunk
// and the modes' own EXT rows. It holds no state of its own: the game makes
// one over its parts wherever a save or a load hands the modes their share.
#pragma once

#include <cstddef>
#include <cstdint>

class CMessageWindowPart;
class CModeFlowPart;

class CModeSaveChunks {
 public:
  CModeSaveChunks(CModeFlowPart& modes, CMessageWindowPart& messageWindow)
      : modes_(modes), messageWindow_(messageWindow) {}

  // The game status (savedata/gamestatus.h): the return mode. The
  // print-message mode's line count and page code and the choice mode's
  // range and four words, once those modes exist, go into the message
  // window's story words first, which save them; a load hands the story
  // words back to those modes.
  void PutStatus(uint8_t* status);
  void GetStatus(const uint8_t* status);
  // The MESSAGE chunk: the choice texts when the player left from the
  // choice mode, else the print-message mode's lines (`chunk` a whole
  // chunk of `size` bytes; without the mode the entries stay zero). A
  // load gives the entries to both modes.
  void PutMessageChunk(uint8_t* chunk, size_t size) const;
  void GetMessageChunk(const uint8_t* chunk, size_t size);
  // The CUTIN chunk: the print-message mode's cut-in words and number.
  void PutCutinChunk(uint8_t* chunk, size_t size) const;
  void GetCutinChunk(const uint8_t* chunk, size_t size);
  // The OMAKECLASS chunk's body: the keyed flag table.
  void SaveKeyFlagTable(uint8_t* body, size_t size) const;
  void LoadKeyFlagTable(const uint8_t* body, size_t size);
  // Automatic EXT row `row` of mode `mode`, kept by the mode: false when
  // the mode is not made.
  bool SaveModeExtRow(int mode, uint8_t* chunk, size_t size, int row) const;
  bool LoadModeExtRow(int mode, const uint8_t* chunk, size_t size, int row) const;

 private:
  CModeFlowPart& modes_;
  CMessageWindowPart& messageWindow_;
};
