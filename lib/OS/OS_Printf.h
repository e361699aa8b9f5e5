#ifndef OS_Printf_h
#define OS_Printf_h

#include <cstdarg>

// Diagnostic printing. Every message the system writes to the terminal goes
// through these: they write to standard output and flush at once, so the text
// shows in order with other output even when the program dies right after.
// Each call's text is written and flushed as one unit.

#if defined(__GNUC__)
#define OS_PRINTF_FORMAT(f, a) __attribute__((format(printf, f, a)))
#else
#define OS_PRINTF_FORMAT(f, a)
#endif

void OSprintf(const char *format, ...) OS_PRINTF_FORMAT(1, 2);
void OSvprintf(const char *format, va_list args) OS_PRINTF_FORMAT(1, 0);
// Prints the message at the start of a line: when the text printed before
// left a line open (a progress line waiting for its end), a newline first.
void OSprintfLine(const char *format, ...) OS_PRINTF_FORMAT(1, 2);
// Ends the line the text printed before left open, if any: for a message
// written to standard error, which on a terminal would join that line.
void OSendLine();
// Prints 2 x level blanks first (none for level 0), then the message.
void OSprintfIndented(int level, const char *format, ...) OS_PRINTF_FORMAT(2, 3);
// The printer of internal consistency failures; prints like OSprintf.
void OSerrorPrintf(const char *format, ...) OS_PRINTF_FORMAT(1, 2);
void OSverrorPrintf(const char *format, va_list args) OS_PRINTF_FORMAT(1, 0);
// A warning for the user about their input (a value replaced by its bound,
// a key bound twice, a debug trace asked for): on standard error, flushed
// at once, so that standard output stays the program's own.
void OSwarningPrintf(const char *format, ...) OS_PRINTF_FORMAT(1, 2);

// Prints "Print Stack not available\n".
void OSprintStack();
// Called first and last by every program; they do nothing.
void OSstackTraceInit(const char *argv0);
void OSstackTraceExit();
// The first and the last call of every program's start and stop chains.
bool OSstart();
void OSstop();

// Internal consistency failures. Each prints its report through
// OSerrorPrintf and aborts the process. The path is the module's source path;
// a path inside this source tree (such as __FILE__) is printed relative to the
// tree's top and without its extension ("lib/UT/UT_UserTime").
//
//   OSnotReached:       "File %s, line %d should not have been reached:\n\t"
//                       followed by the reason (a printf format).
//   OSnotReachedPlain:  "File %s, line %d should not have been reached"
//                       followed by the reason (no colon, no line break).
//   OSassertFailed:     "Assertion Failure in file %s, line %d\n"
//                       "\tStatement( %s )\n\n\t%s\n".
[[noreturn]] void OSnotReached(const char *path, int line, const char *reason, ...)
    OS_PRINTF_FORMAT(3, 4);
[[noreturn]] void OSnotReachedPlain(const char *path, int line, const char *reason, ...)
    OS_PRINTF_FORMAT(3, 4);
[[noreturn]] void OSassertFailed(const char *path, int line, const char *statement,
                                 const char *message);

// The source path as the reports print it (see above); the result points into
// a buffer of the calling thread, valid until its next call.
const char *OSreportPath(const char *path);

// The usual forms, with this source file and line. The reason is a printf
// format with its arguments:  OS_NOT_REACHED("Unknown color type\n");
#define OS_NOT_REACHED(...) OSnotReached(__FILE__, __LINE__, __VA_ARGS__)
#define OS_NOT_REACHED_PLAIN(...) OSnotReachedPlain(__FILE__, __LINE__, __VA_ARGS__)
// Stops with the assertion report when the condition is false.
#define OS_ASSERT(cond, message)                                             \
    ((cond) ? (void)0 : OSassertFailed(__FILE__, __LINE__, #cond, message))
// Stops with the statement "NOTNULL( ptr )" when the pointer is null.
#define OS_ASSERT_NOTNULL(ptr, message)                                      \
    ((ptr) ? (void)0                                                         \
           : OSassertFailed(__FILE__, __LINE__, "NOTNULL( " #ptr " )", message))

#endif
