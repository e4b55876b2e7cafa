// The C functions a folder of public headers declares (KVRA2_C_API), by
// name: what the shared library must export, and nothing more.
#ifndef KVRA2_TEST_DECLARED_FUNCTIONS_H
#define KVRA2_TEST_DECLARED_FUNCTIONS_H

#include <set>
#include <string>

// Empty when the folder holds no header that can be read.
std::set<std::string> declaredCFunctions(const std::string& headerDir);

#endif
