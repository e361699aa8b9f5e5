/*
 * Queues callables, each with its own result and error list, then deals them out to the pool's
 * threads by stride. run fixes the thread count that doWork strides by, so doWork depends on run
 * having set it. Once run returns, results and errors are read back by the index add gave.
 */
#include "FM_Tasks.h"

#include "IM_Op.h"
#include "UT_ErrorMgr.h"
#include "UT_ThreadPool.h"

#include <new>

int
FM_Tasks::add(std::function<bool()> task)
{
    myTasks.push_back(Task());
    myTasks.back().work = std::move(task);
    myTasks.back().errors.reset(new UT_ErrorList);
    return int(myTasks.size()) - 1;
}

void
FM_Tasks::runTask(Task &task)
{
    UT_ErrorMgr *errors = UT_ErrorMgr::get();
    errors->pushErrorList(task.errors.get());
    try
    {
        task.ok = task.work();
    }
    catch (const std::bad_alloc &)
    {
        // Raised while the task's own list is still pushed, so it reaches the caller through
        // forward like the task's other errors.
        IM_Op::error(IM_Op::ERR_OUT_OF_MEMORY);
        task.ok = false;
    }
    errors->popErrorList();
}

bool
FM_Tasks::doWork(int threadIndex)
{
    // Tasks threadIndex, threadIndex + threads, ...: task 0 on the caller.
    for (size_t i = size_t(threadIndex); i < myTasks.size(); i += size_t(myThreads))
        runTask(myTasks[i]);
    return true;
}

bool
FM_Tasks::run()
{
    UT_ThreadPool *pool = IM_Op::getThreadPool();
    myThreads = pool ? pool->getNumThreads() : 1;
    if (myTasks.size() > 1 && myThreads > 1)
        pool->run(this, int(myTasks.size()));
    else
    {
        myThreads = 1;
        doWork(0);
    }
    bool ok = true;
    for (const Task &t : myTasks)
        ok = ok && t.ok;
    return ok;
}

void
FM_Tasks::forward(int i)
{
    const UT_ErrorList &list = *myTasks[size_t(i)].errors;
    if (list.getNumErrors() > 0)
        UT_ErrorMgr::get()->addErrors(list);
}
