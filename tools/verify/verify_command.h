// `kvra2 verify`: grades an image through the library's verification calls.
#ifndef KVRA2_TOOL_VERIFY_COMMAND_H
#define KVRA2_TOOL_VERIFY_COMMAND_H

// argv[0] is "verify"; returns the exit status.
int runVerifyCommand(int argc, char** argv);

#endif
