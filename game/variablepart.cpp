/*
 * Holds the script's variables and the player's options and names, writing through to the system
 * file when one is linked. Init's steps run in the header's order. LoadKeptVars and InitVariables
 * use the store MakeVariables creates. Every later name lookup goes through the table
 * InitVariables builds, so GetVarNumber answers -1 before then. Options live in system-data words
 * found by SystemSettingOffset, or as five-bit values for ids 500..571. PutStatus/GetStatus and
 * PutGameVar/GetGameVar carry names, counters and variables into and out of saved games.
 */
#include "game/variablepart.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "game/debugpart.h"
#include "game/gamehooks.h"
#include "game/gameparts.h"
#include "game/partevents.h"
#include "game/settingkeys.h"
#include "message/textstate.h"
#include "modebase/commongeneral.h"
#include "platform/system.h"
#include "platform/types.h"
#include "savedata/systemfile.h"
#include "script/gamevars.h"
#include "setup/gamelistnames.h"
#include "setup/namelist.h"
#include "setup/setuplist.h"
#include "setup/text.h"
#include "setup/varnametable.h"
#include "widget/holidaylist.h"
#include "widget/weekday.h"
#include "savedata/gamestatus.h"
#include "savedata/savechunk.h"
#include "platform/bytes.h"

namespace {

// System-data words of the options and of the words beside them (block
// offsets of SYSTEM DATA).
struct OptionWord {
  // The option id that GetSystemSetting and SetSystemSetting are called with.
  int id;
  // Where the option's word sits in the system data; the step of 4 per id in the expmode run shows
  // these are byte offsets of 4-byte words.
  int offset;
};

// Searched in order by SystemSettingOffset after its channel cases; ids 103, 104, 203 and 204 are
// resolved before this table is reached.
constexpr OptionWord kOptionWords[] = {
    {2, 140},   {4, 84},    {6, 164},   {100, 176}, {101, 184}, {102, 180},
    {105, 136}, {106, 1932}, {107, 220}, {200, 192}, {201, 200}, {202, 196},
};
// Used for options 103 and 104 only while the channel settings leave them their own words.
constexpr int kFourthVolumeOffset = 188, kFifthVolumeOffset = 212;
constexpr int kFourthSwitchOffset = 204, kFifthSwitchOffset = 216;
// Options 300..315 and 400..415 are runs of 16 words: id 300 + k is at 1792 + 4k, so 305 is at
// 1812.
constexpr int kExpModeOffset = 1792, kExpCheckOffset = 1856, kExpCount = 16;
// Inclusive bounds: id 500 + k is five-bit value k, giving 72 values, 0..71.
constexpr int kFiveBitFirst = 500, kFiveBitLast = 571;
constexpr int kFrameSkipOffOffset = 152;
constexpr int kNamesSavedOffset = 1960;
constexpr int kKeptVarFirst = CGameVariables::kKeptVarFirst, kKeptVarCount = CGameVariables::kKeptVarCount;
// Each tag is a zero-filled 64-byte slot, and at most 62 bytes are copied into it, so bytes 62 and
// 63 stay zero and a longer text is cut but still terminated.
constexpr int kRenameTagSlot = 64;
constexpr int kRenameTagLength = 62;

// What GetDefaultName answers when the requested default is missing.
constexpr const char* kErrorName = CVariableServices::kNoDefaultName;

namespace variablekeys {

using Key = IntKey<CVariablePart::Settings>;
using S = CVariablePart::Settings;

// The save number and the option word.
const Key kFlagKeys[] = {
    {"specialNumberForSaveSetFlag", &S::specialNumberForSaveSetFlag},
    {"optionOffVarFlag", &S::optionOffVarFlag},
};

const Key kChannelKeys[] = {
    {"movieVolumeNotUse", &S::movieVolumeNotUse},
    {"soundVoiceVolumeNotUse", &S::soundVoiceVolumeNotUse},
};

// The player's names.
const Key kNameKeys[] = {
    {"seiClearFlag", &S::seiClearFlag},
    {"meiClearFlag", &S::meiClearFlag},
    {"santenUseFlag", &S::santenUseFlag},
    {"dashUseFlag", &S::dashUseFlag},
    {"expModeCheckByVarNumber", &S::expModeCheckByVarNumber},
};
}  // namespace variablekeys

// A data list loaded plainly: a missing file shows the list reader's box
// and leaves the list empty.
std::unique_ptr<CNameList> LoadList(const char* path, bool inverted) {
  auto list = std::make_unique<CNameList>();
  list->Load(path, inverted, false);
  return list;
}


}  // namespace

