#ifndef MSG_Queue_h
#define MSG_Queue_h

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

class MSG_Generator;
class MSG_Interface;
class MSG_Message;
class MSG_Router;

// The main queue and loop, on the main thread. It holds the messages posted
// and not yet delivered (and owns them), owns the router, and runs the loop:
// wait in one select() over its generators, let each generator bring in what
// has arrived, deliver the messages that were pending at the start of the
// delivery, and repeat until someone quits.
//
// A posted message is delivered on the turn after the one in which it was
// posted at the earliest, in posting order, and deleted after delivery. A
// message that yields (MSG_Message::setYields) is overtaken by the others:
// it is delivered, in the order of the yielding ones, once nothing else is
// pending after a turn's deliveries, and two turns after the one it would
// have been delivered in at the latest.
class MSG_Queue
{
public:
    // Installs the interface hooks, starts the type registry, registers the
    // "undo" type, creates the queue, the undo manager (25 blocks) and the
    // "MSG" error table. False when the registry or the queue cannot be made.
    static bool start();
    // Stops the undo manager and the registry and deletes the queue; the
    // hooks stay installed.
    static void stop();
    static MSG_Queue *get();

    virtual ~MSG_Queue();

    MSG_Queue(const MSG_Queue &) = delete;
    MSG_Queue &operator=(const MSG_Queue &) = delete;

    MSG_Router *getRouter() const { return myRouter; }
    // A number no other queue of the process had: a new queue's router
    // gives out the addresses of the old one's again, so that what is kept
    // by address value belongs to the queue of this number.
    uint64_t getSerial() const { return mySerial; }

    // Appends unless already there; the queue does not own generators.
    void addGenerator(MSG_Generator *generator);
    void removeGenerator(MSG_Generator *generator);
    const std::vector<MSG_Generator *> &getGenerators() const { return myGenerators; }

    // Main thread only: appends a message, which the queue owns from then on.
    void enqueue(MSG_Message *msg);
    // Removes and returns the oldest pending message, a yielding one only
    // when no other is pending (the caller owns it).
    MSG_Message *popMessage();
    int getNumPending() const { return int(myPending.size() + myYielding.size()); }
    // Delivers and deletes the n oldest pending messages; n = 0 means until
    // the queue is empty, messages posted meanwhile included. Returns the
    // number delivered.
    int dispatch(int n);

    // Where the pending messages end at a moment: those posted after it are
    // the ones deliverSince delivers.
    struct Mark
    {
        size_t pending = 0, yielding = 0;
    };
    Mark mark() const { return {myPending.size(), myYielding.size()}; }
    // Main thread only: delivers the messages posted since the mark and
    // those that they post in turn, in posting order, up to
    // theMaxSinceDeliveries; the messages that were pending at the mark
    // stay pending, in front, as they were. For an action whose effects
    // must be complete before the input that caused it goes on (the commit
    // of a field that a press elsewhere takes the keyboard from). Returns
    // the number delivered.
    int deliverSince(const Mark &mark);
    static constexpr int theMaxSinceDeliveries = 4096;

    // Main thread only: has fn called once the deliveries of the current
    // turn are over (in run and each round of the final drain after the
    // messages that were pending at its start, in dispatch whenever nothing
    // is pending), however often it is asked for before then. For work that
    // sums up what many deliveries of one turn told, such as the state a
    // tile shows, so that it is done once per turn and not per message.
    void callAtTurnEnd(void (*fn)());
    // Main thread only: has fn called once the queue has nothing to
    // deliver, instead of waiting for events (in run and the final drain,
    // and in dispatch when it delivers until the queue is empty, after the
    // turn's end), however often it is asked for before then. For work that
    // may wait until the program is idle, such as freeing what a change
    // dropped, so that it is done while the workers compute and not before
    // the request that follows the change. Work left for later asks again.
    void callWhenIdle(void (*fn)());

    // One select() over the generators' waitables; returns at once when
    // something is pending or the loop is quitting.
    void waitForEvents();
    // Lets each generator bring in its events, stopping once quitting.
    void processGenerators();

    // The main loop; returns the exit code.
    int run();
    void quit(int code);
    bool isQuitting() const { return myQuitting; }

    // The hook functions installed into MSG_Interface by start.
    static void registerInterface(MSG_Interface *iface);
    static void unregisterInterface(MSG_Interface *iface);
    static void postToTargets(MSG_Message *msg);
    static void sendToTargets(MSG_Message *msg);
    static MSG_Message *queryFirstTarget(MSG_Message *msg);

    // How many rounds the final drain delivers at most: a round delivers
    // what was pending at its start, so chains of posts up to this depth
    // still arrive, while a handler that posts again on every delivery
    // cannot keep the program from ending.
    static constexpr int theMaxDrainRounds = 64;

private:
    MSG_Queue();

    // Delivers a message to each of its targets in order, then deletes it.
    void deliverAndDelete(MSG_Message *msg);
    // One turn's deliveries: the messages pending at its start, then the
    // yielding ones pending at its start when nothing else is pending by
    // then, or else those that already waited through the last two turns;
    // the others among them stop as soon as a generator holds a message
    // that does not yield.
    void deliverTurn();
    bool isEmpty() const { return myPending.empty() && myYielding.empty(); }
    // Whether a generator holds a message that does not yield.
    bool othersArrived() const;
    void drain();
    // Calls what callAtTurnEnd asked for, each once, in the order asked;
    // true when there was anything.
    bool callTurnEnd();
    // Calls what callWhenIdle asked for, each once, in the order asked;
    // true when there was anything.
    bool callIdle();

    std::deque<MSG_Message *> myPending;
    // The yielding messages, and how many of them, from the oldest on, were
    // pending at the end of the last turn and of the two last turns.
    std::deque<MSG_Message *> myYielding;
    size_t myYieldingWaitedOne = 0;
    size_t myYieldingWaitedTwo = 0;
    MSG_Router *myRouter;
    uint64_t mySerial;
    std::vector<MSG_Generator *> myGenerators;
    std::vector<void (*)()> myTurnEnd;
    std::vector<void (*)()> myIdle;
    bool myQuitting = false;
    int myExitCode = 0;
};

#endif
