/*
 * Draws a music spectrum as bars with falling peak marks, and provides an in-place Fourier
 * transform with cached tables. CSpectrumPrint reads its layout and colours from a name list once,
 * at construction. It keeps four per-bar arrays (peak, falling speed, level, hold count) that each
 * Print call advances by one frame before drawing. CFastFourierTransform builds a cosine/sine
 * table for a power-of-two size on first use and keeps it until Release.
 */
#include "sound/musicbars.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <new>
#include <utility>

#include "graphics/allgeo.h"
#include "platform/clamp.h"
#include "setup/namelist.h"

namespace {

// The decimal number in the token after key, as the runtime's conversion
// reads it (out of range values saturate).
void ReadSetting(const CNameList* list, const char* key, int* out) {
  if (!list) return;
  const int slot = list->SearchKey(key, true, -1);
  // A missing key, or a key with no token after it, leaves *out at its default.
  if (slot < 0) return;
  const char* value = list->GetName(slot + 1);
  if (!value) return;
  // Text that is not a number gives 0; ClampInt brings the long into int range.
  const long v = std::strtol(value, nullptr, 10);
  *out = platform::ClampInt(v);
}

float CosFloat(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
float SinFloat(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }

}  // namespace

CSpectrumPrint::CSpectrumPrint(uint32_t barCount, const CNameList* settings) {
  ReadSetting(settings, "spectrumPrintType", &type_);
  ReadSetting(settings, "spectrumMaxGrav", &gravity_);
  ReadSetting(settings, "spectrumMaxWaitTime", &holdTime_);
  ReadSetting(settings, "spectrumPrintX", &x_);
  ReadSetting(settings, "spectrumPrintY", &baseY_);
  // The width first: the step's default follows it.
  ReadSetting(settings, "spectrumSizeX", &width_);
  // The default step is width + 1, so a width of 8 gives a step of 9 and a one-pixel gap. The
  // 64-bit sum keeps a width of INT_MAX from overflowing.
  step_ = static_cast<int>(static_cast<int64_t>(width_) + 1 > INT_MAX ? INT_MAX : width_ + 1LL);
  ReadSetting(settings, "spectrumNextX", &step_);
  ReadSetting(settings, "spectrumSizeY", &height_);
  ReadSetting(settings, "spectrumMaxSizeY", &markHeight_);
  ReadSetting(settings, "spectrumColorR", &r_);
  ReadSetting(settings, "spectrumColorG", &g_);
  ReadSetting(settings, "spectrumColorB", &b_);
  ReadSetting(settings, "spectrumPercent", &percent_);
  ReadSetting(settings, "spectrumMaxColorR", &markR_);
  ReadSetting(settings, "spectrumMaxColorG", &markG_);
  ReadSetting(settings, "spectrumMaxColorB", &markB_);
  ReadSetting(settings, "spectrumMaxPercent", &markPercent_);

  if (barCount > 0) {
    peak_.reset(new (std::nothrow) int32_t[barCount]);
    fall_.reset(new (std::nothrow) int32_t[barCount]);
    level_.reset(new (std::nothrow) int32_t[barCount]);
    hold_.reset(new (std::nothrow) int32_t[barCount]);
    // If any allocation fails, all arrays are freed and barCount_ stays 0, so Reset and Print then
    // draw and update nothing.
    if (peak_ && fall_ && level_ && hold_)
      barCount_ = barCount;
    else
      Release();
  }
  Reset();
}

CSpectrumPrint::~CSpectrumPrint() = default;

void CSpectrumPrint::Release() {
  peak_.reset();
  fall_.reset();
  level_.reset();
  hold_.reset();
  barCount_ = 0;
}

void CSpectrumPrint::Reset() {
  for (uint32_t i = 0; i < barCount_; ++i) peak_[i] = fall_[i] = level_[i] = hold_[i] = 0;
}

void CSpectrumPrint::Print(const int* levels) {
  if (!levels) return;
  for (uint32_t i = 0; i < barCount_; ++i) {
    // A new higher level takes over the peak, restarts its hold and zeroes its falling speed.
    if (peak_[i] < levels[i]) {
      peak_[i] = levels[i];
      hold_[i] = holdTime_;
      fall_[i] = 0;
    }
    level_[i] = levels[i];
  }
  for (uint32_t i = 0; i < barCount_; ++i) {
    if (hold_[i] > 0) {
      --hold_[i];
    } else if (static_cast<int64_t>(peak_[i]) - fall_[i] < level_[i]) {
      fall_[i] = 0;
      peak_[i] = level_[i];
      hold_[i] = holdTime_;
    } else {
      peak_[i] = platform::ClampInt(static_cast<int64_t>(peak_[i]) - fall_[i]);
      fall_[i] = platform::ClampInt(static_cast<int64_t>(fall_[i]) + gravity_);
    }
  }
  // Type 1 draws the bars only; type 2 and above also draws the peak marks.
  for (uint32_t i = 0; type_ >= 1 && i < barCount_; ++i) {
    const int64_t x = x_ + static_cast<int64_t>(i) * step_;
    // The step is constant, so once x leaves int range every later bar lies farther out.
    if (x < INT_MIN || x > INT_MAX) break;
    // The level is a percentage of height_. A level of 50 with a height of 40 gives a 20-pixel bar
    // standing up from baseY_.
    const int h = static_cast<int>(static_cast<int64_t>(platform::ClampInt(level_[i], 0, 100)) * height_ / 100);
    CAllGeo::TransBoxFill(static_cast<int>(x), platform::ClampInt(static_cast<int64_t>(baseY_) - h), width_, h,
                          r_, g_, b_, percent_);
  }
  for (uint32_t i = 0; type_ >= 2 && i < barCount_; ++i) {
    const int64_t x = x_ + static_cast<int64_t>(i) * step_;
    if (x < INT_MIN || x > INT_MAX) break;
    // The mark sits markHeight_ above the peak's bar top.
    const int64_t top = static_cast<int64_t>(baseY_) -
                        static_cast<int64_t>(platform::ClampInt(peak_[i], 0, 100)) * height_ / 100 - markHeight_;
    CAllGeo::TransBoxFill(static_cast<int>(x), platform::ClampInt(top), width_, markHeight_, markR_, markG_,
                          markB_, markPercent_);
  }
}

CFastFourierTransform::CFastFourierTransform() = default;

CFastFourierTransform::~CFastFourierTransform() = default;

void CFastFourierTransform::Release() {
  for (Table& t : slots_) {
    t.pairs.reset();
    t.built = false;
  }
}

// The slot is log2 n. Any other size gives -1, so MakeTable and Transform return 0.
int CFastFourierTransform::GetTableIndex(int n) {
  switch (n) {
    // The music room holds its size to 64..1024.
    case 64: return 6;
    case 128: return 7;
    case 256: return 8;
    case 512: return 9;
    case 1024: return 10;
    default: return -1;
  }
}

int CFastFourierTransform::MakeTable(int n) {
  const int slot = GetTableIndex(n);
  if (slot < 0) return 0;
  Table& t = slots_[slot];
  // Each size's table is built once and reused until Release.
  if (t.built) return 1;
  t.pairs.reset(new (std::nothrow) float[static_cast<size_t>(n) * 2]);
  if (!t.pairs) return 0;
  // The table holds interleaved cos and sin of 6.28318·i/n for i in 0..n-1.
  const float step = 6.28318f / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    const float a = step * static_cast<float>(i);
    t.pairs[2 * i] = CosFloat(a);
    t.pairs[2 * i + 1] = SinFloat(a);
  }
  t.built = true;
  return 1;
}

