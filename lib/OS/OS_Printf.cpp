#include "OS_Printf.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// Whether the last text written through these functions left a line open
// (did not end with a newline). Read and written under the stream lock.
bool theLineOpen = false;

// Writes the formatted text and notes whether it left a line open; the
// caller holds the stream lock.
void
writeLocked(const char *format, va_list args)
{
    char small[1024];
    va_list copy;
    va_copy(copy, args);
    const int length = vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (length <= 0)
        return;
    if (size_t(length) < sizeof small)
    {
        fwrite(small, 1, size_t(length), stdout);
        theLineOpen = small[length - 1] != '\n';
        return;
    }
    std::vector<char> large(size_t(length) + 1);
    vsnprintf(large.data(), large.size(), format, args);
    fwrite(large.data(), 1, size_t(length), stdout);
    theLineOpen = large[size_t(length) - 1] != '\n';
}
} // namespace

void
OSvprintf(const char *format, va_list args)
{
    // Holding the stream lock makes the text and its flush one unit when
    // several threads print.
    flockfile(stdout);
    writeLocked(format, args);
    fflush(stdout);
    funlockfile(stdout);
}

void
OSendLine()
{
    flockfile(stdout);
    if (theLineOpen)
    {
        fputc('\n', stdout);
        fflush(stdout);
    }
    theLineOpen = false;
    funlockfile(stdout);
}

void
OSprintfLine(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    flockfile(stdout);
    if (theLineOpen)
        fputc('\n', stdout);
    theLineOpen = false;
    writeLocked(format, args);
    fflush(stdout);
    funlockfile(stdout);
    va_end(args);
}

void
OSprintf(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    OSvprintf(format, args);
    va_end(args);
}

void
OSprintfIndented(int level, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    flockfile(stdout);
    if (level != 0)
    {
        fprintf(stdout, "%*.*s", 2 * level, 2 * level, "");
        theLineOpen = true;
    }
    writeLocked(format, args);
    fflush(stdout);
    funlockfile(stdout);
    va_end(args);
}

void
OSverrorPrintf(const char *format, va_list args)
{
    OSvprintf(format, args);
}

void
OSerrorPrintf(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    OSvprintf(format, args);
    va_end(args);
}

void
OSwarningPrintf(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    flockfile(stderr);
    vfprintf(stderr, format, args);
    fflush(stderr);
    funlockfile(stderr);
    va_end(args);
}

void
OSprintStack()
{
    OSprintf("Print Stack not available\n");
}

void OSstackTraceInit(const char *) {}
void OSstackTraceExit() {}
bool OSstart() { return true; }
void OSstop() {}

namespace {

// The top of the source tree, taken from this file's own path.
size_t
treePrefixLength()
{
    static const char *const self = __FILE__;
    static const char *const tail = "lib/OS/OS_Printf.cpp";
    size_t n = strlen(self), t = strlen(tail);
    if (n >= t && strcmp(self + n - t, tail) == 0)
        return n - t;
    return 0;
}

} // namespace

const char *
OSreportPath(const char *path)
{
    thread_local char buf[1024];
    if (!path)
        return "(null)";
    size_t prefix = treePrefixLength();
    if (prefix && strncmp(path, __FILE__, prefix) == 0)
        path += prefix;
    snprintf(buf, sizeof(buf), "%s", path);
    // Drop the extension of the file name, not a dot in a directory name.
    char *slash = strrchr(buf, '/');
    char *dot = strrchr(slash ? slash : buf, '.');
    if (dot && dot != buf && dot[-1] != '/')
        *dot = '\0';
    return buf;
}

void
OSnotReached(const char *path, int line, const char *reason, ...)
{
    va_list args;
    va_start(args, reason);
    OSerrorPrintf("File %s, line %d should not have been reached:\n\t",
                  OSreportPath(path), line);
    if (reason)
        OSverrorPrintf(reason, args);
    va_end(args);
    abort();
}

void
OSnotReachedPlain(const char *path, int line, const char *reason, ...)
{
    va_list args;
    va_start(args, reason);
    OSerrorPrintf("File %s, line %d should not have been reached",
                  OSreportPath(path), line);
    if (reason)
        OSverrorPrintf(reason, args);
    va_end(args);
    abort();
}

void
OSassertFailed(const char *path, int line, const char *statement, const char *message)
{
    OSerrorPrintf("Assertion Failure in file %s, line %d\n\tStatement( %s )\n\n\t%s\n",
                  OSreportPath(path), line, statement ? statement : "",
                  message ? message : "");
    abort();
}