CVariablePart::CVariablePart(const Links& links) : links_(links) {}

CVariablePart::~CVariablePart() = default;

// --- Init's steps ---

void CVariablePart::ReadSettings() {
  const CSetupList* list = links_.list;
  Settings& s = settings_;
  // These calls only fill settings_; no name is resolved to a variable until InitVariables has
  // built the name table.
  ReadIntKeys(list, &s, variablekeys::kChannelKeys);
  ReadInt(list, &s.varInitFlag, "varInitFlag");
  ReadInt(list, &s.useSaijistu, "useSaijistu");
  ReadString(list, &s.renameLayerVar, "renameLayerVar");
  ReadIntKeys(list, &s, variablekeys::kFlagKeys);
  ReadString(list, &s.specialNumberForSaveVarName, "specialNumberForSaveVarName");
  ReadString(list, &s.optionOffVarName, "optionOffVarName");
  ReadString(list, &s.seiInitData, "seiInitData");
  ReadString(list, &s.meiInitData, "meiInitData");
  ReadIntKeys(list, &s, variablekeys::kNameKeys);
}

void CVariablePart::MakeVariables() {
  gameVars_ = std::make_unique<CGameVariables>(links_.varHost);
}

void CVariablePart::LoadKeptVars() {
  // With no system file, the kept variables keep what MakeVariables gave them; gameVars_ must
  // already exist, since it is used unchecked.
  if (!links_.systemFile) return;
  // Kept variable kKeptVarFirst + i is word i after the header of the system-variable block (i = 3
  // at kHeaderSize + 12); StoreNamesAndKeptVars writes the same layout back.
  for (int i = 0; i < kKeptVarCount; ++i)
    gameVars_->SetVar(kKeptVarFirst + i,
                      links_.systemFile->GetBlockWord(CCommonSystemFile::kSystemVar,
                                                      CCommonSystemFile::kHeaderSize + 4 * i));
}

void CVariablePart::InitVariables() {
  const CSetupList* list = links_.list;
  Settings& s = settings_;
  // The list is loaded only with varInitFlag; ClearGameVars falls back to 0 when it is absent.
  if (s.varInitFlag) varInitList_ = LoadList("spt\\varinitdata.xtx", false);
  constexpr const char* kVarList = gamelists::kVarNameList;
  varNameList_ = LoadList(kVarList, true);
  // varNameTable_ is declared after varNameList_, so it is destroyed first and never outlives the
  // list it was built over.
  varNameTable_ = std::make_unique<CVarNameTable>(varNameList_.get(), kVarList);
  if (s.useSaijistu) holidayList_ = std::make_unique<CHolidayList>();
  if (s.renameLayerVar) {
    // Tags are read only when the named variable exists; an unknown name leaves the number at -1
    // and no tags.
    renameLayerVarNumber_ = GetVarNumber(s.renameLayerVar);
    if (renameLayerVarNumber_ >= 0) {
      ReadInt(list, &s.renameTagNumber, "renameTagNumber");
      // The game keeps at most kMaxKeyedEntries tags.
      s.renameTagNumber = KeepKeyedCount("game", "renameTagNumber", s.renameTagNumber, "tags", "the game");
      // Tags are numbered from 1, and a missing renameTag key still pushes an all-zero slot, so
      // tag i always sits at index i - 1.
      for (int i = 1; i <= s.renameTagNumber; ++i) {
        std::vector<char> tag(kRenameTagSlot, 0);
        const char* text = nullptr;
        if (ReadString(list, &text, NumberedKey("renameTag%d", i).c_str()))
          std::strncpy(tag.data(), text, kRenameTagLength);
        renameTags_.push_back(std::move(tag));
      }
    }
  }
  for (int layer = 0; layer < CGameVariables::kLayerCount; ++layer) {
    const char* name = nullptr;
    // Layers without a layerOffVar key, or whose name is unknown, get no layer-off variable.
    if (!ReadString(list, &name, NumberedKey("layerOffVar%d", layer).c_str())) continue;
    const int var = GetVarNumber(name);
    if (var >= 0) gameVars_->SetLayerVar(var, layer);
  }
}

