/*
 * Starts the image services one after another on a temporary directory that holds the machine's
 * memory files, and stops them again. A failed assertion leaves start early, so stop copes with a
 * partial start through its checks on the queues, the plug-in flag and the directory name.
 */
#include "SI_ImageEngineTestSupport.h"

#include "EXEC_Executioner.h"
#include "EXEC_Notify.h"
#include "EXEC_TestSupport.h"
#include "IM_Cache.h"
#include "IM_Op.h"
#include "IS_Notify.h"
#include "IS_TestSupport.h"
#include "MSG_LockedQueue.h"
#include "MSG_Queue.h"
#include "RE_ImageOp.h"

#include <cstdlib>
#include <filesystem>

void
SI_ImageEngine::start(const std::function<bool(std::string &)> &startPlugins)
{
    char dir[] = "/tmp/vonk_si_imagesXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    myDir = dir;
    EXECwriteRoomyMachine(myDir + "/meminfo", myDir + "/statm");
    ASSERT_TRUE(MSG_LockedQueue::start());
    ASSERT_TRUE(EXEC_Notify::start());
    ASSERT_TRUE(IM_Op::start(2));
    ASSERT_TRUE(IM_Cache::start((myDir + "/meminfo").c_str(), (myDir + "/statm").c_str()));
    ASSERT_TRUE(IS_Notify::start());
    ASSERT_TRUE(EXEC_Executioner::start());
    std::string out;
    ASSERT_TRUE(startPlugins(out)) << out;
    // Set only once the plug-ins are up, so stop skips ISstopPlugins when startPlugins failed.
    myPlugins = true;
    ASSERT_TRUE(RE_ImageOp::start(2));
}

void
SI_ImageEngine::stop()
{
    RE_ImageOp::stop();
    EXEC_Executioner::stop();
    // Messages still queued are delivered before the plug-ins and the notifier stop.
    if (MSG_LockedQueue::get())
        MSG_LockedQueue::get()->processEvents();
    if (MSG_Queue::get())
        MSG_Queue::get()->dispatch(0);
    if (myPlugins)
        ISstopPlugins();
    myPlugins = false;
    IS_Notify::stop();
    IM_Cache::stop();
    IM_Op::stop();
    IM_Op::clearAbort();
    EXEC_Notify::stop();
    MSG_LockedQueue::stop();
    if (!myDir.empty())
        std::filesystem::remove_all(myDir);
    myDir.clear();
}
