#include "effect/effecthahen.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "effect/calcucurve.h"
#include "effect/effectmanager.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "platform/system.h"
#include "setup/namelist.h"

using namespace effectstart;

namespace {


// A piece's velocity, speed along the direction (dx, dy) of length h from
// the centre, as cos(atan2(dy, dx)) x speed and sin(atan2(dy, dx)) x speed
// rounded to floats. The direction's cosine and sine are dx / h and dy / h;
// the two ways of working them out differ by far less than
// 1e-14 x |speed| (each is within a few units in the last place of a double
// of the exact value), so where every value that close rounds to the same
// float the quotients give the trigonometric result exactly, without its
// cost. Elsewhere (a direction along an axis, whose cosine or sine the
// trigonometric way leaves a tiny non-zero, or a rare value near a float's
// rounding edge) the trigonometric way decides.
void PieceVelocity(double dx, double dy, double h, double speed, float* vx, float* vy) {
  if (h > 0 && speed != 0) {
    const double margin = std::abs(speed) * 1e-14;
    const double x = dx / h * speed, y = dy / h * speed;
    if (static_cast<float>(x - margin) == static_cast<float>(x + margin) &&
        static_cast<float>(y - margin) == static_cast<float>(y + margin)) {
      *vx = static_cast<float>(x);
      *vy = static_cast<float>(y);
      return;
    }
  }
  const double angle = std::atan2(dy, dx);
  *vx = static_cast<float>(std::cos(angle) * speed);
  *vy = static_cast<float>(std::sin(angle) * speed);
}

const char kFileNotFound[] = "\x95\xaa\x8a\x84" "File Not Found";
const char kFileFormatError[] = "\x95\xaa\x8a\x84" "File Format Error";

}  // namespace

// Speed and gravity in percent, the blast centre on the screen, the creep
// rate in per mille of the velocity a frame (SetParam holds it at most the
// duration), opacity in percent.
constexpr ParamDefault CEffectHahen::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kSpeed, 100, "speed: of the flight, percent"),
    Value(kGravity, 100, "gravity: percent"),
    Value(kCentreX, Width(1, 2), "centre x: of the blast"),
    Value(kCentreY, Height(1, 2), "centre y"),
    Value(kCreepFrames, 0, "creep frames: frames the pieces creep before they fly"),
    Value(kCreepRate, 100, "creep rate: per mille of the velocity a frame while creeping"),
    Value(kFlightCurve, 0, "flight curve: the flight time's curve"),
    Value(kFlightRamp, 0, "flight ramp"),
    Value(kEndOpacity, 100, "end opacity: percent at the end"),
    Same(kStartOpacity, kEndOpacity, "start opacity: percent at the start"),
    Value(kOpacityCurve, 0, "opacity curve"),
    Value(kOpacityRamp, 0, "opacity ramp"),
    Value(kMeshKind, 0, "mesh kind: 0 the built-in pieces, 1 a generated grid, 2 the file mok/hahenN.xtx"),
    NoDefault(kMeshA, "mesh a: kind 1 the shape, kind 2 the file's number N"),
    NoDefault(kMeshB, "mesh b: kind 1 the density"),
    NoDefault(kMeshC, "mesh c: kind 1 the jitter", Takes{0, 4}),
    NoDefault(kMeshD, "mesh d: kind 1 only part of the mesh's key"),
};

constexpr StartTable CEffectHahen::kTable{kNumber, 18, -1, kAfter, kDefaults};

CEffectHahen::CEffectHahen(CEffectManager* manager)
    : CTableStartEffect(manager, kTable), pieces_(32, PieceState{}) {
  keys_.push_back(Key{0, 0, 0, 0, 0});
  meshes_.push_back(BuiltInShatterMesh(CScreenBuffer::GetWidth(), CScreenBuffer::GetHeight()));
}

CEffectHahen::~CEffectHahen() = default;