void CVariablePart::InitFlagVars() {
  const Settings& s = settings_;
  // With a flag off, its variable stays -1, which GetModeVariable and SetOptionOffVar treat as
  // none.
  if (s.specialNumberForSaveSetFlag) specialNumberVar_ = GetVarNumber(s.specialNumberForSaveVarName);
  if (s.optionOffVarFlag) optionOffVar_ = GetVarNumber(s.optionOffVarName);
}

void CVariablePart::InitSystemVarNumbers() {
  if (!gameVars_) return;
  // Every computed variable, each by its own name.
  for (int i = static_cast<int>(SystemVar::kSystemYear); i < static_cast<int>(SystemVar::kCount);
       ++i) {
    const auto which = static_cast<SystemVar>(i);
    // An unknown name stores -1 for that computed variable.
    gameVars_->SetSystemVarNumber(which, GetVarNumber(CGameVariables::SystemVarName(which)));
  }
  // Kept for the music room, which fills them.
  listenBgmModeVar_ = GetVarNumber("listenbgmmode");
  listenBgmNumberVar_ = GetVarNumber("listenbgmnumber");
  rndVar_ = GetVarNumber("rnd");
  dateVar_ = GetVarNumber("date");
  yearVar_ = GetVarNumber("year");
  holidayVar_ = GetVarNumber("holiday");
  weekVar_ = GetVarNumber("week");
  // rnd, holiday and week go to the store from the members just resolved, so the store and this
  // part hold the same numbers.
  gameVars_->SetSystemVarNumber(SystemVar::kRnd, rndVar_);
  gameVars_->SetSystemVarNumber(SystemVar::kHoliday, holidayVar_);
  gameVars_->SetSystemVarNumber(SystemVar::kWeek, weekVar_);
}

void CVariablePart::InitEnableVars() {
  // Cleared on each call, so a row from an earlier call does not survive.
  std::fill(std::begin(enableVars_), std::end(enableVars_), 0);
  // Keys past the table size are not read: a count of 300 reads only pairs 1..256.
  const int count = std::min(settings_.expModeCheckByVarNumber, kFlagTableSize);
  for (int i = 1; i <= count; ++i) {
    const char* modeName = nullptr;
    const char* varName = nullptr;
    if (!ReadString(links_.list, &modeName, ("expModeCheckByVarMode" + std::to_string(i)).c_str()) ||
        !ReadString(links_.list, &varName, ("expModeCheckByVarName" + std::to_string(i)).c_str()))
      continue;
    const int mode = CCommonGeneral::GetModeNumberByName(modeName);
    const int var = GetVarNumber(varName);
    // A row is set only for a mode number inside the table and a variable above 0; since 0 means
    // none, a pair naming variable 0 leaves the mode always enabled.
    if (mode >= 0 && mode < kFlagTableSize && var > 0) enableVars_[mode] = var;
  }
}

