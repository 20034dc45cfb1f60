// The mode rows: one row for each mode number, which everything that lists
// the modes reads: the mode-name table (modebase/modenames.h), which
// screens the game makes and why not (modebase/modescreens.h), the extra-mode
// list and the start-up set, each mode's settings list, and the check of
// the game's mode factory (game/gamecallback_modes.cpp), which holds the
// one column the base cannot: the class that makes the mode. A row is
// written here alone; the mode numbers the rest of the code names are in
// modebase/modenumbers.h, so a new row recompiles only the rows' readers.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "modebase/modenumbers.h"

namespace modenumber {

// Whether the game's mode factory makes a class for the number.
enum class Maker {
  kNone,     // a named number without a screen: the factory makes nothing
  kFactory,  // the factory's line for the number makes its class
};

// A row's places in the start-up order (1 first; 0: none). Mode 27 stands
// there twice; the second try finds its slot filled and makes nothing.
struct StartUpPlaces {
  int first = 0;
  int again = 0;
};

struct ModeRow {
  int number;        // 1..99: the slot, and the number saves and scripts hold
  const char* name;  // the settings name: "<name>ClassDisable", "<name>IsDefault", the script call
  Maker maker;
  // 0: the mode is on unless "<name>ClassDisable" turns it off. n > 0:
  // entry n of the extra-mode list, off unless "<name>IsDefault" turns it
  // on, and while on a script call under its name.
  int extra;
  // Where the start-up set tries to make the mode (what a mode's
  // constructor loads and reports follows this order); none: nothing makes
  // it.
  StartUpPlaces created;
  const char* list;  // the settings list its screen reads; null without a screen
};

// Modes 11, 14 and 30 have no screen, and the start-up set leaves out the
// movie selections 25 and 26, whose classes exist: a request for any of
// them makes the number current without entering anything. The start-up
// set tries 14 and 30, which make nothing.
inline constexpr ModeRow kModeRows[] = {
    // {number, name, maker, extra, created, list}
    {kNothing,          "nothing",          Maker::kFactory, 0,  {1},      "nothing"},
    {kLogo,             "logo",             Maker::kFactory, 0,  {2},      "logo"},
    {kOpening,          "opening",          Maker::kFactory, 0,  {4},      "opening"},
    {kTitle,            "title",            Maker::kFactory, 0,  {3},      "title"},
    {kLoad,             "load",             Maker::kFactory, 0,  {30},     "load"},
    {kSave,             "save",             Maker::kFactory, 0,  {31},     "save"},
    {kBackLog,          "backlog",          Maker::kFactory, 0,  {9},      "BackLog"},
    {kListenBGM,        "listenbgm",        Maker::kFactory, 0,  {28},     "ListenBGM"},
    {kSelectMessage,    "selectmessage",    Maker::kFactory, 0,  {11},     "SelectMessage"},
    {kPrintMessage,     "printmessage",     Maker::kFactory, 0,  {6},      "PrintMessage"},
    {kDraw,             "draw",             Maker::kNone,    0,  {},       nullptr},
    {kConfig,           "config",           Maker::kFactory, 0,  {5},      "Config"},
    {kSystemMenu,       "systemmenu",       Maker::kFactory, 0,  {12},     "SystemMenu"},
    {kPrintOverrap,     "printoverrap",     Maker::kNone,    0,  {10},     nullptr},
    {kOmake,            "omake",            Maker::kFactory, 0,  {23},     "omake"},
    {kSelectCGChara,    "selectcgchara",    Maker::kFactory, 0,  {24},     "selectcgchara"},
    {kSelectCG,         "selectcg",         Maker::kFactory, 0,  {25},     "SelectCG"},
    {kSelectScene,      "selectscene",      Maker::kFactory, 0,  {27},     "SelectScene"},
    {kSelectSceneChara, "selectscenechara", Maker::kFactory, 0,  {26},     "SelectSceneChara"},
    {kSelectPlace,      "selectplace",      Maker::kFactory, 1,  {7},      "SelectPlace"},
    {kPrintCG,          "printcg",          Maker::kFactory, 0,  {29},     "PrintCG"},
    {kSelectZukan,      "selectzukan",      Maker::kFactory, 9,  {21},     "selectzukan"},
    {kSelectMovieChara, "selectmoviechara", Maker::kFactory, 0,  {},       "SelectMovieChara"},
    {kSelectMovie,      "selectmovie",      Maker::kFactory, 0,  {},       "SelectMovie"},
    {kPrintMovie,       "printmovie",       Maker::kFactory, 3,  {14, 17}, "PrintMovie"},
    {kNameInput,        "nameinput",        Maker::kFactory, 7,  {18},     "nameInput"},
    {kPrintCalendar,    "printcalendar",    Maker::kNone,    4,  {16},     nullptr},
    {kSelectHeroin,     "selectheroin",     Maker::kFactory, 2,  {15},     "SelectHeroin"},
    {kCodecError,       "codecerror",       Maker::kFactory, 0,  {13},     "CodecError"},
    {kPrintResult,      "printresult",      Maker::kFactory, 5,  {19},     "printResult"},
    {kSelectChart,      "selectchart",      Maker::kFactory, 6,  {20},     "selectchart"},
    {kSelectPlace2,     "selectplace2",     Maker::kFactory, 8,  {8},      "SelectPlace2"},
    {kMiniGame,         "minigame",         Maker::kFactory, 0,  {32},     "miniGame"},
    {kCardSystem,       "cardsystem",       Maker::kFactory, 10, {22},     "cardSystem"},
};

// The row of mode n; null for a number without one.
inline const ModeRow* FindRow(int n) {
  for (const ModeRow& row : kModeRows)
    if (row.number == n) return &row;
  return nullptr;
}

// Not constant: a name NumberOf does not find stops the compilation here.
inline int NoRowNamed(std::string_view) { return 0; }

// The number of the row named `name` (as written in the row).
consteval int NumberOf(std::string_view name) {
  for (const ModeRow& row : kModeRows)
    if (name == row.name) return row.number;
  return NoRowNamed(name);
}

namespace rows {

constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// A row's places in the start-up order and in the extra-mode list (0:
// none).
constexpr std::array<int, 2> StartUpPlacesOf(const ModeRow& row) { return {row.created.first, row.created.again}; }
constexpr std::array<int, 2> ExtraPlacesOf(const ModeRow& row) { return {row.extra, 0}; }
using PlacesOf = std::array<int, 2> (*)(const ModeRow&);

// The places held in one order, counted.
constexpr int CountPlaced(PlacesOf placesOf) {
  int count = 0;
  for (const ModeRow& row : kModeRows)
    for (int place : placesOf(row))
      if (place > 0) ++count;
  return count;
}

// The places of one order run 1..count, each held once; a row's second
// place comes after its first.
constexpr bool PlacesRunFromOne(PlacesOf placesOf) {
  const int count = CountPlaced(placesOf);
  for (int place = 1; place <= count; ++place) {
    int holders = 0;
    for (const ModeRow& row : kModeRows)
      for (int p : placesOf(row))
        if (p == place) ++holders;
    if (holders != 1) return false;
  }
  for (const ModeRow& row : kModeRows) {
    const std::array<int, 2> places = placesOf(row);
    for (int p : places)
      if (p < 0 || p > count) return false;
    if (places[1] != 0 && places[1] <= places[0]) return false;
  }
  return true;
}

// The numbers in the order of their places.
template <int Count>
constexpr std::array<int, Count> InPlaceOrder(PlacesOf placesOf) {
  std::array<int, Count> numbers{};
  for (const ModeRow& row : kModeRows)
    for (int place : placesOf(row))
      if (place > 0) numbers[static_cast<std::size_t>(place - 1)] = row.number;
  return numbers;
}

// Each row has its own number 1..99 and its own name, which fits the name
// table and which no other row's name matches without regard to case (the
// names are looked up so); a row has a settings list exactly when it has a
// screen.
constexpr bool RowsFit() {
  for (const ModeRow& row : kModeRows) {
    if (row.number < 1 || row.number >= kModeCount || !row.name || !*row.name ||
        std::string_view(row.name).size() >= static_cast<std::size_t>(kNameSize) ||
        (row.list != nullptr) != (row.maker == Maker::kFactory))
      return false;
    for (const ModeRow& other : kModeRows)
      if (&other != &row && (other.number == row.number || SameNoCase(other.name, row.name))) return false;
  }
  return true;
}

}  // namespace rows

static_assert(rows::RowsFit(),
              "every mode row has its own number 1..99, its own name, and a list exactly when it has a screen");
static_assert(rows::PlacesRunFromOne(&rows::StartUpPlacesOf), "the start-up places run 1, 2, ... each held once");
static_assert(rows::PlacesRunFromOne(&rows::ExtraPlacesOf), "the extra-mode places run 1, 2, ... each held once");
static_assert(rows::CountPlaced(&rows::ExtraPlacesOf) <= kMaxExtraModes);

// The numbers the start-up set makes, in its order.
inline constexpr auto kCreationOrder =
    rows::InPlaceOrder<rows::CountPlaced(&rows::StartUpPlacesOf)>(&rows::StartUpPlacesOf);
// The extra-mode list's numbers, in its order.
inline constexpr auto kExtraModes =
    rows::InPlaceOrder<rows::CountPlaced(&rows::ExtraPlacesOf)>(&rows::ExtraPlacesOf);

}  // namespace modenumber
