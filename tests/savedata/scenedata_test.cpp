/*
 * Tests the scene table reader (CSceneDataFile), the gallery list built on it (CSceneList) and the
 * scene voice list (CSceneVoiceList). Each test first writes spt/scene.dat or mok/sceneVoice.xtx
 * into the test folder and then constructs the reader, because the readers load their file when
 * they are constructed. The tests then check counts, record positions and item values. A scene
 * counts as seen once CCommonSystemFile holds film flags for its script. The tests also check what
 * is reported on stderr or in a message box.
 */
#include "savedata/scenedata.h"

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "savedata/scenevoice.h"
#include "savedata_test.h"

namespace savedata_test {
namespace {

// Packs each value into four bytes with PutWord at offset 4*i, so the byte order is PutWord's. For
// example, {1, 2} gives an 8-byte string.
std::string Words(const std::vector<int32_t>& values) {
  std::string out(values.size() * 4, '\0');
  for (size_t i = 0; i < values.size(); ++i) PutWord(&out, 4 * i, values[i]);
  return out;
}

// A scene.dat of the given words after the size word, which is filled in.
std::string SceneFile(std::vector<int32_t> body) {
  // The size is taken before the insert, and it counts the size word itself. For example, a 5-word
  // body gets the size word 4*(5+1) = 24.
  body.insert(body.begin(), static_cast<int32_t>(4 * (body.size() + 1)));
  return Words(body);
}

// sys_ is the shared system file whose film flags decide whether a scene is seen. Tests that need
// fresh flags for each case build their own instead.
class SceneDataTest : public SaveDataTest {
 protected:
  void WriteScenes(const std::string& bytes) const { Dir().Write("spt/scene.dat", bytes); }
  // Characters of one-item scenes; the items of character c are film script
  // 10 + c, indexes 0, 1, 2...
  void WriteOneItemScenes(const std::vector<int>& scenesPerChara) const {
    // Each scene record is {script 10+c, item count 1, item word s+1}, and item word s+1 reads
    // back as item index s. For example, {2} gives the body {1, 2, 10, 1, 1, 10, 1, 2}.
    std::vector<int32_t> body = {static_cast<int32_t>(scenesPerChara.size())};
    for (size_t c = 0; c < scenesPerChara.size(); ++c) {
      body.push_back(scenesPerChara[c]);
      for (int s = 0; s < scenesPerChara[c]; ++s) {
        body.insert(body.end(), {static_cast<int32_t>(10 + c), 1, s + 1});
      }
    }
    WriteScenes(SceneFile(body));
  }

  CCommonSystemFile sys_;
};

// With no file, a box is shown right at construction. The table then holds one character with one
// scene: script 2, a single item 0, and its record at word 3.
TEST_F(SceneDataTest, AMissingTableShowsABoxAndHoldsOneScene) {
  CSceneDataFile data;
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "spt\\scene.dat" + testsupport::Sjis("がみつからにゃいよ"));
  EXPECT_EQ(boxes[0].caption, "ERROR");
  EXPECT_EQ(boxes[0].style, MB_OK);

  EXPECT_EQ(data.GetCharaCount(), 1);
  EXPECT_EQ(data.GetSceneCount(0), 1);
  EXPECT_EQ(data.GetSceneScript(0, 0), 2);
  EXPECT_EQ(data.GetItemCount(0, 0), 1);
  EXPECT_EQ(data.GetItem(0, 0, 0), 0);
  EXPECT_EQ(data.GetRecordIndex(0, 0), 3);
  EXPECT_EQ(data.IsSceneMarked(0, 0), 0);