void CVariablePart::InitNames() {
  CTextState& state = GetTextState();
  state.santenUseFlag = settings_.santenUseFlag;
  state.dashUseFlag = settings_.dashUseFlag;
  // The stored names, or the settings' defaults when those are empty; a
  // clear flag shows the default without keeping it in the system data.
  struct Name {
    const char* stored;
    const char* initKey;
    int clear;
    bool family;
  };
  const Name names[] = {
      {GetFamilyName(), "seiInitData", settings_.seiClearFlag, true},
      {GetGivenName(), "meiInitData", settings_.meiClearFlag, false},
  };
  for (const Name& n : names) {
    // A stored name only reaches the text state, because the system data already holds it.
    if (*n.stored) {
      SetTextNames(n.family ? n.stored : nullptr, n.family ? nullptr : n.stored);
      continue;
    }
    const char* value = nullptr;
    // Neither stored nor in the settings: the text keeps whatever name it had.
    if (!ReadString(links_.list, &value, n.initKey) || !value) continue;
    // SetNames also writes the default into the system data; a clear flag then empties it there,
    // so the next InitNames takes the default again.
    SetNames(n.family ? value : nullptr, n.family ? nullptr : value);
    if (n.clear && links_.systemFile) {
      if (n.family)
        links_.systemFile->SetFamilyName("");
      else
        links_.systemFile->SetGivenName("");
    }
  }
}

// --- Variables ---

int CVariablePart::GetVar(int number) {
  if (gameVars_) return gameVars_->GetVar(number);
  // Before initialisation every variable reads 0; literals still read as
  // their number.
  if (number >= 0 && number < kVarCount) return 0;
  // With bit 15 set the number is a literal, so 0x8005 reads 5; any other number outside
  // 0..kVarCount-1 reads 0.
  return (number & 0x8000) ? number & 0x7FFF : 0;
}

int CVariablePart::GetSystemVar(int number) {
  // Without the store this falls back to GetVar, so computed variables read 0 until then.
  return gameVars_ ? gameVars_->GetSystemVar(number) : GetVar(number);
}

void CVariablePart::SetVar(int number, int value) {
  // Writes made before MakeVariables are dropped.
  if (gameVars_) gameVars_->SetVar(number, value);
}

int CVariablePart::GetVarNumber(const char* name) {
  // -1 until InitVariables builds the table; callers treat -1 as no variable.
  return varNameTable_ ? varNameTable_->SearchVar(name) : -1;
}

int CVariablePart::FindVarNumber(const char* name) {
  return varNameTable_ ? varNameTable_->FindVar(name) : -1;
}

// Variables 100..199 and 300..999 start a game at 0, or with "varInitFlag"
// at the integer of their token of "spt\\varinitdata.xtx"; 0..99 and
// 200..299 stay.
void CVariablePart::ClearGameVars(int fromList) {
  for (int i = 100; i < kVarCount; ++i) {
    if (CGameVariables::IsKeptVar(i)) continue;
    // A missing token gives 0 just as a missing list does, so fromList changes only the variables
    // the list names.
    const char* token = fromList && varInitList_ ? varInitList_->GetName(i) : nullptr;
    SetVar(i, token ? setup::ParseDecimal(token) : 0);
  }
}

void CVariablePart::SetStateVarWord(int value) {
  stateVarWord_ = value;
  // The word is kept even without a mirror variable; the variable gets only 0 or 1, so a word of 5
  // mirrors as 1.
  if (stateVar_ != -1) SetVar(stateVar_, value != 0 ? 1 : 0);
}

void CVariablePart::SetOptionOffVar(int flag) {
  // Inverted: flag 0 sets the variable to 1, any other flag sets it to 0.
  if (optionOffVar_ != -1) SetVar(optionOffVar_, flag == 0 ? 1 : 0);
}

int CVariablePart::CheckEnableVar(int n) {
  // An out-of-range n, or a row with no variable, answers 1; otherwise the variable's current
  // value decides.
  if (n < 0 || n >= kFlagTableSize || enableVars_[n] <= 0) return 1;
  return GetVar(enableVars_[n]);
}

void CVariablePart::SetListenBgmState(int type, int number) {
  SetVar(listenBgmModeVar_, type);
  SetVar(listenBgmNumberVar_, number);
}

