// The screen-picture table (modebase/picturekeys.h, setup/
// systempictures.h) is complete from both sides: the game is made with
// every mode switched on and every list empty, each mode row's screen is
// made (the rows the start-up set leaves out by hand) and entered, and the
// system pictures the loader is asked for are compared with the table.
// Every name asked for is a row's default (or a default with its number),
// and every row a screen asks for whenever it is set up is asked for on
// entry. A screen that loads a picture past the table fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/modeflowpart.h"
#include "game_test.h"
#include "graphics/loadobserver.h"
#include "minigame/allminigame.h"
#include "mode/config.h"
#include "modebase/modenames.h"
#include "modebase/moderows.h"
#include "modebase/picturekeys.h"
#include "setup/systempictures.h"
#include "startup_game.h"

namespace game_test {
namespace {

using picturekeys::PictureKey;
using picturekeys::Suffix;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The list whose picture rows a mode reads: its row's list, but the second
// place selection reads "SelectPlace2" by the first's rows.
std::string PictureList(const modenumber::ModeRow& row) {
  if (row.number == modenumber::kSelectPlace2) return modenumber::FindRow(modenumber::kSelectPlace)->list;
  return row.list;
}

// Whether a row stands for `name` (without "sys\"): its default, or its
// default with one of its numbers.
bool Names(const PictureKey& row, const std::string& name) {
  if (!row.defaultName) return false;
  const std::string base = Lower(row.defaultName);
  const std::string lower = Lower(name);
  if (row.suffix == Suffix::kNone) return lower == base;
  if (!lower.starts_with(base) || lower.size() == base.size()) return false;
  const std::string rest = lower.substr(base.size());
  if (row.suffix == Suffix::kAtPlay)
    return std::all_of(rest.begin(), rest.end(), [](unsigned char c) { return std::isdigit(c) || c == '_'; });
  return std::all_of(rest.begin(), rest.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Whether a condition holds over an empty list.
bool HoldsByDefault(const picturekeys::When& when) {
  if (!when.key) return true;
  return when.whenValue == picturekeys::kNonZero ? when.whenDefault != 0 : when.whenDefault == when.whenValue;
}

// The name a row asks for first on entry over an empty list; empty when
// the row is not asked for whenever its screen is set up.
std::string FirstNameByDefault(const PictureKey& row) {
  if (row.need != picturekeys::Need::kRequired || !row.defaultName || row.suffix == Suffix::kAtPlay) return "";
  if (!HoldsByDefault(row.when) || !HoldsByDefault(row.also) || !HoldsByDefault(row.plainWhile)) return "";
  return picturekeys::SuffixedName(row.defaultName, row.suffix, 1);
}

// The system pictures asked for, without "sys\" (others are the scripts').
struct Heard {
  std::set<std::string> names;
  static void Note(void* data, const char* name, const char*) {
    std::string text = name;
    if (text.size() > 4 && Lower(text.substr(0, 4)) == "sys\\") static_cast<Heard*>(data)->names.insert(text.substr(4));
  }
};

// The names being heard, by the picture loader's watcher and by the
// screen's shared system pictures (a name loaded once before is served
// from the screen's own table without a load).
Heard* g_heard = nullptr;

void Listen(Heard* heard) {
  g_heard = heard;
  SetPictureAskObserver(heard ? Heard::Note : nullptr, heard);
}

class HeardScreen : public testsupport::GamePicturesScreen {
 public:
  using GamePicturesScreen::GamePicturesScreen;
  CPicture* LoadSystemPicture(const char* name, int flag) override {
    if (g_heard && name) g_heard->names.insert(name);
    return GamePicturesScreen::LoadSystemPicture(name, flag);
  }
};

// The start-up game whose screen loads the system pictures as the game's
// does.
class PicturesGame : public startup_test::StartupGame {
 public:
  explicit PicturesGame(platform::HeadlessBackend& host)
      : StartupGame(host, [this](GameParts& p) { p.screen = std::make_unique<HeardScreen>(p, *this); }) {}
};

bool InTable(const std::string& name, const char* list) {
  for (const PictureKey& row : picturekeys::kPictureKeys)
    if ((!list || Lower(row.list) == Lower(list)) && Names(row, name)) return true;
  for (const PictureKey& row : picturekeys::kPartPictureKeys)
    if (Names(row, name)) return true;
  return false;
}

// Every list a part made with the game reads its pictures' keys from.
std::vector<const char*> PartLists() {
  std::set<std::string> seen;
  std::vector<const char*> lists;
  for (const PictureKey& row : picturekeys::kPartPictureKeys)
    if (row.list && seen.insert(row.list).second) lists.push_back(row.list);
  return lists;
}

// Rows a screen asks for whenever it is set up, but only once the player
// gets there: the given name's dialog when the family name is done, a
// card's seat when the card is first drawn.
bool AskedLater(const PictureKey& row) {
  const std::string list = row.list, key = row.key;
  return (list == "nameInput" && key == picturekeys::kNameGivenDialog.key) ||
         (list == "cardSystem" && key == picturekeys::kCardSeat.key);
}

TEST_F(GameTest, EveryScreenAsksForItsPicturesThroughTheTable) {
  Pairs game;
  for (const modenumber::ModeRow& row : modenumber::kModeRows) {
    game.push_back({std::string(row.name) + "IsDefault", "1"});
    if (row.list) WriteList(row.list, {});
  }
  WriteList("game", game);
  for (const char* part : PartLists()) WriteList(part, {});

  // What the game and its modes ask for while they are made: a screen that
  // loads a picture when it is made counts as asking for it.
  Heard made;
  Listen(&made);
  PicturesGame g(*host_);
  // The rows the start-up set leaves out, made by hand.
  for (const modenumber::ModeRow& row : modenumber::kModeRows) {
    if (row.maker == modenumber::Maker::kFactory && row.created.first == 0) {
      EXPECT_EQ(g.Modes().CreateMode(row.number), 1);
    }
  }
  Listen(nullptr);
  for (const std::string& name : made.names)
    EXPECT_TRUE(InTable(name, nullptr)) << "asked for sys\\" << name << " past the table while the game is made";

  std::set<std::string> asked = made.names;
  for (const modenumber::ModeRow& row : modenumber::kModeRows) {
    if (row.maker != modenumber::Maker::kFactory) continue;
    const int n = row.number;
    SCOPED_TRACE(std::to_string(n) + " " + row.name);
    ASSERT_NE(g.Modes().GetMode(n), nullptr) << "a row with a screen the game did not make";
    const std::string list = PictureList(row);
    Heard heard;
    Listen(&heard);
    g.Modes().SetNextMode(n);
    g.Modes().ChangeMode();
    Listen(nullptr);
    ASSERT_EQ(g.Modes().GetCurrentMode(), n);
    asked.insert(heard.names.begin(), heard.names.end());
    for (const std::string& name : heard.names)
      EXPECT_TRUE(InTable(name, list.c_str())) << "asked for sys\\" << name << " past the table";
    for (const PictureKey& key : picturekeys::kPictureKeys) {
      if (Lower(key.list) != Lower(list)) continue;
      const std::string first = FirstNameByDefault(key);
      if (first.empty() || AskedLater(key)) continue;
      EXPECT_TRUE(heard.names.count(first) || made.names.count(first))
          << key.key << ": sys\\" << first << " not asked for";
    }
  }
  // The parts' rows asked for whenever their part is made (the notice only
  // when the game's floating buttons ask for one, "noticeFlag").
  for (const PictureKey& row : picturekeys::kPartPictureKeys) {
    const std::string first = FirstNameByDefault(row);
    if (first.empty() || !row.list || std::string(row.list) == picturekeys::kNoticeList) continue;
    EXPECT_TRUE(asked.count(first)) << row.key << ": sys\\" << first << " not asked for";
  }
}

// The other side for the keys a screen or part fills in or reads only when
// its list names them: a list naming the picture by the row's key makes the
// screen (or the part, while the game is made) ask for that picture.
TEST_F(GameTest, ANamedPictureIsAskedForByItsRowsKey) {
  struct Case {
    const PictureKey* row;
    const char* fill;  // for a key with a "%s"
    Pairs also;        // the rest of the list
    int mode;          // the screen entered; 0: asked while the game is made
  };
  const std::string set = CAllMiniGame::GetPictureSetName(0);
  const Case cases[] = {
      {&picturekeys::kConfigBarPicture, config::kBarNames[1], {}, modenumber::kConfig},
      {&picturekeys::kMiniGameSetPicture, set.c_str(), {}, modenumber::kMiniGame},
      {&picturekeys::kZukanCursorPicture, "", {}, modenumber::kSelectZukan},
      {&picturekeys::kSlotErrorMark, "", {}, 0},
      {&picturekeys::kSlotSaveCursor, "", {{"selectPrintMode", "2"}}, 0},
      {&picturekeys::kSlotQuickLoadBase, "", {}, 0},
      {&picturekeys::kSlotKazari, "", {{"kazariPrintFlag", "1"}}, 0},
      {&picturekeys::kSlotSerialFont, "", {{"serialPrintFlag", "1"}}, 0},
  };
  for (const Case& c : cases) {
    const std::string key = picturekeys::FilledKey(*c.row, c.fill);
    SCOPED_TRACE(std::string(c.row->list) + " " + key);
    ASSERT_NE(std::string(c.row->list), "");
    Pairs game;
    if (c.mode) game.push_back({std::string(modenames::GetModeName(c.mode)) + "IsDefault", "1"});
    WriteList("game", game);
    Pairs list = c.also;
    list.push_back({key, "pt_named"});
    WriteList(c.row->list, list);
    Heard heard;
    Listen(&heard);
    {
      PicturesGame g(*host_);
      if (c.mode) {
        g.Modes().SetNextMode(c.mode);
        g.Modes().ChangeMode();
        EXPECT_EQ(g.Modes().GetCurrentMode(), c.mode);
      }
    }
    Listen(nullptr);
    EXPECT_TRUE(heard.names.count("pt_named")) << "the list's picture not asked for";
    WriteList(c.row->list, {});
  }
}

}  // namespace
}  // namespace game_test
