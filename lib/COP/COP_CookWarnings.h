#ifndef COP_CookWarnings_h
#define COP_CookWarnings_h

#include <string>
#include <vector>

// Collects the warnings that nodes add while they cook, each with the name
// of the node whose cook added it, for as long as the object lives: a batch
// renderer shows them in its log, where the error lists that carry them
// are dropped once the cook has succeeded. Collectors nest; a warning goes
// to the innermost collector of the thread that adds it.
class COP_CookWarnings
{
public:
    struct Warning
    {
        std::string node; // empty when no node's cook was running
        std::string text;
    };

    COP_CookWarnings();
    ~COP_CookWarnings();
    COP_CookWarnings(const COP_CookWarnings &) = delete;
    COP_CookWarnings &operator=(const COP_CookWarnings &) = delete;

    const std::vector<Warning> &getWarnings() const { return myWarnings; }

    // Records the text for the node being cooked, when a collector lives.
    static void add(const char *text);

private:
    std::vector<Warning> myWarnings;
    COP_CookWarnings *myOuter;
};

#endif
