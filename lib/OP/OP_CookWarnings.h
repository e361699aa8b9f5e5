#ifndef OP_CookWarnings_h
#define OP_CookWarnings_h

#include <string>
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

private:
    std::vector<Warning> myWarnings;
    OP_CookWarnings *myOuter;
};

#endif
