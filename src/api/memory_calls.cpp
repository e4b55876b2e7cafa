// kvra2_release_thread_memory: what the calling thread keeps between labels.
#include "writers/thread_memory.h"

#include <kvra2/memory.h>

void kvra2_release_thread_memory(void) { kvra2::ThreadMemory::release(); }
