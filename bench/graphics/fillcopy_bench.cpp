// The colour fill beside memset of the same rows, and the opaque blit beside
// memcpy of the same rows, each pair timed in turn in one run ("ratio" is
// the median of the fill's or blit's time over its reference's, pair by
// pair; each benchmark runs its repetitions and reports their median). Both
// sides write the real frame and read the real picture, so they meet the
// same alignment. Arguments: screen width and height, then the box (fill)
// or picture (blit) width and height, drawn at (0, 0).
//
// The whole-screen fill and copy also run beside pixman's fill and copy of
// the same frame (FillVsPixman, CopyVsPixman; argument: the screen's width
// and height): pixman's loops are what a drawing library reaches on this
// processor, while memset and memcpy may take string instructions that are
// slow on some processors and sizes.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <memory>

#include "bench/support/paired_timer.h"
#include "graphics/allgeo.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"

namespace {

struct Sizes {
  int screenW, screenH, w, h;
  explicit Sizes(const benchmark::State& state)
      : screenW(static_cast<int>(state.range(0))),
        screenH(static_cast<int>(state.range(1))),
        w(static_cast<int>(state.range(2))),
        h(static_cast<int>(state.range(3))) {}
  size_t Bytes() const { return static_cast<size_t>(w) * h * 4; }
};

// Each benchmark here times a pair in manual time and reports the
// aggregates of its repetitions.
void PairedRuns(benchmark::internal::Benchmark* b) {
  b->UseManualTime()->Repetitions(benchsupport::kPairedRepetitions)->DisplayAggregatesOnly(true);
}

void ColourFill(benchmark::State& state) {
  const Sizes s(state);
  CScreenBuffer screen(s.screenW, s.screenH, 0);
  uint32_t* frame = CScreenBuffer::GetBuffer();
  const size_t rowBytes = static_cast<size_t>(s.w) * 4;
  benchsupport::TimePair(
      state,
      [&] {
        if (s.w == s.screenW) {
          std::memset(frame, 0x5A, s.Bytes());
          return;
        }
        for (int y = 0; y < s.h; ++y)
          std::memset(frame + static_cast<size_t>(y) * s.screenW, 0x5A, rowBytes);
      },
      [&] { CAllGeo::BoxFill(0, 0, s.w, s.h, 0x12, 0x34, 0x56); });
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.Bytes()));
}
BENCHMARK(ColourFill)
    ->Args({800, 600, 800, 600})
    ->Args({800, 600, 256, 256})
    ->Args({1920, 1080, 1920, 1080})
    ->Apply(PairedRuns);

// An opaque w x h picture of scattered colours.
std::unique_ptr<CPicture> OpaquePicture(int w, int h) {
  auto picture = std::make_unique<CPicture>(w, h, 0);
  uint32_t* pixels = picture->GetPixelBuffer();
  for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i)
    pixels[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
  return picture;
}

void OpaqueBlit(benchmark::State& state) {
  const Sizes s(state);
  CScreenBuffer screen(s.screenW, s.screenH, 0);
  auto picture = OpaquePicture(s.w, s.h);
  uint32_t* pixels = picture->GetPixelBuffer();
  uint32_t* frame = CScreenBuffer::GetBuffer();
  const size_t rowBytes = static_cast<size_t>(s.w) * 4;
  benchsupport::TimePair(
      state,
      [&] {
        if (s.w == s.screenW) {
          std::memcpy(frame, pixels, s.Bytes());
          return;
        }
        for (int y = 0; y < s.h; ++y)
          std::memcpy(frame + static_cast<size_t>(y) * s.screenW,
                      pixels + static_cast<size_t>(y) * s.w, rowBytes);
      },
      [&] { picture->Put(0, 0, 0); });
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.Bytes()));
}
BENCHMARK(OpaqueBlit)
    ->Args({800, 600, 800, 600})
    ->Args({800, 600, 640, 480})
    ->Args({1920, 1080, 1920, 1080})
    ->Apply(PairedRuns);

// The whole screen filled with one colour by the engine's box fill beside
// pixman_fill of the same frame.
void FillVsPixman(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  CScreenBuffer screen(w, h, 0);
  uint32_t* frame = CScreenBuffer::GetBuffer();
  benchsupport::TimePair(
      state, [&] { pixman_fill(frame, w, 32, 0, 0, w, h, 0x123456); },
      [&] { CAllGeo::BoxFill(0, 0, w, h, 0x12, 0x34, 0x56); });
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * w * h * 4);
}

// A screen-sized opaque picture put on the screen beside pixman_blt of the
// same pixels to the same frame.
void CopyVsPixman(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  CScreenBuffer screen(w, h, 0);
  auto picture = OpaquePicture(w, h);
  uint32_t* pixels = picture->GetPixelBuffer();
  uint32_t* frame = CScreenBuffer::GetBuffer();
  benchsupport::TimePair(
      state, [&] { pixman_blt(pixels, frame, w, w, 32, 32, 0, 0, 0, 0, w, h); },
      [&] { picture->Put(0, 0, 0); });
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * w * h * 4);
}

void ScreenSizes(benchmark::internal::Benchmark* b) {
  b->Args({800, 600})->Args({1280, 720})->Args({1920, 1080})->Apply(PairedRuns);
}
BENCHMARK(FillVsPixman)->Apply(ScreenSizes);
BENCHMARK(CopyVsPixman)->Apply(ScreenSizes);

// The pair's noise floor: memcpy of the screen timed beside itself. Its
// ratio shows how far from 1 a ratio of two equal pieces of work lands on
// this machine in this run.
void MemcpyBesideItself(benchmark::State& state) {
  const Sizes s(state);
  CScreenBuffer screen(s.screenW, s.screenH, 0);
  auto picture = std::make_unique<CPicture>(s.w, s.h, 0);
  const uint32_t* pixels = picture->GetPixelBuffer();
  uint32_t* frame = CScreenBuffer::GetBuffer();
  auto copy = [&] { std::memcpy(frame, pixels, s.Bytes()); };
  benchsupport::TimePair(state, copy, copy);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.Bytes()));
}
BENCHMARK(MemcpyBesideItself)
    ->Args({800, 600, 800, 600})
    ->Args({1920, 1080, 1920, 1080})
    ->Apply(PairedRuns);

}  // namespace
