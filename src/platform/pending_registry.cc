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

// How many removals keep helper threads from creating a registered file (one that ends the
// process never gives way); how many helper threads are creating one.
std::atomic<int> g_closed{0};
std::atomic<int> g_creating{0};
static_assert(std::atomic<int>::is_always_lock_free);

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

// Either a helper sees g_closed and waits before it creates, or this sees its count and waits
// for its file to exist, registered: both are sequentially consistent atomics.
void RemoveRegisteredPathsAndHold() {
  g_closed.fetch_add(1);
  while (g_creating.load() > 0) {
  }
  for (auto& slot : g_slots) {
    if (const char* path = slot.load()) RemovePathNow(path);
  }
}

void RemoveRegisteredPaths() {
  RemoveRegisteredPathsAndHold();
  g_closed.fetch_sub(1);
}

void MarkHelperThread() {
  BlockEndingSignals();
  t_helper = true;
}

TRegisteredCreation::TRegisteredCreation() : counted_(t_helper) {
  if (!counted_) return;
  for (;;) {
    g_creating.fetch_add(1);
    if (g_closed.load() == 0) return;
    g_creating.fetch_sub(1);
    // A removal is under way; when it ends the process, so ends this thread.
    while (g_closed.load() != 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TRegisteredCreation::~TRegisteredCreation() {
  if (counted_) g_creating.fetch_sub(1);
}

void EndBySignal(int signal) {
  RemoveRegisteredPathsAndHold();
  std::_Exit(128 + signal);
}

}  // namespace skerrow