int CEffectHahen::FindMesh(const Key& key) const {
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i] == key) return static_cast<int>(i);
  return -1;
}

int CEffectHahen::GetMesh(const Key& key) {
  const int found = FindMesh(key);
  if (found >= 0) return found;
  if (static_cast<int>(meshes_.size()) >= meshCapacity_) meshCapacity_ += 10;
  meshes_.push_back(CreateMesh(key));
  keys_.push_back(key);
  platform::DebugOutput("\n\nCreate New Bunkatus!!\n");
  return static_cast<int>(meshes_.size()) - 1;
}

void CEffectHahen::ForgetMeshes() {
  SetVelocities();
  keys_.resize(1);
  meshes_.resize(1);
  meshCapacity_ = 10;
}

ShatterMesh CEffectHahen::ReadMeshFile(int number, int w, int h) const {
  char path[64];
  std::snprintf(path, sizeof path, "mok\\hahen%d.xtx", number);
  CNameList list;
  if (!list.Load(path, false, false)) {
    platform::MessageBox(nullptr, path, kFileNotFound, MB_ICONWARNING);
    return meshes_[0];
  }
  ShatterMesh mesh;
  if (!ReadShatterMesh(list, w, h, &mesh)) {
    platform::MessageBox(nullptr, path, kFileFormatError, MB_ICONWARNING);
    return meshes_[0];
  }
  return mesh;
}

ShatterMesh CEffectHahen::CreateMesh(const Key& key) const {
  const int w = CScreenBuffer::GetWidth(), h = CScreenBuffer::GetHeight();
  if (key.kind == 1) {
    ShatterMesh mesh;
    // An unmoved grid's first frames need only its still cover.
    if (GenerateShatterMesh(key.a, key.b, key.c, w, h, &mesh, true)) return mesh;
  }
  if (key.kind == 2) return ReadMeshFile(key.a, w, h);
  return meshes_[0];
}

int CEffectHahen::SetParam(EffectChannel* record, int count, const int* values, int) {
  const int w = CScreenBuffer::GetWidth(), h = CScreenBuffer::GetHeight();
  int p[kMaxParams];
  MakeParams(Table(), count, values, w, h, p);
  p[kCreepRate] = std::min(p[kCreepRate], p[kDuration]);
  if (p[kMeshKind] == 0) std::fill(p + kMeshA, p + kMeshD + 1, 0);
  if (p[kMeshKind] == 2) std::fill(p + kMeshB, p + kMeshD + 1, 0);
  StartRecord(record, kNumber, p[kDuration], p, Table().max);

  const int index = GetMesh(Key{p[kMeshKind], p[kMeshA], p[kMeshB], p[kMeshC], p[kMeshD]});
  // A waiting start whose pieces this one does not all cover sets its
  // velocities first: a channel on that larger mesh keeps them beyond
  // this start's pieces.
  if (pending_.mesh >= 0 && meshes_[index].PieceCount() < meshes_[pending_.mesh].PieceCount())
    SetVelocities();
  gravity_ = static_cast<float>(p[kGravity] * 0.01);
  pending_ = PendingStart{index, p[kCentreX], p[kCentreY], p[kSpeed]};
  return 1;
}

