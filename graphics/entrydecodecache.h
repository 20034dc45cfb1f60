// One decode per picture file while a screen is entered. While a
// CEntryDecodeCache lives, CPicture::LoadDWQ notes each file it decodes (its
// path and keep256) with the picture it went into and a hash of that
// picture's pixels, mask and palette. A later load of the same file into
// another picture copies the noted picture instead of decoding the file
// again, but only while the noted picture still lives, still holds that
// name and hashes as it did after its decode: one that was drawn into,
// loaded anew or released since makes the load decode the file. Only
// pictures of at most kSharedBytes of pixels are noted (buttons, cursors,
// digits): hashing costs about twice a copy of the bytes, which a picture
// read once would pay for nothing, so a larger picture read twice in one
// entry is decoded twice. The notes
// end with the object (graphics/pictureloader.cpp). The mode flow keeps one
// for each change of mode; objects may nest, the newest taking the notes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CPicture;

class CEntryDecodeCache {
 public:
  CEntryDecodeCache();
  ~CEntryDecodeCache();
  CEntryDecodeCache(const CEntryDecodeCache&) = delete;
  CEntryDecodeCache& operator=(const CEntryDecodeCache&) = delete;

  // The pictures decoded while this object lives, by file.
  struct Note {
    std::string path;
    int keep256 = 0;
    const CPicture* picture = nullptr;
    uint64_t hash = 0;
  };

  static constexpr int64_t kSharedBytes = int64_t{256} << 10;
  // A picture of that many bytes of pixels is noted.
  static bool Shares(int64_t pixelBytes) { return pixelBytes <= kSharedBytes; }

  // The newest living object, or null.
  static CEntryDecodeCache* Current();
  // Notes that picture now holds the decoded file (replacing an older note).
  void Noted(const std::string& path, int keep256, const CPicture* picture, uint64_t hash);
  // The note of the file, or null.
  const Note* Find(const std::string& path, int keep256) const;
  // A picture being destroyed is dropped from every living object's notes.
  static void Forget(const CPicture* picture);

 private:
  CEntryDecodeCache* outer_;
  std::vector<Note> notes_;
};
