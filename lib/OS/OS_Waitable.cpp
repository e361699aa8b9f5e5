#include "OS_Waitable.h"

#include "OS_Printf.h"

#include <cerrno>
#include <poll.h>
#include <time.h>

namespace {

OS_Time now()
{
    OS_Time t;
    t.setToNow();
    return t;
}

// The time from now to the deadline; false when the deadline has been
// reached.
bool remaining(const OS_Time &deadline, struct timespec &out)
{
    OS_Time t = now();
    if (!t.isBefore(deadline))
        return false;
    int64_t s = deadline.getSeconds() - t.getSeconds();
    int64_t us = deadline.getMicroseconds() - t.getMicroseconds();
    if (us < 0)
    {
        us += 1000000;
        --s;
    }
    out.tv_sec = time_t(s);
    out.tv_nsec = long(us * 1000);
    return true;
}

} // namespace

void OS_Waitable::print(int level) const
{
    OSprintfIndented(level, "OS_Waitable - ");
    if (myHandle == TIMER)
    {
        OSprintf("timer ");
        myDeadline.print(0);
        OSprintf("\n");
    }
    else if (myHandle >= 0)
        OSprintf("file handle %d\n", myHandle);
    else
        OSprintf("nothing\n");
}

// The descriptors are watched with ppoll() rather than select(): it waits for
// the same readiness with the same time-out, and takes descriptors of any
// number where select()'s fixed set would be overrun above FD_SETSIZE.
void OS_Waitable::wait(const std::vector<OS_Waitable> &list)
{
    std::vector<struct pollfd> fds;
    const OS_Time *earliest = nullptr;
    for (const OS_Waitable &w : list)
    {
        if (w.myHandle == TIMER)
        {
            if (!earliest || w.myDeadline.isBefore(*earliest))
                earliest = &w.myDeadline;
        }
        else if (w.myHandle >= 0)
        {
            struct pollfd p;
            p.fd = w.myHandle;
            p.events = POLLIN;
            p.revents = 0;
            fds.push_back(p);
        }
    }

    bool infinite = !earliest || earliest->isNever();
    struct timespec timeout = {0, 0};
    if (!infinite && !remaining(*earliest, timeout))
        return;
    if (fds.empty() && !earliest)
        return;

    for (;;)
    {
        int rc = ppoll(fds.empty() ? nullptr : fds.data(), fds.size(),
                       infinite ? nullptr : &timeout, nullptr);
        if (rc > 0 || (rc < 0 && errno != EINTR))
            return;
        // Timed out or interrupted: go on for whatever time is left.
        if (!infinite && !remaining(*earliest, timeout))
            return;
    }
}

void OS_Waitable::sleepUntil(const OS_Time &deadline)
{
    struct timespec timeout;
    bool infinite = deadline.isNever();
    if (!infinite && !remaining(deadline, timeout))
        return;
    for (;;)
    {
        int rc = ppoll(nullptr, 0, infinite ? nullptr : &timeout, nullptr);
        if (rc < 0 && errno != EINTR)
            return;
        if (!infinite && !remaining(deadline, timeout))
            return;
    }
}