  CSceneList list(&sys_, &data);
  EXPECT_EQ(list.IsSceneSeen(0, 0), 0);
  // Film flag (2, 0) covers the one default item, so the only scene becomes seen and the total is
  // 100%.
  sys_.SetFilmFlag(2, 0);
  EXPECT_EQ(list.IsSceneSeen(0, 0), 1);
  EXPECT_EQ(list.GetTotalSeenPercent(), 100);
}

// Record positions are counted in words. Word 0 is the size, word 1 the character count and word 2
// the scene count. The first record starts at 3, and each record takes 2 + its item count words,
// giving 3, then 7, then 11. Word 15 is character 1's scene count, so its record is at 16.
// GetWord(0) is 18 words * 4 = 72.
TEST_F(SceneDataTest, ReadsCharactersScenesAndItems) {
  WriteScenes(SceneFile({
      2,             // characters
      3,             // character 0: three scenes
      5, 2, 1, 2,    //   script 5, items 0 and 1
      -6, 2, -3, 4,  //   marked script 6; item 2 does not count
      7, 2, -1, -2,  //   no item counts
      1,             // character 1: one scene
      -8, 0,         //   marked, no items
  }));
  CSceneDataFile data;
  EXPECT_TRUE(Boxes().empty());
  ASSERT_EQ(data.GetCharaCount(), 2);
  EXPECT_EQ(data.GetSceneCount(0), 3);
  EXPECT_EQ(data.GetSceneCount(1), 1);
  EXPECT_EQ(data.GetSceneCount(2), 0);
  EXPECT_EQ(data.GetSceneCount(-1), 0);
  EXPECT_EQ(data.GetMarkedSceneCount(0), 1);
  EXPECT_EQ(data.GetMarkedSceneCount(1), 1);
  EXPECT_EQ(data.GetRecordIndex(0, 0), 3);
  EXPECT_EQ(data.GetRecordIndex(0, 1), 7);
  EXPECT_EQ(data.GetRecordIndex(0, 2), 11);
  EXPECT_EQ(data.GetRecordIndex(1, 0), 16);
  EXPECT_EQ(data.GetSceneScript(0, 1), 6);
  EXPECT_EQ(data.IsSceneMarked(0, 1), 1);
  EXPECT_EQ(data.IsSceneMarked(0, 0), 0);
  EXPECT_EQ(data.GetItemCount(0, 1), 2);
  // GetItem turns the negative word -3 into item 2, while GetItemOrNone gives -1 for it. Word 4
  // gives 3 in both.
  EXPECT_EQ(data.GetItem(0, 1, 0), 2);
  EXPECT_EQ(data.GetItemOrNone(0, 1, 0), -1);
  EXPECT_EQ(data.GetItemOrNone(0, 1, 1), 3);
  EXPECT_EQ(data.GetWord(0), 72);

  CSceneList list(&sys_, &data);
  EXPECT_EQ(list.GetCharaCount(), 2);
  EXPECT_EQ(list.IsSceneSeen(0, 2), 1);  // all items negative
  EXPECT_EQ(list.IsSceneSeen(1, 0), 1);  // no items
  EXPECT_EQ(list.IsSceneSeen(0, 0), 0);
  // Scene 0's items are 0 and 1, and flag (5, 0) alone leaves it unseen. It counts as seen only
  // once every counting item is flagged.
  sys_.SetFilmFlag(5, 0);
  EXPECT_EQ(list.IsSceneSeen(0, 0), 0);
  sys_.SetFilmFlag(5, 1);
  EXPECT_EQ(list.IsSceneSeen(0, 0), 1);
  sys_.SetFilmFlag(6, 3);
  EXPECT_EQ(list.IsSceneSeen(0, 1), 1);
  EXPECT_EQ(list.IsSceneSeen(0, 3), 0);
  EXPECT_EQ(list.IsSceneSeen(5, 0), 0);
  EXPECT_EQ(list.GetMarkedSceneCount(0), 1);
  EXPECT_EQ(list.IsSceneMarked(0, 1), 1);
}

// Percentages are truncated, not rounded: 1 of 3 gives 33 and 199 of 200 gives 99. Each case uses
// its own system file so that flags do not carry over.
TEST_F(SceneDataTest, SeenPercentages) {
  struct Case {
    int scenes, seen, percent;
  };
  const Case cases[] = {{3, 1, 33}, {200, 199, 99}, {200, 1, 1}, {200, 0, 0}, {4, 4, 100}};
  for (const Case& c : cases) {
    WriteOneItemScenes({c.scenes});
    CSceneDataFile data;
    CCommonSystemFile sys;
    for (int s = 0; s < c.seen; ++s) sys.SetFilmFlag(10, s);
    CSceneList list(&sys, &data);
    EXPECT_EQ(list.GetSeenPercent(0), c.percent) << c.seen << " of " << c.scenes;
    EXPECT_EQ(list.GetTotalSeenPercent(), c.percent) << c.seen << " of " << c.scenes;
  }

  // Over all characters: 1 of 2 and 0 of 3 scenes seen.
  WriteOneItemScenes({2, 3});
  CSceneDataFile data;
  // Only character 0's item 1 is flagged, so the total is 1 seen of 5 scenes, which is 20%.
  sys_.SetFilmFlag(10, 1);
  CSceneList list(&sys_, &data);
  EXPECT_EQ(list.GetSeenPercent(0), 50);
  EXPECT_EQ(list.GetSeenPercent(1), 0);
  EXPECT_EQ(list.GetTotalSeenPercent(), 20);
}

TEST_F(SceneDataTest, WithoutSceneDataTheListActsAsOneUnseenScene) {
  // A null table makes the list act as one unmarked, unseen scene. With nothing to walk, NextItem
  // returns -1.
  CSceneList list(&sys_, nullptr);
  EXPECT_EQ(list.GetCharaCount(), 1);
  EXPECT_EQ(list.GetSceneCount(0), 1);
  EXPECT_EQ(list.GetMarkedSceneCount(0), 0);
  EXPECT_EQ(list.IsSceneMarked(0, 0), 0);
  EXPECT_EQ(list.IsSceneSeen(0, 0), 0);
  EXPECT_EQ(list.GetSeenPercent(0), 0);
  EXPECT_EQ(list.GetTotalSeenPercent(), 0);
  EXPECT_EQ(list.NextItem(), -1);
}

TEST_F(SceneDataTest, NextItemAdvancesFirstAndStopsAtTheEnd) {
  // This file has one character with two scenes: script 3 with item word 9, and script 4 with item
  // words 5, -6, 7.
  WriteScenes(SceneFile({1, 2, 3, 1, 9, 4, 3, 5, -6, 7}));
  CSceneDataFile data;
  CSceneList list(&sys_, &data);
  EXPECT_EQ(list.SetCurrentChara(0)->SetCurrentScene(1), &list);
  list.SetItemCursor(0);  // item 0 is where the replay starts
  // NextItem moves the cursor before reading, so it returns item 1 (word -6, giving 5) and then
  // item 2 (word 7, giving 6). Past the end it returns -1 and leaves the cursor at the item count,
  // 3.
  EXPECT_EQ(list.NextItem(), 5);
  EXPECT_EQ(list.NextItem(), 6);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list.NextItem(), -1);
  EXPECT_EQ(list.GetItemCursor(), 3);
}

