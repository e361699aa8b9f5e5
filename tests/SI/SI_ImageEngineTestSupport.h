#ifndef SI_ImageEngineTestSupport_h
#define SI_ImageEngineTestSupport_h

// The image engine behind the widget tests that show images: the worker
// pool, an image cache that sees a roomy machine, "is_notify", the
// executioner, the plug-ins and the display-image pool, started and
// stopped in order around a test.

#include <gtest/gtest.h>

#include <functional>
#include <string>

class SI_ImageEngine
{
public:
    // startPlugins starts the plug-in manager with the plug-ins a test
    // needs; false, with what it printed, when it did not start. Fails the
    // test when a part does not start.
    void start(const std::function<bool(std::string &)> &startPlugins);
    // Stops what was started, also after a failed start.
    void stop();
    // A temporary directory of the engine's own, removed by stop.
    const std::string &dir() const { return myDir; }

private:
    std::string myDir;
    bool myPlugins = false;
};

#endif
