#ifndef FM_Tasks_h
#define FM_Tasks_h

// A few independent serial tasks of the interpolation (reading a vector
// file, reading a source frame, writing an output frame) run at once on
// the worker pool, one task per thread, instead of one after the other on
// the calling thread. Task 0 runs on the calling thread. Each task runs
// with an error list of its own, since a thread's errors reach only its own
// error manager; the caller hands them on (forward) in the order it
// chooses, so that what it reports is what the tasks would have reported
// had they run one after the other on it. Without a pool, or with a pool
// of one thread, the tasks run one after the other on the calling thread.

#include "UT_ErrorList.h"
#include "UT_MultiThreaded.h"

#include <functional>
#include <memory>
#include <vector>

class FM_Tasks : public UT_MultiThreaded
{
public:
    // Returns the index of the task.
    int add(std::function<bool()> task);
    // Runs every task added; true when all of them returned true.
    bool run();
    // What task i returned (false before run).
    bool succeeded(int i) const { return myTasks[size_t(i)].ok; }
    // Appends the errors task i reported to the calling thread's list.
    void forward(int i);
    // The number of tasks added.
    int count() const { return int(myTasks.size()); }

    bool doWork(int threadIndex) override;

private:
    struct Task
    {
        std::function<bool()> work;
        std::unique_ptr<UT_ErrorList> errors;
        bool ok = false;
    };
    void runTask(Task &task);

    std::vector<Task> myTasks;
    int myThreads = 1;
};

#endif
