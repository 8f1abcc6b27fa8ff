#pragma once

// freeOnWorker() now lives with the one way to a worker thread; this header stays for the
// screens that still include it by this name.
#include "platform/worker_job.h"
