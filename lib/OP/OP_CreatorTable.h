#ifndef OP_CreatorTable_h
#define OP_CreatorTable_h

#include "UT_CharString.h"

#include <map>
#include <vector>

class OP_Node;
class OP_Creator;

// The node types by name, without regard to case, and the way nodes are
// made by type name. The table owns its creators.
class OP_CreatorTable
{
public:
    OP_CreatorTable() = default;
    // Cleans up and deletes every creator.
    virtual ~OP_CreatorTable();

    OP_CreatorTable(const OP_CreatorTable &) = delete;
    OP_CreatorTable &operator=(const OP_CreatorTable &) = delete;

    // Files the creator under its operator's name; null is ignored. A
    // creator already filed under that name (case ignored) is replaced,
    // cleaned up and deleted: no node of its type may be left.
    void add(OP_Creator *creator);
    // Null when the name is not in the table.
    OP_Creator *find(const char *typeName) const;
    // A new node of the type; "OP" error 21 and null for an unknown type.
    OP_Node *createNode(const char *typeName, OP_Node *parent,
                               const char *nodeName) const;

    int getNumCreators() const { return int(myCreators.size()); }
    // The type names filed, in the table's order.
    std::vector<UT_CharString> getTypeNames() const;

private:
    // strcasecmp order; a missing name sorts before any text.
    struct NameLess
    {
        bool operator()(const UT_CharString &a, const UT_CharString &b) const;
    };

    std::map<UT_CharString, OP_Creator *, NameLess> myCreators;
};

#endif
