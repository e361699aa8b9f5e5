#ifndef VRCommand_h
#define VRCommand_h

// The command line and environment of a program of the build run by a
// test: the arguments after the program, and the caller's environment
// without its own VONK settings and TMPDIR, with a temporary directory and
// an empty preference path of the test's directory instead. Settings given
// come first: the first of a name is the one read. argv() and envp() are
// what execve takes.

#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

class VRCommand
{
public:
    VRCommand(const std::string &program, const std::vector<std::string> &args,
              const std::string &dir, const std::vector<std::string> &settings = {})
        : myWords{program}, myEnv(settings)
    {
        myWords.insert(myWords.end(), args.begin(), args.end());
        for (char **e = environ; *e; ++e)
            if (strncmp(*e, "VONK", 4) != 0 && strncmp(*e, "TMPDIR=", 7) != 0)
                myEnv.emplace_back(*e);
        myEnv.push_back("VONK_TMPDIR=" + dir + "/tmp");
        myEnv.push_back("VONK_PREFERENCES_PATH=" + dir + "/prefs");
        for (std::string &w : myWords)
            myArgv.push_back(&w[0]);
        myArgv.push_back(nullptr);
        for (std::string &e : myEnv)
            myEnvp.push_back(&e[0]);
        myEnvp.push_back(nullptr);
    }
    VRCommand(const VRCommand &) = delete;
    VRCommand &operator=(const VRCommand &) = delete;

    char *const *argv() const { return myArgv.data(); }
    char *const *envp() const { return myEnvp.data(); }

private:
    std::vector<std::string> myWords, myEnv;
    std::vector<char *> myArgv, myEnvp;
};

#endif
