#ifndef E2E_Util_h
#define E2E_Util_h

// Small file and time helpers shared by the end-to-end scenarios.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace E2E_Util
{
using Clock = std::chrono::steady_clock;

std::string readFile(const std::string &path);
bool writeFile(const std::string &path, const std::string &text);
bool exists(const std::string &path);
// Makes the directory and those above it (mode 0700); false on failure.
bool makeDirs(const std::string &path);
// How long a scenario waits for what the program must do (a window mapped
// or drawn, a pixel changed, a file written): long enough that only a
// program that never does it runs out, however busy the machine or slow
// the build (a sanitizer's).
constexpr double WAIT_SECONDS = 120;
// Waits until the condition holds or the seconds pass; whether it held.
bool waitFor(double seconds, const std::function<bool()> &done);
// Waits until what read gives stays the same for steadySeconds (a window
// that has stopped drawing), or the seconds pass; whether it did. last is
// the final reading.
bool waitSteady(double seconds, double steadySeconds,
                const std::function<std::vector<unsigned long>()> &read,
                std::vector<unsigned long> &last);
// Waits the seconds. Only for a check that nothing happens (a menu that
// must stay up): anything the program must do is waited for with waitFor.
void pause(double seconds);
double secondsSince(Clock::time_point start);
// The statements of a node's block in a project text, from its head line
// ("title = text( bars )") to the block's closing brace; "" when absent.
std::string nodeBlock(const std::string &project, const std::string &head);
// The line of the text that begins at the first "from" (a parameter's name
// in a saved project), up to its end; "" when absent.
std::string lineFrom(const std::string &text, const std::string &from);
// How many pixels are light in all three channels (above the level): the
// text drawn on a dark line.
int litPixels(const std::vector<unsigned long> &pixels, int level = 150);
// Whether a pixel has the colour.
bool showsColour(const std::vector<unsigned long> &pixels, unsigned long colour);
// A program's end as a text: its exit status, or how it failed to end
// (-2: still running, -1: died of a signal; as E2E_Child::wait gives).
std::string endOf(int status);
} // namespace E2E_Util

#endif