namespace {

// The velocity a start gives a piece whose centroid is (cx, cy): pieces
// farther from the centre fly faster.
CEffectHahen::PieceState StartVelocity(int cx, int cy, int centreX, int centreY, int percent) {
  const double ddx = static_cast<double>(cx) - centreX, ddy = static_cast<double>(cy) - centreY;
  const double h = std::sqrt(ddy * ddy + ddx * ddx);
  const double speed = (std::max(h, 1.0) / 200 + 1) * percent * 0.01 * 30;
  CEffectHahen::PieceState s;
  PieceVelocity(ddx, ddy, h, speed, &s.velocityX, &s.velocityY);
  return s;
}

// Two pieces' velocities at once (centroids a and b, y below `top`), each
// as StartVelocity works it out: the same operations on doubles, in two
// lanes. A lane whose quotients PieceVelocity would not take (a centroid at
// the centre, no speed, a value near a float's rounding edge) goes through
// StartVelocity.
void StartVelocities(ShatterMesh::Centroid a, ShatterMesh::Centroid b, int top, int centreX,
                     int centreY, int percent, CEffectHahen::PieceState* outA,
                     CEffectHahen::PieceState* outB) {
#if defined(__SSE2__)
  const __m128d ddx = _mm_sub_pd(_mm_set_pd(b.x, a.x), _mm_set1_pd(centreX));
  const __m128d ddy = _mm_sub_pd(_mm_set_pd(b.y + top, a.y + top), _mm_set1_pd(centreY));
  const __m128d h = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(ddy, ddy), _mm_mul_pd(ddx, ddx)));
  const __m128d one = _mm_set1_pd(1.0), zero = _mm_setzero_pd();
  const __m128d speed = _mm_mul_pd(
      _mm_mul_pd(_mm_mul_pd(_mm_add_pd(_mm_div_pd(_mm_max_pd(h, one), _mm_set1_pd(200)), one),
                            _mm_set1_pd(percent)),
                 _mm_set1_pd(0.01)),
      _mm_set1_pd(30));
  const __m128d margin = _mm_mul_pd(_mm_andnot_pd(_mm_set1_pd(-0.0), speed), _mm_set1_pd(1e-14));
  const __m128d x = _mm_mul_pd(_mm_div_pd(ddx, h), speed);
  const __m128d y = _mm_mul_pd(_mm_div_pd(ddy, h), speed);
  auto sure = [&](__m128d v) {
    return _mm_cmpeq_ps(_mm_cvtpd_ps(_mm_sub_pd(v, margin)), _mm_cvtpd_ps(_mm_add_pd(v, margin)));
  };
  const int quick = _mm_movemask_ps(_mm_and_ps(sure(x), sure(y))) &
                    _mm_movemask_pd(_mm_and_pd(_mm_cmpgt_pd(h, zero), _mm_cmpneq_pd(speed, zero)));
  const __m128 both = _mm_unpacklo_ps(_mm_cvtpd_ps(x), _mm_cvtpd_ps(y));
  if (quick & 1)
    _mm_storel_pi(reinterpret_cast<__m64*>(outA), both);
  else
    *outA = StartVelocity(a.x, a.y + top, centreX, centreY, percent);
  if (quick & 2)
    _mm_storeh_pi(reinterpret_cast<__m64*>(outB), both);
  else
    *outB = StartVelocity(b.x, b.y + top, centreX, centreY, percent);
#else
  *outA = StartVelocity(a.x, a.y + top, centreX, centreY, percent);
  *outB = StartVelocity(b.x, b.y + top, centreX, centreY, percent);
#endif
}

}  // namespace

