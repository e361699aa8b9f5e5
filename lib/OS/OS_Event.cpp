/*
 * Implements an event on a socket pair whose read end is readable while the event is set. set
 * writes one byte and reset takes it back, with mySet keeping more than one from piling up. Both
 * release myLock without taking it, so it must be held on entry.
 */
#include "OS_Event.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

OS_Event::OS_Event()
{
    // Close-on-exec: a program started by this process must not hold the
    // pair open (and so keep the event readable behind the process's back).
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0)
    {
        myReadEnd = fds[0];
        myWriteEnd = fds[1];
    }
}

OS_Event::~OS_Event()
{
    if (myReadEnd >= 0)
        close(myReadEnd);
    if (myWriteEnd >= 0)
        close(myWriteEnd);
}

void OS_Event::set()
{
    if (!mySet)
    {
        if (myWriteEnd >= 0)
        {
            const char byte = 'R';
            while (write(myWriteEnd, &byte, 1) < 0 && errno == EINTR)
                ;
        }
        mySet = true;
    }
    myLock.unlock();
}

void OS_Event::reset()
{
    if (mySet)
    {
        if (myReadEnd >= 0)
        {
            char byte;
            while (read(myReadEnd, &byte, 1) < 0 && errno == EINTR)
                ;
        }
        mySet = false;
    }
    myLock.unlock();
}

void OS_Event::wait()
{
    // poll ignores a negative descriptor and would sleep forever.
    if (myReadEnd < 0)
        return;
    struct pollfd p;
    p.fd = myReadEnd;
    p.events = POLLIN;
    for (;;)
    {
        p.revents = 0;
        int rc = poll(&p, 1, -1);
        // Waiting leaves the byte unread, so the event stays set.
        if (rc > 0 || (rc < 0 && errno != EINTR))
            return;
    }
}
