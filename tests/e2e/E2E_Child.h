#ifndef E2E_Child_h
#define E2E_Child_h

// A program run in the background in its own directory with its output in
// a file; its environment is this one's without the settings that name the
// user's own files (VONK*, HOME, TMPDIR, DISPLAY), plus the given ones. It
// is killed when the object goes.

#include <string>
#include <sys/types.h>
#include <vector>

class E2E_Child
{
public:
    E2E_Child() = default;
    ~E2E_Child();
    E2E_Child(const E2E_Child &) = delete;
    E2E_Child &operator=(const E2E_Child &) = delete;

    bool start(const std::vector<std::string> &args, const std::string &dir,
               const std::vector<std::string> &settings, const std::string &log);
    // The exit status once the program ended within the seconds; -1 when it
    // died of a signal, -2 when it still runs.
    int wait(double seconds);
    void signal(int number);
    bool running() const { return myPid > 0; }
    // The process id while it runs (for reading /proc), else 0.
    pid_t pid() const { return myPid; }

private:
    pid_t myPid = 0;
};

#endif
