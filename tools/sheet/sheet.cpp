/*
 * Draws a sheet of equal cells into a Picture from a text description of one statement a line.
 * "size" sets the cell's width and height in pixels and "grid" its columns and rows; once both are
 * known the picture is allocated, transparent. "colour" and "glyph" define names that later
 * statements look up when they run, so a name must come before its first use. "card", "frame",
 * "box" and "text" paint into cell ranges through Sheet::Fill, which clips to the cell, and
 * Sheet::Put, which clips to the picture. The first bad line stops drawing and reports "line N:
 * ...".
 */
#include "sheet.h"

#include <map>
#include <sstream>
#include <vector>

#include "tools/common/printable.h"

namespace sheettool {
namespace {

struct Colour {
  uint32_t rgb = 0;
  uint8_t alpha = 255;
};

struct Sheet {
  // Cell width and height in pixels, then the grid's columns and rows; each stays 0 until its
  // statement is read.
  int cw = 0, ch = 0, columns = 0, rows = 0;
  std::map<std::string, Colour> colours;
  std::map<std::string, std::vector<std::string>> glyphs;
  // Borrowed from DrawSheet's caller; Put and Fill write through it.
  dwqtool::Picture* picture = nullptr;

  void Put(int x, int y, Colour c) {
    // Pixels beyond the picture are dropped without error.
    if (x < 0 || y < 0 || x >= picture->width || y >= picture->height) return;
    // Row-major: in a picture 64 wide, pixel (3, 2) is at 2 * 64 + 3 = 131.
    size_t i = static_cast<size_t>(y) * picture->width + x;
    picture->pixels[i] = c.rgb;
    picture->alpha[i] = c.alpha;
  }
  // A rectangle inside cell (col, row), clipped to the cell.
  void Fill(int col, int row, int x, int y, int w, int h, Colour c) {
    // Each pixel is clipped to the cell before Put, so a box at x = -2 with w = 5 in a 16-wide
    // cell paints only columns 0..2. A zero or negative w or h paints nothing.
    for (int dy = 0; dy < h; ++dy)
      for (int dx = 0; dx < w; ++dx)
        if (x + dx >= 0 && x + dx < cw && y + dy >= 0 && y + dy < ch) Put(col * cw + x + dx, row * ch + y + dy, c);
  }
};

// "C,R" or "C0-C1,R0-R1": the cells row by row.
bool ParseCells(const std::string& token, std::vector<std::pair<int, int>>* cells) {
  // range[0] is the first and last column, range[1] the first and last row.
  int range[2][2];
  std::istringstream in(token);
  for (int axis = 0; axis < 2; ++axis) {
    if (!(in >> range[axis][0])) return false;
    // A single number is a range of one.
    range[axis][1] = range[axis][0];
    if (in.peek() == '-') {
      in.get();
      if (!(in >> range[axis][1])) return false;
    }
    // Only the column part must be followed by a comma.
    if (axis == 0 && in.get() != ',') return false;
  }
  // "0-2,1" gives (0,1), (1,1), (2,1). A reversed range such as "3-1,0" adds no cell and so
  // returns false.
  for (int r = range[1][0]; r <= range[1][1]; ++r)
    for (int c = range[0][0]; c <= range[0][1]; ++c) cells->push_back({c, r});
  return !cells->empty();
}

bool ParseHex(const std::string& s, uint32_t* v) {
  // One to six hex digits; every character must be used, so "ff" gives 0x0000FF and "ffg" fails.
  // Exceptions from stoul become false.
  if (s.empty() || s.size() > 6) return false;
  try {
    size_t used = 0;
    *v = static_cast<uint32_t>(std::stoul(s, &used, 16));
    return used == s.size();
  } catch (...) {
    return false;
  }
}

}  // namespace

bool DrawSheet(const std::string& description, dwqtool::Picture* out, std::string* error) {
  Sheet s;
  s.picture = out;
  std::istringstream lines(description);
  std::string line;
  int number = 0;
  // Every error is prefixed with the number of the line being read.
  auto fail = [&](const std::string& why) {
    *error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  auto colour = [&](const std::string& name, Colour* c) {
    auto it = s.colours.find(name);
    if (it == s.colours.end()) return false;
    *c = it->second;
    return true;
  };
  while (std::getline(lines, line)) {
    ++number;
    // Lines ending in CR LF read like LF ones.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream in(line);
    std::string word;
    // Blank lines and lines whose first word begins with '#' are skipped.
    if (!(in >> word) || word[0] == '#') continue;
    if (word == "size" || word == "grid") {
      int a = 0, b = 0;
      if (!(in >> a >> b) || a <= 0 || b <= 0 || a > 4096 || b > 4096) return fail("two sizes from 1 to 4096");
      (word == "size" ? s.cw : s.columns) = a;
      (word == "size" ? s.ch : s.rows) = b;
      // The picture is made when both size and grid are set. Giving either again later makes it
      // anew and clears all that was drawn.
      if (s.cw > 0 && s.columns > 0) {
        // The products are taken in 64 bits before PictureSizeProblem judges them.
        const std::string tooLarge = dwqtool::PictureSizeProblem(int64_t{s.cw} * s.columns, int64_t{s.ch} * s.rows);
        if (!tooLarge.empty()) return fail(tooLarge);
        out->width = s.cw * s.columns;
        out->height = s.ch * s.rows;
        out->pixels.assign(static_cast<size_t>(out->width) * out->height, 0);
        out->alpha.assign(out->pixels.size(), 0);
      }
      continue;
    }
    if (word == "colour") {
      std::string name, hex;
      int alpha = 255;
      Colour c;
      if (!(in >> name >> hex) || !ParseHex(hex, &c.rgb)) return fail("colour NAME RRGGBB [ALPHA]");
      // When no alpha follows, it stays 255.
      if (in >> alpha && (alpha < 0 || alpha > 255)) return fail("alpha from 0 to 255");
      c.alpha = static_cast<uint8_t>(alpha);
      s.colours[name] = c;
      continue;
    }
    if (word == "glyph") {
      std::string name;
      if (!(in >> name)) return fail("glyph NAME, its rows, then end");
      // A glyph's rows are raw lines up to one that is exactly "end"; defining a name again
      // replaces its rows.
      std::vector<std::string>& rows = s.glyphs[name];
      rows.clear();
      while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "end") break;
        rows.push_back(line);
      }
      continue;
    }
    if (out->pixels.empty()) return fail("size and grid come first");
    std::string where;
    std::vector<std::pair<int, int>> cells;
    if (!(in >> where) || !ParseCells(where, &cells)) return fail("cells as C,R or C0-C1,R0-R1");
    for (auto [c, r] : cells)
      if (c < 0 || r < 0 || c >= s.columns || r >= s.rows) return fail("a cell outside the grid");
    if (word == "card") {
      std::string fillName, edgeName;
      Colour fill, edge;
      if (!(in >> fillName >> edgeName) || !colour(fillName, &fill) || !colour(edgeName, &edge))
        return fail("card CELLS FILL EDGE (known colours)");
      for (auto [c, r] : cells) {
        // A 16x16 card has a one-pixel edge ring, a 14x14 fill at (1,1), and its four corner
        // pixels set to alpha 0.
        s.Fill(c, r, 0, 0, s.cw, s.ch, edge);
        s.Fill(c, r, 1, 1, s.cw - 2, s.ch - 2, fill);
        Colour clear{0, 0};
        for (int x : {0, s.cw - 1})
          for (int y : {0, s.ch - 1}) s.Fill(c, r, x, y, 1, 1, clear);
      }
    } else if (word == "frame") {
      std::string name;
      int thick = 0;
      Colour c;
      // A thickness over half the cell overlaps; Fill clips it to the cell.
      if (!(in >> name >> thick) || !colour(name, &c) || thick <= 0) return fail("frame CELLS COLOUR THICKNESS");
      for (auto [col, row] : cells) {
        s.Fill(col, row, 0, 0, s.cw, thick, c);
        s.Fill(col, row, 0, s.ch - thick, s.cw, thick, c);
        s.Fill(col, row, 0, 0, thick, s.ch, c);
        s.Fill(col, row, s.cw - thick, 0, thick, s.ch, c);
      }
    } else if (word == "box") {
      int x = 0, y = 0, w = 0, h = 0;
      std::string name;
      Colour c;
      if (!(in >> x >> y >> w >> h >> name) || !colour(name, &c)) return fail("box CELLS X Y W H COLOUR");
      for (auto [col, row] : cells) s.Fill(col, row, x, y, w, h, c);
    } else if (word == "text") {
      int x = 0, y = 0, scale = 0;
      std::string name;
      Colour c;
      if (!(in >> x >> y >> scale >> name) || !colour(name, &c) || scale <= 0 || scale > 64)
        return fail("text CELLS X Y SCALE COLOUR GLYPH...");
      std::vector<std::string> names;
      for (std::string g; in >> g;) {
        if (!s.glyphs.count(g)) return fail("no glyph " + toolsupport::Printable(g));
        names.push_back(g);
      }
      if (names.empty()) return fail("text needs a glyph");
      // Cells take glyphs in turn: three cells with glyphs A B get A, B, A. Each '#' at (gx, gy)
      // becomes a scale-by-scale square at (x + gx * scale, y + gy * scale).
      for (size_t k = 0; k < cells.size(); ++k) {
        const std::vector<std::string>& rows = s.glyphs[names[k % names.size()]];
        for (size_t gy = 0; gy < rows.size(); ++gy)
          for (size_t gx = 0; gx < rows[gy].size(); ++gx)
            if (rows[gy][gx] == '#')
              s.Fill(cells[k].first, cells[k].second, x + static_cast<int>(gx) * scale,
                     y + static_cast<int>(gy) * scale, scale, scale, c);
      }
    } else {
      return fail("unknown statement " + toolsupport::Printable(word));
    }
  }
  if (out->pixels.empty()) {
    number = 0;
    return fail("no size and grid");
  }
  return true;
}

}  // namespace sheettool
