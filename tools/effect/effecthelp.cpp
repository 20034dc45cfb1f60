#include "tools/effect/effecthelp.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "effect/effectmanager.h"
#include "effect/effectstart.h"

namespace effecttool {

namespace {

// One effect: what it does, what its channel's picture should be, and its
// values in the script's order, "name: what it does" each.
struct Help {
  int number;
  const char* does;
  const char* picture;
  std::vector<const char*> values;
};

constexpr const char* kCharacter =
    "the character it acts on: a picture with its mask, on a channel that draws masks (4 to 13 or 15)";
constexpr const char* kNoPicture = "none: it draws over what the channels below it drew";

const std::vector<Help>& Helps() {
  static const std::vector<Help> helps = {
      {0, "does nothing: the channel shows its picture as it stands (`effect CH 0` ends another effect)",
       "any", {}},
      {8, "shows the channel's picture at a fixed opacity", kCharacter,
       {"duration: frames it runs (the opacity holds after)", "opacity: percent of the picture shown"}},
      {9, "moves the picture's opacity from start to end; optionally only inside a moving box, or as a colour",
       kCharacter,
       {"duration: frames", "end opacity: percent at the end", "start opacity: percent at the start",
        "curve: the progress curve (below)", "ramp: the curve's ramp", "clip box: 1 draws only inside the box",
        "end box x", "end box y", "end box width", "end box height", "start box x", "start box y",
        "start box width", "start box height", "tinted: 1 draws a colour in the picture's shape",
        "end red", "end green", "end blue", "start red", "start green", "start blue", "tint curve", "tint ramp"}},
      {10, "fades what is drawn up to this channel in from a colour",
       "any (drawn first, then faded with everything below it); none needed",
       {"duration: frames", "red: of the colour it starts from (0..255)", "green", "blue", "curve", "ramp"}},
      {11, "fades what is drawn up to this channel out to a colour; at its end the channel is a fill of that colour",
       "any (drawn first, then faded with everything below it); none needed",
       {"duration: frames", "red: of the colour it ends in (0..255)", "green", "blue", "curve", "ramp"}},
      {22, "heat haze: bends a band of screen rows in place", kNoPicture,
       {"duration: frames", "first row: the band's top row on the screen", "rows: the band's height",
        "fade in: frames over which the haze grows", "height scale", "space scale", "speed scale",
        "wave 1 height", "wave 1 space", "wave 1 time", "wave 2 height", "wave 2 space", "wave 2 time",
        "wave 3 height", "wave 3 space", "wave 3 time"}},
      {26, "the remembered scene: whitens the screen's sides along wavy lines", kNoPicture, {}},
      {28, "an iris: the screen outside a circle covered with a colour; closed (radius 1 or less) it stays a fill",
       "none (give it a channel above the scene, such as 15)",
       {"duration: frames", "centre x", "centre y", "end radius: pixels", "start radius: pixels", "red", "green",
        "blue"}},
      {40, "cross-fades the channel's picture into another channel's; at its end this channel draws the new one",
       "the old picture (a character); the new one on the channel NEW CHANNEL names, held there with #66",
       {"duration: frames", "new channel: 0..15, the picture faded in", "end opacity: percent",
        "start opacity: percent", "fade curve", "fade ramp", "opacity curve", "opacity ramp"}},
      {42, "sparkles from the glow picture dwq/sys/kirakira", "none (the glow is sys\\kirakira)",
       {"duration: frames", "count: sparkles (20 at most)", "area x", "area y", "area width", "area height"}},
      {48, "the boss's defeat: the picture trembles, then sinks out of the screen; the channel then switches off",
       kCharacter,
       {"duration: frames", "wait: frames of trembling before it sinks", "end tremble: pixels",
        "start tremble: pixels", "tremble curve", "tremble ramp", "translucent: 1 fades it as well",
        "end opacity: percent", "start opacity: percent", "opacity curve", "opacity ramp"}},
      {52, "moves the picture from the draw start to the draw end rectangle of `effectrect`",
       "any", {"duration: frames"}},
      {59, "a numbered wipe (the wipes of `wipe`) from the channel's picture to another channel's",
       "the old picture; the new one on the channel NEW CHANNEL names (held there with #66)",
       {"duration: frames", "wipe number: 0..95, as `wipe` numbers them", "new channel: 0..15",
        "curve", "ramp", "end percent", "start percent", "saved new: 1 takes the saved screen as the new picture",
        "saved old: 1 takes the saved screen as the old picture"}},
      {60, "a wipe through a grey mask: the mask's bright parts change first",
       "the old picture; the new one and the mask (a grey picture of the screen's size) on the channels named",
       {"duration: frames", "new channel: 0..15", "mask channel: 0..15", "sharpness: 0..127 (0 soft)", "curve",
        "ramp", "saved old: 1 takes the saved screen as the old picture",
        "saved new: 1 takes the saved screen as the new picture", "end percent", "start percent"}},
      {66, "holds the channel's picture without drawing it (a source for #40, #59, #60, #123)",
       "the picture another effect reads", {"duration: frames"}},
      {72, "optical camouflage: the screen inside the picture's shape, shifted", kCharacter,
       {"duration: frames", "end shift: pixels", "(not used)", "start shift: pixels", "(not used)", "curve",
        "ramp"}},
      {85, "speed lines streaking across an area", kNoPicture,
       {"duration: frames", "count: lines", "length: pixels", "width: pixels",
        "speed: pixels a frame (negative: to the left)", "red", "green", "blue", "area x", "area y", "area width",
        "area height"}},
      {86, "a sword cut: the picture split along a line, the pieces sliding apart along it", kCharacter,
       {"duration: frames", "angle: of the cut, degrees", "slide: pixels the pieces move apart",
        "point x: a point the cut passes through", "point y", "(not used)", "pieces", "slide curve",
        "slide ramp", "end opacity: percent", "start opacity: percent", "opacity curve", "opacity ramp"}},
      {90, "flashes the picture and its silhouette in turn", kCharacter,
       {"duration: frames", "red: of the silhouette", "green", "blue", "picture frames: frames of the picture",
        "silhouette frames: frames of the silhouette"}},
      {103, "bars closing onto a target rectangle", kNoPicture,
       {"duration: frames", "target x", "target y", "target width", "target height", "thickness: pixels", "red",
        "green", "blue", "fill mode: 0 solid, 1 translucent, 2 added", "curve", "ramp", "start percent",
        "translucency: percent"}},
      {106, "interference bands tearing the picture's rows", kCharacter,
       {"duration: frames", "bands: how many (16 at most)", "band strength: pixels", "wave period",
        "band height: rows", "height spread", "band life: frames", "drift", "jitter", "end level: percent",
        "start level: percent", "level curve", "level ramp"}},
      {107, "sways the picture's rows along a cosine", kCharacter,
       {"duration: frames", "amplitude: pixels", "phase speed", "waves", "amplitude curve", "amplitude ramp",
        "end level: percent", "start level: percent", "level curve", "level ramp"}},
      {109, "a flickering lamp over the picture", kCharacter,
       {"duration: frames (0: until the channel is reset)", "flicker frames", "steady frames", "dark frames",
        "on frames", "off frames", "flip chance: percent"}},
      {110, "fades the picture out from the feet up (the opaque rows between top and bottom move)", kCharacter,
       {"duration: frames", "start top: percent of the height", "end top", "start bottom", "end bottom", "curve",
        "ramp"}},
      {111, "fish swimming in an area, drawn from a sheet", 
       "the fish sheet: KINDS rows of FRAMES fish, each FISH WIDTH x FISH HEIGHT (the sample's eff_fish)",
       {"duration: frames (0: until the channel is reset)", "count: fish", "fish width: pixels",
        "fish height: pixels", "area x", "area y", "area width", "area height", "kinds: rows of the sheet",
        "frames: columns of the sheet", "frames per step", "least speed", "greatest speed",
        "turn chance: percent"}},
      {112, "a metallic shine sweeping across the picture", kCharacter,
       {"duration: frames", "direction", "band width: pixels", "soft percent: the band's soft edges", "curve",
        "ramp", "red", "green", "blue"}},
      {115, "adds a coloured ellipse of light (it moves and changes from start to end)", kNoPicture,
       {"duration: frames", "end x: the centre", "end y", "end radius x", "end radius y", "end red", "end green",
        "end blue", "end strength: percent", "start x", "start y", "centre curve", "centre ramp",
        "start radius x", "start radius y", "radius curve", "radius ramp", "start red", "start green",
        "start blue", "colour curve", "colour ramp", "start strength", "strength curve", "strength ramp"}},
      {123, "the picture appears through a grey gradation (bright parts first)",
       "the character; the gradation, a grey picture of the screen's size, on GRADE CHANNEL (held with #66)",
       {"duration: frames", "grade channel: 0..15", "hardness", "curve", "ramp",
        "darker first: 1 shows the dark parts first", "end percent", "start percent"}},
      {125, "blurs the picture (box blur), the strength moving from start to end", kCharacter,
       {"duration: frames", "kernel width: pixels at full strength", "kernel height",
        "end strength: percent", "start strength: percent", "curve", "ramp",
        "odd size: 1 keeps the kernel's sides odd", "extend: 1 repeats the picture's last row below it"}},
      {132, "shakes the picture", kCharacter,
       {"duration: frames", "shake width: pixels", "shake height: pixels", "frames per swing",
        "size randomness", "time randomness", "curve", "ramp"}},
      {136, "shows the picture on one side of a moving line, or inside a moving rectangle, with a border",
       kCharacter,
       {"duration: frames", "end x", "end y", "end dx: the line's direction, or the rectangle's width",
        "end dy: or its height", "rectangle: 1 a rectangle, 0 a line", "end level: percent",
        "start level: percent", "level curve", "level ramp", "tinted: 1 starts as a colour", "tint ramp",
        "tint curve", "red", "green", "blue", "border width: pixels", "end border percent", "end border red",
        "end border green", "end border blue", "start border percent", "percent curve", "percent ramp",
        "start border red", "start border green", "start border blue", "colour curve", "colour ramp",
        "start x", "start y", "start dx", "start dy", "move curve", "move ramp"}},
  };
  return helps;
}

const Help* FindHelp(int number) {
  for (const Help& h : Helps())
    if (h.number == number) return &h;
  return nullptr;
}

}  // namespace

bool EffectHelpDescribes(int number) { return FindHelp(number) != nullptr; }

std::string EffectHelp(const CEffectManager& manager, int number, int w, int h) {
  const CCommonEffect* effect = manager.GetEffect(number);
  if (!effect) return "";
  std::ostringstream out;
  const Help* help = FindHelp(number);
  out << "effect " << number;
  if (help) out << ": " << help->does;
  out << "\nchannel picture: "
      << (help ? help->picture : "not described here (see effect/README.md)") << "\n";
  // The defaults a value left out takes, as the effect's start works them out.
  const auto* table = dynamic_cast<const CTableStartEffect*>(effect);
  std::vector<int> defaults;
  if (table) {
    defaults.assign(static_cast<size_t>(std::max(table->Table().max, 0)), 0);
    CTableStartEffect::MakeParams(table->Table(), 0, nullptr, w, h, defaults.data());
  }
  const size_t named = table ? table->Table().defaults.size() : 0;
  const size_t described = help ? help->values.size() : 0;
  const size_t count = std::max(named, described);
  if (count == 0) {
    out << "values: none (`effect CH " << number << "`)\n";
    return out.str();
  }
  out << "values (`effect CH " << number << " V1 V2 ...`; a value left out takes its default, here on a " << w
      << "x" << h << " screen):\n";
  for (size_t i = 0; i < count; ++i) {
    out << "  V" << (i + 1) << " ";
    out << (i < described ? help->values[i] : "(not described here)");
    if (i < named && table->Table().defaults[i].kind != effectstart::DefaultKind::kNone)
      out << " [default " << defaults[i] << "]";
    out << "\n";
  }
  out << "a curve value: its hundreds odd run the curve backward, 200 and up add jitter, the rest picks the "
         "easing and the timing (effect/calcucurve.h); 0 is a straight line\n"
         "channels 0 to 3 and 14 draw their picture without its mask\n";
  return out.str();
}

}  // namespace effecttool
