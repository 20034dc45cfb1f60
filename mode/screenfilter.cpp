/*
 * Reads one screen's colour filter settings under a name prefix. Each channel's default is the
 * value read for the channel before it, so a single R key sets all three; for example, "xDeltaR" =
 * 20 alone gives 20, 20, 20.
 */
#include "mode/screenfilter.h"

#include <string>

#include "modebase/commongeneral.h"

void ScreenFilter::Read(const CCommonGeneral& list, const char* prefix) {
  const std::string p = prefix;
  list.GetSetupIntDefault(&deltaR, (p + "DeltaR").c_str(), 0);
  list.GetSetupIntDefault(&deltaG, (p + "DeltaG").c_str(), deltaR);
  list.GetSetupIntDefault(&deltaB, (p + "DeltaB").c_str(), deltaG);
  list.GetSetupIntDefault(&multiR, (p + "MultiR").c_str(), 100);
  list.GetSetupIntDefault(&multiG, (p + "MultiG").c_str(), multiR);
  list.GetSetupIntDefault(&multiB, (p + "MultiB").c_str(), multiG);
  list.GetSetupIntDefault(&nega, (p + "ScreenEffectNega").c_str(), 0);
  list.GetSetupIntDefault(&grey, (p + "ScreenEffectGrey").c_str(), 0);
}
