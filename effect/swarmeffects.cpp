/*
 * Runs a swarm of up to kMaxSprites sprites for each effect channel, holding each sprite's fields
 * in slots of the channel record read through Sprite(record, i, field). SetParam stores the
 * parameters and spawns every sprite. Calcu runs once per frame: it counts each sprite's visible
 * and hidden time down, steps its animation and jitters its position. Print blits the visible
 * sprites from a sheet whose columns are variants and whose rows are animation frames. Edges come
 * from SpawnEdge, StepEdge and PlacesEverySpawn, and CEffectKe reads kPlacement as a bit mask of
 * edges.
 */
#include "effect/swarmeffects.h"

#include <algorithm>
#include <cstdint>

#include "effect/effectmanager.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "setup/random.h"

using namespace effectstart;

// The cells' size and the jitter in pixels; counts in frames.
constexpr ParamDefault CEffectSwarm::kDefaults[] = {
    Value(kDuration, 20, "unused: kept (the swarm runs until the channel is reset)"),
    Value(kCellWidth, 32, "cell width: pixels of a sprite's cell"),
    Value(kCellHeight, 32, "cell height: pixels"),
    Value(kSprites, 1, "sprites: how many, up to 16"),
    Value(kPlacement, 0,
          "placement: #108 1 top, 2 right, 3 bottom, 4 left edge, others anywhere; #27 the edges added up, 1 top, "
          "2 right, 4 bottom, 8 left (0 anywhere)"),
    Value(kVariants, 1, "variants: cell columns of the sheet"),
    Value(kFrames, 1, "frames: animation frames, the sheet's rows"),
    Value(kCountsPerFrame, 1, "counts per frame: frames each animation frame shows"),
    Value(kMeanVisible, 30, "visible: mean frames a sprite shows"),
    Value(kMeanHidden, 0, "hidden: mean frames it hides before it shows elsewhere"),
    Value(kJitter, 10, "jitter: pixels a sprite moves a frame"),
    Value(kEdgeChance, 100, "edge chance: #27 only, chance in 10000 a frame that a sprite hops to another edge"),
};
constexpr ParamClamp CEffectSwarm::kClamps[] = {Range(kSprites, 0, kMaxSprites),
                                                Range(kVariants, 1, INT32_MAX)};

constexpr StartTable CEffectHae::kTable{kNumber, 16, 999999, kAfter, kDefaults, kClamps};
constexpr StartTable CEffectKe::kTable{kNumber, 16, 999999, kAfter, kDefaults, kClamps};
static_assert(CEffectSwarm::kRecords >= CEffectHae::kTable.max, "the sprites follow the values");

int CEffectSwarm::Count(const EffectChannel& record) {
  return std::clamp(record.Param(kSprites), 0, kMaxSprites);
}

int CEffectSwarm::SetParam(EffectChannel* record, int count, const int* values, int channel) {
  CTableStartEffect::SetParam(record, count, values, channel);
  // Every sprite is spawned with initial set, so some may start hidden and each one gets a spawn
  // edge.
  for (int i = 0; i < record->Param(kSprites); ++i) Spawn(record, i, true);
  return 1;
}

// Moves one coordinate so the cell's centre sits half a cell in from the edge: edge 2 on a
// 640-pixel screen with 32-pixel cells gives x = 624. The other coordinate keeps its random value,
// and an edge outside 1..4 leaves both alone.
void CEffectSwarm::Pin(const EffectChannel& record, int edge, int* x, int* y) {
  const int w = CScreenBuffer::GetWidth(), h = CScreenBuffer::GetHeight();
  switch (edge) {
    case 1:
      *y = record.Param(kCellHeight) / 2;
      break;
    case 2:
      *x = w - record.Param(kCellWidth) / 2;
      break;
    case 3:
      *y = h - record.Param(kCellHeight) / 2;
      break;
    case 4:
      *x = record.Param(kCellWidth) / 2;
      break;
    default: break;
  }
}

void CEffectSwarm::Spawn(EffectChannel* record, int i, bool initial) {
  const EffectChannel& r = *record;
  const int64_t shown = r.Param(kMeanVisible), hidden = r.Param(kMeanHidden);
  int64_t total = shown + hidden;
  if (total <= 0) total = 1;
  Sprite(record, i, kFrame) = 0;
  Sprite(record, i, kTimer) = 0;
  // Only an initial spawn can start hidden, with chance hidden / (shown + hidden). Otherwise the
  // visible count is drawn from shown / 2 to shown / 2 + shown - 1, which is 15..44 for the
  // default 30, and it is at least 1.
  if (crt::rand() % total >= shown && initial)
    Sprite(record, i, kVisible) = 0;
  else
    Sprite(record, i, kVisible) =
        Clamp32(std::max<int64_t>(crt::rand() % std::max<int64_t>(shown, 1) + shown / 2, 1));
  // A hidden mean of 0 gives 1, so the sprite hides for a single frame before it respawns.
  Sprite(record, i, kHidden) =
      Clamp32(std::max<int64_t>(crt::rand() % std::max<int64_t>(hidden, 1) + hidden / 2, 1));
  const int w = std::max(CScreenBuffer::GetWidth(), 1), h = std::max(CScreenBuffer::GetHeight(), 1);
  int x = crt::rand() % w;
  int y = crt::rand() % h;
  // A later respawn keeps its stored edge and random spot unless PlacesEverySpawn asks for a new
  // edge. StepEdge may still pin it on the next Calcu.
  if (initial || PlacesEverySpawn()) {
    const int edge = SpawnEdge(r);
    Sprite(record, i, kEdge) = edge;
    Pin(r, edge, &x, &y);
  }
  Sprite(record, i, kX) = x;
  Sprite(record, i, kY) = y;
}

