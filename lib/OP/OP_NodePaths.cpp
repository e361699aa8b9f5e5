// OP_Node: the nodes below a network found by path, over findChild.

#include "OP_Node.h"

#include "UT_CharString.h"
#include "UT_Value.h"

#include <string>
#include <vector>

// Goes down one level for each name. A node on the way that is not a network gives null before
// findChild is asked, and so does a name that is not found. An empty list gives null, not this
// node.
OP_Node *
OP_Node::findNodeByNames(const std::vector<UT_CharString> &names) const
{
    if (!isNetwork())
        noChildren("Nodes do not have children", __LINE__);
    const OP_Node *at = this;
    for (const UT_CharString &name : names)
    {
        if (!at->isNetwork())
            return nullptr;
        at = at->findChild(name.buffer());
        if (!at)
            return nullptr;
    }
    return names.empty() ? nullptr : const_cast<OP_Node *>(at);
}

// Empty parts are dropped, so "/a//b/" gives "a" and "b" just as "a/b" does. A null path gives no
// names, which findNodeByNames answers with null.
std::vector<UT_CharString>
OP_Node::splitPath(const char *path)
{
    std::vector<UT_CharString> names;
    std::string text(path ? path : "");
    size_t start = 0;
    // After a closing slash, start equals the length; substr allows that and gives an empty part,
    // and the loop ends.
    while (start <= text.size())
    {
        size_t slash = text.find('/', start);
        std::string part = text.substr(start, slash == std::string::npos ? std::string::npos
                                                                         : slash - start);
        if (!part.empty())
            names.emplace_back(part.c_str());
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return names;
}

OP_Node *
OP_Node::findNodeByPath(const char *path) const
{
    if (!isNetwork())
        noChildren("Nodes do not have children", __LINE__);
    return findNodeByNames(splitPath(path));
}

// Each item is one whole name, so a slash in it does not split it.
OP_Node *
OP_Node::findNodeByPathItems(const std::vector<UT_Value> &items) const
{
    if (!isNetwork())
        noChildren("Nodes do not have children", __LINE__);
    std::vector<UT_CharString> names;
    for (const UT_Value &item : items)
    {
        if (item.getType() != UT_Value::STRING || !item.getString())
            return nullptr;
        names.emplace_back(item.getString());
    }
    return findNodeByNames(names);
}
