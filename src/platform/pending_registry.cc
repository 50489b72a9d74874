#include "platform/pending_registry.h"

#include <atomic>
#include <cstdlib>

namespace skerrow {

namespace {

// A signal can only interrupt the program between two steps of its own thread, so a slot
// holds either no path or a complete one; the atomics keep the compiler from reordering the
// store of the pointer around the text it points to.
std::atomic<const char*> g_slots[kPendingRegistrySlots];
static_assert(std::atomic<const char*>::is_always_lock_free);

}  // namespace

int RegisterPendingPath(const char* path) {
  for (size_t i = 0; i < kPendingRegistrySlots; ++i) {
    const char* empty = nullptr;
    if (g_slots[i].compare_exchange_strong(empty, path)) return static_cast<int>(i);
  }
  return -1;
}

void UnregisterPendingPath(int slot) {
  if (slot >= 0 && static_cast<size_t>(slot) < kPendingRegistrySlots) g_slots[slot].store(nullptr);
}

void RemoveRegisteredPaths() {
  for (auto& slot : g_slots) {
    if (const char* path = slot.load()) RemovePathNow(path);
  }
}

void EndBySignal(int signal) {
  RemoveRegisteredPaths();
  std::_Exit(128 + signal);
}

}  // namespace skerrow
