/*
 * Keeps one creator per type name in a sorted map and makes nodes by looking the name up and
 * handing over to the creator found. Lookup, filing and replacement share the one ordering, so
 * they agree on which names are the same.
 */
#include "OP_CreatorTable.h"

#include "OP_Creator.h"
#include "OP_Error.h"
#include "OP_Operator.h"
#include "UT_ErrorMgr.h"

#include <strings.h>

bool
OP_CreatorTable::NameLess::operator()(const UT_CharString &a, const UT_CharString &b) const
{
    const char *x = a.buffer();
    const char *y = b.buffer();
    // Two missing names count as equal, which keeps the ordering strict as the map requires, and
    // strcasecmp never gets a null pointer.
    if (!x || !y)
        return !x && y;
    return strcasecmp(x, y) < 0;
}

OP_CreatorTable::~OP_CreatorTable()
{
    for (auto &entry : myCreators)
    {
        entry.second->cleanup();
        delete entry.second;
    }
    myCreators.clear();
}

void
OP_CreatorTable::add(OP_Creator *creator)
{
    if (!creator)
        return;
    OP_Operator *op = creator->getOperator();
    UT_CharString key(op ? op->getName().buffer() : nullptr);
    auto it = myCreators.find(key);
    if (it == myCreators.end())
        myCreators.emplace(key, creator);
    else if (it->second != creator)
    {
        // The table owns its creators: the one replaced goes.
        OP_Creator *old = it->second;
        // The entry points to the new creator before the old one is cleaned up, so a lookup made
        // meanwhile cannot find the old one. The key keeps its first spelling: filing "blur" over
        // "Blur" leaves "Blur" listed.
        it->second = creator;
        old->cleanup();
        delete old;
    }
}

std::vector<UT_CharString>
OP_CreatorTable::getTypeNames() const
{
    std::vector<UT_CharString> names;
    for (const auto &entry : myCreators)
        names.push_back(entry.first);
    return names;
}

OP_Creator *
OP_CreatorTable::find(const char *typeName) const
{
    auto it = myCreators.find(UT_CharString(typeName));
    return it == myCreators.end() ? nullptr : it->second;
}

OP_Node *
OP_CreatorTable::createNode(const char *typeName, OP_Node *parent,
                            const char *nodeName) const
{
    OP_Creator *creator = find(typeName);
    if (!creator)
    {
        UT_ErrorMgr::get()->addAbort(OP_Error::getTypeName(), OP_Error::UNKNOWN_NODE_TYPE,
                                     typeName ? typeName : "");
        return nullptr;
    }
    return creator->create(nodeName, parent);
}
