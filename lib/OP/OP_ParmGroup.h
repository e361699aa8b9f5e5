#ifndef OP_ParmGroup_h
#define OP_ParmGroup_h

#include "PRM_ParmGroup.h"
#include "OP_Base.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>
#include <unordered_map>

class OP_Connections;
class OP_Operator;
class PRM_List;
class PRM_Parm;
class PRM_StaticList;
class OS_Stream;

// The parameter group of one or more nodes of one type. The first of the
// sharing nodes that is written carries the parameters; the others write a
// "clone" line naming it (the clone master).
class OP_ParmGroup : public PRM_ParmGroup
{
public:
    // The main list made from the operator's templates.
    explicit OP_ParmGroup(const OP_Operator *op);
    // A copy of the parameters, without owners.
    OP_ParmGroup(const OP_ParmGroup &other);
    ~OP_ParmGroup() override;

    static OP_ParmGroup *clone(const OP_ParmGroup &group);

    // Writes the parameters, or the clone line naming the node that carries
    // them. Written holds the nodes whose blocks have been started.
    virtual bool saveParms(const OP_SavedNodes &written, int indent, OS_Stream &os,
                           bool force, bool flag, bool copy);

    OP_Connections *getCloneMaster() const { return myCloneMaster; }

    // findByName, with the main list's own members found through an index:
    // nodes look their parameters up by name every time they cook.
    PRM_Base *findParm(const char *name);
    // The same, as a value parameter (null for any other class).
    PRM_Parm *findValueParm(const char *name)
    {
        if (const Indexed *hit = name ? recentHit(name) : nullptr)
            return hit->value;
        return findValueParmIndexed(name);
    }
    // The same, as a list parameter and as a static list (null for any
    // other class): cooks and flag refreshes read their lists by name.
    PRM_List *findListParm(const char *name);
    PRM_StaticList *findStaticListParm(const char *name);

private:
    struct Indexed
    {
        PRM_Base *parm;
        PRM_Parm *value;    // parm as a value parameter, or null
        PRM_List *list;     // parm as a list, or null
        PRM_StaticList *staticList; // parm as a static list, or null
        unsigned position;  // of its name in myIndexNames
    };
    // The index entry of a plain name, or null.
    const Indexed *findIndexed(const char *name);
    PRM_Parm *findValueParmIndexed(const char *name);
    template <typename T, T *Indexed::*Field>
    T *findAs(const char *name);
    static size_t slotOf(const char *name)
    {
        return (reinterpret_cast<uintptr_t>(name) >> 3) & (RECENT - 1);
    }
    // The hit kept for this text at its slot or the next one (the texts of
    // two files' callers often share a slot), or null.
    const Indexed *recentHit(const char *name) const
    {
        const size_t slot = slotOf(name);
        for (size_t i = slot; i < slot + 2; ++i)
        {
            const Recent &recent = myRecent[i & (RECENT - 1)];
            if (recent.asked == name && sameText(name, recent.name->c_str()))
                return recent.hit;
        }
        return nullptr;
    }
    static bool sameText(const char *a, const char *b) { return std::strcmp(a, b) == 0; }

    OP_Connections *myCloneMaster = nullptr;
    // The main list's members by name, first of a name only; made on first
    // use. The members of the main list never change.
    struct NameHash
    {
        size_t operator()(std::string_view s) const
        {
            size_t h = 14695981039346656037ull;
            for (unsigned char c : s)
                h = (h ^ c) * 1099511628211ull;
            return h;
        }
    };
    // The last hits by the address of the name asked for, each checked
    // against the name itself: callers ask with the same texts every time.
    struct Recent
    {
        const char *asked = nullptr;
        const std::string *name = nullptr;
        const Indexed *hit = nullptr;
    };
    std::vector<std::string> myIndexNames;
    std::unordered_map<std::string_view, Indexed, NameHash> myNameIndex;
    static const size_t RECENT = 16;
    Recent myRecent[RECENT];
    bool myIndexed = false;
};

#endif