TEST_F(SceneDataTest, TheWalkUsesOnlyTheWordsRead) {
  // A size word below 4 stands for 16000 bytes; the file gives fewer, and a
  // character count far beyond what follows reaches only what is there.
  WriteScenes(Words({0, 1000000, 1, 4, 1, 7}));
  {
    CSceneDataFile data;
    // The table is taken as 16000 bytes (4000 words), and words past the file's 24 bytes read as
    // 0, up to word 3999. The character count of 1000000 is cut to the one character whose record
    // (script 4, one item word 7) fits.
    EXPECT_EQ(data.GetWord(0), 16000);
    EXPECT_EQ(data.GetCharaCount(), 1);
    EXPECT_EQ(data.GetSceneCount(0), 1);
    EXPECT_EQ(data.GetItem(0, 0, 0), 6);
    EXPECT_EQ(data.GetWord(6), 0);
    EXPECT_EQ(data.GetWord(3999), 0);
  }
  // Words after the stated size are not part of the table.
  WriteScenes(Words({24, 1, 2, 4, 0, 5, 0}));
  {
    CSceneDataFile data;
    // The size word 24 covers six words, so the seventh word is outside the table and reads as 0.
    EXPECT_EQ(data.GetSceneCount(0), 1);
    EXPECT_EQ(data.GetWord(6), 0);
  }
  // A record that runs past the words read ends the walk before it.
  WriteScenes(SceneFile({2, 2, 3, 1, 1, 4, 5, 1, 2, 3}));
  {
    CSceneDataFile data;
    // Character 0's second record (script 4) claims 5 items, but only 3 words follow it, so the
    // walk ends before that record. Only one character with one scene remains.
    EXPECT_EQ(data.GetCharaCount(), 1);
    EXPECT_EQ(data.GetSceneCount(0), 1);
    EXPECT_EQ(data.GetItemCount(0, 1), 0);
  }
  // An empty file, a negative item count and a negative character count.
  for (const std::string& bytes :
       {std::string(), std::string("\x01\x02", 2), SceneFile({1, 1, 2, -1, 5}), SceneFile({-1, 1, 2, 0})}) {
    // Every case here loads zero scenes. None of them shows a box, since the box is only for a
    // missing file.
    WriteScenes(bytes);
    CSceneDataFile data;
    EXPECT_EQ(data.GetSceneCount(0), 0);
    EXPECT_TRUE(Boxes().empty());
  }
}

