/*
 * Removes a path at once, and blocks SIGINT, SIGTERM and SIGHUP in the calling thread, whose mask
 * any thread it starts later inherits.
 */
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <initializer_list>

#include "platform/pending_registry.h"

namespace skerrow {

void RemovePathNow(const char* path) {
  ::unlink(path);
}

void BlockEndingSignals() {
  sigset_t ending;
  sigemptyset(&ending);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, signal);
  (void)pthread_sigmask(SIG_BLOCK, &ending, nullptr);
}

}  // namespace skerrow
