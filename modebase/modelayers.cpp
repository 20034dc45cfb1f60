// CModeLayers: the game-date layer and the animation layers of a mode.
#include "modebase/modelayers.h"

#include <string>

#include "graphics/picture.h"
#include "services/screenservices.h"
#include "services/variableservices.h"
#include "widget/animepart.h"
#include "widget/dateprint.h"

// The deleter of anime_ calls each layer's own Release before deleting it, so clearing the vector
// frees every layer.
void CModeLayers::Release::operator()(CVarAnimePart* layer) const {
  layer->Release();
  delete layer;
}

CModeLayers::CModeLayers() = default;

CModeLayers::~CModeLayers() {
  anime_.clear();
  date_.reset();
}

void CModeLayers::MakeAnime(CNameList* list, int count, CPicture* back, CScreenServices* screen,
                            CVariableServices* variables) {
  anime_.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    // Layer names are 1-based: i = 0 makes the prefix "animeLayer1".
    const std::string prefix = "animeLayer" + std::to_string(i + 1);
    CVarAnimePart* layer = new CVarAnimePart(list, prefix.c_str(), back);
    anime_.emplace_back(layer);
    if (screen) {
      layer->SetPicture(screen->LoadSystemPicture(layer->GetFilename(), 0));
      const char* var = layer->GetVarName();
      // Without a screen a layer gets no picture and no variable. With a screen, `variables` must
      // not be null when the name is set and does not start with '@'.
      if (var && var[0] != '@') layer->SetVarNumber(variables->GetVarNumber(var));
    }
  }
}

void CModeLayers::MakeDate(CNameList* list, CPicture* back, CVariableServices* variables) {
  dateOn_ = 1;
  // The old printer is destroyed before the new one is built.
  date_.reset();
  date_ = std::make_unique<CDatePrint>(list, "game", back);
  if (variables) {
    yearVar_ = variables->GetVarNumber("year");
    dateVar_ = variables->GetVarNumber("date");
  }
}

void CModeLayers::PrintDate(CVariableServices* variables) {
  if (!dateOn_ || !date_ || !variables) return;
  const int year = variables->GetVar(yearVar_);
  const int date = variables->GetVar(dateVar_);
  // The date variable packs month and day together, so 1225 gives month 12 and day 25.
  date_->Print(year, date / 100, date % 100);
}

void CModeLayers::PrintAnime(CVariableServices* variables, int noRestore) {
  for (const auto& layer : anime_) {
    const int var = layer->GetVarNumber();
    // A layer without a variable (-1) draws state 1. A bound layer draws 0 when there is no
    // variables service.
    const int value = var == -1 ? 1 : (variables ? variables->GetVar(var) : 0);
    layer->Print(value, noRestore);
  }
}
