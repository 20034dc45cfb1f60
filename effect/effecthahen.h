// #81 CEffectHahen shatter: the channel picture breaks into the pieces of a
// mesh that fly out from a centre, optionally creeping first, then fall, while
// their opacity follows a curve. Meshes (effect/shattermesh.h) are made once
// per source and kept for the rest of the run; the velocities belong to the
// last start and serve every channel running #81. Its values are named in the
// class; their defaults are its start table in effecthahen.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "effect/effectstart.h"
#include "effect/shattermesh.h"

// The mesh kind is 0 built-in, 1 generated, 2 the file
// "mok\hahen<kMeshA>.xtx"; the mesh's four values are a generated mesh's
// shape, density, jitter and a fourth that only names the mesh. A start
// clears all four for kind 0 and the last three for kind 2.
class CEffectHahen : public CTableStartEffect {
 public:
  static constexpr int kNumber = 81;
  static constexpr const char* kClassName = "CEffectHahen";
  enum : int {
    kDuration,
    kSpeed,
    kGravity,
    kCentreX,
    kCentreY,
    kCreepFrames,
    kCreepRate,
    kFlightCurve,
    kFlightRamp,
    kEndOpacity,
    kStartOpacity,
    kOpacityCurve,
    kOpacityRamp,
    kMeshKind,
    kMeshA,
    kMeshB,
    kMeshC,
    kMeshD
  };
  static const effectstart::ParamDefault kDefaults[];
  static const effectstart::StartTable kTable;
  struct Key {
    int kind, a, b, c, d;
    bool operator==(const Key&) const = default;
  };
  // A piece's velocity in pixels a frame; the gravity, the same for every
  // piece of a start, is kept once (Gravity()).
  struct PieceState {
    float velocityX, velocityY;
  };

  explicit CEffectHahen(CEffectManager* manager);
  ~CEffectHahen() override;
  int SetParam(EffectChannel* record, int count, const int* values, int channel) override;
  int Finish(EffectChannel*, int) override { return 1; }
  int CheckPrintPicture(EffectChannel*, int) override { return 0; }
  // Draws each piece's spans, worked out once for the mesh (see
  // ShatterMesh's spans), moved where the frame puts the piece; an unmoved
  // grid draws its still cover. PrintPlain draws every piece on its own
  // through FillShatterPiece: the reference Print is held to, byte for
  // byte, and what Print falls back on for a mesh too large to keep spans
  // for.
  void Print(EffectChannel* record, int channel) override;
  void PrintPlain(EffectChannel* record, int channel);
  void Restore(EffectChannel* record, int channel) override;

  // The cache index of a mesh, -1 when it was never made.
  int FindMesh(const Key& key) const;
  // The mesh of a key, made when missing.
  int GetMesh(const Key& key);
  // Made whole first when its pieces were waiting.
  const ShatterMesh& Mesh(int index) const {
    MakeShatterPieces(&meshes_[index]);
    return meshes_[index];
  }
  int GetMeshCount() const { return static_cast<int>(meshes_.size()); }
  int GetMeshCapacity() const { return meshCapacity_; }
  const ShatterArray<PieceState>& Pieces() const {
    SetVelocities();
    return pieces_;
  }
  float Gravity() const { return gravity_; }
  // Test aid (long fuzz runs): drops every mesh but the built-in one.
  void ForgetMeshes();
  // Where piece i stands at flight time t on the record's values (dx, dy).
  void Flight(const EffectChannel& record, int i, double t, double* dx, double* dy) const;

 private:
  struct FrameSetup;
  // The frame's flight, opacity, mesh and picture; false when it draws
  // nothing.
  bool SetUpFrame(const EffectChannel& record, FrameSetup* frame) const;
  // How many of the mesh's pieces the frame draws, with their velocities
  // worked out when they move.
  int PieceCount(const FrameSetup& frame) const;
  // Draws the mesh's kept spans, each piece's moved where the frame puts it.
  void PrintSpans(const FrameSetup& frame, int w, int h) const;
  // PrintSpans for an unmoved, opaque frame: the union of the spans of the
  // first `count` pieces within `window` (the canvas' unmoved window), a run
  // of each line at a time.
  void PrintStillSpans(const FrameSetup& frame, const ShatterCanvas& canvas,
                       const ShatterWindow& window, int count) const;
  ShatterMesh CreateMesh(const Key& key) const;
  ShatterMesh ReadMeshFile(int number, int w, int h) const;

  // Works out the last start's velocities, when they are still to be
  // worked out: a start only records its mesh, centre and speed, and an
  // unmoved frame that drew a grid's still cover once it has drawn (or the
  // first frame that moves a piece, or a caller asking for them) sets the
  // velocities, so that neither the start nor a frame that draws every
  // piece pays for them on top. From the centroids the mesh's spans keep,
  // two pieces at a time where the processor has SSE2.
  void SetVelocities() const;
  struct PendingStart {
    int mesh = -1;  // none
    int centreX = 0, centreY = 0, speed = 0;
  };

  std::vector<Key> keys_;
  // Mutable: a generated grid's pieces, and each mesh's spans, are made
  // when first read.
  mutable std::vector<ShatterMesh> meshes_;
  int meshCapacity_ = 10;
  mutable PendingStart pending_;
  mutable ShatterArray<PieceState> pieces_;
  // PrintStillSpans' marks: a bit for each pixel of each line.
  mutable std::vector<uint64_t> stillBits_;
  float gravity_ = 0;
};
