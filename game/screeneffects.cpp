/*
 * Drives the effect channels through CAllEffect: stepping, drawing in two passes, wipes and
 * turning layers on and off. The layer-off mask is mirrored in the game variables so that it is
 * saved in the status block. It also writes and reads the channel records and picture names in
 * their save chunks. KeepEffects and RestoreKeptEffects copy the channels and names aside and put
 * them back. Every method does nothing without effect_, so MakeEffects has to come first.
 */
#include "game/screeneffects.h"

#include <cstring>
#include <string>

#include "effect/alleffect.h"
#include "game/settingkeys.h"
#include "game/variablepart.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "platform/bytes.h"
#include "platform/system.h"
#include "savedata/gamestatus.h"
#include "savedata/savechunk.h"
#include "script/gamevars.h"

CScreenEffects::CScreenEffects(const Links& links) : links_(links) {}

CScreenEffects::~CScreenEffects() = default;

// --- Init's steps ---

void CScreenEffects::MakeEffects() {
  // The effects are reset as soon as they are made, so every channel starts cleared.
  effect_ = std::make_unique<CAllEffect>();
  effect_->ResetAll();
}

// The effect channels' pictures: with "pictureBufferInitSizeFlag" each
// ("pictureBufferSizeX%d", "pictureBufferSizeY%d", numbered from 1) is
// resized when both are above 0; with "pictureBufferInitLoadFlag" the
// picture named by "pictureBufferFileName%d" is loaded into it.
void CScreenEffects::InitPictureBuffers() {
  const CSetupList* list = links_.list;
  CEffectManager* manager = effect_ ? effect_->GetManager() : nullptr;
  // Without the list or the manager, no picture is sized or loaded.
  if (!manager || !list) return;
  int sizeFlag = 0, loadFlag = 0;
  ReadInt(list, &sizeFlag, "pictureBufferInitSizeFlag");
  ReadInt(list, &loadFlag, "pictureBufferInitLoadFlag");
  for (int i = 0; i < CEffectManager::kChannels; ++i) {
    CPicture* picture = manager->GetPicture(i);
    if (!picture) continue;
    if (sizeFlag) {
      int x = 0, y = 0;
      ReadInt(list, &x, NumberedKey("pictureBufferSizeX%d", i + 1).c_str());
      ReadInt(list, &y, NumberedKey("pictureBufferSizeY%d", i + 1).c_str());
      // The settings keys are numbered from 1 while the channels start at 0. A size with either
      // side 0 or missing leaves the picture as it was.
      if (x > 0 && y > 0) picture->Resize(x, y);
    }
    if (loadFlag) {
      const char* name = nullptr;
      // A missing or empty name loads nothing.
      if (ReadString(list, &name, NumberedKey("pictureBufferFileName%d", i + 1).c_str()) && name && *name)
        picture->LoadDWQ(name);
    }
  }
}

// --- The channels ---

void CScreenEffects::CalcuEffect() {
  if (effect_) effect_->Calcu();
}

void CScreenEffects::AddEffectFrame(int frames) {
  if (effect_) effect_->AddFrame(frames);
}

// While a back script runs every channel is drawn, the hidden layers too.
void CScreenEffects::RefreshEffect(int pass) {
  if (!effect_) return;
  // 0 prints every channel; 1 prints only the enabled layers.
  const int onlyEnabled = hiddenLayersDrawn_ ? 0 : 1;
  // Pass 0 checks what needs redrawing and pass 1 finishes the effects; printing in either pass
  // happens only when the screen buffer asks for a full redraw.
  if (pass == 0) effect_->CheckRedraw();
  if (CScreenBuffer::CheckFullRedraw()) effect_->Print(pass, onlyEnabled);
  if (pass == 1) effect_->FinishEffects();
}

void CScreenEffects::EndEffectMove() {
  if (!effect_) return;
  effect_->EndMove();
  effect_->FinishEffects();
}

