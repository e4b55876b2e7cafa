/* kvra2's C interface: Code 128 and GS1-128 labels from a request value,
   as PNG, SVG, PBM, ZPL or PDF, or as pixels in the caller's buffer.
   C99 and C++; no type of the graphics platform.

     kvra2_request* request;
     kvra2_request_create(&request);
     kvra2_request_set_gs1(request, 1);
     kvra2_request_set_data(request, "(00)106141411234567897", 22);
     kvra2_symbol* symbol;
     kvra2_findings* findings;
     int status = kvra2_symbol_create(request, &symbol, &findings);
     ... kvra2_write_memory(symbol, KVRA2_FORMAT_PNG, &bytes, &length, NULL) ...

   Nothing is global: every call is reentrant on distinct objects, and the
   headers each say which calls may share an object. A thread keeps a
   little memory between labels (memory.h). */
#ifndef KVRA2_API_H
#define KVRA2_API_H

#include <kvra2/findings.h>
#include <kvra2/memory.h>
#include <kvra2/output.h>
#include <kvra2/request.h>
#include <kvra2/status.h>
#include <kvra2/symbol.h>
#include <kvra2/verify.h>
#include <kvra2/version.h>

#endif
