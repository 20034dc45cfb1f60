// CModeLayers: the layers a mode draws from its variables: the game-date
// layer ("gameDateLayerPrintFlag": the "year" and "date" variables through
// a date printer) and the animation layers ("animeLayer1" ...: each a
// variable-bound animation part). A mode owns one when its settings turn
// either on; each draws before or after the mode's own drawing as
// "gameLayerFirst" / "animeLayerFirst" say (both 1 when missing).
#pragma once

#include <memory>
#include <vector>

class CDatePrint;
class CNameList;
class CPicture;
class CScreenServices;
class CVarAnimePart;
class CVariableServices;

class CModeLayers {
 public:
  // More animation layers than a screen could show are not made.
  static constexpr int kMaxAnimeLayers = 256;

  CModeLayers();
  // The animation layers (each after its own release), then the date printer.
  ~CModeLayers();
  CModeLayers(const CModeLayers&) = delete;
  CModeLayers& operator=(const CModeLayers&) = delete;

  // Makes `count` layers "animeLayer1".. over `list` restoring from `back`
  // (null: none), each with the system picture of its file name and the
  // variable it names (a name starting with '@' binds none).
  void MakeAnime(CNameList* list, int count, CPicture* back, CScreenServices* screen,
                 CVariableServices* variables);
  int HasAnime() const { return !anime_.empty(); }
  // Makes the date printer "game" over `list` restoring from `back`.
  void MakeDate(CNameList* list, CPicture* back, CVariableServices* variables);
  // Turns the date layer off (the printer stays).
  void SetDateOff() { dateOn_ = 0; }

  // Draws the date of the "year" and "date" variables (month * 100 + day).
  void PrintDate(CVariableServices* variables);
  // Draws each layer with its variable's value (1 without a variable).
  void PrintAnime(CVariableServices* variables, int noRestore);

  int AnimeCount() const { return static_cast<int>(anime_.size()); }
  // Layer i (0-based), null outside.
  CVarAnimePart* Anime(int i) const {
    return i >= 0 && i < AnimeCount() ? anime_[static_cast<size_t>(i)].get() : nullptr;
  }

  int gameFirst = 1;
  int animeFirst = 1;

 private:
  struct Release {
    void operator()(CVarAnimePart* layer) const;
  };

  std::vector<std::unique_ptr<CVarAnimePart, Release>> anime_;
  std::unique_ptr<CDatePrint> date_;
  int dateOn_ = 0;
  int yearVar_ = -1, dateVar_ = -1;
};