// A damaged table is read as far as it goes, and the game says on stderr
// what is wrong with it; a sound one is read quietly.
TEST_F(SceneDataTest, ADamagedTableIsToldOnStderr) {
  const std::string head = "spt\\scene.dat: the scene table is damaged: ";
  const std::string tail = "; the gallery shows what can be read of it";
  struct Case {
    const char* name;
    std::string bytes;
    std::string problem;  // "" for a sound table
  };
  const Case cases[] = {
      {"sound", SceneFile({1, 1, 2, 1, 1}), ""},
      {"empty", "", "its first word (0) is not the table's size in bytes (the file has 0)"},
      {"a size word below 4", Words({3, 1, 1, 2, 1, 1}), "its first word (3) is not the table's size in bytes (the file has 24)"},
      {"cut short", Words({40, 1, 1, 2, 1, 1}), "its first word says the table has 40 bytes, but the file has 24"},
      {"a scene that does not fit", SceneFile({1, 2, 2, 1, 1}),
       "scene 2 of character 1 does not fit in the table (character 1 counts 2 scenes)"},
      {"fewer characters than counted", SceneFile({3, 1, 2, 1, 1}), "it counts 3 characters but holds 1"},
      {"a negative character count", SceneFile({-1, 1, 2, 0}), "it counts -1 characters"},
      {"words after the last scene", SceneFile({1, 1, 2, 1, 1, 9}), "it holds 1 words after its last scene"},
  };
  // Each problem is printed once, as head + problem + tail. A sound table gives an empty
  // GetProblem and prints nothing. No case shows a box.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteScenes(c.bytes);
    host_->ClearErrorLines();
    CSceneDataFile data;
    EXPECT_EQ(data.GetProblem(), c.problem);
    const std::vector<std::string> expected =
        c.problem.empty() ? std::vector<std::string>{} : std::vector<std::string>{head + c.problem + tail};
    EXPECT_EQ(host_->ErrorLines(), expected);
    EXPECT_TRUE(Boxes().empty());
  }
}