int CVariablePart::GetModeVariable() {
  // 0 unless the switch is on and its variable was found.
  return settings_.specialNumberForSaveSetFlag && specialNumberVar_ >= 0 ? GetVar(specialNumberVar_)
                                                                          : 0;
}

CSetupList* CVariablePart::GetGameSetupList() const { return const_cast<CSetupList*>(links_.list); }

int CVariablePart::GetConfigFlagA() const { return links_.debug->GetWindowLogFlag(); }

// --- Computed variables that need the game ---

int CVariablePart::GetWeekDay(int monthDay) {
  // monthDay packs month * 100 + day: 1225 gives month 12, day 25; without a "year" variable the
  // year is taken as 2000.
  return Weekday(yearVar_ >= 0 ? GetVar(yearVar_) : 2000, monthDay / 100, monthDay % 100);
}

int CVariablePart::CheckHoliday(int year, int month, int day) {
  // 0 without a holiday list, that is, unless "useSaijistu" was set.
  return holidayList_ && holidayList_->CheckHoliday(year, month, day) ? 1 : 0;
}

int CVariablePart::ReadGameSystemVar(SystemVar which) {
  const int i = static_cast<int>(which);
  // expmode k reads option 300 + k and expcheck k reads option 400 + k; the expcheck run reaches
  // the end of the enum.
  if (i >= static_cast<int>(SystemVar::kExpMode1) && i < static_cast<int>(SystemVar::kExpCheck1))
    return GetSystemSetting(300 + i - static_cast<int>(SystemVar::kExpMode1));
  if (i >= static_cast<int>(SystemVar::kExpCheck1) && i < static_cast<int>(SystemVar::kCount))
    return GetSystemSetting(400 + i - static_cast<int>(SystemVar::kExpCheck1));
  // Without a "date" variable the date is 0 (-1 would read as a literal).
  const int date = dateVar_ >= 0 ? GetVar(dateVar_) : 0;
  switch (which) {
    case SystemVar::kWeek: return GetWeekDay(date);
    case SystemVar::kHoliday: {
      const int week = GetWeekDay(date);
      // Days 0 and 6 count as holidays without asking the list.
      if (week == 0 || week == 6) return 1;
      const int year = yearVar_ >= 0 ? GetVar(yearVar_) : 2000;
      return CheckHoliday(year, date / 100, date % 100) != 0 ? 1 : 0;
    }
    // Any other computed variable is the game's to answer and reads 0 here.
    default: return 0;
  }
}

// --- Options and flags of the system data ---

int CVariablePart::SystemSettingOffset(int id) const {
  // The fourth and fifth volume and switch may stand for another option.
  const int volumeChannel = settings_.movieVolumeNotUse;
  const int voiceChannel = settings_.soundVoiceVolumeNotUse;
  switch (id) {
    case 103:
      // Channel 1..3 redirects 103 to option 100..102; channel 2 gives option 101's word, 184. Any
      // other value keeps the fourth volume's own word.
      if (volumeChannel >= 1 && volumeChannel <= 3) return SystemSettingOffset(99 + volumeChannel);
      return kFourthVolumeOffset;
    case 104:
      // Voice channel 0 keeps the fifth volume's own word; 1 shares option 102's word (180), and
      // any other value shares option 101's (184).
      if (voiceChannel == 0) return kFifthVolumeOffset;
      return SystemSettingOffset(voiceChannel == 1 ? 102 : 101);
    case 203:
      // The same redirect for switches: channel 3 maps 203 to option 202's word, 196.
      if (volumeChannel >= 1 && volumeChannel <= 3) return SystemSettingOffset(199 + volumeChannel);
      return kFourthSwitchOffset;
    case 204: return voiceChannel != 0 ? SystemSettingOffset(202) : kFifthSwitchOffset;
    default: break;
  }
  for (const OptionWord& w : kOptionWords)
    if (w.id == id) return w.offset;
  if (id >= 300 && id < 300 + kExpCount) return kExpModeOffset + 4 * (id - 300);
  if (id >= 400 && id < 400 + kExpCount) return kExpCheckOffset + 4 * (id - 400);
  // -1 for unknown ids and for 500..571, which the getter and setter handle before asking.
  return -1;
}

