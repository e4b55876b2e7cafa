// The --help and --version texts.
#ifndef KVRA2_TOOL_USAGE_H
#define KVRA2_TOOL_USAGE_H

#include <cstdio>

void printHelp(std::FILE* out);
void printVersion(std::FILE* out);

#endif
