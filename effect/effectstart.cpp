/*
 * Turns a script's values into the list an effect keeps, by way of its start table. MakeParams
 * takes the given values, fills the others from the default rows in index order and runs the
 * clamps at the table's timing. SetParam stores that list on the channel. StartAgain feeds a
 * record's stored list back through SetParam, and FindValueFaults reruns MakeParams to compare
 * each given value with its row's takes and with the value it ends up held to.
 */
#include "effect/effectstart.h"

#include <algorithm>

#include "effect/commoneffect.h"
#include "graphics/screenbuffer.h"

using namespace effectstart;

// A den of 0 counts as 1: Width(1, 2, 10) on a screen 640 wide gives 10 + 640 * 1 / 2 = 330.
int64_t CTableStartEffect::AmountValue(const Amount &amount, int w, int h) {
  const int64_t size = amount.axis == Axis::kWidth ? w : amount.axis == Axis::kHeight ? h : 0;
  return int64_t{amount.constant} + size * amount.num / (amount.den == 0 ? 1 : amount.den);
}

void CTableStartEffect::ApplyDefault(const ParamDefault &d, int w, int h, int *p) {
  // Only earlier values may be named.
  const bool named = d.kind == DefaultKind::kCopy || d.kind == DefaultKind::kPlusHalf;
  if (named && (d.a < 0 || d.a >= d.index || d.b < 0 || d.b >= d.index)) return;
  switch (d.kind) {
    case DefaultKind::kAmount:
      p[d.index] = Clamp32(AmountValue(d.amount, w, h));
      break;
    case DefaultKind::kCopy:
      p[d.index] = p[d.a];
      break;
    case DefaultKind::kPlusHalf:
      // The half truncates: p[a] = 10 and p[b] = 7 give 10 + 3 = 13.
      p[d.index] = Clamp32(int64_t{p[d.a]} + p[d.b] / 2);
      break;
    case DefaultKind::kNone:
      break;
  }
}

void CTableStartEffect::ApplyClamp(const ParamClamp &c, int max, int w, int h, int *p) {
  if (c.index < 0 || c.index >= max || c.other < 0 || c.other >= max) return;
  const int64_t hi = AmountValue(c.hi, w, h);
  if (c.kind == ClampKind::kSumAtMost) {
    // The other value stays and this one gives way: hi = 640, p[other] = 600 and p[index] = 100
    // make p[index] 40, and a p[other] above hi leaves it negative.
    p[c.index] = Clamp32(std::min<int64_t>(p[c.index], hi - p[c.other]));
    return;
  }
  // An empty range (a screen narrower than one pixel) holds to its top.
  p[c.index] =
      Clamp32(std::min<int64_t>(std::max<int64_t>(p[c.index], AmountValue(c.lo, w, h)), hi));
}

int CTableStartEffect::MakeParams(const effectstart::StartTable &table, int count,
                                  const int *values, int w, int h, int *p) {
  const int max = std::clamp(table.max, 0, kMaxParams);
  const int given = TakeParams(count, values, max, p);
  auto d = table.defaults.begin();
  for (int i = 0; i < max; ++i) {
    // d walks the rows once over the whole loop; value i's row runs only when the script did not
    // give it (given <= i), so a given value keeps its own, even 0.
    for (; d != table.defaults.end() && d->index <= i; ++d)
      if (d->index == i && given <= i) ApplyDefault(*d, w, h, p);
    if (table.timing != ClampTiming::kWithEachDefault) continue;
    // Clamped here, value i is already held when a later default copies or adds it.
    for (const ParamClamp &c : table.clamps)
      if (c.index == i) ApplyClamp(c, max, w, h, p);
  }
  if (table.timing == ClampTiming::kAfterDefaults)
    for (const ParamClamp &c : table.clamps) ApplyClamp(c, max, w, h, p);
  return given;
}

int CTableStartEffect::SetParam(EffectChannel *record, int count, const int *values, int) {
  int p[kMaxParams];
  MakeParams(table_, count, values, CScreenBuffer::GetWidth(), CScreenBuffer::GetHeight(), p);
  return StartRecord(record, table_.number, table_.fixedDuration >= 0 ? table_.fixedDuration : p[0],
                     p, table_.max);
}

void CTableStartEffect::StartAgain(EffectChannel *record, int channel) {
  int p[kMaxParams];
  const int max = std::clamp(table_.max, 0, kMaxParams);
  // All kept values count as given, so no default runs again, but the clamps rerun against the
  // screen's size at this call.
  for (int i = 0; i < max; ++i) p[i] = record->Param(i);
  SetParam(record, max, p, channel);
}

namespace effectstart {

std::string ValueName(const ParamDefault &row) {
  if (!row.about) return "";
  const std::string about = row.about;
  return about.substr(0, about.find(':'));
}

std::vector<ValueFault> FindValueFaults(const StartTable &table, int count, const int *values, int w, int h) {
  std::vector<ValueFault> faults;
  const int max = std::clamp(table.max, 0, CCommonEffect::kMaxParams);
  const int named = std::min(static_cast<int>(table.defaults.size()), max);
  const int given = std::clamp(count, 0, named);
  if (given == 0 || !values) return faults;
  int p[CCommonEffect::kMaxParams];
  // Made from the full count as a start would make it, so p[i] is the value the effect runs with.
  CTableStartEffect::MakeParams(table, count, values, w, h, p);
  for (int i = 0; i < given; ++i) {
    const Takes takes = table.defaults[i].takes;
    ValueFault fault;
    fault.index = i;
    fault.given = values[i];
    fault.takes = takes;
    fault.held = p[i];
    fault.outside = values[i] < takes.lo || values[i] > takes.hi;
    if (fault.outside || p[i] != values[i]) faults.push_back(fault);
  }
  return faults;
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) about a literal
// added to a temporary string at -O3.
std::string DescribeValueFault(const StartTable &table, const ValueFault &fault) {
  std::string text = "V";
  // Numbered from 1: CEffectTaClip's red (index 13) given 300 reads "V14 (red) is 300, outside the
  // values it takes (0..255)".
  text += std::to_string(fault.index + 1);
  const size_t i = static_cast<size_t>(fault.index);
  const std::string name = i < table.defaults.size() ? ValueName(table.defaults[i]) : "";
  if (!name.empty()) {
    text += " (";
    text += name;
    text += ")";
  }
  text += " is ";
  text += std::to_string(fault.given);
  if (fault.outside) {
    const Takes &t = fault.takes;
    text += ", outside the values it takes (";
    if (t.lo == INT32_MIN) {
      text += "at most ";
      text += std::to_string(t.hi);
    } else if (t.hi == INT32_MAX) {
      text += "at least ";
      text += std::to_string(t.lo);
    } else {
      text += std::to_string(t.lo);
      text += "..";
      text += std::to_string(t.hi);
    }
    text += ")";
  }
  // A value inside its takes is a fault only because a clamp moved it, so its held value is always
  // told.
  if (!fault.outside || fault.held != fault.given) {
    text += "; the effect holds it to ";
    text += std::to_string(fault.held);
  }
  return text;
}

}  // namespace effectstart
