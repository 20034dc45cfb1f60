// Events, threads and the single-instance lock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/types.h"

namespace platform {

// Auto-reset or manual-reset event. A Set happens-before the wait that sees it.
class Event {
 public:
  explicit Event(bool manualReset, bool initiallySet = false);
  void Set();
  void Reset();
  // True when signalled within timeoutMs (kInfinite waits for ever).
  bool Wait(uint32_t timeoutMs);

 private:
  friend int WaitForAny(Event* const* events, int count, uint32_t timeoutMs);
  bool TakeLocked();
  const bool manualReset_;
  bool set_;
};

// Waits until one of the events is set; the lowest signalled index wins and
// is returned (an auto-reset one is reset). -1 on time-out.
int WaitForAny(Event* const* events, int count, uint32_t timeoutMs);

class Thread {
 public:
  Thread() = default;
  ~Thread();  // joins
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  // False when a thread runs already, or when the system makes none (no
  // address space for its stack, too many threads): then error, when
  // given, holds the system's words and nothing runs. The thread carries
  // `name` (at most 15 bytes, as the system shows it), and `making` says
  // what it makes: memory or a thread that runs out in the body and is
  // not caught there ends the body and is noted (NoteThreadShortage), so
  // that the game ends as a shortage on its own thread ends it.
  bool Start(std::function<void()> body, std::string* error = nullptr, const char* name = "zor-worker",
             const char* making = "the game's work on a thread of its own");
  void Join();
  bool Running() const { return thread_.joinable(); }

 private:
  std::thread thread_;
};

// A thread other than the main one that ran out of memory or of threads
// notes what it was making (a text that lives for the whole run): the main
// loop finds it at its next turn and ends the game with the shortage's
// line, box and status. The first note stands. Nothing is allocated.
void NoteThreadShortage(const char* making);
// What the noted thread was making, or null when none ran out.
const char* ThreadShortage();
// Forgets the note (a new run, or a test).
void ForgetThreadShortage();

// A lock on a folder, held for the life of the object: a lock file in the
// folder, locked with flock, so every program working on that folder sees
// it, whatever its own runtime or temporary folders are.
class InstanceLock {
 public:
  enum class Result {
    kTaken,        // this object holds the folder now
    kHeld,         // another holder has the folder
    kUnavailable,  // no lock can be made there (error says why)
  };
  // The name of the lock file within the folder.
  static constexpr const char* kFileName = "zorgame.lock";

  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  // Locks the folder (an engine path, relative to the game folder or
  // absolute); with kUnavailable, error (when given) holds the lock file's
  // host path and the system's text.
  Result Acquire(const std::string& folder, std::string* error = nullptr);
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace platform
