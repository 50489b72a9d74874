// A run of skerrow-batch: the files as Add takes them (full paths, a project list's logs), the
// output folder made absolute, the run planned and carried out on the engine, shown on the
// console. stdout gets the closing message only; an error goes to stderr.
#pragma once

#include "app/handler_set.h"
#include "cli/batch_options.h"

namespace skerrow {

// Returns the exit status: 0 done, 1 an error, 130 a run that Ctrl-C stopped early.
int RunBatchFiles(const TBatchOptions& options, THandlerSet& handlers = DefaultHandlers());

// "skerrow-batch: " and the error display's text, on stderr after what stdout holds.
void PrintBatchError(const std::exception& error);

}  // namespace skerrow
