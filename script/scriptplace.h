// Where a saved game stands in a compiled script, told by the script's own
// records rather than by a word offset, so that the place is found again
// after the author edited the script: the record the place follows (a
// page by its text, a script call by the script it calls, a command by its
// numbers and names, ...) and, to tell apart records that read alike, the
// page before that record and how many records lie between them.
#pragma once

#include <cstdint>

#include "script/scriptwords.h"

namespace scriptplace {

struct Place {
  // What the record ending at the place reads (kStart: the place is the
  // script's first word).
  uint32_t record = 0;
  // What the last page before that record reads (0: none before it), and
  // how many records lie between that page and the record; steps < 0: no
  // place is known.
  uint32_t page = 0;
  int32_t steps = -1;
  // The key of the record's page: the record itself when it is a page,
  // else the page before it (-1: none). Named in messages, never matched:
  // keys an author leaves out are numbered in order, and an inserted page
  // moves them.
  int32_t key = -1;
  // How many records of the script read as the record (1: it alone);
  // where it had twins, only its page and steps tell it again.
  int32_t alike = 0;
  // For a call, what the routine it calls starts with (its first record
  // that does something); 0 for other records. Calls read alike; this
  // tells calls of different routines apart.
  uint32_t target = 0;
};
constexpr uint32_t kStart = 1;

inline bool IsKnown(const Place& place) { return place.steps >= 0; }

// The places of the `n` word positions of `script` (one pass over its
// records); a position that is no record's end and not 0 gets an unknown
// place.
void Describe(const script::ScriptWords& script, const int* positions, int n, Place* out);

// Where each of `n` places lies in `script` (one pass): the end of the one
// record that reads as the place's record (where that record had no twin
// when it was saved), or else of the one among such records that has the
// place's routine, page before and records between; the place's routine and
// page; or the place's page and records between (a routine whose start was
// edited).
// -1 for a place that is unknown, not there, or there more than once; the
// reason in why[i] (static text) then.
void Locate(const script::ScriptWords& script, const Place* places, int n, int* out, const char** why);

// The entry of a resume table whose record ends at `position` (the number
// the record itself holds: word 4 of a call or a script call, the last
// word of a system call), or -1 when no such record ends there.
using Table = script::ResumeTable;
int EntryEndingAt(const script::ScriptWords& script, Table table, int position);
// The word after the record of entry `entry`, or -1.
int EntryEnd(const script::ScriptWords& script, Table table, int entry);

}  // namespace scriptplace