// The size word bounds what is read: a file larger than it can count is
// refused from its size alone, and a size word far past the file's end
// reads what the file holds, no more.
TEST_F(SceneDataTest, TheSizesBoundWhatIsRead) {
  const std::string head = "spt\\scene.dat: the scene table is damaged: ";
  WriteScenes(SceneFile({1, 1, 2, 1, 1}));
  // The file is resized to 3 GiB, which is 3221225472 bytes. It is refused from its size before
  // any word is read, yet IsLoaded still reports 1 with no characters.
  std::filesystem::resize_file(Dir() / "spt/scene.dat", 3221225472LL);
  host_->ClearErrorLines();
  {
    CSceneDataFile data;
    EXPECT_EQ(data.IsLoaded(), 1);
    EXPECT_EQ(data.GetCharaCount(), 0);
    EXPECT_EQ(host_->ErrorLines(),
              std::vector<std::string>{head + "the file has 3221225472 bytes, more than its first word (a 32-bit size) "
                                              "can count; none of it is read, and the gallery shows no scenes"});
  }
  // 0x7FFFFFF0 is the size 2147483632. Only the file's 24 bytes are read, so word 6 reads as 0.
  WriteScenes(Words({0x7FFFFFF0, 1, 1, 2, 1, 1}));
  host_->ClearErrorLines();
  CSceneDataFile data;
  EXPECT_EQ(data.GetCharaCount(), 1);
  EXPECT_EQ(data.GetSceneScript(0, 0), 2);
  EXPECT_EQ(data.GetWord(6), 0);
  EXPECT_EQ(host_->ErrorLines(),
            std::vector<std::string>{head + "its first word says the table has 2147483632 bytes, but the file has 24"
                                            "; the gallery shows what can be read of it"});
  EXPECT_TRUE(Boxes().empty());
}

// Every record the reader accepts lies inside the words of the file.
TEST_F(SceneDataTest, DamagedTablesLoadSafely) {
  // The inputs are every prefix of a sound table, plus 300 random word lists. Their words run from
  // -2 to 6, so counts are often negative or overlong, and half of them get a random first word.
  const std::string sound = SceneFile({2, 2, 3, 2, 1, 2, -4, 1, -5, 1, 6, 0});
  std::vector<std::string> inputs;
  for (size_t n = 0; n <= sound.size(); ++n) inputs.push_back(sound.substr(0, n));
  std::mt19937 random(7);
  for (int i = 0; i < 300; ++i) {
    std::vector<int32_t> words(random() % 24);
    for (int32_t& w : words) w = static_cast<int32_t>(random() % 9) - 2;
    if (!words.empty() && random() % 2) words[0] = static_cast<int32_t>(random());
    inputs.push_back(Words(words));
  }
  for (const std::string& input : inputs) {
    WriteScenes(input);
    CSceneDataFile data;
    CSceneList list(&sys_, &data);
    const int fileWords = static_cast<int>(input.size() / 4);
    for (int c = 0; c < data.GetCharaCount(); ++c) {
      EXPECT_LE(data.GetMarkedSceneCount(c), data.GetSceneCount(c));
      for (int s = 0; s < data.GetSceneCount(c); ++s) {
        const int record = data.GetRecordIndex(c, s);
        const int items = data.GetItemCount(c, s);
        ASSERT_GE(items, 0);
        // A record is its script word, then its count word, then its items. So record + 2 + items
        // must not pass the number of whole words in the input.
        ASSERT_LE(record + 2 + items, fileWords);
        for (int i = 0; i < items; ++i) {
          const int32_t v = data.GetWord(record + 2 + i);
          EXPECT_EQ(data.GetItemOrNone(c, s, i), v < 0 ? -1 : v - 1);
        }
        // The result is not checked; the call walks every accepted record through the list.
        list.IsSceneSeen(c, s);
      }
      const int percent = list.GetSeenPercent(c);
      EXPECT_TRUE(percent >= 0 && percent <= 100);
    }
  }
}

class SceneVoiceTest : public SaveDataTest {
 protected:
  void WriteVoices(const std::string& text) const { Dir().Write("mok/sceneVoice.xtx", text); }
};

