/* Memory the library keeps on each thread between labels: the PNG
   writer's deflate compressor and the room for a label's rows and its
   compressed stream, so that a thread writing label after label takes no
   new memory for them. What a thread keeps is bounded (the compressor, about
   0.65 MiB, and at most 4 MiB of room; a larger label's room is released once it is
   written), its own, and freed when the thread ends. */
#ifndef KVRA2_MEMORY_H
#define KVRA2_MEMORY_H

#include <kvra2/visibility.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Frees what the calling thread keeps, now rather than at its end: for a
   host that has written its labels and keeps the thread for other work.
   The next label the thread writes makes it again. Nothing the caller
   holds is affected; other threads' memory is theirs. Never fails. */
KVRA2_C_API void kvra2_release_thread_memory(void);

#ifdef __cplusplus
}
#endif

#endif