void CEffectHahen::SetVelocities() const {
  if (pending_.mesh < 0) return;
  ShatterMesh& mesh = meshes_[pending_.mesh];
  const PendingStart start = pending_;
  pending_.mesh = -1;
  if (mesh.PieceCount() > static_cast<int>(pieces_.size()))
    pieces_.assign(static_cast<size_t>(mesh.PieceCount()), PieceState{});
  if (MakeShatterSpans(&mesh, CScreenBuffer::GetWidth(), CScreenBuffer::GetHeight())) {
    // From the centroids the mesh keeps for its bands, two at a time; a
    // piece whose centroid is the one before's (the two triangles of a
    // cell) then takes its velocity.
    for (const ShatterMesh::SpanBand& band : mesh.spanBands) {
      const ShatterArray<ShatterMesh::Centroid>& c =
          mesh.spanPatterns[static_cast<size_t>(band.pattern)].centroids;
      PieceState* out = pieces_.data() + band.firstPiece;
      size_t waiting = c.size();  // a centroid without a partner yet
      for (size_t j = 0; j < c.size(); ++j) {
        if (j > 0 && c[j] == c[j - 1]) continue;
        if (waiting == c.size()) {
          waiting = j;
          continue;
        }
        StartVelocities(c[waiting], c[j], band.top, start.centreX, start.centreY, start.speed,
                        &out[waiting], &out[j]);
        waiting = c.size();
      }
      if (waiting < c.size())
        out[waiting] = StartVelocity(c[waiting].x, c[waiting].y + band.top, start.centreX,
                                     start.centreY, start.speed);
      for (size_t j = 1; j < c.size(); ++j)
        if (c[j] == c[j - 1]) out[j] = out[j - 1];
    }
    return;
  }
  MakeShatterPieces(&mesh);
  for (int i = 0; i < mesh.PieceCount(); ++i) {
    const int* piece = mesh.PieceData(i);
    int64_t sx = 0, sy = 0;
    for (int k = 1; k <= piece[0]; ++k) {
      sx += mesh.xy[2 * static_cast<size_t>(piece[k])];
      sy += mesh.xy[2 * static_cast<size_t>(piece[k]) + 1];
    }
    pieces_[static_cast<size_t>(i)] =
        StartVelocity(static_cast<int>(sx / piece[0]), static_cast<int>(sy / piece[0]),
                      start.centreX, start.centreY, start.speed);
  }
}

void CEffectHahen::Restore(EffectChannel* record, int channel) { StartAgain(record, channel); }

namespace {

// What a frame's flight time gives every piece alike: the creep factor, the
// time flown after the creep (e) and the fall e^2 x gravity / 2.
struct FlightStep {
  double creep, e, fall;
  // No piece moves: no creep and no flight yet.
  bool Still() const { return creep == 0 && !(e > 0); }
  void Move(const CEffectHahen::PieceState& s, double* dx, double* dy) const {
    *dx = s.velocityX * creep;
    *dy = s.velocityY * creep;
    if (e > 0) {
      *dx += s.velocityX * e;
      *dy += s.velocityY * e + fall;
    }
  }
};

FlightStep StepAt(const EffectChannel& r, double t, float gravity) {
  const double creep =
      std::min(t, static_cast<double>(r.Param(CEffectHahen::kCreepFrames))) *
      r.Param(CEffectHahen::kCreepRate) * 0.001;
  const double e = t - r.Param(CEffectHahen::kCreepFrames);
  return FlightStep{creep, e, e * e * gravity * 0.5};
}

}  // namespace

void CEffectHahen::Flight(const EffectChannel& r, int i, double t, double* dx, double* dy) const {
  SetVelocities();
  StepAt(r, t, gravity_).Move(pieces_[i], dx, dy);
}

// What a frame draws: where the pieces fly, at what opacity, which mesh and
// which picture.
struct CEffectHahen::FrameSetup {
  FlightStep step;
  bool still;
  int opacity, index;
  CPicture* picture;
};

bool CEffectHahen::SetUpFrame(const EffectChannel& r, FrameSetup* f) const {
  const int t = CalcuCurve(r.Counter(), r.Duration(), 0, r.Duration(), r.Param(kFlightRamp),
                           r.Param(kFlightCurve));
  f->opacity =
      std::clamp(CalcuCurve(r.Counter(), r.Duration(), ScaledValue(r.Param(kStartOpacity), 256),
                            ScaledValue(r.Param(kEndOpacity), 256), r.Param(kOpacityRamp),
                            r.Param(kOpacityCurve)) /
                     100,
                 0, 256);
  f->index = FindMesh(
      Key{r.Param(kMeshKind), r.Param(kMeshA), r.Param(kMeshB), r.Param(kMeshC), r.Param(kMeshD)});
  if (f->index < 0) return false;
  f->picture = RecordPicture(r);
  if (!f->picture || !f->picture->GetBuffer() || f->picture->Get256Flag() || f->opacity == 0)
    return false;
  f->step = StepAt(r, t, gravity_);
  f->still = f->step.Still();
  return true;
}

