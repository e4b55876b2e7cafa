/* Files of a symbol, written to memory, to a callback, to a descriptor or
   to a file.
   The bytes are those the kvra2 tool writes for the same request.

   Every writer returns KVRA2_OK, or:
   - KVRA2_ERROR_ARGUMENT: a null pointer or an unknown format;
   - KVRA2_ERROR_GEOMETRY: a format that cannot hold the symbol as
     requested (ZPL at no printer resolution or not in whole dots, PBM or
     ZPL in colours other than black on white);
   - KVRA2_ERROR_RENDER: the bitmap of a raster format could not be drawn;
   - KVRA2_ERROR_WRITE: the callback or the descriptor refused bytes, or
     the file could not be made or put in place;
   - KVRA2_ERROR_UNSUPPORTED: the PDF writer (cairo) cannot be loaded, or
     a label does not fit its sheet (or EPS is asked to hold a sheet);
   - KVRA2_ERROR_NO_MEMORY.
   findings as in symbol.h: the reason, with errno for a failed write.

   Threads: any number of threads may write the same symbol at once. */
#ifndef KVRA2_OUTPUT_H
#define KVRA2_OUTPUT_H

#include <kvra2/findings.h>
#include <kvra2/symbol.h>
#include <kvra2/visibility.h>

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Takes the next length bytes of the file; returns 0 when they are taken,
   else an errno value (or any non-zero number) that stops the writing. */
typedef int (*kvra2_write_callback)(void* context, const void* bytes, size_t length);

/* The file in one piece of new memory: *bytes (release with kvra2_free())
   and *length. On failure *bytes is null and *length 0. */
KVRA2_C_API int kvra2_write_memory(const kvra2_symbol* symbol, int format, unsigned char** bytes, size_t* length,
                                   kvra2_findings** findings);

/* The file through callback, in pieces, in order. */
KVRA2_C_API int kvra2_write_callback_to(const kvra2_symbol* symbol, int format, kvra2_write_callback callback,
                                        void* context, kvra2_findings** findings);

/* The file written to descriptor fd from its current offset; fd stays open
   and is neither synced nor closed. KVRA2_ERROR_ARGUMENT also for a
   negative fd. */
KVRA2_C_API int kvra2_write_fd(const kvra2_symbol* symbol, int format, int fd, kvra2_findings** findings);

/* The file written at path (a NUL-terminated name) whole or not at all:
   into a new file in path's folder, put in place of path once complete (a
   regular file there is replaced, keeping its permission bits, and synced
   first; a symbolic link there is replaced, not followed; a new file gets
   0666 less the umask). On failure nothing is left behind and path is as
   it was. KVRA2_ERROR_ARGUMENT also for an empty path; KVRA2_ERROR_WRITE,
   with errno in the finding, when path is a folder or another kind of
   file, or its folder cannot take the file. One call for what open, write
   and rename would take, which a host that releases a lock around calls
   (such as Python's GIL) takes once per file. Since 1.2. */
KVRA2_C_API int kvra2_write_file(const kvra2_symbol* symbol, int format, const char* path, kvra2_findings** findings);

/* kvra2_symbol_create() and kvra2_write_file() in one call, for a host that
   wants one call per label: the request's symbol, made and written at path
   in format, then released. Returns kvra2_symbol_create()'s failures, then
   kvra2_write_file()'s; findings: the symbol's (its warnings with
   KVRA2_OK), then the writing's. Nothing is written when the symbol cannot
   be made. Since 1.2. */
KVRA2_C_API int kvra2_request_write_file(const kvra2_request* request, int format, const char* path,
                                         kvra2_findings** findings);

/* Several symbols as one PDF through callback: row by row on the sheet of
   the first symbol's request (kvra2_request_set_pdf_page), a new page
   when one is full, or each on a page of its own size; all in the first
   request's turn and colours. KVRA2_ERROR_ARGUMENT for null symbols, a
   null among them, a count of 0 or one no array of pointers can hold
   (above PTRDIFF_MAX / sizeof(pointer)); KVRA2_ERROR_UNSUPPORTED when a
   label does not fit the sheet; else as the writers above. */
KVRA2_C_API int kvra2_write_pdf_pages(const kvra2_symbol* const* symbols, size_t count, kvra2_write_callback callback,
                                      void* context, kvra2_findings** findings);

#ifdef __cplusplus
}
#endif

#endif
