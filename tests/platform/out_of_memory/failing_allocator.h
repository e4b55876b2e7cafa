// The program's own malloc family (operator new comes through malloc too),
// passed on to glibc's, that can be made to fail: once armed, the n-th
// allocation fails, and with `persistent` every later one as well. Every
// library of the process allocates through it, fontconfig, FreeType,
// libpng and iconv included.
#ifndef KVRA2_TESTS_OUT_OF_MEMORY_FAILING_ALLOCATOR_H
#define KVRA2_TESTS_OUT_OF_MEMORY_FAILING_ALLOCATOR_H

// nth 0 fails nothing and only counts.
void armAllocationFailure(long nth, bool persistent);
void disarmAllocationFailure();
// Allocations asked for since arming (exempt ones not counted).
long allocationsSinceArmed();

// While exempt, allocations neither fail nor count (nesting allowed).
void beginExemptAllocations();
void endExemptAllocations();

#endif
