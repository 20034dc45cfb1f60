// CScreenEffects: the screen's effects: the effect holder (CAllEffect) with
// its sixteen channels and their pictures, the wipe in use and the two
// buffer pictures it blends, the picture file each channel shows, the
// channels and names kept while a system screen is open, the layer switches
// (kept in the layer-off variable) and their share of a saved game. The
// screen part owns it (CScreenPart::Effects) and plays the effect operations
// of the screen role over it; the window, the presentation and the screen's
// pictures stay the part's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "effect/effectmanager.h"

class CAllEffect;
class CPicture;
class CSetupList;
class CVariablePart;

class CScreenEffects {
 public:
  static constexpr int kEffectChannels = CEffectManager::kChannels;
  static constexpr int kEffectNameSize = 256;

  // What the effects use: the variables (the layer-off variable), the
  // game's list (the channels' pictures at Init) and the screen's two
  // buffer pictures, which the screen part makes with its presentation.
  struct Links {
    std::unique_ptr<CVariablePart>& vars;
    const CSetupList* const& list;  // null before the list loads
    const std::unique_ptr<CPicture> (&wipePictures)[2];
  };

  explicit CScreenEffects(const Links& links);
  ~CScreenEffects();
  CScreenEffects(const CScreenEffects&) = delete;
  CScreenEffects& operator=(const CScreenEffects&) = delete;

  // --- Init's steps ---
  // The effect holder, reset.
  void MakeEffects();
  // The effect channels' pictures, sized and loaded as the list asks.
  void InitPictureBuffers();

  // The effect holder (null before Init).
  CAllEffect* GetEffect() const { return effect_.get(); }
  void CalcuEffect();
  void AddEffectFrame(int frames);
  // Pass 0 draws channels 0..14, pass 1 channel 15.
  void RefreshEffect(int pass);
  // While a back script runs every channel is drawn, the hidden layers too
  // (the frame driver hands the back-script mode in before the modes draw).
  void SetHiddenLayersDrawn(bool drawn) { hiddenLayersDrawn_ = drawn; }
  void EndEffectMove();
  // Every channel of the range, whatever its draw flag; the range that ends
  // with the top channel also finishes the effects.
  void PrintEffect(int first, int last);
  CPicture* GetEffectPicture(int n) const;
  // The effect manager's saved screen (null without the effects): the
  // system menu captures the screen into it and puts it back.
  CPicture* GetEffectSavedScreen() const;
  // The picture file each effect channel shows (CP932, empty none).
  char* GetEffectPictureName(int channel) { return effectPictureNames_[channel]; }

  // --- Wipes between the two buffer pictures ---
  void SetWipe(int kind, int length) {
    wipeType_ = kind;
    wipeLength_ = length;
  }
  int GetWipeType() const { return wipeType_; }
  int GetWipeLength() const { return wipeLength_; }
  // The wipe last set, at `progress`.
  void PrintWipe(int progress);
  void PrintWipeType(int progress, int length, int kind);

  // --- Layers ---
  // Shows (on != 0) or hides one effect layer and keeps its layer-off bit;
  // a layer outside 0..15 is ignored.
  void SwitchEffectLayer(int layer, int on);
  void SetLayerDisableMask(int mask);
  int GetLayerDisableMask() const;

  // --- Their share of the saved game (savedata/gamestatus.h) ---
  // The layer mask.
  void PutStatus(uint8_t* status) const;
  void GetStatus(const uint8_t* status);
  // The effect channels and their picture names as kept when a system
  // screen opens, and put back when it closes.
  void KeepEffects();
  void RestoreKeptEffects();
  // The EFFECT chunk (the kept channels) and the EFFECTFILENAME chunk (the
  // kept picture names; `chunk` a whole chunk of `size` bytes). A load
  // sets the live and the kept channels and names, and loads the pictures
  // of the channels in use; one that fails is named in a box.
  void PutEffects(uint8_t* chunk, size_t size) const;
  void GetEffects(const uint8_t* chunk, size_t size);
  void PutEffectFileNames(uint8_t* chunk, size_t size) const;
  void GetEffectFileNames(const uint8_t* chunk, size_t size);

 private:
  const Links links_;
  std::unique_ptr<CAllEffect> effect_;
  int wipeType_ = 0, wipeLength_ = 0;
  bool hiddenLayersDrawn_ = false;
  char effectPictureNames_[kEffectChannels][kEffectNameSize] = {};
  char keptEffectNames_[kEffectChannels][kEffectNameSize] = {};
};
