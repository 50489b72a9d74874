// The paths of the pending files this process has open, kept where a signal handler can reach
// them: a program ended by a signal removes its temporary files before it goes.
//
// The registry is a fixed table of pointers, written by the program and only read by the
// handler; the texts belong to the caller, who keeps each alive and unchanged while it is
// registered. Nothing in it allocates, locks or throws, so RemoveRegisteredPaths() may run
// inside a signal handler.
#pragma once

#include <cstddef>

namespace skerrow {

// How many paths can be registered at once; one more is not registered (and so not removed by
// a signal), which no run comes near: a run holds at most two pending files at a time.
inline constexpr size_t kPendingRegistrySlots = 16;

// Registers path (a NUL-terminated text that stays valid until Unregister). Returns the slot,
// or -1 when every slot is taken.
[[nodiscard]] int RegisterPendingPath(const char* path);
void UnregisterPendingPath(int slot);

// Removes the file at every registered path. Async-signal-safe. Before it removes any, it
// waits until no creation of a registered file is under way in a helper thread (below), and
// lets none begin until it is done; the second one lets none begin ever again, for a program
// that ends right after it.
void RemoveRegisteredPaths();
void RemoveRegisteredPathsAndHold();

// For the threads that help a run write its files. The thread that removes the registered
// paths may run while a helper thread creates one: after it has looked, that file would stay.
// So a helper thread first marks itself (ending signals then go to another thread, and the
// removal can wait for it), and brackets each creation of a registered file with a
// TRegisteredCreation. While a removal is under way, a creation waits for its end (a removal
// that ends the process ends the thread too). (A thread not marked creates without any wait, as the
// removal may run inside that very thread, in the middle of its creation.)
void MarkHelperThread();
class TRegisteredCreation {
 public:
  TRegisteredCreation();
  ~TRegisteredCreation();
  TRegisteredCreation(const TRegisteredCreation&) = delete;
  TRegisteredCreation& operator=(const TRegisteredCreation&) = delete;

 private:
  bool counted_;
};

// Keeps the ending signals from the calling thread. (One for each platform: Windows runs its
// console handlers on a thread of their own.)
void BlockEndingSignals();

// Removes the file at path with one call of the system, nothing allocated; failures ignored.
// Async-signal-safe on POSIX. (One for each platform.)
void RemovePathNow(const char* path);

// For a handler of a signal that ends the program: removes the registered paths, then ends
// the process at once with the shell's code for that signal, 128 + signal. Async-signal-safe.
[[noreturn]] void EndBySignal(int signal);

}  // namespace skerrow
