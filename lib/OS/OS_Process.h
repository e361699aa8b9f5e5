#ifndef OS_Process_h
#define OS_Process_h

#include <cstdint>
#include <string>

// Processes: the process id, running a shell command or a program and waiting
// for it, and showing a page in the user's web browser.
//
// Values that came from a user travel as an argument vector (OSrunProgram),
// never inside a shell text; OSrunShellCommand is for texts that are shell
// commands by design, such as a command the user configured.
//
// Children started by OSrunShellCommand and OSrunProgram receive SIGTERM when
// their parent dies. The caller waits for its own child only (never for other
// children of the process) and can have its exit status: the child's exit code
// when it exited, 128 plus the signal number when a signal ended it, and 127
// when the program could not be started.

// The process id.
int64_t OSgetProcessId();

// Runs the command through "/bin/sh" with the arguments "sh", "-c" and the
// command, and waits for it. False for a null command or when no child process
// could be made; true once the child has ended, whatever its exit status,
// which goes to *status when given.
bool OSrunShellCommand(const char *command, int *status = nullptr);

// Runs the program named by argv[0] (searched in the system path) with the
// null-terminated argument vector argv, unchanged, and waits for it. False for
// an empty vector or when no child process could be made; true once the child
// has ended, with its exit status in *status when given. A program that cannot
// be started is reported by the child on standard output ("Error running
// %s\nArgument list:\n" and " %3d: %s\n" for each argument) and gives 127.
bool OSrunProgram(const char *const argv[], int *status = nullptr);

// Spawning a detached command is not available: runs nothing, returns false.
bool OSspawnCommand(const char *command);

// Shows a location in a web browser without waiting for it. A browser of the
// Netscape family ("etscape" in its name) is first asked through its remote
// control to open the location in a new window; otherwise, or when that does
// not succeed, the browser is run with the location as its only argument.
// The browser runs as a process of its own, independent of this one.
// True when the browser program started; false when it could not (no such
// program, no process), with the reason in *why when given.
bool OSlaunchBrowser(const char *location, const char *browser, std::string *why = nullptr);

// The default browser program and the one tried when the first is not found.
const char *OSgetDefaultBrowser();
const char *OSgetFallbackBrowser();

#endif
