#ifndef COPReaderNetwork_h
#define COPReaderNetwork_h

// A network of image nodes for the programs that read project text into
// one (the reader's fuzz target and benchmark): it owns its children, makes
// them by type name with unique names, and finds them by name and path.
// start() brings up what nodes need and registers the network type "group"
// and image node types named as the conversion rules of older versions
// need, each with the parameters those rules touch, and stops the message
// queue at exit.

#include "CMD_Manager.h"
#include "COP_Node.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OP_Creator.h"
#include "OP_CreatorTable.h"
#include "OP_Operator.h"
#include "OP_Start.h"
#include "PRM_Creator.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_DependencyMgr.h"
#include "UT_ErrorMgr.h"
#include "UT_MemPool.h"
#include "UT_PopupHelpMgr.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

namespace copreader
{

inline const OP_CreatorTable *theTable = nullptr;

// A network that owns its children, made by type name through the table
// with names made unique.
class Network : public COP_Node
{
public:
    Network(const char *name, OP_Node *parent, OP_Operator *op) : COP_Node(name, parent, op) {}
    ~Network() override
    {
        while (!myChildren.empty())
        {
            OP_Node *child = myChildren.back();
            myChildren.pop_back();
            delete child;
        }
    }

    bool isNetwork() const override { return true; }
    bool isGroup() const override { return getParent() != nullptr; }
    OP_Node *createChild(const char *typeName, const char *nodeName) override
    {
        UT_CharString name(nodeName && *nodeName ? nodeName : "node");
        makeUniqueChildName(nullptr, name);
        OP_Node *node = theTable->createNode(typeName, this, name.buffer());
        if (node)
            addChild(node);
        return node;
    }
    void addChild(OP_Node *node) override
    {
        myChildren.push_back(node);
        myByName.emplace(node->getName().buffer() ? node->getName().buffer() : "", node);
    }
    void removeChild(OP_Node *node) override
    {
        myChildren.erase(std::remove(myChildren.begin(), myChildren.end(), node),
                         myChildren.end());
        for (auto it = myByName.begin(); it != myByName.end(); ++it)
            if (it->second == node)
            {
                myByName.erase(it);
                break;
            }
    }
    int getNumChildren() const override { return int(myChildren.size()); }
    OP_NodeChildren::iterator beginChildren() override { return myChildren.begin(); }
    OP_NodeChildren::iterator endChildren() override { return myChildren.end(); }
    OP_NodeChildren::const_iterator beginChildren() const override { return myChildren.begin(); }
    OP_NodeChildren::const_iterator endChildren() const override { return myChildren.end(); }
    // By the name a child had when it joined (nothing here renames one).
    OP_Node *findChild(const char *name) const override
    {
        auto it = myByName.find(name ? name : "");
        return it == myByName.end() ? nullptr : it->second;
    }
    OP_Node *findNodeByPath(const char *path) const override
    {
        std::vector<UT_CharString> names;
        std::string text(path ? path : "");
        size_t start = 0;
        while (start <= text.size())
        {
            size_t slash = text.find('/', start);
            std::string part = text.substr(start, slash == std::string::npos
                                                      ? std::string::npos
                                                      : slash - start);
            if (!part.empty())
                names.emplace_back(part.c_str());
            if (slash == std::string::npos)
                break;
            start = slash + 1;
        }
        return findNodeByNames(names);
    }
    OP_Node *findNodeByNames(const std::vector<UT_CharString> &names) const override
    {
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
    OP_Connections *getExportedInput(const OP_Connections *, unsigned) const override
    {
        return nullptr;
    }
    const OP_NodeList *getExportedOutputList(const OP_Connections *, unsigned) const override
    {
        return nullptr;
    }

    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op)
    {
        return new Network(name, parent, op);
    }

private:
    OP_NodeChildren myChildren;
    std::unordered_map<std::string, OP_Node *> myByName;
};

inline OP_Node *
createNode(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Node(name, parent, op);
}

inline PRM_Decl
floatDecl(const char *name)
{
    return PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name(name), PRM_DeclDefault(0.5f),
                    PRM_DeclRange(), PRM_UI_BY_TYPE);
}

inline PRM_Decl
stringDecl(const char *name)
{
    return PRM_Decl(PRM_TYPE_STRING, 0, PRM_Name(name), PRM_DeclDefault(""), PRM_DeclRange(),
                    PRM_UI_BY_TYPE);
}

inline PRM_Decl
listDecl(const char *name, std::initializer_list<const char *> members)
{
    PRM_DeclList *list = new PRM_DeclList;
    for (const char *member : members)
        list->append(stringDecl(member));
    return PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name(name), list, PRM_UI_BY_TYPE);
}

inline void
addType(OP_CreatorTable &table, const char *name, int minIn, int maxIn,
        std::vector<PRM_Decl> parms, OP_Creator::CreateFunc create = createNode)
{
    PRM_DeclList templates;
    for (const PRM_Decl &decl : parms)
        templates.append(decl);
    table.add(new OP_Creator(
        create, new OP_Operator(name, name, &templates, nullptr, "", minIn, maxIn, 1, 2, 0),
        nullptr));
}

// Every read records its changes in the undo manager, which keeps the last
// blocks from one run to the next. Their messages live in the message pool,
// and the pool gives its memory back at exit without running destructors,
// so whatever the messages own would be lost: the queue, and with it the
// undo manager, is stopped at exit before the pool goes.
inline void
stopAtExit()
{
    MSG_Queue::stop();
}

inline bool
start()
{
    UT_ErrorMgr::start();
    MSG_Name::start();
    MSG_Queue::start();
    CMD_Manager::start();
    UT_PopupHelpMgr::start();
    UT_DependencyMgr::start();
    PRM_Creator::start();
    OP_Start::start();
    COP_Node::start();
    static OP_CreatorTable table;
    addType(table, "group", 0, -1, {floatDecl("scale")}, Network::create);
    addType(table, "plate", 0, 4, {floatDecl("size"), stringDecl("label")});
    addType(table, "color", 0, 0, {floatDecl("color"), stringDecl("mask_channel")});
    addType(table, "dissolve", 2, 2, {floatDecl("dissolve")});
    addType(table, "difference", 2, 2, {});
    addType(table, "turbulence", 0, 0, {stringDecl("channels")});
    addType(table, "channelswap", 1, 1,
            {stringDecl("swap_channel_red"), stringDecl("channel_list")});
    addType(table, "matchmove", 1, 1,
            {listDecl("translationlist", {"point"}),
             listDecl("rotationlist", {"pivot_point", "reference_point"}),
             listDecl("scalelist", {"reference_a_point", "reference_b_point"})});
    addType(table, "roto", 0, 1, {floatDecl("alpha"), floatDecl("spline_opacity"),
                                  listDecl("splines", {"name", "output"})});
    addType(table, "imageout", 1, 1, {stringDecl("file")});
    theTable = &table;
    // Made before the handler is registered, so that it is destroyed after
    // the handler has run; the handler runs before the table goes too.
    UTgetMsgPool();
    std::atexit(stopAtExit);
    return true;
}

} // namespace copreader

#endif