int CFastFourierTransform::Transform(int n, float* re, float* im) {
  if (!re || !im || !MakeTable(n)) return 0;
  const float* table = slots_[GetTableIndex(n)].pairs.get();

  // Bit-reversed order.
  int j = 0;
  // j tracks the bit-reversal of i, and swapping only when i < j exchanges each pair once. For n =
  // 8: i=1 pairs with j=4, and i=3 pairs with j=6.
  for (int i = 1; i < n - 1; ++i) {
    int bit = n >> 1;
    while (j & bit) {
      j ^= bit;
      bit >>= 1;
    }
    j |= bit;
    if (i < j) {
      std::swap(re[i], re[j]);
      std::swap(im[i], im[j]);
    }
  }

  // Butterfly spans b = 1, 2, ..., n/2. Each block of 2b uses one twiddle whose index k runs in
  // bit-reversed order; for n = 8 and b = 1, blocks 0, 2, 4, 6 use k = 0, 2, 1, 3.
  for (int b = 1; 2 * b <= n; b *= 2) {
    int k = 0;
    for (int s = 0; s < n; s += 2 * b) {
      const float c = table[2 * k], d = table[2 * k + 1];
      int bit = n >> 2;
      while (bit > 0 && (k & bit)) {
        k ^= bit;
        bit >>= 1;
      }
      k |= bit;
      for (int i = s; i < s + b; ++i) {
        const float xr = re[i], xi = im[i];
        const float yr = re[i + b], yi = im[i + b];
        re[i] = xr + yr;
        im[i] = xi + yi;
        const float hr = xr - yr, hi = xi - yi;
        // The difference is multiplied by the complex twiddle c + i·d.
        re[i + b] = c * hr - d * hi;
        im[i + b] = c * hi + d * hr;
      }
    }
  }

  // The output is divided by n.
  const float scale = 1.0f / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    re[i] *= scale;
    im[i] *= scale;
  }
  return 1;
}