void CScreenEffects::PrintEffect(int first, int last) {
  if (!effect_) return;
  effect_->PrintRange(first, last, 0, 0);
  // Effects are finished only by a range that ends on the last channel, so a draw split into
  // several ranges finishes once.
  if (last == kEffectChannels - 1) effect_->FinishEffects();
}

CPicture* CScreenEffects::GetEffectPicture(int n) const { return effect_ ? effect_->GetPicture(n) : nullptr; }

// The effect manager keeps one screen-sized picture, the capture effect's
// saved screen: the picture of the screen behind a mode that captured it on
// entry, which a mode puts back before it filters the screen and captures
// again after.
CPicture* CScreenEffects::GetEffectSavedScreen() const {
  // The saved screen is held by the manager class; it is only handed out while the effects exist.
  return effect_ ? CEffectManager::GetSavedScreen() : nullptr;
}

// --- Wipes ---

void CScreenEffects::PrintWipe(int progress) { PrintWipeType(progress, wipeLength_, wipeType_); }

// Index 0 and index 1 are the two wipe pictures passed to the effect.
void CScreenEffects::PrintWipeType(int progress, int length, int kind) {
  if (effect_)
    effect_->PrintWipe(kind, links_.wipePictures[0].get(), links_.wipePictures[1].get(), progress, length);
}

// --- Layers ---

void CScreenEffects::SwitchEffectLayer(int layer, int on) {
  // A layer out of range changes neither the effect nor the saved mask.
  if (layer < 0 || layer >= CGameVariables::kLayerCount) return;
  if (effect_) effect_->SetPrintEnable(layer, on != 0 ? 1 : 0);
  CGameVariables* vars = links_.vars->GetVariables();
  if (!vars) return;
  // For example, layer 3 is bit 8. Turning the layer on clears the bit and turning it off sets it,
  // so a set bit means hidden.
  const int bit = 1 << layer;
  const int mask = vars->GetLayerOffMask();
  vars->SetLayerOffMask(on != 0 ? mask & ~bit : mask | bit);
}

void CScreenEffects::SetLayerDisableMask(int mask) {
  for (int layer = 0; layer < CGameVariables::kLayerCount; ++layer)
    if (effect_) effect_->SetPrintEnable(layer, (mask >> layer) & 1 ? 0 : 1);
  if (CGameVariables* vars = links_.vars->GetVariables()) vars->SetLayerOffMask(mask);
}

int CScreenEffects::GetLayerDisableMask() const {
  const CGameVariables* vars = links_.vars->GetVariables();
  return vars ? vars->GetLayerOffMask() : 0;
}

// --- Their share of the saved game ---

void CScreenEffects::PutStatus(uint8_t* status) const {
  gamestatus::Set(status, gamestatus::kLayerMask, GetLayerDisableMask());
}

void CScreenEffects::GetStatus(const uint8_t* status) {
  // Loading the status reapplies the mask to the effect as well as to the variables.
  SetLayerDisableMask(gamestatus::Get(status, gamestatus::kLayerMask));
}

void CScreenEffects::KeepEffects() {
  if (effect_) effect_->SaveChannels();
  // Names are kept at most kEffectNameSize - 2 bytes long, matching the chunk format.
  for (int ch = 0; ch < kEffectChannels; ++ch)
    gamestatus::PutText(reinterpret_cast<uint8_t*>(keptEffectNames_[ch]), kEffectNameSize,
                        effectPictureNames_[ch], kEffectNameSize - 2);
}

void CScreenEffects::RestoreKeptEffects() {
  CAllEffect* effect = effect_.get();
  if (effect) effect->LoadChannels();
  for (int ch = 0; ch < kEffectChannels; ++ch) {
    // A channel with no kept name keeps its current picture.
    CPicture* picture = effect && keptEffectNames_[ch][0] ? effect->GetPicture(ch) : nullptr;
    if (picture) picture->LoadDWQ(keptEffectNames_[ch], 0, nullptr);
  }
}