int CEffectHahen::PieceCount(const FrameSetup& f) const {
  // Unmoved pieces need no velocities: their count is what the waiting
  // start will leave.
  if (!f.still) SetVelocities();
  const int waiting = pending_.mesh >= 0 ? meshes_[pending_.mesh].PieceCount() : 0;
  return std::min(meshes_[f.index].PieceCount(),
                  std::max(static_cast<int>(pieces_.size()), waiting));
}

namespace {

// Where the frame puts a piece of velocity v: its offset (ox, oy) as
// FlightStep::Move and the rounding give it; false for a piece far beyond
// the picture's own size, which is not drawn. Both axes in the two lanes
// of one register where the processor has them: the same operations on
// doubles.
class PieceOffsets {
 public:
  PieceOffsets(const FlightStep& step, int pw, int ph) : step_(step), pw_(pw), ph_(ph) {}

  bool At(const CEffectHahen::PieceState& v, int* ox, int* oy) const {
#if defined(__SSE2__)
    const __m128d both = _mm_cvtps_pd(_mm_castsi128_ps(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&v))));  // vx, vy
    __m128d d = _mm_mul_pd(both, creep_);
    // dx + vx e and dy + (vy e + fall); -0 leaves vx e as it is.
    if (flying_) d = _mm_add_pd(d, _mm_add_pd(_mm_mul_pd(both, e_), fall_));
    if (_mm_movemask_pd(_mm_and_pd(_mm_cmpge_pd(d, low_), _mm_cmple_pd(d, high_))) != 3)
      return false;
    // In range, dx + 0.5 truncates as ClampToInt does.
    const __m128i o = _mm_cvttpd_epi32(_mm_add_pd(d, _mm_set1_pd(0.5)));
    *ox = _mm_cvtsi128_si32(o);
    *oy = _mm_cvtsi128_si32(_mm_shuffle_epi32(o, 1));
    return true;
#else
    double dx = 0, dy = 0;
    step_.Move(v, &dx, &dy);
    if (!(dx >= -pw_ && dx <= 2.0 * pw_ && dy >= -ph_ && dy <= 2.0 * ph_)) return false;
    *ox = ClampToInt(dx + 0.5);
    *oy = ClampToInt(dy + 0.5);
    return true;
#endif
  }

 private:
  FlightStep step_;
  int pw_, ph_;
#if defined(__SSE2__)
  bool flying_ = step_.e > 0;
  __m128d creep_ = _mm_set1_pd(step_.creep), e_ = _mm_set1_pd(step_.e);
  __m128d fall_ = _mm_set_pd(step_.fall, -0.0);
  __m128d low_ = _mm_set_pd(-ph_, -pw_), high_ = _mm_set_pd(2.0 * ph_, 2.0 * pw_);
#endif
};

}  // namespace

void CEffectHahen::Print(EffectChannel* record, int channel) {
  FrameSetup f;
  if (!SetUpFrame(*record, &f)) return;
  CPicture* picture = f.picture;
  const int pw = picture->GetWidth(), ph = picture->GetHeight();
  ShatterMesh& mesh = meshes_[f.index];
  // Unmoved, a grid's pieces together are its still cover: copied when
  // opaque, else blended as often as pieces overlap on each pixel (counted
  // once for the mesh).
  if (f.still && mesh.stillRows > 0 && (f.opacity >= 256 || CountStillCover(&mesh))) {
    DrawStillCover(mesh, picture->GetPixelBuffer(), pw, ph, f.opacity);
    // The velocities the first moving frame needs are worked out by an
    // unmoved frame that drew rows, so that no frame pays for both.
    SetVelocities();
    return;
  }
  const int w = CScreenBuffer::GetWidth(), h = CScreenBuffer::GetHeight();
  if (!MakeShatterSpans(&mesh, w, h)) return PrintPlain(record, channel);
  PrintSpans(f, w, h);
}