void CEffectSwarm::Calcu(EffectChannel* record, int) {
  if (record->Counter() > 10000) record->Counter() = 0;
  const int w = std::max(CScreenBuffer::GetWidth(), 1), h = std::max(CScreenBuffer::GetHeight(), 1);
  // A negative jitter moves by nothing; both draws are still made.
  const int64_t jitter = std::max(record->Param(kJitter), 0), range = 2 * jitter + 1;
  for (int i = 0; i < Count(*record); ++i) {
    // A visible sprite loses a frame and turns hidden at 0. A hidden one counts its hidden frames
    // down and respawns on the frame where the count was 1 or less.
    if (Sprite(record, i, kVisible) < 1) {
      const int before = Sprite(record, i, kHidden);
      Sprite(record, i, kHidden) = std::max(before, INT32_MIN + 1) - 1;
      if (before <= 1) Spawn(record, i, false);
    } else {
      --Sprite(record, i, kVisible);
    }
    // With 3 frames and 2 counts per frame, the frame goes 0, 1, 2, 0 and advances on every second
    // call.
    if (record->Param(kFrames) > 1) {
      int& timer = Sprite(record, i, kTimer);
      if (timer < INT32_MAX) ++timer;
      if (timer >= record->Param(kCountsPerFrame)) {
        int& frame = Sprite(record, i, kFrame);
        frame = frame + 1 >= record->Param(kFrames) || frame < 0 ? 0 : frame + 1;
        timer = 0;
      }
    }
    // Each coordinate moves by -jitter..jitter and is clamped to the screen, whether or not the
    // sprite is hidden. The current edge may then pin one coordinate again.
    int x = static_cast<int>(std::clamp<int64_t>(Sprite(record, i, kX) + crt::rand() % range - jitter, 0, w - 1));
    int y = static_cast<int>(std::clamp<int64_t>(Sprite(record, i, kY) + crt::rand() % range - jitter, 0, h - 1));
    Pin(*record, StepEdge(record, i), &x, &y);
    Sprite(record, i, kX) = x;
    Sprite(record, i, kY) = y;
  }
}

void CEffectSwarm::Print(EffectChannel* record, int) {
  CPicture* picture = RecordPicture(*record);
  if (!picture) return;
  const int64_t cw = record->Param(kCellWidth), ch = record->Param(kCellHeight);
  const int64_t variants = std::max(record->Param(kVariants), 1);
  for (int i = 0; i < Count(*record); ++i) {
    if (Sprite(record, i, kVisible) <= 0) continue;
    // The cell is centred on the sprite. Its source is column i % variants and row frame, so
    // sprite 4 with 3 variants and 32-pixel cells reads from x = 32.
    picture->Blt(Clamp32(Sprite(record, i, kX) - cw / 2), Clamp32(Sprite(record, i, kY) - ch / 2),
                 Clamp32(cw * (i % variants)), Clamp32(ch * Sprite(record, i, kFrame)),
                 static_cast<int>(cw), static_cast<int>(ch), 1);
  }
}

int CEffectKe::PickEdge(int mask) {
  // The edge of each single bit, and how a mixed mask chooses among them.
  static constexpr int kEdgeOfBit[4] = {1, 2, 3, 4};
  for (int bit = 0; bit < 4; ++bit)
    if (mask == 1 << bit) return kEdgeOfBit[bit];
  if (mask == 0) return 0;
  int set = 0;
  for (int bit = 0; bit < 4; ++bit) set += (mask >> bit) & 1;
  if (set == 0) return 0;
  // A mixed mask picks one of its set low bits uniformly: mask 5 gives top for k = 0 and bottom
  // for k = 1. A mask with none of the four low bits set gives 0, which means no edge.
  int k = crt::rand() % set;
  for (int bit = 0; bit < 4; ++bit)
    if (((mask >> bit) & 1) != 0 && k-- == 0) return kEdgeOfBit[bit];
  return 0;
}

int CEffectKe::SpawnEdge(const EffectChannel& record) { return PickEdge(record.Param(kPlacement)); }

int CEffectKe::StepEdge(EffectChannel* record, int i) {
  if (record->Param(kPlacement) == 0) return 0;
  int& edge = Sprite(record, i, kEdge);
  // Each call re-picks the edge with chance kEdgeChance in 10000, which is 1% at the default 100.
  // The new pick can be the same edge.
  if (record->Param(kEdgeChance) > 0 && crt::rand() % 10000 < record->Param(kEdgeChance))
    edge = PickEdge(record->Param(kPlacement));
  return edge;
}
