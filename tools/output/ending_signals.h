// Temporary files that no signal leaves behind. (An unnamed one, O_TMPFILE,
// needs none of this: it goes with the process.) Once watching starts, the
// signals that end a run (SIGINT, SIGTERM, SIGHUP; any of them ignored when
// the tool started stays ignored) are blocked in every thread and taken by
// one watcher thread: it removes every registered temporary file, then ends
// the process by the same signal. Creating, registering, renaming and
// removing a temporary file happen under the registry's lock, which the
// watcher takes first, so a file is never between made and registered, or
// between renamed and forgotten, when the run ends.
// A run that writes its files from one thread needs no watcher: the
// signals are then held while a temporary file exists, and one that came
// meanwhile removes the file instead of renaming it, or takes effect once
// the file is renamed or removed.
#ifndef KVRA2_TOOL_ENDING_SIGNALS_H
#define KVRA2_TOOL_ENDING_SIGNALS_H

#include <string>

// Starts the watcher once; threads created after this call inherit the
// blocked signals. Call it before starting worker threads that write files.
void watchEndingSignals();

// mkstemp on pattern (changed in place to the file's name), the file then
// registered for removal; the descriptor or -1 with errno set.
int createRegisteredFile(char* pattern);

// Puts the open file that source names (as /proc/self/fd/N does) in place
// of target, as a rename would: linked to a new name made from pattern as
// mkstemp makes one (pattern is changed in place to it) and renamed over
// target at once, under the registry's lock with the ending signals held.
// No system call puts an unnamed file over a name, so the hidden name
// lives between those two calls only; nothing is made there before the
// link, and a failed rename takes the name back. False with errno set.
bool replaceByLink(const char* source, char* pattern, const std::string& target);

// Renames a registered file to target and forgets it; false with errno set
// when the rename fails (the file stays registered).
bool renameRegisteredFile(const std::string& path, const std::string& target);

// Removes a registered file and forgets it.
void removeRegisteredFile(const std::string& path);

// Removes every registered file, for a run that ends at once (memory ran
// out): allocates nothing, and leaves them when another thread holds the
// registry in the middle of a change.
void removeRegisteredFilesNow() noexcept;

#endif