TEST_F(SceneVoiceTest, SectionsEntriesVoicesTextsAndFlags) {
  // The file uses sections in "[...]" and entries beginning "@". An entry's tokens are its
  // picture, its voice, its texts and "#n" flags. Only n from 0 to 31 sets a bit, so #32, #-1 and
  // #x add nothing.
  WriteVoices(
      "#4 loose\r\n"
      "[chara1]\r\n"
      "@sc01 v001 line1 line2 #3 #32 #-1 #x\r\n"
      "@sc02 !novoice #0 #31\r\n"
      "[chara2]\r\n"
      "@sc03\r\n"
      "[chara3]\r\n"
      "@sc04 v4 t1 t2 t3\r\n");
  CSceneVoiceList list;
  EXPECT_EQ(list.IsLoaded(), 1);
  ASSERT_EQ(list.GetSectionCount(), 3);
  EXPECT_EQ(list.GetSceneCount(0), 2);
  EXPECT_EQ(list.GetValue(1), 1);
  EXPECT_EQ(list.GetSceneCount(3), 0);

  // The entry length counts tokens, including the picture and the flags. For example, "@sc01 v001
  // line1 line2 #3 #32 #-1 #x" gives 8.
  EXPECT_EQ(list.GetEntryLength(0, 0), 8);
  EXPECT_STREQ(list.GetScenePictureName(0, 0), "sc01");
  EXPECT_STREQ(list.GetSceneVoice(0, 0), "v001");
  EXPECT_STREQ(list.GetSceneText(0, 0, 0), "line1");
  EXPECT_STREQ(list.GetSceneText(0, 0, 1), "line2");
  // Text indexes start after the voice, so index 2 is the "#3" token. Flag tokens give no text.
  EXPECT_EQ(list.GetSceneText(0, 0, 2), nullptr);  // flag tokens, used or not
  EXPECT_EQ(list.GetSceneText(0, 0, 5), nullptr);
  EXPECT_EQ(list.GetSceneText(0, 0, 6), nullptr);
  EXPECT_EQ(list.GetSceneText(0, 0, -1), nullptr);
  EXPECT_EQ(list.GetSceneFlags(0, 0), 1u << 3);

  // The next section's '[' is not part of the entry before it.
  EXPECT_EQ(list.GetEntryLength(0, 1), 4);
  // The "!novoice" voice token makes GetSceneVoice return null. Its flags #0 and #31 set bits 0
  // and 31.
  EXPECT_EQ(list.GetSceneVoice(0, 1), nullptr);
  EXPECT_EQ(list.GetSceneFlags(0, 1), 1u | 1u << 31);

  // Only the entry mark: no voice and no text.
  EXPECT_EQ(list.GetEntryLength(1, 0), 1);
  EXPECT_STREQ(list.GetScenePictureName(1, 0), "sc03");
  EXPECT_EQ(list.GetSceneVoice(1, 0), nullptr);
  EXPECT_EQ(list.GetSceneText(1, 0, 0), nullptr);

  // The last entry takes every remaining token.
  EXPECT_EQ(list.GetEntryLength(2, 0), 5);
  EXPECT_STREQ(list.GetSceneText(2, 0, 2), "t3");
  EXPECT_EQ(list.GetScenePictureName(2, 1), nullptr);
}

TEST_F(SceneVoiceTest, AMissingListIsEmptyAndQuiet) {
  CSceneVoiceList list;
  EXPECT_EQ(list.IsLoaded(), 0);
  EXPECT_EQ(list.GetSectionCount(), 0);
  EXPECT_EQ(list.GetSceneCount(0), 0);
  EXPECT_EQ(list.GetScenePictureName(0, 0), nullptr);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SceneVoiceTest, TablesStopAt99SectionsAnd999Entries) {
  std::string text;
  // This builds 120 sections of 12 entries each. Reading stops at 99 sections and at 999 entries
  // in all.
  for (int c = 0; c < 120; ++c) {
    text += "[c]\r\n";
    for (int s = 0; s < 12; ++s) text += "@p" + std::to_string(c) + "_" + std::to_string(s) + " v\r\n";
  }
  WriteVoices(text);
  CSceneVoiceList list;
  EXPECT_EQ(list.GetSectionCount(), 99);
  int entries = 0;
  for (int c = 0; c < 99; ++c) entries += list.GetSceneCount(c);
  EXPECT_EQ(entries, 999);
  // 999 = 83*12 + 3, so section 83 gets only 3 entries and later sections are empty. Entry p83_2
  // keeps both of its tokens, so its length is 2.
  EXPECT_EQ(list.GetSceneCount(83), 3);
  EXPECT_EQ(list.GetSceneCount(84), 0);
  EXPECT_STREQ(list.GetScenePictureName(83, 2), "p83_2");
  EXPECT_EQ(list.GetEntryLength(83, 2), 2);
}

}  // namespace
}  // namespace savedata_test
