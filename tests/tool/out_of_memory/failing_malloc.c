/* Put in front of the C library's malloc family (LD_PRELOAD) in a run of
 * the tool: with KVRA2_FAIL_ALLOCATION=N the N-th allocation of the
 * process fails, once; with KVRA2_ALLOCATION_COUNT_FILE set, a run that
 * exits normally writes how many allocations it made there. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

void* __libc_malloc(size_t bytes);
void* __libc_calloc(size_t count, size_t bytes);
void* __libc_realloc(void* block, size_t bytes);
void* __libc_memalign(size_t alignment, size_t bytes);

static long counted = 0;
static long failAt = -1; /* -1: not read yet; 0: fail nothing */

static int failsNow(void) {
    if (failAt < 0) {
        const char* text = getenv("KVRA2_FAIL_ALLOCATION"); /* getenv allocates nothing */
        failAt = text != NULL ? strtol(text, NULL, 10) : 0;
    }
    const long n = __atomic_add_fetch(&counted, 1, __ATOMIC_RELAXED);
    return failAt > 0 && n == failAt;
}

void* malloc(size_t bytes) {
    if (failsNow()) {
        errno = ENOMEM;
        return NULL;
    }
    return __libc_malloc(bytes);
}

void* calloc(size_t count, size_t bytes) {
    if (failsNow()) {
        errno = ENOMEM;
        return NULL;
    }
    return __libc_calloc(count, bytes);
}

void* realloc(void* block, size_t bytes) {
    if (bytes != 0 && failsNow()) {
        errno = ENOMEM;
        return NULL;
    }
    return __libc_realloc(block, bytes);
}

void* memalign(size_t alignment, size_t bytes) {
    if (failsNow()) {
        errno = ENOMEM;
        return NULL;
    }
    return __libc_memalign(alignment, bytes);
}

void* aligned_alloc(size_t alignment, size_t bytes) { return memalign(alignment, bytes); }

int posix_memalign(void** block, size_t alignment, size_t bytes) {
    void* made = memalign(alignment, bytes);
    if (made == NULL) return ENOMEM;
    *block = made;
    return 0;
}

__attribute__((destructor)) static void reportCount(void) {
    const char* path = getenv("KVRA2_ALLOCATION_COUNT_FILE");
    if (path == NULL) return;
    char text[32];
    const int length = snprintf(text, sizeof text, "%ld\n", __atomic_load_n(&counted, __ATOMIC_RELAXED));
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    if (write(fd, text, (size_t)length) < 0) {
        /* the test then finds no count */
    }
    close(fd);
}