int CVariablePart::GetSystemSetting(int id) {
  CCommonSystemFile* file = links_.systemFile;
  // With no system file, every option reads 0.
  if (!file) return 0;
  // Id 503, for example, reads five-bit value 3.
  if (id >= kFiveBitFirst && id <= kFiveBitLast) return file->GetFiveBitValue(id - kFiveBitFirst);
  const int offset = SystemSettingOffset(id);
  return offset >= 0 ? file->GetSystemData(offset) : 0;
}

void CVariablePart::SetSystemSetting(int id, int value) {
  CCommonSystemFile* file = links_.systemFile;
  if (!file) return;
  if (id >= kFiveBitFirst && id <= kFiveBitLast) {
    file->SetFiveBitValue(id - kFiveBitFirst, value);
    return;
  }
  // The fourth and fifth volume and switch are options of their own only
  // while their channel word is 0; otherwise they read another option and
  // setting them does nothing.
  if ((id == 103 || id == 203) && settings_.movieVolumeNotUse != 0) return;
  if ((id == 104 || id == 204) && settings_.soundVoiceVolumeNotUse != 0) return;
  const int offset = SystemSettingOffset(id);
  if (offset < 0) return;
  // The word is written first and the option events are told after; only the expmode ids 300..315
  // also reach the hooks as a set variable.
  file->SetSystemData(offset, value);
  links_.options->OptionSet(id, value);
  if (id >= 300 && id < 300 + kExpCount) links_.hooks->OnSetVar(id, value);
}

int CVariablePart::IsSystemSettingOn() { return GetSystemSetting(2) != 0 ? 1 : 0; }

int CVariablePart::GetFirstSystemSetting(int) { return GetSystemSetting(0); }

int CVariablePart::CheckFrameSkipOff() {
  return links_.systemFile && links_.systemFile->GetSystemData(kFrameSkipOffOffset) != 0 ? 1 : 0;
}

int CVariablePart::CheckSystemFlag(int n) {
  // The table has 256 entries; GetVoiceFlag tests the number itself.
  return links_.systemFile ? links_.systemFile->GetVoiceFlag(n) : 0;
}

// --- Names ---

const char* CVariablePart::GetDefaultName(int which) const {
  const char* name = nullptr;
  // which 0 is the family name and 1 the given name; any other value, or a missing key, gives
  // kErrorName.
  if (which == 0 && ReadString(links_.list, &name, "seiInitData")) return name;
  if (which == 1 && ReadString(links_.list, &name, "meiInitData")) return name;
  return kErrorName;
}

// The names the player gave, as the system data keeps them: empty until a
// name is set (the text shows the placeholders meanwhile). A system file
// written with a placeholder as its name holds no name either.
const char* CVariablePart::GetFamilyName() {
  return links_.systemFile ? KeptName(links_.systemFile->GetFamilyName()) : "";
}

const char* CVariablePart::GetGivenName() {
  return links_.systemFile ? KeptName(links_.systemFile->GetGivenName()) : "";
}

void CVariablePart::SetNames(const char* family, const char* given) {
  // One store: the text state's names, cut once on a character boundary,
  // are the ones the system data keeps; a placeholder is kept as no name.
  SetTextNames(family, given);
  if (!links_.systemFile) return;
  // Only the names passed are written back, each taken from the text state after SetTextNames, so
  // the system data keeps what the text shows.
  if (family) links_.systemFile->SetFamilyName(KeptName(GetTextState().familyName));
  if (given) links_.systemFile->SetGivenName(KeptName(GetTextState().givenName));
}

