#ifndef OS_Log_h
#define OS_Log_h

#include "UT_CharString.h"

class OS_FileStream;

// Message types of the log.
enum OS_LogType
{
    OS_LOG_ERROR = 0,
    OS_LOG_WARNING = 1,
    OS_LOG_NOTICE = 2,
    OS_LOG_DEBUG = 3
};

// The program-wide log. Lines carry a time stamp and a severity tag and go
// to "<directory>/<name>.log", or to the system log when the process runs
// with the super-user's effective id and no file is open; each line can
// also be echoed on the terminal.
class OS_Log
{
public:
    static bool start(const char *name, const char *directory, bool echo);
    static void stop();
    static OS_Log *get();

    void setDebug(bool on) { myDebug = on; }
    // Writes one line; debug messages are dropped unless debug is on.
    void write(int type, const char *message);

    // The log file's path (empty when none was asked for).
    const char *getPath() const { return myPath.buffer(); }
    bool usesSystemLog() const { return myUseSystemLog; }

private:
    OS_Log(const char *name, bool echo);
    ~OS_Log();
    OS_Log(const OS_Log &) = delete;
    OS_Log &operator=(const OS_Log &) = delete;

    OS_FileStream *myFile = nullptr;
    bool myUseSystemLog = false;
    bool myEcho = false;
    bool myDebug = false;
    UT_CharString myName;
    UT_CharString myPath;
};

#endif
