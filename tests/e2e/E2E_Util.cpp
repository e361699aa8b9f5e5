/*
 * Helpers for files, timed polling and picking details out of text and pixels. waitFor and
 * waitSteady call the given function on the caller's own thread and check the deadline only
 * between calls, so a slow function can overrun the limit. nodeBlock and lineFrom cut pieces from
 * text already in memory, such as readFile returns.
 */
#include "E2E_Util.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <thread>

namespace E2E_Util
{
std::string
readFile(const std::string &path)
{
    // A file that cannot be opened gives an empty string, just as an empty file does; exists tells
    // the two apart.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool
writeFile(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

bool
exists(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

bool
makeDirs(const std::string &path)
{
    size_t start = 0;
    while (start <= path.size())
    {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        // Each prefix is made in turn: "/tmp/a/b" gives "", "/tmp", "/tmp/a" and "/tmp/a/b". The
        // empty one from the leading slash is skipped, and a prefix that already exists is no
        // failure.
        const std::string sofar = path.substr(0, slash);
        if (!sofar.empty() && mkdir(sofar.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        start = slash + 1;
    }
    return true;
}

bool
waitFor(double seconds, const std::function<bool()> &done)
{
    const auto end = Clock::now() + std::chrono::milliseconds(long(seconds * 1000));
    // The condition is tested before the clock, so one that already holds succeeds even with 0
    // seconds.
    while (!done())
    {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool
waitSteady(double seconds, double steadySeconds,
           const std::function<std::vector<unsigned long>()> &read,
           std::vector<unsigned long> &last)
{
    const auto end = Clock::now() + std::chrono::milliseconds(long(seconds * 1000));
    const auto steady = std::chrono::milliseconds(long(steadySeconds * 1000));
    last = read();
    auto since = Clock::now();
    // Any change restarts the steady period: with 0.5 s required and a change seen at 0.3 s,
    // success comes at about 0.8 s at the earliest. On a timeout, last still holds the latest
    // reading.
    while (Clock::now() - since < steady)
    {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::vector<unsigned long> now = read();
        if (now != last)
        {
            last = std::move(now);
            since = Clock::now();
        }
    }
    return true;
}

void
pause(double seconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(long(seconds * 1000)));
}

double
secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string
nodeBlock(const std::string &project, const std::string &head)
{
    const size_t at = project.find(head);
    // If the head is missing, this search starts at npos and finds nothing, so both results can be
    // checked together. The returned block leaves out the closing brace line.
    const size_t end = project.find("\n}\n", at);
    return at == std::string::npos || end == std::string::npos ? ""
                                                               : project.substr(at, end - at);
}

std::string
lineFrom(const std::string &text, const std::string &from)
{
    const size_t at = text.find(from);
    // On a last line without a newline the count becomes huge, and substr cuts it at the end of
    // the text.
    return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
}

int
litPixels(const std::vector<unsigned long> &pixels, int level)
{
    int light = 0;
    // All three channels must exceed the level: at level 100, 0xc8c8c8 counts but pure red
    // 0xff0000 does not.
    for (unsigned long p : pixels)
        light += int((p >> 16) & 0xff) > level && int((p >> 8) & 0xff) > level &&
                 int(p & 0xff) > level;
    return light;
}

bool
showsColour(const std::vector<unsigned long> &pixels, unsigned long colour)
{
    for (unsigned long pixel : pixels)
        if (pixel == colour)
            return true;
    return false;
}

std::string
endOf(int status)
{
    if (status == -2)
        return "did not end within the time allowed";
    if (status == -1)
        return "died of a signal";
    return "ended with status " + std::to_string(status);
}
} // namespace E2E_Util