void CVariablePart::StoreNamesAndKeptVars() {
  CCommonSystemFile* file = links_.systemFile;
  if (!file) return;
  for (int i = 0; i < kKeptVarCount; ++i)
    file->SetBlockWord(CCommonSystemFile::kSystemVar, CCommonSystemFile::kHeaderSize + 4 * i,
                       GetVar(kKeptVarFirst + i));
  // Both names come from the text state as it is now, not from what the system data held before.
  file->SetFamilyName(KeptName(GetTextState().familyName));
  file->SetGivenName(KeptName(GetTextState().givenName));
}

void CVariablePart::SaveNames() {
  if (!links_.systemFile) return;
  StoreNamesAndKeptVars();
  // Only SaveNames sets this word; StoreNamesAndKeptVars alone leaves it as it was.
  links_.systemFile->SetSystemData(kNamesSavedOffset, 1);
}

// --- Its share of the saved game ---

void CVariablePart::PutStatus(uint8_t* status) {
  namespace gs = gamestatus;
  // Without a "date" variable, the date fields of the status are left untouched.
  if (GetDateVar() >= 0) {
    const int date = GetVar(GetDateVar());
    gs::Set(status, gs::kDateMonth, date / 100);
    gs::Set(status, gs::kDateDay, date % 100);
    gs::Set(status, gs::kDateWeekday, GetWeekDay(date));
  }
  // The number is refreshed from its variable only when that is configured; otherwise the number
  // from the last save or load is written again.
  if (GetSettings().specialNumberForSaveSetFlag && GetSpecialNumberVar() != -1)
    specialSaveNumber_ = GetVar(GetSpecialNumberVar());
  gs::Set(status, gs::kSpecialNumber, specialSaveNumber_);
  gs::Set(status, gs::kMusicRoom, GetMusicRoomValue());
  gs::Set(status, gs::kScriptWord, GetConfigFlagB());
  gs::PutText(status + gs::kFamilyOffset, gs::kNameField, GetTextState().familyName, gs::kNameField - 1);
  gs::PutText(status + gs::kGivenOffset, gs::kNameField, GetTextState().givenName, gs::kNameField - 1);
}

void CVariablePart::GetStatus(const uint8_t* status) {
  namespace gs = gamestatus;
  // The date is not restored here: it lives in a variable, which GetGameVar loads.
  SetMusicRoomValue(gs::Get(status, gs::kMusicRoom));
  SetScriptWord(gs::Get(status, gs::kScriptWord));
  specialSaveNumber_ = gs::Get(status, gs::kSpecialNumber);
  const std::string family = gs::GetText(status + gs::kFamilyOffset, gs::kNameField);
  const std::string given = gs::GetText(status + gs::kGivenOffset, gs::kNameField);
  // Both names go through SetNames, so a load also rewrites the names in the system data.
  SetNames(family.c_str(), given.c_str());
}

void CVariablePart::PutGameVar(uint8_t* chunk, size_t size) const {
  // A chunk shorter than the header plus 4 bytes per variable is left untouched. Variable i goes
  // at kHeaderSize + 4i as little-endian, and without a store every word is 0.
  if (!chunk || size < savechunk::kHeaderSize + 4 * size_t{kVarCount}) return;
  const CGameVariables* vars = GetVariables();
  for (int i = 0; i < kVarCount; ++i)
    platform::SetLE32(chunk + savechunk::kHeaderSize + 4 * i, static_cast<uint32_t>(vars ? vars->GetVar(i) : 0));
}

void CVariablePart::GetGameVar(const uint8_t* chunk, size_t size) {
  CGameVariables* vars = GetVariables();
  // A load into a part with no store, or from a short chunk, changes nothing.
  if (!chunk || !vars || size < savechunk::kHeaderSize + 4 * size_t{kVarCount}) return;
  // 200..299 belong to the system data and stay.
  for (int i = 0; i < kVarCount; ++i)
    if (!CGameVariables::IsKeptVar(i)) vars->SetVar(i, platform::GetLE32Signed(chunk + savechunk::kHeaderSize + 4 * i));
}
