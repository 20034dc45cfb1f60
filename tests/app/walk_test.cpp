// Every screen of the sample game the program can reach, walked as a
// player walks it: each entered the ways the sample offers and left every
// way its settings give, checking that the screen it returns to is the one
// it left (the same frame once still), that a screen behind a menu or a
// dialog is drawn, and that no screen holds the player (a way out that
// does not arrive within a few seconds of game time fails, naming the
// screen and the input). The walk's table is printed at the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>

#include "modebase/modenumbers.h"
#include "walk.h"

namespace {
using namespace modenumber;
using walk::Walk;

// Virtual keys.
constexpr int kF2 = 113, kF3 = 114;

using Look = Walk::Look;

// A way: its name and the input that takes it.
struct Way {
  std::string name;
  std::function<void(Walk&)> take;
};

Way ClickAt(const std::string& name, int x, int y) {
  return {name, [x, y](Walk& w) { w.Click(x, y); w.Away(); }};
}
Way RightClick() {
  return {"right click", [](Walk& w) {
            w.RightClick();
            w.Away();
          }};
}
Way KeyWay(const std::string& name, int vk) { return {name, [vk](Walk& w) { w.Key(vk); }}; }

// Enters `mode` from the still screen `from` by `in`, then checks it
// arrives; false (recorded as a trap) when it does not.
bool Enter(Walk& w, int from, const Way& in, int mode) {
  in.take(w);
  const bool ok = w.Reach(mode);
  if (!ok) {
    w.Shot("trap-" + std::to_string(w.Mode()));
    w.Record(w.Name(from), in.name, "-", false,
             "stayed on " + w.Name(w.Mode()) + " instead of reaching " + w.Name(mode));
    ADD_FAILURE() << in.name << " on " << w.Name(from) << " did not reach " << w.Name(mode)
                  << ": the game stands on " << w.Name(w.Mode());
  }
  return ok;
}

// Leaves `mode` by `out`, expecting the screen `back` showing one of the
// frames of `look` (empty: any frame).
bool Leave(Walk& w, int mode, const std::string& in, const Way& out, int back, const Look& look) {
  out.take(w);
  const bool arrived = w.Reach(back);
  const bool same = arrived && (look.empty() || w.Shows(look));
  std::string note;
  if (!arrived) {
    note = "a trap: stayed on " + w.Name(w.Mode());
    w.Shot("trap-" + std::to_string(mode));
  } else if (!same) {
    note = "returned to " + w.Name(back) + " but its frame changed";
    w.Shot("changed-" + std::to_string(back));
  }
  w.Record(w.Name(mode), in, out.name, arrived && same, note.empty() ? "back on " + w.Name(back) : note);
  if (!arrived)
    ADD_FAILURE() << out.name << " on " << w.Name(mode) << " (entered by " << in
                  << ") did not leave for " << w.Name(back) << " within the frames: a trap";
  else if (!same)
    ADD_FAILURE() << out.name << " on " << w.Name(mode) << " returned to " << w.Name(back)
                  << ", whose frame is not the one it left";
  return arrived;
}

// Enters `mode` from `from` (showing `look`) by `in`, and
// leaves it by each way of `outs` in turn, entering again before each.
void EnterAndLeaveEachWay(Walk& w, int from, const Look& look, const Way& in, int mode,
                          const std::vector<Way>& outs) {
  for (const Way& out : outs) {
    if (!Enter(w, from, in, mode)) return;
    if (!Leave(w, mode, in.name, out, from, look)) return;
  }
}

// The system menu's options (x 624) and the option button that opens it.
constexpr int kMenuX = 624;
constexpr int kMenuSave = 68, kMenuLoad = 112, kMenuConfig = 156, kMenuHide = 200, kMenuSkip = 244,
              kMenuLog = 288, kMenuAuto = 332, kMenuBack = 376, kMenuTitle = 420;
const Way kOptionButton = ClickAt("the option button", 776, 20);
Way MenuOption(const std::string& name, int y) { return ClickAt("menu " + name, kMenuX, y); }

// The menu stands over the screen it was opened on: the screen is drawn
// beside the menu's panel (x 536..741), not left black.
void CheckDrawnBehind(Walk& w, int opener, const std::string& what) {
  const int lit = w.Lit(0, 0, 530, 600);
  const bool drawn = lit > 530 * 600 / 2;
  w.Record(w.Name(w.Mode()), what + " on " + w.Name(opener), "-", drawn,
           drawn ? "the screen behind is drawn" : "the screen behind is black");
  if (!drawn) {
    w.Shot("black-behind-" + std::to_string(opener));
    ADD_FAILURE() << w.Name(w.Mode()) << " opened by " << what << " on " << w.Name(opener)
                  << " stands over a black screen (" << lit << " lit pixels beside it)";
  }
}

// The system menu opened on `screen` (showing `look`) and left
// every way that returns to it: the back option, a right click (the back
// option is the panel's cancel button), and the options that open a
// screen whose back button and right click return to `screen`.
void WalkTheMenu(Walk& w, int screen, const Look& look, bool story) {
  if (!Enter(w, screen, kOptionButton, kSystemMenu)) return;
  CheckDrawnBehind(w, screen, kOptionButton.name);
  if (!Leave(w, kSystemMenu, kOptionButton.name, MenuOption("BACK", kMenuBack), screen, look)) return;
  EnterAndLeaveEachWay(w, screen, look, kOptionButton, kSystemMenu, {RightClick()});
  // Screens the menu opens return to the screen the menu was opened on.
  struct Opened {
    const char* name;
    int y, mode;
    Way back;
  };
  const Opened opened[] = {
      {"SAVE", kMenuSave, kSave, ClickAt("BACK", 730, 572)},
      {"LOAD", kMenuLoad, kLoad, ClickAt("BACK", 730, 572)},
      {"CONFIG", kMenuConfig, kConfig, ClickAt("BACK", 700, 560)},
  };
  for (const Opened& o : opened) {
    for (const Way& out : {o.back, RightClick()}) {
      if (!Enter(w, screen, kOptionButton, kSystemMenu)) return;
      if (!Enter(w, kSystemMenu, MenuOption(o.name, o.y), o.mode)) return;
      if (!Leave(w, o.mode, std::string("menu ") + o.name, out, screen, look)) return;
    }
  }
  // Leaving the game asks first; Cancel and a right click return to the
  // screen, not to the menu.
  for (const Way& out : {ClickAt("the dialog's CANCEL", 426, 266), RightClick()}) {
    if (!Enter(w, screen, kOptionButton, kSystemMenu)) return;
    MenuOption("TITLE", kMenuTitle).take(w);
    w.Settle();
    if (!Leave(w, kSystemMenu, "menu TITLE (its dialog)", out, screen, look)) return;
  }
  // On a story page or a question the back log is an option too.
  if (story)
    for (const Way& out : {RightClick(), Way{"the wheel down", [](Walk& v) { v.Wheel(-120); }}}) {
      if (!Enter(w, screen, kOptionButton, kSystemMenu)) return;
      if (!Enter(w, kSystemMenu, MenuOption("LOG", kMenuLog), kBackLog)) return;
      if (!Leave(w, kBackLog, "menu LOG", out, screen, look)) return;
    }
}

// Saves into slot n (1..12) from the save screen standing still: the slot,
// the comment dialog's OK, and the save screen again.
bool SaveInto(Walk& w, int slot) {
  const int x = 160 + 166 * ((slot - 1) % 4), y = 160 + 152 * ((slot - 1) / 4);
  w.Click(x, y);
  w.Away();
  w.Settle();
  w.Click(310, 355);
  w.Away();
  const bool saved = w.Reach(kSave);
  w.Record(w.Name(kSave), "slot " + std::to_string(slot), "the comment's OK", saved,
           saved ? "saved" : "stayed on " + w.Name(w.Mode()));
  EXPECT_TRUE(saved) << "saving into slot " << slot << " did not return to the save screen";
  return saved;
}

// Loads slot n from the load screen standing still; true when the game
// arrives on `lands` showing `saved` (empty: any frame).
bool LoadFrom(Walk& w, int slot, const std::string& name, int lands, const Look& saved) {
  const int x = 160 + 166 * ((slot - 1) % 4), y = 160 + 152 * ((slot - 1) / 4);
  w.Click(x, y);
  w.Away();
  const bool arrived = w.Reach(lands, 300);
  const bool ok = arrived && (saved.empty() || w.Shows(saved, 200));
  w.Record(w.Name(kLoad), name, "a click on it", ok,
           ok ? "lands on " + w.Name(lands) + " as saved"
              : arrived ? "lands on " + w.Name(lands) + ", not as it was saved"
                        : "stayed on " + w.Name(w.Mode()));
  if (!ok) {
    w.Shot("load-" + std::to_string(slot));
    ADD_FAILURE() << "loading " << name << " did not land on " << w.Name(lands) << " as saved"
                  << ": the game stands on " << w.Name(w.Mode());
  }
  return ok;
}

// The menu's title option and the dialog's OK: back to the title.
bool ToTitle(Walk& w, int screen) {
  if (!Enter(w, screen, kOptionButton, kSystemMenu)) return false;
  MenuOption("TITLE", kMenuTitle).take(w);
  w.Settle();
  return Leave(w, kSystemMenu, "menu TITLE (its dialog)", ClickAt("the dialog's OK", 286, 266), kTitle, {});
}

Look StillTitle(Walk& w) {
  w.Away();
  EXPECT_TRUE(w.Reach(kTitle, 400)) << "the title did not come: " << w.Name(w.Mode());
  return w.See();
}

TEST(EveryScreenWalk, TheTitleAndItsScreens) {
  Walk w;
  const Look title = StillTitle(w);
  EnterAndLeaveEachWay(w, kTitle, title, ClickAt("LOAD", 400, 350), kLoad,
                       {ClickAt("BACK", 730, 572), RightClick()});
  EnterAndLeaveEachWay(w, kTitle, title, ClickAt("CONFIG", 400, 400), kConfig,
                       {ClickAt("BACK", 700, 560), RightClick()});
  EnterAndLeaveEachWay(w, kTitle, title, ClickAt("RESULTS", 140, 550), kPrintResult,
                       {ClickAt("BACK", 730, 556), RightClick()});
  EnterAndLeaveEachWay(w, kTitle, title, ClickAt("EXTRAS", 400, 450), kOmake,
                       {ClickAt("BACK", 400, 550), RightClick()});
  // The movie: played to its end, and cut short by a click.
  EnterAndLeaveEachWay(w, kTitle, title, ClickAt("MOVIE", 400, 550), kPrintMovie,
                       {Way{"its end", [](Walk&) {}}, ClickAt("a click", 400, 300)});
  // The name entry's BACK on the second field goes back to the first; on
  // the first it leaves the entry, and the sample's story then ends the
  // game: the title comes back.
  if (!Enter(w, kTitle, ClickAt("NEW GAME", 400, 300), kNameInput)) return;
  ClickAt("OK", 322, 358).take(w);
  w.Settle();
  const Look second = w.See();
  ClickAt("BACK", 482, 358).take(w);
  w.Settle();
  const bool first = w.Mode() == kNameInput && !w.Shows(second, 8, 0);
  w.Record(w.Name(kNameInput), "NEW GAME, OK", "BACK", first,
           first ? "back on the first name" : "not back on the first name");
  EXPECT_TRUE(first) << "BACK on the second name did not go back to the first";
  Leave(w, kNameInput, "NEW GAME", ClickAt("BACK", 482, 358), kTitle, title);
  // QUIT ends the program.
  StillTitle(w);
  ClickAt("QUIT", 400, 500).take(w);
  w.Frames(200);
  w.Record(w.Name(kTitle), "-", "QUIT", w.Ended(), w.Ended() ? "the program ended" : "the program goes on");
  EXPECT_TRUE(w.Ended()) << "QUIT on the title did not end the program";
}

// The story from a new game: the name entry, the first page, the ways the
// page offers (a right click hides the window and shows it again; the keys
// of the menu's options), the system menu every way, saves into slot 1 and
// the quick slot, and the load screen loading each back.
TEST(EveryScreenWalk, TheStoryItsMenuAndItsSaves) {
  Walk w;
  StillTitle(w);
  if (!Enter(w, kTitle, ClickAt("NEW GAME", 400, 300), kNameInput)) return;
  ClickAt("OK", 322, 358).take(w);
  w.Settle();
  if (!Enter(w, kNameInput, ClickAt("OK", 322, 358), kPrintMessage)) return;
  const Look page = w.See();
  w.Record(w.Name(kNameInput), "NEW GAME", "OK, OK", true, "the first page");

  // A right click hides the message window; a second one shows it.
  RightClick().take(w);
  w.Settle();
  Leave(w, kPrintMessage, "a right click (window hidden)", RightClick(), kPrintMessage, page);

  WalkTheMenu(w, kPrintMessage, page, true);

  // The keys of the menu's options reach their screens from the page.
  EnterAndLeaveEachWay(w, kPrintMessage, page, KeyWay("S", 'S'), kSave,
                       {ClickAt("BACK", 730, 572), RightClick()});
  EnterAndLeaveEachWay(w, kPrintMessage, page, KeyWay("L", 'L'), kLoad,
                       {ClickAt("BACK", 730, 572), RightClick()});
  EnterAndLeaveEachWay(w, kPrintMessage, page, KeyWay("C", 'C'), kConfig,
                       {ClickAt("BACK", 700, 560), RightClick()});
  EnterAndLeaveEachWay(w, kPrintMessage, page, Way{"the wheel", [](Walk& v) { v.Wheel(120); }},
                       kBackLog, {RightClick()});

  // Slot 1 through the menu, the quick slot through F2.
  if (!Enter(w, kPrintMessage, kOptionButton, kSystemMenu)) return;
  if (!Enter(w, kSystemMenu, MenuOption("SAVE", kMenuSave), kSave)) return;
  if (!SaveInto(w, 1)) return;
  if (!Leave(w, kSave, "menu SAVE", ClickAt("BACK", 730, 572), kPrintMessage, page)) return;
  w.Key(kF2);
  w.Settle(300);
  w.Record(w.Name(kPrintMessage), "the first page", "F2 (quick save)", w.Mode() == kPrintMessage,
           "still on " + w.Name(w.Mode()));
  // F3 on the next page loads the quick save: the first page again.
  ClickAt("the page", 400, 300).take(w);
  w.Settle(300);
  w.Key(kF3);
  const bool quick = w.Reach(kPrintMessage, 300) && w.Shows(page, 200);
  w.Record(w.Name(kPrintMessage), "the next page", "F3 (quick load)", quick,
           quick ? "the first page again" : "not the saved page: " + w.Name(w.Mode()));
  EXPECT_TRUE(quick) << "F3 did not load the quick save";

  // The pages up to the first question, where the menu and the keys work
  // too.
  for (int i = 0; i < 12 && w.Mode() != kSelectMessage; ++i) {
    w.Click(400, 300);
    w.Away();
    w.Settle(300);
  }
  const bool asked = w.Reach(kSelectMessage, 1);
  w.Record(w.Name(kPrintMessage), "the first page", "clicks on the pages", asked,
           asked ? "the first question" : "stayed on " + w.Name(w.Mode()));
  ASSERT_TRUE(asked) << "the pages did not lead to the first question";
  const Look question = w.See();
  WalkTheMenu(w, kSelectMessage, question, true);
  EnterAndLeaveEachWay(w, kSelectMessage, question, KeyWay("S", 'S'), kSave,
                       {ClickAt("BACK", 730, 572), RightClick()});

  // Hide, skip and auto return to the story.
  for (const auto& [name, y] : {std::pair<const char*, int>{"HIDE", kMenuHide}, {"AUTO", kMenuAuto},
                                {"SKIP", kMenuSkip}}) {
    const int story = w.Mode();
    if (!Enter(w, story, kOptionButton, kSystemMenu)) return;
    MenuOption(name, y).take(w);
    w.Frames(40);
    const bool back = w.Mode() == kPrintMessage || w.Mode() == kSelectMessage;
    w.Record(w.Name(kSystemMenu), kOptionButton.name + " on " + w.Name(story), std::string("menu ") + name,
             back, back ? "back on the story: " + w.Name(w.Mode()) : "stayed on " + w.Name(w.Mode()));
    EXPECT_TRUE(back) << name << " on the menu did not return to the story";
  }
  if (!ToTitle(w, w.Mode())) return;

  // The load screen loads each filled slot: slot 1 and the quick slot.
  const Look title = StillTitle(w);
  (void)title;
  for (const auto& [slot, name] : {std::pair<int, const char*>{1, "NO.1"}, {12, "NO.12 QUICK"}}) {
    if (!Enter(w, kTitle, ClickAt("LOAD", 400, 350), kLoad)) return;
    if (LoadFrom(w, slot, name, kPrintMessage, page)) {
      if (!ToTitle(w, kPrintMessage)) return;
    } else if (w.Mode() == kLoad) {
      RightClick().take(w);
    }
    StillTitle(w);
  }

  // The pictures the story showed open in the gallery's viewer.
  if (!Enter(w, kTitle, ClickAt("EXTRAS", 400, 450), kOmake)) return;
  if (!Enter(w, kOmake, ClickAt("PICTURES", 400, 300), kSelectCGChara)) return;
  const Look charas = w.See();
  const Way mina = ClickAt("MINA", 400, 280);
  EnterAndLeaveEachWay(w, kSelectCGChara, charas, mina, kSelectCG,
                       {ClickAt("BACK", 730, 556), RightClick()});
  if (!Enter(w, kSelectCGChara, mina, kSelectCG)) return;
  const Look pictures = w.See();
  // The viewer steps through the seen pictures with a left click and is
  // left by a right click only.
  const Way first = ClickAt("the first picture", 152, 162);
  if (!Enter(w, kSelectCG, first, kPrintCG)) return;
  const Look shown = w.See(8);
  ClickAt("a left click", 400, 300).take(w);
  w.Settle(100);
  const bool stepped = w.Mode() == kPrintCG && !w.Shows(shown, 8, 0);
  w.Record(w.Name(kPrintCG), first.name, "a left click", stepped,
           stepped ? "the next picture" : "no next picture on " + w.Name(w.Mode()));
  EXPECT_TRUE(stepped) << "a left click in the viewer did not show the next picture";
  Leave(w, kPrintCG, first.name, RightClick(), kSelectCG, pictures);
}

// The frame's story on its own: the map and the heroine circle, each with
// the system menu; a save made on the circle loads back onto the circle.
TEST(EveryScreenWalk, TheMapAndTheCircle) {
  Walk w("main:\n  callscript \"frame\"\n  endgame\n");
  StillTitle(w);
  if (!Enter(w, kTitle, ClickAt("NEW GAME", 400, 300), kSelectPlace)) return;
  const Look map = w.See();
  WalkTheMenu(w, kSelectPlace, map, false);
  if (!Enter(w, kSelectPlace, ClickAt("RIVER", 390, 420), kPrintMessage)) return;
  if (!Enter(w, kPrintMessage, ClickAt("the page", 400, 300), kSelectHeroin)) return;
  const Look circle = w.See();
  WalkTheMenu(w, kSelectHeroin, circle, false);
  if (!Enter(w, kSelectHeroin, kOptionButton, kSystemMenu)) return;
  if (!Enter(w, kSystemMenu, MenuOption("SAVE", kMenuSave), kSave)) return;
  if (!SaveInto(w, 2)) return;
  if (!Leave(w, kSave, "menu SAVE", ClickAt("BACK", 730, 572), kSelectHeroin, circle)) return;
  if (!ToTitle(w, kSelectHeroin)) return;
  StillTitle(w);
  if (!Enter(w, kTitle, ClickAt("LOAD", 400, 350), kLoad)) return;
  if (!LoadFrom(w, 2, "NO.2 (saved on the circle)", kSelectHeroin, circle)) return;
  const Look loaded = w.See();
  WalkTheMenu(w, kSelectHeroin, loaded, false);
  if (!Enter(w, kSelectHeroin, ClickAt("OK", 400, 568), kPrintMessage)) return;
}

// A story of the walk's own that goes somewhere for good with
// `jumpscript`: from its first page at level 1 to a second there, then from
// the control script (level 0) to a third page. A save made before each
// jump loads after it in the same run and lands on the page it was made
// on, the story goes on from there as it did, and a new game after the jump
// at level 0 starts the control script again.
TEST(EveryScreenWalk, SavesMadeBeforeAJumpLoadAfterIt) {
  Walk w("main:\n  callscript \"effects\"\n  jumpscript \"overlays\"\n",
         {{"effects", "  loaddwq 0 \"bg01\"\n  wipe 1 10\n  text \"page A\" key=1\n  jumpscript \"strikes\"\n"},
          {"strikes", "  loaddwq 0 \"bg_frriver\"\n  wipe 1 10\n  text \"page B\" key=1\n  exitscript\n"},
          {"overlays", "  loaddwq 0 \"bg01\"\n  wipe 1 10\n  text \"page C\" key=1\n  endgame\n"}});
  // A click on the page: the next page, which must show `look` (empty:
  // any page but the one it leaves).
  const auto next = [&w](const std::string& from, const std::string& to, const Look& look) {
    const Look before = w.See(8);
    ClickAt("the page", 400, 300).take(w);
    w.Settle(300);
    const bool ok = w.Mode() == kPrintMessage && (look.empty() ? !w.Shows(before, 8, 0) : w.Shows(look));
    w.Record(w.Name(kPrintMessage), from, "a click on the page", ok,
             ok ? to : "not " + to + ": " + w.Name(w.Mode()));
    EXPECT_TRUE(ok) << "a click on " << from << " did not show " << to;
    return w.See();
  };
  // Saves into `slot` from the page showing `look`, by S and back.
  const auto save = [&w](int slot, const Look& look) {
    return Enter(w, kPrintMessage, KeyWay("S", 'S'), kSave) && SaveInto(w, slot) &&
           Leave(w, kSave, "S", ClickAt("BACK", 730, 572), kPrintMessage, look);
  };
  const auto load = [&w](int slot, const std::string& name, const Look& look) {
    return Enter(w, kPrintMessage, KeyWay("L", 'L'), kLoad) && LoadFrom(w, slot, name, kPrintMessage, look);
  };
  StillTitle(w);
  if (!Enter(w, kTitle, ClickAt("NEW GAME", 400, 300), kPrintMessage)) return;
  const Look a = w.See();
  if (!save(3, a)) return;
  const Look b = next("page A", "page B (after the jump at level 1)", {});
  if (!load(3, "NO.3 (page A, before the jump at level 1)", a)) return;
  next("page A", "page B", b);
  if (!save(4, b)) return;
  const Look c = next("page B", "page C (after the jump at level 0)", {});
  if (!load(4, "NO.4 (page B, before the jump at level 0)", b)) return;
  next("page B", "page C", c);
  if (!load(3, "NO.3 (page A, before both jumps)", a)) return;
  next("page A", "page B", b);
  next("page B", "page C", c);
  // The story ends on the title; a new game runs the control script from
  // its start, not the script the jump put in its place.
  ClickAt("page C", 400, 300).take(w);
  StillTitle(w);
  if (!Enter(w, kTitle, ClickAt("NEW GAME", 400, 300), kPrintMessage)) return;
  const bool first = w.Shows(a);
  w.Record(w.Name(kTitle), "the story's end", "NEW GAME", first, first ? "page A" : "not page A");
  EXPECT_TRUE(first) << "a new game after the jump at level 0 did not start on page A";
}

// A skip switched on while a question shows (Shift there, or the menu's
// SKIP) does nothing on the question and stays on; a quick load ends it
// with the game it leaves. After F3 onto a quick save made on a question,
// the first answer's page waits for the player, though it was read before,
// instead of being skipped on to the next question.
TEST(EveryScreenWalk, AQuickLoadOntoAQuestionStartsWithoutSkipping) {
  const Way firstAnswer = ClickAt("the first answer", 400, 434);
  // The two ways a skip is switched on while a question shows.
  const struct {
    const char* name;
    std::function<bool(Walk&)> take;
  } skips[] = {
      {"Shift",
       [](Walk& w) {
         w.Key(16);
         w.Settle(100);
         return true;
       }},
      {"menu SKIP",
       [](Walk& w) {
         if (!Enter(w, kSelectMessage, kOptionButton, kSystemMenu)) return false;
         MenuOption("SKIP", kMenuSkip).take(w);
         w.Frames(40);
         return w.Mode() == kSelectMessage;
       }},
  };
  for (const auto& skip : skips) {
    SCOPED_TRACE(skip.name);
    Walk w("main:\n  callscript \"effects\"\n  endgame\n",
           {{"effects",
             "var step 210\n  loaddwq 0 \"bg01\"\n  wipe 1 10\n"
             "  step = 1\n  callscript \"questions\"\n  text \"the reply\" key=1\n"
             "  step = 2\n  callscript \"questions\"\n  text \"the end\" key=2\n  exitscript\n"},
            {"questions",
             "var step 210\n"
             "  if step == 1\n    choice \"first\"\n      answer \"one\" -> picked1\n      answer \"two\" -> picked2\n"
             "  if step == 2\n    choice \"second\"\n      answer \"three\" -> picked1\n"
             "      answer \"four\" -> picked2\n"
             "  exitscript\npicked1:\n  exitscript\npicked2:\n  exitscript\n"}});
    StillTitle(w);
    if (!Enter(w, kTitle, ClickAt("NEW GAME", 400, 300), kSelectMessage)) return;
    const Look first = w.See();
    w.Key(kF2);
    w.Settle(100);
    if (!Enter(w, kSelectMessage, firstAnswer, kPrintMessage)) return;
    const Look reply = w.See();
    if (!Enter(w, kPrintMessage, ClickAt("the page", 400, 300), kSelectMessage)) return;
    ASSERT_TRUE(skip.take(w)) << skip.name << " did not leave the second question showing";
    w.Key(kF3);
    w.Settle(100);
    const bool back = w.Mode() == kSelectMessage && w.Shows(first);
    w.Record(w.Name(kSelectMessage), std::string(skip.name) + " on the second question", "F3", back,
             back ? "the first question again" : "not the first question");
    ASSERT_TRUE(back) << "F3 did not bring the first question back";
    firstAnswer.take(w);
    w.Frames(60);
    const bool waits = w.Mode() == kPrintMessage && w.Shows(reply);
    w.Record(w.Name(kSelectMessage), std::string("F3 after ") + skip.name, firstAnswer.name, waits,
             waits ? "the reply waits for a click" : "skipped on to " + w.Name(w.Mode()));
    EXPECT_TRUE(waits) << "after the quick load the first answer's page was skipped: the game stands on "
                       << w.Name(w.Mode());
  }
}

// The flow chart's story: its first page, then the chart with its menu.
// Auto mode switched on before a quick load ends with the game it leaves:
// the loaded page waits for a click, where auto mode would turn it, and a
// quick save made on the story's last page would end the story under the
// load's notice.
TEST(EveryScreenWalk, AQuickLoadEndsAutoMode) {
  Walk w("main:\n  callscript \"story\"\n  endgame\n",
         {{"story", "  loaddwq 0 \"bg01\"\n  wipe 1 10\n  text \"the first page\" key=1\n"
                    "  text \"the last page\" key=2\n  exitscript\n"}});
  StillTitle(w);
  if (!Enter(w, kTitle, ClickAt("NEW GAME", 400, 300), kPrintMessage)) return;
  ASSERT_TRUE(w.Settle(100));
  if (!Enter(w, kPrintMessage, ClickAt("the page", 400, 300), kPrintMessage)) return;
  ASSERT_TRUE(w.Settle(100));
  const Look last = w.See();
  w.Key(kF2);
  w.Settle(100);
  // Auto mode on the last page ends the story.
  w.Key('A');
  const bool ended = w.Reach(kTitle, 400);
  w.Record(w.Name(kPrintMessage), "A on the last page", "-", ended, ended ? "the story ended" : "still on the page");
  ASSERT_TRUE(ended) << "auto mode did not turn the last page";
  // Auto mode switched on on the first page of a new game, F3 before it
  // turns it: the last page loaded waits.
  if (!Enter(w, kTitle, ClickAt("NEW GAME", 400, 300), kPrintMessage)) return;
  ASSERT_TRUE(w.Settle(100));
  w.Key('A');
  w.Key(kF3);
  w.Frames(200);
  const bool waits = w.Mode() == kPrintMessage && w.Shows(last);
  w.Record(w.Name(kPrintMessage), "A, then F3", "-", waits,
           waits ? "the loaded page waits for a click" : "turned on to " + w.Name(w.Mode()));
  EXPECT_TRUE(waits) << "after the quick load, auto mode turned the loaded page";
}

TEST(EveryScreenWalk, TheChart) {
  Walk w("main:\n  callscript \"chart\"\n  endgame\n");
  StillTitle(w);
  if (!Enter(w, kTitle, ClickAt("NEW GAME", 400, 300), kPrintMessage)) return;
  if (!Enter(w, kPrintMessage, ClickAt("the page", 400, 300), kSelectChart)) return;
  WalkTheMenu(w, kSelectChart, w.See(), false);
}

// The extras and each of their screens, left by BACK and a right click; the
// mini-games by their rules page and the X.
TEST(EveryScreenWalk, TheExtras) {
  Walk w;
  StillTitle(w);
  if (!Enter(w, kTitle, ClickAt("EXTRAS", 400, 450), kOmake)) return;
  const Look extras = w.See();
  const Way back = ClickAt("BACK", 730, 556);
  EnterAndLeaveEachWay(w, kOmake, extras, ClickAt("PICTURES", 400, 300), kSelectCGChara, {back, RightClick()});
  EnterAndLeaveEachWay(w, kOmake, extras, ClickAt("SCENES", 400, 348), kSelectSceneChara, {back, RightClick()});
  EnterAndLeaveEachWay(w, kOmake, extras, ClickAt("MUSIC", 400, 398), kListenBGM, {back, RightClick()});
  EnterAndLeaveEachWay(w, kOmake, extras, ClickAt("BOOK", 400, 448), kSelectZukan,
                       {ClickAt("BACK", 730, 568), RightClick()});
  EnterAndLeaveEachWay(w, kOmake, extras, ClickAt("CARDS", 400, 498), kCardSystem,
                       {ClickAt("BACK", 402, 306), RightClick()});
  // Each mini-game's page closes with a left click; the X leaves.
  for (const auto& [name, y] : {std::pair<const char*, int>{"HOW TO PLAY", 298}, {"GOLF", 348},
                                {"NIKAKU", 398}, {"SLIDE 16", 448}}) {
    if (!Enter(w, kOmake, ClickAt(name, 660, y), kMiniGame)) return;
    ClickAt("the rules page", 400, 300).take(w);
    w.Settle(300);
    if (!Leave(w, kMiniGame, name, ClickAt("the X", 752, 572), kOmake, extras)) return;
  }
}

// A click whose press and release reach the window before the same frame
// opens what a slower click opens: the title's and the extras' buttons, a
// gallery's character and a seen picture, the back buttons.
TEST(EveryScreenWalk, ClicksWithinOneFrame) {
  // A new game that only marks three of Mina's pictures seen.
  Walk w("main:\n  cgflag 1 1\n  cgflag 1 3\n  cgflag 1 4\n  endgame\n");
  StillTitle(w);
  ClickAt("NEW GAME", 400, 300).take(w);
  StillTitle(w);
  const auto quick = [](const std::string& name, int x, int y) {
    return Way{name + " (one frame)", [x, y](Walk& v) {
                 v.QuickClick(x, y);
                 v.Away();
               }};
  };
  struct Step {
    int from;
    Way way;
    int to;
  };
  const Step steps[] = {
      {kTitle, quick("EXTRAS", 400, 450), kOmake},
      {kOmake, quick("PICTURES", 400, 300), kSelectCGChara},
      {kSelectCGChara, quick("MINA", 400, 280), kSelectCG},
      {kSelectCG, quick("the first picture", 152, 162), kPrintCG},
      {kPrintCG, RightClick(), kSelectCG},
      {kSelectCG, quick("BACK", 730, 556), kSelectCGChara},
      {kSelectCGChara, quick("BACK", 730, 556), kOmake},
      {kOmake, quick("SCENES", 400, 348), kSelectSceneChara},
      {kSelectSceneChara, quick("BACK", 730, 556), kOmake},
      {kOmake, quick("MUSIC", 400, 398), kListenBGM},
      {kListenBGM, quick("BACK", 730, 556), kOmake},
      {kOmake, quick("BACK", 400, 550), kTitle},
      {kTitle, quick("LOAD", 400, 350), kLoad},
      {kLoad, quick("BACK", 730, 572), kTitle},
  };
  for (const Step& step : steps) {
    if (!Enter(w, step.from, step.way, step.to)) return;
    w.Record(w.Name(step.from), step.way.name, "-", true, "reached " + w.Name(step.to));
  }
}
}  // namespace

// The table, for the closing record of the walk.
class PrintTable : public ::testing::Environment {
 public:
  void TearDown() override {
    std::printf("\n| screen | way in | way out | result |\n|---|---|---|---|\n");
    for (const walk::Row& row : Walk::Table())
      std::printf("| %s | %s | %s | %s |\n", row.screen.c_str(), row.in.c_str(), row.out.c_str(),
                  row.result.c_str());
  }
};
const auto* const kTable = ::testing::AddGlobalTestEnvironment(new PrintTable);
