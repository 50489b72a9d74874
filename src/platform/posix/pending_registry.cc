#include <unistd.h>

#include "platform/pending_registry.h"

namespace skerrow {

void RemovePathNow(const char* path) {
  ::unlink(path);
}

}  // namespace skerrow
