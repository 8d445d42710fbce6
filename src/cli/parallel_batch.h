#pragma once

#include <functional>
#include <string_view>

#include "cli/batch.h"
#include "core/model/design_case.h"

namespace wallcheck::cli {

// RunBatch on `jobs` worker threads: the same bytes through `write`, in the
// same order, and the same summary. A thread reads blocks of lines ahead of
// the workers, at most four blocks a worker (and 32 MiB of input) ahead of
// what is written; the calling thread writes each block as soon as it and
// every block before it are answered. A block is one line with the standard
// check, so that each answer goes out the moment it is due, and up to 64
// lines without it, so that handing a block over costs little against
// answering it.
//
// A failed write stops the batch: no block is begun after it, and
// `stopReading` is called once, so that a read waiting for input that may
// never come returns. The threads are joined before RunBatchInParallel
// returns or throws; an exception on any of them (out of memory) is thrown
// again here.
BatchSummary RunBatchInParallel(LineReader& reader, const core::DesignCase& base,
                                const BatchOptions& options, unsigned jobs,
                                const std::function<bool(std::string_view)>& write,
                                const std::function<void()>& stopReading);

}  // namespace wallcheck::cli
