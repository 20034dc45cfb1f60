/*
 * Holds the 1000 script variables and answers reads of the computed system variables.
 * LookUpSystemVars finds each SystemVar's name in the name list and hands its index to
 * SetSystemVarNumber, which rebuilds computed_, the map from a variable number to the SystemVar it
 * computes. GetSystemVar uses that map, or scans numbers_ for numbers outside 0..999, and either
 * computes the value through Compute or falls back to GetVar. SetVar also follows layerOf_: it
 * hides or shows the mapped effect layer through the host and keeps layerOffMask_ in step.
 */
#include "script/gamevars.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/system.h"
#include "setup/namelist.h"
#include "setup/random.h"

namespace {

constexpr int kSystemVarCount = static_cast<int>(SystemVar::kCount);

// Entry i is the name of SystemVar i, so the list must follow the enum's order.
constexpr const char* kNames[kSystemVarCount] = {
    "rnd",         "week",        "holiday",     "systemyear",   "systemmonth",
    "systemday",   "systemhour",  "systemminute", "systemsecond", "systemweek",
    "systemmillisecond", "mode",  "direct3d",    "pixelshader",  "vertexshader",
    "mousex",      "mousey",      "trig1",       "trig2",        "trig3",
    "click1",      "click2",      "click3",      "wheel",        "cgpercent",
    "scenepercent", "expmode1",   "expmode2",    "expmode3",     "expmode4",
    "expmode5",    "expcheck1",   "expcheck2",   "expcheck3",    "expcheck4",
    "expcheck5",
};

// Token text as an int; out-of-range numbers are clamped, not undefined.
int ParseInt(const char* text) {
  if (!text) return 0;
  // Text with no leading number gives 0, and "5000000000" clamps to INT_MAX.
  const long long value = std::strtoll(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

int CGameVarHost::ReadSystemVar(SystemVar) { return 0; }

void CGameVarHost::SetEffectLayerHidden(int, bool) {}

CGameVariables::CGameVariables(CGameVarHost* host) : host_(host) {
  std::memset(layerOf_, -1, sizeof(layerOf_));
  std::memset(computed_, -1, sizeof(computed_));
  // numbers_ holds ints, so -1 is set element by element; the memsets above fill the int8_t maps,
  // where -1 means no layer and no computed variable.
  for (int& n : numbers_) n = -1;
}

const char* CGameVariables::SystemVarName(SystemVar which) {
  const int i = static_cast<int>(which);
  return i >= 0 && i < kSystemVarCount ? kNames[i] : "";
}

void CGameVariables::SetSystemVarNumber(SystemVar which, int number) {
  const int i = static_cast<int>(which);
  if (i < 0 || i >= kSystemVarCount) return;
  numbers_[i] = number;
  // When names share a number, the first of them wins.
  std::memset(computed_, -1, sizeof(computed_));
  // Walking down from the last index lets a lower index overwrite a higher one: if kRnd and kWeek
  // share number 10, k=1 writes 1, then k=0 writes 0. Numbers outside 0..999 stay out of the map
  // and are found by GetSystemVar's scan.
  for (int k = kSystemVarCount - 1; k >= 0; --k) {
    if (numbers_[k] >= 0 && numbers_[k] < kVarCount) computed_[numbers_[k]] = static_cast<int8_t>(k);
  }
}

int CGameVariables::GetSystemVarNumber(SystemVar which) const {
  const int i = static_cast<int>(which);
  return i >= 0 && i < kSystemVarCount ? numbers_[i] : -1;
}

void CGameVariables::LookUpSystemVars(const CNameList& names) {
  for (int i = 0; i < kSystemVarCount; ++i) {
    int found = -1;
    for (int k = 0; k < names.GetCount(); ++k) {
      const char* token = names.GetName(k);
      if (token && token[0] != '\0' && std::strcmp(token, kNames[i]) == 0) {
        found = k;
        break;
      }
    }
    SetSystemVarNumber(static_cast<SystemVar>(i), found);
  }
}

int CGameVariables::GetVar(int n) const {
  if (n >= 0 && n < kVarCount) return values_[n];
  // A number outside 0..999 with bit 15 set is a literal, so 0x8005 reads as 5.
  if (n & 0x8000) return n & 0x7FFF;
  return 0;
}

void CGameVariables::SetVar(int n, int value) {
  if (n < 0 || n >= kVarCount) return;
  const int layer = layerOf_[n];
  if (layer >= 0) {
    // The variable switches its layer off: non-zero hides it.
    const bool hidden = value != 0;
    if (host_) host_->SetEffectLayerHidden(layer, hidden);
    if (hidden) {
      // SetLayerVar keeps layer within 0..15, so the shift stays inside the 16-bit mask.
      layerOffMask_ |= 1 << layer;
    } else {
      layerOffMask_ &= ~(1 << layer);
    }
  }
  values_[n] = value;
}

int CGameVariables::GetSystemVar(int n) {
  int which = -1;
  if (n >= 0 && n < kVarCount) {
    which = computed_[n];
  } else {
    // The scan takes the first match, the same choice the map makes for 0..999.
    for (int i = 0; i < kSystemVarCount; ++i) {
      if (numbers_[i] == n) {
        which = i;
        break;
      }
    }
  }
  return which >= 0 ? Compute(static_cast<SystemVar>(which)) : GetVar(n);
}

int CGameVariables::Compute(SystemVar which) {
  switch (which) {
    case SystemVar::kRnd: {
      // Values from 30000 up would favour the low remainders.
      for (int i = 0; i < 50; ++i) {
        const int r = crt::rand();
        if (r < 30000) return r % 10000;
      }
      return crt::rand() % 10000;
    }
    case SystemVar::kSystemYear: return platform::GetLocalTime().year;
    case SystemVar::kSystemMonth: return platform::GetLocalTime().month;
    case SystemVar::kSystemDay: return platform::GetLocalTime().day;
    case SystemVar::kSystemHour: return platform::GetLocalTime().hour;
    case SystemVar::kSystemMinute: return platform::GetLocalTime().minute;
    case SystemVar::kSystemSecond: return platform::GetLocalTime().second;
    case SystemVar::kSystemWeek: return platform::GetLocalTime().weekday;
    case SystemVar::kSystemMillisecond: return platform::GetLocalTime().millisecond;
    // These variables get fixed answers here and never reach the host.
    case SystemVar::kDirect3d: return 2;
    case SystemVar::kPixelShader:
    case SystemVar::kVertexShader: return 0;
    default: return host_ ? host_->ReadSystemVar(which) : 0;
  }
}

void CGameVariables::SetLayerVar(int var, int layer) {
  if (var < 0 || var >= kVarCount) return;
  // A layer outside 0..15 stores -1, which unmaps the variable.
  layerOf_[var] = static_cast<int8_t>(layer >= 0 && layer < kLayerCount ? layer : -1);
}

int CGameVariables::GetLayerOfVar(int var) const {
  return var >= 0 && var < kVarCount ? layerOf_[var] : -1;
}

void CGameVariables::StartNewGame(const CNameList* initData) {
  for (int i = 0; i < kVarCount; ++i)
    if (IsGameVar(i)) values_[i] = initData ? ParseInt(initData->GetName(i)) : 0;
}
