/*
 * Builds the help text that names what an effect number does and what its values mean. EffectHelp
 * joins two sources: the hand-written kHelps rows, which give the effect's action and the picture
 * its channel should hold, and, for an effect built on CTableStartEffect, that effect's
 * StartTable, whose rows give each value's description, default, clamps and accepted range on a
 * screen of the given size. EffectHelpDescribes reports whether both sources are complete for a
 * number, so a caller can find effects whose help would show "(not described)". Bound and Clamps
 * only format numbers for EffectHelp, with INT32_MIN and INT32_MAX read as open ends.
 */
#include "tools/effect/effecthelp.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "effect/effectmanager.h"
#include "effect/effectstart.h"

namespace effecttool {

namespace {

// One effect: what it does and what its channel's picture should be. Its
// values are described by the rows of its start table (effect/*.cpp), which
// its start reads.
struct Help {
  // The effect number, compared with the number passed to EffectHelp and EffectHelpDescribes;
  // numbers with no row (3 to 7, for one) get "(not described)" for the picture and no
  // description.
  int number;
  // Printed after "effect N: " as the first line of the help.
  const char* does;
  // Printed after "channel picture: "; kCharacter and kNoPicture are shared texts for the common
  // cases.
  const char* picture;
};

// Channels 4 to 13 and 15 are the ones that draw masks; the closing note of EffectHelp says that 0
// to 3 and 14 do not.
constexpr const char* kCharacter =
    "the character it acts on: a picture with its mask, on a channel that draws masks (4 to 13 or 15)";
// For effects that draw only over the screen as the lower channels left it, so their channel needs
// no picture.
constexpr const char* kNoPicture = "none: it draws over what the channels below it drew";

// FindHelp scans this whole table and takes the first row with a matching number, so its order
// (ascending here) is kept for readers only; a second row with the same number would never be
// shown.
constexpr Help kHelps[] = {
    {0, "does nothing: the channel shows its picture as it stands (`effect CH 0` ends another effect)",
     "any"},
    {1, "does nothing and changes nothing: the channel keeps whatever it held",
     "any"},
    {2, "pastes: on its first frame the channel's picture (or, without one, a colour over the whole screen), then "
       "the saved screen (#73) every frame",
     "the picture pasted on the first frame, or none for the colour"},
    {8, "shows the channel's picture at a fixed opacity",
     kCharacter},
    {9, "moves the picture's opacity from start to end; optionally only inside a moving box, or as a colour",
     kCharacter},
    {10, "fades what is drawn up to this channel in from a colour",
     "any (drawn first, then faded with everything below it); none needed"},
    {11, "fades what is drawn up to this channel out to a colour; at its end the channel is a fill of that colour",
     "any (drawn first, then faded with everything below it); none needed"},
    {12, "falling blossom petals, from the sheet dwq/sys/ta_eff_saku (or eff_saku), swaying as they fall",
     "none: it draws its own petals over what the channels below it drew"},
    {13, "slanting rain streaks of a colour",
     kNoPicture},
    {14, "falling snowflakes of six sizes, from the sheet dwq/sys/ta_eff_snow (or eff_snow)",
     "none: it draws its own flakes over what the channels below it drew"},
    {15, "five slanted beams of light that brighten the top half of the screen and flicker",
     kNoPicture},
    {17, "flashes a colour over the whole screen, on and off; at its end the channel is a fill of that colour",
     "any (drawn first, then covered while the colour shows); none needed"},
    {18, "shakes what is drawn so far sideways or up and down by a repeating pattern of offsets",
     "any (drawn first, then shaken with everything below it); none needed"},
    {19, "a flip-book over the pictures of consecutive channels, each drawn at its own channel's place",
     "none of its own: the pictures of FIRST CHANNEL and the channels after it (held with #66)"},
    {20, "adds a colour to every pixel of the screen",
     "any (drawn first, then lit with everything below it); none needed"},
    {22, "heat haze: bends a band of screen rows in place",
     kNoPicture},
    {23, "shifts every row of the screen sideways along a moving cosine wave",
     "any (drawn first, then waved with everything below it); none needed"},
    {24, "a reflection on water: the screen below a surface row mirrors what is above it, rippling",
     "any (drawn first, then reflected with everything below it); none needed"},
    {26, "the remembered scene: whitens the screen's sides along wavy lines",
     kNoPicture},
    {27, "small sprites as #108 that may keep to chosen screen edges and hop between them",
     "the sprite sheet: VARIANTS columns of FRAMES cells, each CELL WIDTH x CELL HEIGHT"},
    {28, "an iris: the screen outside a circle covered with a colour; closed (radius 1 or less) it stays a fill",
     "none (give it a channel above the scene, such as 15)"},
    {29, "covers a rectangle with flickering grey noise in blocks of 2 x 2 pixels",
     kNoPicture},
    {31, "scales every colour around grey: from unchanged through flat grey to the negative",
     "any (drawn first, then turned with everything below it); none needed"},
    {32, "melts what is drawn up to this channel down: each row from a rising line down copies that line",
     "any (drawn first, then melted with everything below it); none needed"},
    {33, "embosses the screen, each pixel against its neighbour on the right",
     "any (drawn first, then embossed with everything below it); none needed"},
    {36, "a screen-sized picture shrunk into a rectangle that grows to the whole screen",
     "the picture stretched (the screen's size)"},
    {37, "zooms into a rectangle of the channel's picture",
     "the picture zoomed (the background)"},
    {39, "scrolls the channel's picture without end, wrapping round",
     "the picture scrolled (a tile of any size)"},
    {40, "cross-fades the channel's picture into another channel's; at its end this channel draws the new one",
     "the old picture (a character); the new one on the channel NEW CHANNEL names, held there with #66"},
    {42, "sparkles from the glow picture dwq/sys/kirakira",
     "none (the glow is sys\\kirakira)"},
    {43, "pixelates a rectangle of the screen into shimmering blocks",
     "any (drawn first, then pixelated with everything below it); none needed"},
    {48, "the boss's defeat: the picture trembles, then sinks out of the screen; the channel then switches off",
     kCharacter},
    {50, "adds a vertical colour gradient to a band of rows",
     kNoPicture},
    {51, "a lens flare: discs and rings of added colour along a moving line",
     kNoPicture},
    {52, "moves the picture from the draw start to the draw end rectangle of `effectrect`",
     "any"},
    {54, "fills the whole screen with a colour until the channel is reset (the fades and the flash end in it)",
     "none: its picture is not drawn"},
    {55, "old-film scratches: vertical lines that flicker and wander over an area",
     "any (drawn first, under the scratches); none needed"},
    {56, "flat rain: up to four layers of the channel's picture scroll over the screen, each slower, wandering",
     "a tile of rain streaks, repeated over the screen"},
    {57, "falling snowflakes, as #14 (a second snow with its own number)",
     "none: it draws its own flakes over what the channels below it drew"},
    {59, "a numbered wipe (the wipes of `wipe`) from the channel's picture to another channel's",
     "the old picture; the new one on the channel NEW CHANNEL names (held there with #66)"},
    {60, "a wipe through a grey mask: the mask's bright parts change first",
     "the old picture; the new one and the mask (a grey picture of the screen's size) on the channels named"},
    {61, "moves, fades, zooms and tints the picture, each along its own curve, once or repeating",
     "the picture moved"},
    {62, "moves the picture along a cubic Bezier curve from its place",
     "the picture moved"},
    {63, "plays the cells of a sheet in turn, moving along a line and fading as it goes",
     "the sheet: CELL WIDTH x CELL HEIGHT cells in rows"},
    {64, "turns and zooms the picture about a centre, along an optional curved path, tinted and faded",
     "the picture turned"},
    {65, "scales the picture across and down about an anchor, tinted and faded",
     "the picture scaled"},
    {66, "holds the channel's picture without drawing it (a source for #40, #59, #60, #123)",
     "the picture another effect reads"},
    {67, "lays the picture on a plane seen in perspective",
     "the picture laid on the plane"},
    {68, "cinema bars closing in from the top and the bottom",
     kNoPicture},
    {69, "a circular ripple spreading from a centre over the whole picture, which may cross-fade into another",
     "the picture rippled (the screen's size); the second picture on SECOND CHANNEL"},
    {70, "petals thrown from a point, swaying and turning as they fly",
     "the petal sheet: KINDS rows of turning cells, each CELL WIDTH x CELL HEIGHT"},
    {71, "fireflies: glowing points rising from an area and swaying",
     kNoPicture},
    {72, "optical camouflage: the screen inside the picture's shape, shifted",
     kCharacter},
    {73, "draws the channel's picture, then keeps the whole screen as the saved screen (#2 and the wipes can paste "
       "it)",
     "any (drawn before the screen is kept); none needed"},
    {74, "blends the screen with a magnified copy of itself around a moving centre",
     "any (drawn first, then blended with everything below it); none needed"},
    {75, "draws the channel's picture once at the start, then only during a window of frames; what it drew stays "
       "until something draws over it",
     "the picture drawn"},
    {76, "draws the channel's picture stretched along one axis with a box blur that grows",
     "the picture stretched"},
    {77, "blurs the whole screen (box blur), the strength moving from start to end",
     "any (drawn first, then blurred with everything below it); none needed"},
    {78, "coloured light through leaves laid over a layer",
     "none of its own: the grey light pattern on PATTERN CHANNEL"},
    {79, "a full-screen animation played from numbered frame files (dwq/an/anAAAFFF.dwq, zor-picture "
       "--anime-frame)",
     "none: it draws its frame files"},
    {80, "a staff roll: a tall roll of stacked pictures drawn through an opacity profile as the draw rectangle "
       "moves it (`effectrect`)",
     "the roll's first piece (NAME; the others NAME_2, ... on the piece channels)"},
    {81, "shatters the picture into pieces that fly out from a centre, creeping first, then falling",
     "the picture shattered"},
    {82, "a sky of clouds in perspective, drifting",
     "the cloud texture, tiled on the plane"},
    {83, "waves running up a shore, tinting the screen's rows",
     "any (drawn first, then tinted); none needed"},
    {84, "sliding paper doors (the channel's picture, split) open onto another channel's picture",
     "the doors' picture; the picture behind on BEHIND CHANNEL"},
    {85, "speed lines streaking across an area",
     kNoPicture},
    {86, "a sword cut: the picture split along a line, the pieces sliding apart along it",
     kCharacter},
    {87, "blends a coloured ellipse over the screen (it moves and changes from start to end)",
     kNoPicture},
    {88, "fills the whole screen with one colour for 9999 frames",
     "none: its picture is covered"},
    {89, "blends a coloured ring between two ellipses over the screen",
     kNoPicture},
    {90, "flashes the picture and its silhouette in turn",
     kCharacter},
    {91, "a waterfall: the picture's rows fall in a strip, faster as they fall",
     "the water (or the one on PICTURE CHANNEL), with its mask"},
    {92, "sways a picture's rows like a plant in the wind, its far end most, with an optional ripple",
     "the picture swayed (or the one on PICTURE CHANNEL)"},
    {93, "a field of grass in perspective, swaying and crossed by gusts",
     "the grass picture (or the one on PICTURE CHANNEL)"},
    {94, "scrolls the channel's picture, keeping its own offset, for 9999 frames",
     "the picture scrolled"},
    {95, "fills the whole screen with one colour for 9999 frames",
     "none: its picture is covered"},
    {96, "lays scrolling rainbow colours over the picture",
     kCharacter},
    {97, "a misted window the player wipes clear with the pointer while drops mist it again",
     "the picture behind the mist"},
    {98, "eye blinks or mouth flaps: the cells of a strip played at random intervals over the resting face",
     "the resting face; the strip of cells on PICTURE CHANNEL (or this channel)"},
    {99, "adds a colour to the picture (or subtracts it), moving from start to end",
     kCharacter},
    {100, "sways the channel's picture (or the screen) in a triangle wave and refills the strips it uncovers",
     "the picture swayed (mode 0), or none (mode 1)"},
    {101, "a transition in which a mask picture bends both pictures while the old melts into the new",
     "the old picture; the new one and the mask (screen-sized) on the channels named"},
    {102, "rain in depth: layers of the channel's picture stream toward or away from the viewer",
     "a tile of rain streaks, repeated over the screen"},
    {103, "bars closing onto a target rectangle",
     kNoPicture},
    {104, "leaves whirling out from a centre",
     "the leaf sheet: KINDS rows of turning cells, each LEAF WIDTH x LEAF HEIGHT"},
    {105, "draws the picture through a twisting, zooming whirl",
     "the picture whirled"},
    {106, "interference bands tearing the picture's rows",
     kCharacter},
    {107, "sways the picture's rows along a cosine",
     kCharacter},
    {108, "flies: small sprites that appear, jitter in place, vanish and reappear elsewhere",
     "the sprite sheet: VARIANTS columns of FRAMES cells, each CELL WIDTH x CELL HEIGHT"},
    {109, "a flickering lamp over the picture",
     kCharacter},
    {110, "fades the picture out from the feet up (the opaque rows between top and bottom move)",
     kCharacter},
    {111, "fish swimming in an area, drawn from a sheet",
     "the fish sheet: KINDS rows of FRAMES fish, each FISH WIDTH x FISH HEIGHT (the sample's eff_fish)"},
    {112, "a metallic shine sweeping across the picture",
     kCharacter},
    {113, "floods the whole screen with one colour until the channel is reset",
     "none: its picture is not drawn"},
    {114, "blends a coloured box over the screen, moving and growing in a straight line",
     kNoPicture},
    {115, "adds a coloured ellipse of light (it moves and changes from start to end)",
     kNoPicture},
    {116, "adds a coloured ring of light between two ellipses",
     kNoPicture},
    {117, "fills the whole screen with one colour for 9999 frames, as #88",
     "none: its picture is covered"},
    {118, "blends a coloured ellipse as #114 moves its box (the box's place its centre, its size its radii)",
     kNoPicture},
    {119, "moves the picture along a quadratic curve from its place",
     "the picture moved"},
    {120, "changes the picture's colour balance along tone curves",
     kCharacter},
    {121, "draws the picture only where both its mask and another channel's picture's mask are, at a moving level; "
       "it may start as a flat colour",
     "the character; the other picture on the channel OTHER CHANNEL names"},
    {122, "zooms as #37, shown only inside a moving clip region with an optional border",
     "the picture zoomed"},
    {123, "the picture appears through a grey gradation (bright parts first)",
     "the character; the gradation, a grey picture of the screen's size, on GRADE CHANNEL (held with #66)"},
    {124, "turns the picture grey, the grey level moving from start to end",
     kCharacter},
    {125, "blurs the picture (box blur), the strength moving from start to end",
     kCharacter},
    {126, "blurs the picture (box blur) within its own shape, the strength moving from start to end",
     kCharacter},
    {127, "turns the picture sepia, the level moving from start to end",
     kCharacter},
    {128, "mixes the screen with its sepia-tinted grey",
     "any (drawn first, then tinted with everything below it); none needed"},
    {129, "mixes the screen with its grey",
     "any (drawn first, then greyed with everything below it); none needed"},
    {130, "multiplies the picture's colours and adds to them, moving from start to end",
     kCharacter},
    {131, "adds the picture's colours to the screen (or subtracts them)",
     kCharacter},
    {132, "shakes the picture",
     kCharacter},
    {133, "reveals a picture of text one character cell at a time",
     "the text picture: cells of CELL WIDTH x CELL HEIGHT in rows (or columns)"},
    {136, "shows the picture on one side of a moving line, or inside a moving rectangle, with a border",
     kCharacter},
};

// The row for `number`, or nullptr when kHelps has none; a linear scan, since the table holds
// about a hundred rows.
const Help* FindHelp(int number) {
  for (const Help& h : kHelps)
    if (h.number == number) return &h;
  return nullptr;
}

// Formats one end of a range. The ends of int32_t stand for "no limit", so Bound(INT32_MAX) and
// Bound(INT32_MIN) both give "any", while Bound(5) gives "5".
std::string Bound(int64_t v) {
  if (v <= INT32_MIN) return "any";
  if (v >= INT32_MAX) return "any";
  return std::to_string(v);
}

// What the table's clamps hold value i to, on a screen of w x h: "kept to
// 1..4", "at most 800 - V2"; "" without a clamp.
std::string Clamps(const effectstart::StartTable& table, size_t i, int w, int h) {
  // Each clamp on value i adds one phrase, in the table's order, joined by ", then ", since later
  // clamps apply to what earlier ones left.
  std::string out;
  for (const effectstart::ParamClamp& c : table.clamps) {
    // Clamps are stored for the whole table, each naming its 0-based value index; only those for
    // value i are described here.
    if (c.index != static_cast<int>(i)) continue;
    if (!out.empty()) out += ", then ";
    // Amounts may depend on the screen size, so they are resolved for w x h; the same table gives
    // different limits on different screens.
    const int64_t hi = CTableStartEffect::AmountValue(c.hi, w, h);
    // A sum clamp limits this value plus another one. With hi 800 and other 1 this reads "at most
    // 800 - V2", since the V numbers shown to users start at 1.
    if (c.kind == effectstart::ClampKind::kSumAtMost) {
      out += "at most " + Bound(hi) + " - V" + std::to_string(c.other + 1);
      continue;
    }
    // A range clamp: an open lower end (INT32_MIN or below) gives "at most HI", an open upper end
    // gives "at least LO", and two real ends give "kept to LO..HI", such as "kept to 1..4".
    const int64_t lo = CTableStartEffect::AmountValue(c.lo, w, h);
    if (lo <= INT32_MIN) out += "at most " + Bound(hi);
    else if (hi >= INT32_MAX) out += "at least " + Bound(lo);
    else out += "kept to " + Bound(lo) + ".." + Bound(hi);
  }
  // Empty when value i has no clamp, which lets EffectHelp leave the clamp note out entirely.
  return out;
}

}  // namespace

// True only when the manager knows the effect, kHelps has its row, and, for a table effect, every
// default row has a non-empty description. An effect without a start table has no values to
// describe, so its kHelps row suffices, and a table with no default rows passes as well.
bool EffectHelpDescribes(const CEffectManager& manager, int number) {
  const CCommonEffect* effect = manager.GetEffect(number);
  if (!effect || !FindHelp(number)) return false;
  // Only CTableStartEffect exposes a StartTable; any other effect kind gets no value list.
  const auto* table = dynamic_cast<const CTableStartEffect*>(effect);
  if (!table) return true;
  const effectstart::StartTable& t = table->Table();
  return std::all_of(t.defaults.begin(), t.defaults.end(),
                     [](const effectstart::ParamDefault& d) { return d.about && *d.about; });
}

// The help for `number` as lines of text, or "" when the manager has no such effect. The defaults
// and limits shown are those of a w x h screen.
std::string EffectHelp(const CEffectManager& manager, int number, int w, int h) {
  const CCommonEffect* effect = manager.GetEffect(number);
  if (!effect) return "";
  std::ostringstream out;
  // A number the manager knows but kHelps lacks still gets its value list, with "(not described)"
  // standing for the picture.
  const Help* help = FindHelp(number);
  out << "effect " << number;
  if (help) out << ": " << help->does;
  out << "\nchannel picture: " << (help ? help->picture : "(not described)") << "\n";
  // The defaults a value left out takes, as the effect's start works them out.
  const auto* table = dynamic_cast<const CTableStartEffect*>(effect);
  // The count of values the effect's start takes; a negative max is treated as 0.
  const int count = table ? std::max(table->Table().max, 0) : 0;
  // With no values, the help ends after one line showing the bare command, for example "values:
  // none (`effect CH 12`)", and the curve and mask notes are left out.
  if (count == 0) {
    out << "values: none (`effect CH " << number << "`)\n";
    return out.str();
  }
  const effectstart::StartTable& t = table->Table();
  // Left-out values are taken as 0 until MakeParams fills them in.
  std::vector<int> defaults(static_cast<size_t>(count), 0);
  // Called with no given values (a count of 0 and a null pointer), so every slot receives exactly
  // the default a left-out value would take on a w x h screen.
  CTableStartEffect::MakeParams(t, 0, nullptr, w, h, defaults.data());
  out << "values (`effect CH " << number << " V1 V2 ...`; a value left out takes its default, here on a " << w
      << "x" << h << " screen):\n";
  // Rows past the value count are not shown, and values past the rows are summed up after the
  // loop.
  const size_t named = std::min(t.defaults.size(), static_cast<size_t>(count));
  for (size_t i = 0; i < named; ++i) {
    const effectstart::ParamDefault* row = &t.defaults[i];
    // A row without a description still shows its value, marked "(not described)", which
    // EffectHelpDescribes counts as incomplete.
    out << "  V" << (i + 1) << " " << (row->about ? row->about : "(not described)");
    // Notes are joined with "; " and shown in brackets, for example "[default 30; kept to 1..4]";
    // a value with no notes shows only its description.
    std::string notes;
    // A row of kind kNone has no default to show, even though `defaults` holds a number for it.
    if (row->kind != effectstart::DefaultKind::kNone) notes = "default " + std::to_string(defaults[i]);
    const std::string clamps = Clamps(t, i, w, h);
    if (!clamps.empty()) notes += (notes.empty() ? "" : "; ") + clamps;
    // A takes range that admits any value is left unsaid; otherwise both ends are shown through
    // Bound, so an open end reads "any".
    if (!row->takes.Any())
      notes += (notes.empty() ? "" : "; ") + std::string("takes ") + Bound(row->takes.lo) + ".." + Bound(row->takes.hi);
    // A fixed run length is attached to V1 only, telling the user that the first value does not
    // change how long the effect runs; a fixedDuration of 1 reads "1 frame".
    if (i == 0 && t.fixedDuration >= 0)
      notes += (notes.empty() ? "" : "; ") + std::string("the effect runs ") + std::to_string(t.fixedDuration) +
               (t.fixedDuration == 1 ? " frame" : " frames") + " whatever it is";
    // The brackets are printed only when at least one note was written.
    if (!notes.empty()) out << " [" << notes << "]";
    out << "\n";
  }
  // Values past the named ones are kept with the channel and read by nothing.
  if (named < static_cast<size_t>(count))
    out << "  V" << (named + 1) << (named + 1 < static_cast<size_t>(count) ? " to V" + std::to_string(count) : "")
        << ": kept, not read\n";
  // Appended to every help that lists values, since curve values and unmasked channels concern
  // many effects.
  out << "a curve value: its hundreds odd run the curve backward, 200 and up add jitter, the rest picks the "
         "easing and the timing (effect/calcucurve.h); 0 is a straight line\n"
         "channels 0 to 3 and 14 draw their picture without its mask\n";
  // The text ends with a line feed, as does every line before it.
  return out.str();
}

}  // namespace effecttool