void CEffectHahen::PrintSpans(const FrameSetup& f, int w, int h) const {
  const ShatterMesh& mesh = meshes_[f.index];
  const int count = PieceCount(f);
  const ShatterCanvas canvas{CScreenBuffer::GetBuffer(), w, h, f.picture->GetPixelBuffer(),
                             f.picture->GetWidth(), f.picture->GetHeight()};
  if (!canvas.screen || !canvas.pixels) return;
  const ShatterWindow unmoved = MovedWindow(canvas, 0, 0);
  if (f.still && f.opacity >= 256) return PrintStillSpans(f, canvas, unmoved, count);
  const PieceOffsets offsets(f.step, canvas.pw, canvas.ph);
  // Each piece's spans where the frame moves it, in the mesh's order: what
  // drawing it piece by piece gives, without walking its edges again.
  for (const ShatterMesh::SpanBand& band : mesh.spanBands) {
    if (band.firstPiece >= count) break;
    const ShatterMesh::SpanPattern& pattern = mesh.spanPatterns[static_cast<size_t>(band.pattern)];
    const ShatterMesh::Span* spans = pattern.spans.data();
    int spanAt = 0;
    for (const ShatterMesh::SpanPiece& piece : pattern.pieces) {
      const int first = spanAt;
      spanAt = piece.spanEnd;
      const int i = band.firstPiece + piece.index;
      if (i >= count) break;
      ShatterWindow window = unmoved;
      if (!f.still) {
        int ox = 0, oy = 0;
        if (!offsets.At(pieces_[static_cast<size_t>(i)], &ox, &oy)) continue;
        window = MovedWindow(canvas, ox, oy);
      }
      for (int k = first; k < piece.spanEnd; ++k) {
        const int64_t y = int64_t{band.top} + spans[k].y;
        if (y < window.y0 || y >= window.y1) continue;
        DrawShatterSpan(canvas, window, y, spans[k].l, spans[k].r, f.opacity);
      }
    }
  }
}

