/*
 * Tests CTextLayer, a store of rendered text lines placed in horizontal bands of a layer picture.
 * It checks how many lines fit a given screen height, which line is evicted when the layer is
 * full, where bands go and when they wrap to the top, and which parts of a key keep lines apart.
 * It also checks how DrawLineSoft fades a line's ends. Store returns an entry index or -1, and
 * Find returns the entry whose key, size, colour and outline all match, or -1. The fixture's
 * white, opaque work_ picture is passed to every Store.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/picture.h"
#include "message/textlayer.h"
#include "platform/memory_reserve.h"
#include "message_fixture.h"
#include "support/resident_pages.h"
#include "support/text.h"

namespace message_test {
namespace {

class TextLayerTest : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    // A picture kW wide and 72 rows high, white with its mask fully set, handed to each Store.
    work_ = std::make_unique<CPicture>(kW, 72, 1);
    std::fill_n(work_->GetPixelBuffer(), kW * 72, 0xFFFFFFu);
    std::fill_n(work_->GetMask(), kW * 72, uint8_t{255});
  }
  int Store(CTextLayer& layer, const std::string& text, int height, int outline = -1,
            int size = 24) {
    // The text serves as both string arguments of the key, so the key is made of the line's own
    // bytes.
    const LineKey key = MakeLineKey(text.c_str(), text.c_str(), static_cast<int>(text.size()));
    // White text with no outline unless one is given; height decides how many rows the line's band
    // takes.
    return layer.Store(key, size, 255, 255, 255, 0, outline, 40, height, work_.get(), nullptr);
  }
  int Find(const CTextLayer& layer, const std::string& text, int outline = -1) {
    const LineKey key = MakeLineKey(text.c_str(), text.c_str(), static_cast<int>(text.size()));
    // Find must use the same size, colour and outline as Store to reach the same entry.
    return layer.Find(key, 24, 255, 255, 255, 0, outline);
  }
  static int Top(const CTextLayer& layer, int entry) {
    int x = 0, y = 0;
    // The tests only look at the band's top row.
    layer.GetLinePos(entry, &x, &y);
    return y;
  }
  std::unique_ptr<CPicture> work_;
};

TEST_F(TextLayerTest, A600RowScreenHolds37LinesAndThe38thEvictsTheOldest) {
  MakeScreen(64, 600);
  CTextLayer layer(0);
  EXPECT_EQ(layer.GetCapacity(), 37);
  for (int i = 0; i < 37; ++i) ASSERT_GE(Store(layer, "line" + std::to_string(i), 12), 0);
  EXPECT_EQ(layer.GetCount(), 37);
  EXPECT_GE(Find(layer, "line0"), 0);
  // A 38th Store still succeeds by evicting the oldest line, so the count stays at 37 and only
  // line0 is gone.
  EXPECT_GE(Store(layer, "line37", 12), 0);
  EXPECT_EQ(layer.GetCount(), 37);
  EXPECT_EQ(Find(layer, "line0"), -1);
  EXPECT_GE(Find(layer, "line1"), 0);
  EXPECT_GE(Find(layer, "line37"), 0);
}

// The bands' blocks of both layers wait for the frames' spare time; once
// the frame loop has written them they are in memory, still blank: the
// first lines drawn fault no page in.
TEST_F(TextLayerTest, TheLayersBlocksAreInMemoryAndBlankWhenFirstUsed) {
  MakeScreen(1920, 1080);
  CTextLayer layer(1);
  const size_t pixels = size_t{1920} * 1080;
  // Two layers, the layer and the annotation layer, of 1920 x 1080 pixels, each pixel taking 4
  // colour bytes and 1 mask byte: 2 x 2073600 x 5 / 4096 gives 5062 pages at least.
  EXPECT_GE(platform::PagesToWarm(), 2 * pixels * 5 / 4096);
  // SIZE_MAX warms every pending page at once.
  platform::WarmPages(SIZE_MAX);
  for (const CPicture* picture : {layer.GetLayer(), layer.GetAnnotationLayer()}) {
    ASSERT_NE(picture, nullptr);
    // No page of the colour buffer or of the mask may still be out of memory, and the mask must
    // read as all zero.
    EXPECT_EQ(testsupport::PagesNotInMemory(picture->GetPixelBuffer(), pixels * 4), 0u);
    EXPECT_EQ(testsupport::PagesNotInMemory(picture->GetMask(), pixels), 0u);
    const std::vector<unsigned char> zeros(pixels, 0);
    EXPECT_EQ(std::memcmp(picture->GetMask(), zeros.data(), pixels), 0);
  }
  EXPECT_GE(Store(layer, "first", 24), 0);
}

TEST_F(TextLayerTest, BandsWrapToTheTopWhenTheBottomIsTooSmall) {
  MakeScreen(64, 100);
  CTextLayer layer(0);
  std::vector<int> tops;
  for (int i = 0; i < 6; ++i) tops.push_back(Top(layer, Store(layer, testsupport::Numbered("l", i), 24)));
  EXPECT_EQ(tops, (std::vector<int>{0, 24, 48, 72, 0, 24}));
  EXPECT_EQ(Find(layer, "l0"), -1);
  EXPECT_EQ(Find(layer, "l1"), -1);
  EXPECT_GE(Find(layer, "l2"), 0);
}

TEST_F(TextLayerTest, BandsFollowTheLineHeightWhateverTheSize) {
  // Free rows used to be compared with the font size: size 0 then put a
  // band at the bottom edge of the layer.
  MakeScreen(64, 100);
  CTextLayer layer(0);
  std::vector<int> tops;
  // Font size 0 with line height 24 must still place the bands 24 rows apart, exactly as with size
  // 24.
  for (int i = 0; i < 6; ++i)
    tops.push_back(Top(layer, Store(layer, testsupport::Numbered("l", i), 24, -1, 0)));
  EXPECT_EQ(tops, (std::vector<int>{0, 24, 48, 72, 0, 24}));
  // A line taller than the layer fails after evicting everything.
  EXPECT_EQ(Store(layer, "tall", 101), -1);
  EXPECT_EQ(layer.GetCount(), 0);
}

TEST_F(TextLayerTest, KeysOf255BytesAreNeverStoredNorFound) {
  CTextLayer layer(0);
  const std::string k254(254, 'a'), k255(255, 'a');
  // 255 bytes is one more than the longest key the layer takes, so Store and Find both give -1 for
  // it, while 254 bytes works.
  EXPECT_EQ(Store(layer, k255, 24), -1);
  EXPECT_EQ(Find(layer, k255), -1);
  EXPECT_GE(Store(layer, k254, 24), 0);
  EXPECT_GE(Find(layer, k254), 0);
}

TEST_F(TextLayerTest, LinesSharingTheirFirst254BytesStayApart) {
  CTextLayer layer(0);
  const std::string head(254, 'x');
  const std::string lineA = head + "A tail", lineB = head + "B tail";
  // Both keys share the first argument, the 254-byte head, and differ only later in the full text,
  // so the full text also keeps keys apart.
  const LineKey a = MakeLineKey(head.c_str(), lineA.c_str(), static_cast<int>(lineA.size()));
  const LineKey b = MakeLineKey(head.c_str(), lineB.c_str(), static_cast<int>(lineB.size()));
  // The same colour 1, 2, 3 is used in Store and Find, so the two lookups differ only by key.
  ASSERT_GE(layer.Store(a, 24, 1, 2, 3, 0, -1, 40, 24, work_.get(), nullptr), 0);
  EXPECT_GE(layer.Find(a, 24, 1, 2, 3, 0, -1), 0);
  EXPECT_EQ(layer.Find(b, 24, 1, 2, 3, 0, -1), -1);
}

TEST_F(TextLayerTest, OutlineColourIsPartOfTheKey) {
  CTextLayer layer(0);
  // Outline colours 0x000000 and 0x000001 give two separate entries, and -1, no outline, matches
  // neither of them.
  const int first = Store(layer, "same", 24, 0x000000);
  const int second = Store(layer, "same", 24, 0x000001);
  EXPECT_NE(first, second);
  EXPECT_EQ(Find(layer, "same", 0x000000), first);
  EXPECT_EQ(Find(layer, "same", 0x000001), second);
  EXPECT_EQ(Find(layer, "same", -1), -1);
}

TEST_F(TextLayerTest, SoftEdgesFadeInEightSteps) {
  CTextLayer layer(0);
  const LineKey key = MakeLineKey("w", "w", 1);
  // A single line as wide as the screen and 24 rows high.
  const int entry = layer.Store(key, 24, 255, 255, 255, 0, -1, kW, 24, work_.get(), nullptr);
  FillScreen(0);
  // Drawn from x 100 to 299 with a fade 16 pixels wide at each end. The level changes every two
  // pixels, so eight steps rise from about 11 % at 100..101 to about 88 % at 114..115, and the
  // right end mirrors the left.
  layer.DrawLineSoft(100, 300, 16, 0, 10, 0, Top(layer, entry), kW, 24);
  // The low byte of row 12, the middle row of the 24-row line.
  auto at = [](int x) { return Screen(x, 12) & 0xFF; };
  EXPECT_EQ(at(99), 0u);
  EXPECT_EQ(at(300), 0u);
  EXPECT_EQ(at(100), at(101));
  EXPECT_NEAR(at(100), 255.0 * 11 / 100, 2.0);  // 11 %
  EXPECT_LT(at(101), at(102));
  EXPECT_EQ(at(114), at(115));
  EXPECT_NEAR(at(114), 255.0 * 88 / 100, 2.0);  // 88 %
  EXPECT_EQ(at(116), 255u);
  EXPECT_EQ(at(283), 255u);
  EXPECT_EQ(at(284), at(114));
  EXPECT_EQ(at(298), at(100));
  EXPECT_EQ(at(299), at(100));
}

TEST_F(TextLayerTest, ClearEmptiesTheRing) {
  CTextLayer layer(0);
  Store(layer, "a", 24);
  // Clear drops every entry and frees all kH rows.
  layer.Clear();
  EXPECT_EQ(layer.GetCount(), 0);
  EXPECT_EQ(layer.GetFreeRows(), kH);
  EXPECT_EQ(Find(layer, "a"), -1);
}

}  // namespace
}  // namespace message_test
