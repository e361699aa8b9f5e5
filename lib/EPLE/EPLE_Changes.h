#ifndef EPLE_Changes_h
#define EPLE_Changes_h

#include "MSG_Address.h"
#include "PRM_Decl.h"
#include "PRM_Id.h"

#include <memory>
#include <string>
#include <vector>

class COPUI_Request;
class OP_Node;

// The node actions that turn a group's extra parameters into the editor's
// list: deletions, creations, moves, renames and modifications, in that
// order, inside one undo bloc.
class EPLE_Changes
{
public:
    // One extra parameter, existing or wanted.
    struct Entry
    {
        std::string name;
        bool existing = false;  // stands for the group's parameter parm
        bool spare = false;     // the existing parameter is a spare one
        PRM_Id parm;
        std::shared_ptr<PRM_Decl> decl;  // a spare's declaration
        MSG_Address source;              // an import's node and parameter
        PRM_Id sourceParm;
        bool hasSource = false;

        // The same existing parameter; else equal declarations and names;
        // else the same source node and parameter.
        bool operator==(const Entry &other) const;
        bool operator!=(const Entry &other) const { return !(*this == other); }
    };

    // The group's extra parameters in order, with their declarations for
    // spares; none for a node without extra parameters.
    static std::vector<Entry> currentOf(OP_Node *group);

    // Posts from sender to target the bloc and the actions that turn the
    // current list into the wanted one.
    static void post(COPUI_Request &request, const MSG_Address &sender,
                     const MSG_Address &target, std::vector<Entry> current,
                     const std::vector<Entry> &wanted);
};

#endif
