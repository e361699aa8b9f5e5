#ifndef OP_CookWarnings_h
#define OP_CookWarnings_h

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

// Collects the warnings that nodes added while they cooked the steps a
// request gets, each with the name of the node whose cook added it, for as
// long as the object lives: a batch renderer shows them in its log, where
// the error lists that carry them are dropped once a cook has succeeded. A
// node keeps the warnings of its cook with what it built, so a request
// answered from that gets them again. Collectors nest; a warning goes to
// the innermost collector of the thread that asks.
class OP_CookWarnings
{
public:
    struct Warning
    {
        std::string node;
        std::string text;
    };

    OP_CookWarnings();
    ~OP_CookWarnings();
    OP_CookWarnings(const OP_CookWarnings &) = delete;
    OP_CookWarnings &operator=(const OP_CookWarnings &) = delete;

    const std::vector<Warning> &getWarnings() const { return myWarnings; }

    // A warning of the cook that is running (OP_Exec::getCookingNode);
    // nothing outside a cook.
    static void add(const char *text);

    // For OP_Exec: a cook records its own warnings into the vector while
    // the recorder lives; the nodes' answers hand them to the collector.
    class Recorder
    {
    public:
        explicit Recorder(std::vector<Warning> &into);
        ~Recorder();
        Recorder(const Recorder &) = delete;
        Recorder &operator=(const Recorder &) = delete;

    private:
        std::vector<Warning> *myOuter;
    };
    static void collect(const std::vector<Warning> &warnings);
    static bool isCollecting();
    // For OP_Exec: whether the innermost collector has not yet been handed
    // the warnings of the source (a kept list, by a serial never reused);
    // marks it handed. A source's warnings never change once it is handed
    // over, so a collector that has them needs them only once however
    // many answers reuse the source: along a chain each answer reuses all
    // of its inputs' lists.
    static bool firstSight(uint64_t source);

private:
    std::vector<Warning> myWarnings;
    std::unordered_set<uint64_t> mySeen;
    OP_CookWarnings *myOuter;
};

#endif
