/*
 * Measures the cost of getting a small message from a sender to its handler, once within one
 * thread and once across two. Both benchmarks address a Sink, whose handler adds up the values and
 * can end the main loop after a set number of messages. The queues must be started before a Sink
 * is made and stopped after it is gone.
 */
#include "MSG_LockedQueue.h"
#include "MSG_Message.h"
#include "MSG_Name.h"
#include "MSG_OwnedInterface.h"
#include "MSG_Queue.h"
#include "UT_CharString.h"

#include <benchmark/benchmark.h>
#include <thread>

namespace {

// The smallest useful message: a type and one integer.
class BenchMessage : public MSG_Message
{
public:
    explicit BenchMessage(int value) : myValue(value) {}
    const char *getTypeName() const override { return "bench"; }
    void saveToString(UT_CharString &) const override {}
    bool loadFromString(const MSG_WordList &) override { return true; }
    int myValue;
};

class Sink
{
public:
    Sink() : myInterface(this) {}
    // The cast is unchecked, so only BenchMessage objects may be sent to this address.
    MSG_Message *handleMessage(MSG_Message *msg)
    {
        mySum += static_cast<BenchMessage *>(msg)->myValue;
        if (++myCount == myQuitAt)
            MSG_Queue::get()->quit(0);
        return nullptr;
    }
    // The values 0 to 999999 add up to 499999500000, too much for 32 bits.
    int64_t mySum = 0;
    int64_t myCount = 0;
    // The count never equals -1, so by default the sink does not quit the loop.
    int64_t myQuitAt = -1;
    MSG_OwnedInterface<Sink> myInterface;
};

const int theCount = 1000000;

// Posting a million messages from the main thread, then one dispatch that
// delivers and deletes them all.
void
BM_MainQueuePostAndDeliver(benchmark::State &state)
{
    MSG_Name::start();
    MSG_Queue::start();
    {
        // The inner block destroys the sink before the queue is stopped.
        Sink sink;
        MSG_Address to = sink.myInterface.getAddress();
        for (auto _ : state)
        {
            for (int i = 0; i < theCount; ++i)
                sink.myInterface.postMessage(new BenchMessage(i), to);
            MSG_Queue::get()->dispatch(0);
        }
        benchmark::DoNotOptimize(sink.mySum);
        state.SetItemsProcessed(state.iterations() * theCount);
    }
    MSG_Queue::stop();
}
BENCHMARK(BM_MainQueuePostAndDeliver)->Unit(benchmark::kMillisecond);

// Another thread posts a million messages through the locked queue while
// the main loop runs, delivering them as they arrive.
void
BM_LockedQueueFromAnotherThread(benchmark::State &state)
{
    MSG_Name::start();
    for (auto _ : state)
    {
        MSG_Queue::start();
        MSG_LockedQueue::start();
        {
            Sink sink;
            // Set before the poster starts, so the last message ends run().
            sink.myQuitAt = theCount;
            MSG_Address to = sink.myInterface.getAddress();
            std::thread poster([to] {
                MSG_LockedQueue *locked = MSG_LockedQueue::get();
                for (int i = 0; i < theCount; ++i)
                {
                    BenchMessage *msg = new BenchMessage(i);
                    msg->addTarget(to);
                    locked->postMessage(msg);
                }
            });
            MSG_Queue::get()->run();
            // The thread must be joined before its object is destroyed, or the program terminates.
            poster.join();
            benchmark::DoNotOptimize(sink.mySum);
        }
        MSG_LockedQueue::stop();
        MSG_Queue::stop();
    }
    state.SetItemsProcessed(state.iterations() * theCount);
}
BENCHMARK(BM_LockedQueueFromAnotherThread)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
