// ScreenFilter: the colour filter a screen lays over the scene behind it
// (the back log's filtered scene, the full-screen text's background): a
// negative, a grey, a multiply and an add per channel. Each screen applies
// it over its own area.
#pragma once

class CCommonGeneral;

struct ScreenFilter {
  int deltaR = 0, deltaG = 0, deltaB = 0;
  int multiR = 100, multiG = 100, multiB = 100;
  int nega = 0, grey = 0;

  // From the mode's settings list: "<prefix>DeltaR", "DeltaG", "DeltaB"
  // (a missing G is R, a missing B is G), "<prefix>MultiR", "MultiG",
  // "MultiB" (100 and the same chain), "<prefix>ScreenEffectNega" and
  // "ScreenEffectGrey" (0).
  void Read(const CCommonGeneral& list, const char* prefix);
};
