/*
 * Keeps the one log of the process, which start() creates, get() hands out and stop() deletes.
 * start() settles where the lines go: a file if it can be opened, otherwise the system log for the
 * super-user, otherwise only the terminal echo, if that is on. write() follows that choice for
 * every message. Since stop() destroys the object, a pointer from get() must not be used after it.
 */
#include "OS_Log.h"

#include "OS_Date.h"
#include "OS_FileStream.h"
#include "OS_Printf.h"

#include <syslog.h>
#include <unistd.h>

namespace {

OS_Log *theLog = nullptr;

const char *
tagOf(int type)
{
    switch (type)
    {
    // The tags are all nine characters wide, so the messages line up.
    case OS_LOG_ERROR: return "ERROR:   ";
    case OS_LOG_WARNING: return "WARNING: ";
    case OS_LOG_NOTICE: return "NOTICE:  ";
    case OS_LOG_DEBUG: return "DEBUG:   ";
    default: return "UNKNOWN: ";
    }
}

int
priorityOf(int type)
{
    switch (type)
    {
    case OS_LOG_WARNING: return LOG_WARNING;
    case OS_LOG_NOTICE: return LOG_NOTICE;
    case OS_LOG_DEBUG: return LOG_DEBUG;
    // Errors and unknown types share the highest priority used here.
    default: return LOG_ERR;
    }
}

} // namespace

OS_Log::OS_Log(const char *name, bool echo)
    : myEcho(echo), myName(name ? name : "")
{
}

OS_Log::~OS_Log()
{
    if (myFile)
    {
        myFile->close();
        delete myFile;
    }
    // The system log keeps a pointer to the name; it must not outlive it.
    if (myUseSystemLog)
        closelog();
}

bool
OS_Log::start(const char *name, const char *directory, bool echo)
{
    if (theLog)
        return false;
    OS_Log *log = new OS_Log(name, echo);
    log->myUseSystemLog = geteuid() == 0;

    UT_CharString failure;
    if (directory && *directory)
    {
        log->myPath = directory;
        log->myPath.append('/');
        log->myPath.append(log->myName);
        log->myPath.append(".log");
        OS_FileStream *file = new OS_FileStream;
        // Opened for appending, so the lines of earlier runs stay.
        if (file->openForWrite(log->myPath.buffer(), false))
        {
            log->myFile = file;
            log->myUseSystemLog = false;
        }
        else
        {
            // Fetched before the stream is deleted, since the error text belongs to it.
            failure = file->getError() ? file->getError() : "";
            OSprintf("Couldn't open file '%s': %s\n", log->myPath.buffer(),
                     failure.buffer());
            delete file;
        }
    }

    if (log->myUseSystemLog)
    {
        // LOG_PERROR lets the system log do the echo, which is why write() returns before its own
        // echo in that mode.
        openlog(log->myName.buffer(), LOG_PID | (echo ? LOG_PERROR : 0), LOG_DAEMON);
        // Here the path is set but no file is open, so the system log also learns why its lines
        // are not in the file.
        if (!log->myPath.isEmpty() && !log->myFile)
            syslog(LOG_ERR, "Unable to open log file '%s' for write: %s\n",
                   log->myPath.buffer(), failure.isEmpty() ? "" : failure.buffer());
    }
    theLog = log;
    return true;
}

void
OS_Log::stop()
{
    delete theLog;
    theLog = nullptr;
}

OS_Log *
OS_Log::get()
{
    return theLog;
}

void
OS_Log::write(int type, const char *message)
{
    if (type == OS_LOG_DEBUG && !myDebug)
        return;
    if (!message)
        message = "";
    if (myUseSystemLog)
    {
        // The message goes in as an argument, so a '%' in it is not taken as a format directive.
        syslog(priorityOf(type), "%s\n", message);
        return;
    }

    UT_CharString prefix;
    if (OSgetTimeString(prefix, false, true))
        prefix.append(' ');
    else
        prefix = "";
    prefix.append(tagOf(type));
    if (myFile)
    {
        *myFile << prefix << message << "\n";
        // Flushed line by line, so that what was logged before a crash is not lost in the buffer.
        myFile->flush();
    }
    if (myEcho)
        OSprintf("%s%s\n", prefix.buffer(), message);
}
