#include "platform/pending_registry.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace skerrow {

namespace {

// A signal can only interrupt the program between two steps of its own thread, so a slot
// holds either no path or a complete one; the atomics keep the compiler from reordering the
// store of the pointer around the text it points to.
std::atomic<const char*> g_slots[kPendingRegistrySlots];
static_assert(std::atomic<const char*>::is_always_lock_free);

// The removal has begun; how many helper threads are creating a registered file.
std::atomic<bool> g_ending{false};
std::atomic<int> g_creating{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

thread_local bool t_helper = false;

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
  // Either a helper sees g_ending and creates nothing, or this sees its count and waits for
  // its file to exist, registered: both are sequentially consistent atomics.
  g_ending.store(true);
  while (g_creating.load() > 0) {
  }
  for (auto& slot : g_slots) {
    if (const char* path = slot.load()) RemovePathNow(path);
  }
}

void MarkHelperThread() {
  BlockEndingSignals();
  t_helper = true;
}

TRegisteredCreation::TRegisteredCreation() : counted_(t_helper) {
  if (!counted_) return;
  g_creating.fetch_add(1);
  if (!g_ending.load()) return;
  g_creating.fetch_sub(1);
  // The process is ending: it ends this thread too.
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

TRegisteredCreation::~TRegisteredCreation() {
  if (counted_) g_creating.fetch_sub(1);
}

void EndBySignal(int signal) {
  RemoveRegisteredPaths();
  std::_Exit(128 + signal);
}

}  // namespace skerrow