// Unmoved and opaque, every piece copies the picture's pixels where they
// lie: what the frame shows is the picture over every pixel some piece's
// span covers, whatever the order. The spans mark those pixels, a bit each
// in a line's words; each line's runs of marked pixels are then copied, a
// jittered grid's lines mostly whole.
void CEffectHahen::PrintStillSpans(const FrameSetup& f, const ShatterCanvas& canvas,
                                   const ShatterWindow& window, int count) const {
  const ShatterMesh& mesh = meshes_[f.index];
  if (window.y1 <= window.y0 || window.x1 < window.x0) return;
  const size_t lines = static_cast<size_t>(window.y1);
  const size_t words = static_cast<size_t>(window.x1 / 64 + 1);
  stillBits_.assign(lines * words, 0);
  uint64_t* bits = stillBits_.data();
  const int x0 = static_cast<int>(window.x0), x1 = static_cast<int>(window.x1);
  // Every span lies on the screen: where the picture covers it, none is
  // clipped.
  const bool whole = window.x1 >= canvas.sw - 1 && window.y1 >= canvas.sh;
  // Marks the spans [begin, end) of a band whose top is `top`.
  auto mark = [&](const ShatterMesh::Span* begin, const ShatterMesh::Span* end, int top) {
    for (const ShatterMesh::Span* span = begin; span != end; ++span) {
      const int64_t y = int64_t{top} + span->y;
      int l = span->l, r = span->r;
      if (!whole) {
        if (y < window.y0 || y >= window.y1) continue;
        l = std::max(l, x0);
        r = std::min(r, x1);
        if (l > r) continue;
      }
      uint64_t* line = bits + static_cast<size_t>(y) * words;
      const int wl = l >> 6, wr = r >> 6;
      const uint64_t from = ~uint64_t{0} << (l & 63), to = ~uint64_t{0} >> (63 - (r & 63));
      if (wl == wr) {
        line[wl] |= from & to;
        continue;
      }
      line[wl] |= from;
      for (int w = wl + 1; w < wr; ++w) line[w] = ~uint64_t{0};
      line[wr] |= to;
    }
  };
  for (const ShatterMesh::SpanBand& band : mesh.spanBands) {
    if (band.firstPiece >= count) break;
    const ShatterMesh::SpanPattern& pattern = mesh.spanPatterns[static_cast<size_t>(band.pattern)];
    const ShatterMesh::Span* spans = pattern.spans.data();
    // A band whose pieces are all drawn marks its spans in one sweep.
    if (pattern.pieces.empty() ||
        band.firstPiece + int64_t{pattern.pieces.back().index} < count) {
      mark(spans, spans + pattern.spans.size(), band.top);
      continue;
    }
    int spanAt = 0;
    for (const ShatterMesh::SpanPiece& piece : pattern.pieces) {
      const int first = spanAt;
      spanAt = piece.spanEnd;
      if (band.firstPiece + piece.index >= count) break;
      mark(spans + first, spans + piece.spanEnd, band.top);
    }
  }
  for (size_t y = 0; y < lines; ++y) {
    const uint64_t* line = bits + y * words;
    uint32_t* screen = canvas.screen + y * static_cast<size_t>(canvas.sw);
    const uint32_t* pixels = canvas.pixels + y * static_cast<size_t>(canvas.pw);
    // Each run of marked bits: from its first marked pixel to the next
    // unmarked one.
    size_t x = 0;
    const size_t end = words * 64;
    while (x < end) {
      const size_t w = x >> 6;
      const uint64_t set = line[w] & (~uint64_t{0} << (x & 63));
      if (set == 0) {
        x = (w + 1) * 64;
        continue;
      }
      const size_t begin = w * 64 + static_cast<size_t>(std::countr_zero(set));
      size_t stop = begin;
      for (size_t v = begin >> 6; v < words; ++v) {
        const uint64_t clear = ~line[v] & (v == (begin >> 6) ? ~uint64_t{0} << (begin & 63) : ~uint64_t{0});
        if (clear != 0) {
          stop = v * 64 + static_cast<size_t>(std::countr_zero(clear));
          break;
        }
        stop = (v + 1) * 64;
      }
      std::memcpy(screen + begin, pixels + begin, (stop - begin) * sizeof(uint32_t));
      x = stop;
    }
  }
}

void CEffectHahen::PrintPlain(EffectChannel* record, int) {
  FrameSetup f;
  if (!SetUpFrame(*record, &f)) return;
  const int count = PieceCount(f);
  const int w = CScreenBuffer::GetWidth(), h = CScreenBuffer::GetHeight();
  const int pw = f.picture->GetWidth(), ph = f.picture->GetHeight();
  MakeShatterPieces(&meshes_[f.index]);
  const ShatterMesh& mesh = meshes_[f.index];
  for (int i = 0; i < count; ++i) {
    double dx = 0, dy = 0;
    if (!f.still) f.step.Move(pieces_[i], &dx, &dy);
    // Pieces far beyond the picture's own size are not drawn.
    if (!(dx >= -pw && dx <= 2.0 * pw && dy >= -ph && dy <= 2.0 * ph)) continue;
    const int ox = ClampToInt(dx + 0.5), oy = ClampToInt(dy + 0.5);
    int corners[2 * (ShatterMesh::kMaxCorners + 1)];
    ShatterMesh::Box box;
    const int n = mesh.Outline(i, corners, &box);
    if (int64_t{box.maxX} + ox < 0 || int64_t{box.minX} + ox >= w || int64_t{box.maxY} + oy < 0 ||
        int64_t{box.minY} + oy >= h)
      continue;
    FillShatterPiece(f.picture->GetPixelBuffer(), pw, ph, n, ox, oy, box.maxY - box.minY + 1,
                     corners, f.opacity);
  }
}
