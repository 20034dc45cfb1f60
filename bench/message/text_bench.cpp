// A page of text on an 800 x 600 screen: 15 lines of 30 characters at size
// 24, drawn from the rendered-line cache (what every frame of a shown page
// costs) and rendered cold (what the first frame of a page costs), through
// the synthetic font and through FreeType with a shadow and with a full
// outline. The reference is memcpy of the page's pixel and mask bytes.
// TextPageFirst and TextPageRerender are the game's message page with the
// IPA fonts and its shadow, each read against its FreeType peer
// (FreeTypePageAA: FreeType's own anti-aliased rendering of the same
// characters, each glyph blended onto the page): the first page against
// FreeType opening its face and rendering the page, the page rendered
// again against a program that keeps its glyph bitmaps. Both are measured
// by page length, as a short page shows the costs each page pays whatever
// its length. text_first.sh times the first page in fresh processes.
// Without the IPA fonts the program says so and exits with 1.
//
// Measured (Release, the shared 8-core machine beside other builds, load
// 8-15; warm rows medians of 9, fresh processes medians of 11 through
// text_first.sh; the first page in the thread's CPU time): re-rendered,
// 1 line 0.017 ms against the kept bitmaps' 0.017 ms (1.0x), 4 lines
// 1.22x, 15 lines 0.277 ms against 0.236 ms (1.17x). The first page, its
// faces found while the game started: in fresh processes 1 line 0.95 ms
// against FreeType's 0.71 ms (1.33x); warm, 1 line 0.633 ms against
// 0.276 ms (2.29x), 4 lines 0.97x, 15 lines 0.51x. The warm first line is
// FreeType's own work for its 26 glyphs: loaded hinted for mono, made
// bold and rendered mono at twice the size (3.28 M of the page's 3.97 M
// instructions under callgrind) against 1.99 M for the peer's whole page,
// its face opened; each new glyph's ink is then spread from the bitmap's
// bits and reduced 2 x 2 (0.40 M).
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/support/memcpy_reference.h"
#include "graphics/pictureloader.h"
#include "graphics/screenbuffer.h"
#include "message/fontprint.h"
#include "message/rendersettings.h"
#include "platform/codec.h"
#include "platform/freetype/freetype_glyphs.h"
#include "platform/headless/headless.h"