void CScreenEffects::PutEffects(uint8_t* chunk, size_t size) const {
  CAllEffect* effect = effect_.get();
  constexpr size_t kHeader = savechunk::kHeaderSize;
  // If the chunk cannot hold every channel, nothing is written. A channel without a save record
  // leaves its bytes as they were.
  if (!chunk || !effect || size < kHeader + kEffectChannels * size_t{EffectChannel::kBytes}) return;
  for (int ch = 0; ch < kEffectChannels; ++ch) {
    const EffectChannel* record = effect->GetSaveChannel(ch);
    if (!record) continue;
    uint8_t* out = chunk + kHeader + static_cast<size_t>(EffectChannel::kBytes) * ch;
    // The saved copy of each channel is written, not the live one, as kInts little-endian 32-bit
    // words.
    for (int i = 0; i < EffectChannel::kInts; ++i) platform::SetLE32(out + 4 * i, static_cast<uint32_t>(record->v[i]));
  }
}

void CScreenEffects::GetEffects(const uint8_t* chunk, size_t size) {
  CAllEffect* effect = effect_.get();
  constexpr size_t kHeader = savechunk::kHeaderSize;
  if (!chunk || !effect || size < kHeader + kEffectChannels * size_t{EffectChannel::kBytes}) return;
  for (int ch = 0; ch < kEffectChannels; ++ch) {
    const uint8_t* in = chunk + kHeader + static_cast<size_t>(EffectChannel::kBytes) * ch;
    // The live channels and the kept copy, so that the state put back when
    // the load screen closes is the loaded one.
    EffectChannel* records[2] = {effect->GetChannel(ch), effect->GetSaveChannel(ch)};
    for (EffectChannel* record : records)
      if (record)
        for (int i = 0; i < EffectChannel::kInts; ++i) record->v[i] = platform::GetLE32Signed(in + 4 * i);
  }
}

void CScreenEffects::PutEffectFileNames(uint8_t* chunk, size_t size) const {
  constexpr size_t kHeader = savechunk::kHeaderSize;
  if (!chunk || size < kHeader + kEffectChannels * size_t{kEffectNameSize}) return;
  for (int ch = 0; ch < kEffectChannels; ++ch)
    gamestatus::PutText(chunk + kHeader + kEffectNameSize * ch, kEffectNameSize, keptEffectNames_[ch],
                        kEffectNameSize - 2);
}

void CScreenEffects::GetEffectFileNames(const uint8_t* chunk, size_t size) {
  constexpr size_t kHeader = savechunk::kHeaderSize;
  if (!chunk || size < kHeader + kEffectChannels * size_t{kEffectNameSize}) return;
  CAllEffect* effect = effect_.get();
  for (int ch = 0; ch < kEffectChannels; ++ch) {
    const std::string name = gamestatus::GetText(chunk + kHeader + kEffectNameSize * ch, kEffectNameSize);
    // The buffer is cleared first so that a shorter name leaves no tail of the old one.
    std::memset(keptEffectNames_[ch], 0, kEffectNameSize);
    std::memcpy(keptEffectNames_[ch], name.data(), name.size());
    // The current names take the loaded ones too, so the next KeepEffects keeps what was loaded.
    std::memcpy(effectPictureNames_[ch], keptEffectNames_[ch], kEffectNameSize);
    // The pictures of the channels in use come back; one that fails keeps
    // its previous picture.
    const EffectChannel* record = effect ? effect->GetChannel(ch) : nullptr;
    // Only channels whose first record word is not 0 and whose name is non-empty reload their
    // picture.
    CPicture* picture = record && record->v[0] != 0 && !name.empty() ? effect->GetPicture(ch) : nullptr;
    if (picture && !picture->LoadDWQ(name.c_str(), 0, nullptr))
      platform::MessageBox(nullptr, name.c_str(), "LOADDWQ ERROR", MB_OK);
  }
}
