/*
 * Provides a node that holds a text remark and passes its input through, adding no processing of
 * its own.
 */
#include "COP_Comment.h"

#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"comment", "", ""},
    {"comment.comment", "", "Place to add remarks about the work flow"},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_Comment::COP_Comment(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
}

COP_Comment::~COP_Comment() = default;

// Returns the input's step directly instead of adding one to the list, so whatever input 0 gives,
// including null, is the result here.
EXEC_ProcessNode *
COP_Comment::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    return getInputOp(0, context, list);
}

OP_Operator *
COP_Comment::define()
{
    // The text is the node's only declared parameter, and cook never reads it, so editing the
    // remark cannot alter the step returned.
    PRM_DeclList list;
    list.append(PRM_Decl(PRM_TYPE_STRING, 12, PRM_Name("comment", "Comment"),
                         *COP_ParmStd::getEmptyStringDefault(), PRM_DeclRange(),
                         PRM_UI_BY_TYPE));
    return new OP_Operator("comment", "Comment", &list, theHelp, "COP_Comment", 1, 1, 1, 1, 0);
}

OP_Node *
COP_Comment::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Comment(name, parent, op);
}

void
COP_Comment::registerType()
{
    // The creator is made only if there is a table to receive it.
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Comment::create, &COP_Comment::define, nullptr));
}