namespace {

constexpr int kW = 800, kH = 600;
constexpr int kLines = 15, kCells = 30, kSize = 24;
// Each line's rendered pixels and mask bytes.
constexpr int64_t kPageBytes = int64_t{kLines} * kCells * kSize * kSize * 5;

BENCHMARK(benchsupport::Memcpy)->Arg(kPageBytes);

std::vector<std::string> PageLines() {
  const std::string base = platform::Utf8ToCp932(
      "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所で"
      "ニャーニャー泣いていた事だけは記憶している。吾輩はここで始めて人間というものを見た。");
  std::vector<std::string> lines;
  for (int i = 0; i < kLines; ++i) {
    const size_t start = static_cast<size_t>(i * 2) % (base.size() - 2 * kCells);
    lines.push_back(base.substr(start & ~size_t{1}, 2 * kCells));
  }
  return lines;
}

struct Page {
  explicit Page(bool realFonts, int fukuroMoji) {
    host = &platform::InstallHeadless();
    host->SetBoxEcho(false);
    if (realFonts) host->SetGlyphService(platform::CreateFreeTypeGlyphs());
    ResetRenderSettings();
    SetFukuroMoji(fukuroMoji);
    InitPictureLoader(dwq::kDecodeMegabytes);
    screen = std::make_unique<CScreenBuffer>(kW, kH, 0);
    // The screen drawn before, as the logos and the title have drawn it
    // when the game shows its first page.
    std::fill_n(CScreenBuffer::GetBuffer(), size_t{kW} * kH, 0x00203040u);
    font = std::make_unique<CFontPrint>();
    lines = PageLines();
  }
  ~Page() {
    font.reset();
    screen.reset();
    ReleasePictureLoader();
    ResetPictureLoader();
  }
  // The first `count` lines of the page (all of them by default).
  void Draw(int count = kLines) {
    font->BeginPrint(kSize);
    for (int i = 0; i < count; ++i) {
      const std::string& line = lines[static_cast<size_t>(i)];
      const LineKey key = MakeLineKey(line.c_str(), line.c_str(), static_cast<int>(line.size()));
      const int size = font->RenderLine(key, line.data(), 255, 255, 255, 0, 0x000000, nullptr, 0,
                                        kCells, nullptr, nullptr);
      font->DrawLine(20, 20 + i * 28, 0, 0, size & 0xFFFF, size >> 16);
    }
    font->EndPrint();
    CScreenBuffer::ClearDirtyRects();
  }
  platform::HeadlessBackend* host = nullptr;
  std::unique_ptr<CScreenBuffer> screen;
  std::unique_ptr<CFontPrint> font;
  std::vector<std::string> lines;
};

void PageFromCache(benchmark::State& state) {
  Page page(false, 0);
  page.Draw();
  for (auto _ : state) {
    page.Draw();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kPageBytes);
}
BENCHMARK(PageFromCache);

// The gothic face's file, looked up once. The real fonts must be there:
// without them the FreeType cases would measure blank cells, so each of
// them ends with an error (and the binary fails) instead.
const platform::FontFile& GothicFile() {
  static const platform::FontFile file = [] {
    platform::FontFile found;
    if (!platform::FindFontFile(platform::Utf8ToCp932("ＭＳ ゴシック"), 400, &found) ||
        found.family != "IPAGothic") {
      found = platform::FontFile{};
    }
    return found;
  }();
  return file;
}

bool RealFontsReady(benchmark::State& state) {
  if (!GothicFile().path.empty()) return true;
  state.SkipWithError("the IPAGothic font is not installed (scripts/deps.sh)");
  return false;
}

void PageCold(benchmark::State& state, bool realFonts, int fukuroMoji) {
  if (realFonts && !RealFontsReady(state)) return;
  Page page(realFonts, fukuroMoji);
  page.Draw();  // glyph bitmaps cached once, as a running game has them
  for (auto _ : state) {
    page.font->ClearTextLayer();
    page.Draw();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kPageBytes);
}
BENCHMARK_CAPTURE(PageCold, synthetic_shadow, false, 0);
BENCHMARK_CAPTURE(PageCold, freetype_shadow, true, 0);
BENCHMARK_CAPTURE(PageCold, freetype_full_outline, true, 2);

// CPU seconds of the calling thread: a machine busy with other work slows
// the wall clock of both sides unevenly, not the work they do.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The page lengths the re-rendered page and its peers are measured at.
void PageLengths(benchmark::internal::Benchmark* b) {
  for (int lines : {1, 2, 4, 8, kLines}) b->Arg(lines);
}

std::string PeerName(const char* kind, int64_t lines) {
  return "vs:FreeTypePageAA/" + std::string(kind) + "/" + std::to_string(lines);
}

// The message page with the default bold IPA gothic and its shadow, as the
// game shows it. First: a new glyph service and renderer, made as the game
// makes them at its start, which asks the service to find its faces; the
// search waited for, as the logos give it time to end (the wait, an
// OpenFont, is not timed); then the first page, every glyph rasterised,
// timed in the thread's CPU time. Run alone in a fresh process
// (text_first.sh), it is the first page of a run. Rerender: the glyphs
// cached, the lines drawn again. The argument is the page's length in
// lines.
void TextPageFirst(benchmark::State& state) {
  if (!RealFontsReady(state)) return;
  const int count = static_cast<int>(state.range(0));
  Page page(true, 0);
  for (auto _ : state) {
    page.font.reset();
    const std::shared_ptr<platform::GlyphService> glyphs = platform::CreateFreeTypeGlyphs();
    page.host->SetGlyphService(glyphs);
    page.font = std::make_unique<CFontPrint>();
    glyphs->OpenFont({});
    const double start = ThreadSeconds();
    page.Draw(count);
    benchmark::ClobberMemory();
    state.SetIterationTime(ThreadSeconds() - start);
  }
  state.SetLabel(PeerName("first", count));
}
BENCHMARK(TextPageFirst)
    ->Arg(1)
    ->Arg(4)
    ->Arg(kLines)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void TextPageRerender(benchmark::State& state) {
  if (!RealFontsReady(state)) return;
  const int count = static_cast<int>(state.range(0));
  Page page(true, 0);
  page.Draw(count);
  for (auto _ : state) {
    page.font->ClearTextLayer();
    page.Draw(count);
    benchmark::ClobberMemory();
  }
  state.SetLabel(PeerName("cached", count));
}
BENCHMARK(TextPageRerender)->Apply(PageLengths)->Unit(benchmark::kMillisecond);

// The peer: FreeType's own anti-aliased rendering of the same page, the
// same characters at the size shown (cells s rows high), each glyph's
// bitmap blended in the text's colour onto a 32-bit page of the screen's
// size, by FreeType's quickest path: unhinted and not emboldened.
//  first: the library and face opened for the page, every glyph loaded
//   and rendered (thread CPU time, as the game's first page);
//  cached: what a program that keeps its glyphs does: each character's
//   bitmap rendered once (FT_Glyph_To_Bitmap) and kept as an FT_Glyph, the
//   page the blend of the kept bitmaps;
//  rerender: every glyph loaded and rendered again (FreeType itself keeps
//   no glyph images).
// The argument is the page's length in lines.
enum class PeerKind { kFirst, kCached, kRerender };

void FreeTypePageAA(benchmark::State& state, PeerKind kind) {
  if (!RealFontsReady(state)) return;
  std::vector<std::string> lines = PageLines();
  lines.resize(static_cast<size_t>(state.range(0)));
  std::vector<std::u32string> text;
  for (const std::string& line : lines)
    text.push_back(platform::Utf8ToCodePoints(platform::Cp932ToUtf8(line)));
  std::vector<uint32_t> page(static_cast<size_t>(kW) * kH, 0);
  constexpr uint32_t kColour = 0xFFFFFF;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  int baseline = 0;
  std::unordered_map<char32_t, FT_Glyph> kept;
  auto open = [&]() {
    if (FT_Init_FreeType(&library) != 0 ||
        FT_New_Face(library, GothicFile().path.c_str(), GothicFile().index, &face) != 0)
      return false;
    const FT_Long cell = face->ascender - face->descender;
    const FT_F26Dot6 em = static_cast<FT_F26Dot6>(int64_t{kSize} * 64 * face->units_per_EM / cell);
    FT_Set_Char_Size(face, em, em, 72, 72);
    baseline = static_cast<int>((int64_t{face->ascender} * em / face->units_per_EM + 32) >> 6);
    return true;
  };
  auto close = [&]() {
    for (auto& [c, glyph] : kept) FT_Done_Glyph(glyph);
    kept.clear();
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
    face = nullptr;
    library = nullptr;
  };
  // A bitmap blended in the colour, its coverage the alpha, with its
  // origin at (x, top + baseline): clipped once a row, uncovered pixels
  // passed over and fully covered ones stored.
  auto blend = [&](const FT_Bitmap& bm, int x, int top, int left, int bitmapTop) {
    const int x0 = x + left;
    const int col0 = std::max(0, -x0);
    const int col1 = std::min(static_cast<int>(bm.width), kW - x0);
    for (unsigned row = 0; row < bm.rows; ++row) {
      const int py = top + baseline - bitmapTop + static_cast<int>(row);
      if (py < 0 || py >= kH) continue;
      const uint8_t* from = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
      uint32_t* to = page.data() + static_cast<size_t>(py) * kW + x0;
      for (int col = col0; col < col1; ++col) {
        const uint32_t a = from[col];
        if (a == 0) continue;
        if (a == 255) {
          to[col] = kColour;
          continue;
        }
        const uint32_t d = to[col];
        uint32_t out = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
          const uint32_t dc = d >> shift & 0xFF, sc = kColour >> shift & 0xFF;
          out |= ((sc * a + dc * (255 - a) + 127) / 255) << shift;
        }
        to[col] = out;
      }
    }
  };
  auto render = [&]() {
    for (size_t i = 0; i < text.size(); ++i) {
      const int top = 20 + static_cast<int>(i) * 28;
      int x = 20;
      for (char32_t c : text[i]) {
        if (kind == PeerKind::kCached) {
          auto found = kept.find(c);
          if (found == kept.end()) {
            FT_Glyph glyph = nullptr;
            if (FT_Load_Char(face, c, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0 ||
                FT_Get_Glyph(face->glyph, &glyph) != 0)
              glyph = nullptr;
            if (glyph && FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
              FT_Done_Glyph(glyph);
              glyph = nullptr;
            }
            found = kept.emplace(c, glyph).first;
          }
          if (found->second) {
            const auto* bitmap = reinterpret_cast<const FT_BitmapGlyphRec*>(found->second);
            blend(bitmap->bitmap, x, top, bitmap->left, bitmap->top);
          }
        } else if (FT_Load_Char(face, c, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) == 0) {
          FT_GlyphSlot slot = face->glyph;
          if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0)
            blend(slot->bitmap, x, top, slot->bitmap_left, slot->bitmap_top);
        }
        x += kSize;
      }
    }
  };
  const bool first = kind == PeerKind::kFirst;
  if (!first) {
    if (!open()) {
      state.SkipWithError("FreeType cannot open the gothic face");
      close();
      return;
    }
    render();  // the kept bitmaps made once, as a running program has them
  }
  for (auto _ : state) {
    const double start = ThreadSeconds();
    if (first && !open()) {
      state.SkipWithError("FreeType cannot open the gothic face");
      break;
    }
    render();
    if (first) close();
    benchmark::DoNotOptimize(page.data());
    benchmark::ClobberMemory();
    if (first) state.SetIterationTime(ThreadSeconds() - start);
  }
  close();
  state.SetLabel("reference");
}
BENCHMARK_CAPTURE(FreeTypePageAA, first, PeerKind::kFirst)
    ->Arg(1)
    ->Arg(4)
    ->Arg(kLines)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FreeTypePageAA, cached, PeerKind::kCached)
    ->Apply(PageLengths)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FreeTypePageAA, rerender, PeerKind::kRerender)
    ->Apply(PageLengths)
    ->Unit(benchmark::kMillisecond);

}  // namespace
