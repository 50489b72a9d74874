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

// Removes the file at every registered path. Async-signal-safe.
void RemoveRegisteredPaths();

// Removes the file at path with one call of the system, nothing allocated; failures ignored.
// Async-signal-safe on POSIX. (One for each platform.)
void RemovePathNow(const char* path);

// For a handler of a signal that ends the program: removes the registered paths, then ends
// the process at once with the shell's code for that signal, 128 + signal. Async-signal-safe.
[[noreturn]] void EndBySignal(int signal);

}  // namespace skerrow
