#ifndef WS_NodeFind_h
#define WS_NodeFind_h

#include <string>
#include <vector>

class OP_Node;
class PJ_Project;

// The searches of the "Find Nodes" window over the direct children of one
// group network, in child order, each giving the names of the nodes found;
// and the pick of a result, which selects that node alone.
class WS_NodeFind
{
public:
    enum Status
    {
        ANIMATED = 0,
        PINNED,
        CLONED,
        IN_ERROR,
        IN_WARNING
    };

    // The whole name against a pattern ("*" any run, "?" one character,
    // "[...]" one of a set), in any case; an empty pattern finds nothing.
    static std::vector<std::string> byName(const OP_Node *network, const char *pattern);
    // The node type's name, exactly.
    static std::vector<std::string> byType(const OP_Node *network, const char *typeName);
    // The node type's label (its name when it has none) equal to one of
    // the labels of a node-menu group.
    static std::vector<std::string> byCategory(const OP_Node *network,
                                               const std::vector<std::string> &labels);
    static std::vector<std::string> byStatus(const OP_Node *network, int status);

    // Whether a node of these properties has the status: error is the
    // error severity 3, warning 2. The node graph keeps no pin on a node,
    // so nothing is pinned.
    static bool hasStatus(int status, bool animated, bool pinned, bool cloned, int severity);

    // Selects exactly the network's child of that name and announces the
    // change; false, changing nothing, when there is none.
    static bool pick(const OP_Node *network, PJ_Project *project, const char *name);
};

#endif
