/*
 * Builds the description of a node type and publishes the commands that create such nodes and the
 * entries of their lists. The constructor wraps the templates in an unnamed static list, adds the
 * help, registers the create command and then walks the declarations recursively for item
 * commands. What was registered is remembered in myCreateCommand and myItemCommands, and the
 * destructor unregisters just that. Without a command manager the description is still built, only
 * without commands.
 */
#include "OP_Operator.h"

#include "CMD_Command.h"
#include "CMD_Manager.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpMgr.h"

const char *const OP_Operator::theCreationContext = "Node Creation";
const char *const OP_Operator::theItemContext = "Node Creation/Sub Item Creation";

// The wrapping declaration: a static list around the templates.
static const unsigned theTemplateFlags = 39;

// Null templates become an empty list, so the wrapping declaration is built with a member list in
// either case.
static PRM_DeclList *
opCopyTemplates(const PRM_DeclList *templates)
{
    return templates ? new PRM_DeclList(*templates) : new PRM_DeclList;
}

OP_Operator::OP_Operator(const char *name, const char *label, const PRM_DeclList *templates,
                         const UT_PopupHelpEntry *help, const char *, int minInputs,
                         int maxInputs, int minOutputs, int maxOutputs, unsigned flags)
    : myName(name),
      myLabel(label),
      myMinInputs(minInputs),
      myMaxInputs(maxInputs),
      myMinOutputs(minOutputs),
      myMaxOutputs(maxOutputs),
      myTemplates(PRM_TYPE_STATIC_LIST, theTemplateFlags, PRM_Name(),
                  opCopyTemplates(templates), PRM_UI_BY_TYPE),
      myFlags(flags)
{
    if (help)
        if (UT_PopupHelpMgr *mgr = UT_PopupHelpMgr::get())
            mgr->addHelpTable(help);

    if (CMD_Manager *cmd = CMD_Manager::get())
    {
        // For the name "box" and the label "Box" this registers "Create Box" with the text
        // "op_action createnode box $CMD_CTRL_KEY $CMD_SHIFT_KEY".
        UT_CharString command("Create ");
        command.append(myLabel);
        UT_CharString text("op_action createnode ");
        text.append(myName);
        text.append(" $CMD_CTRL_KEY $CMD_SHIFT_KEY");
        // Only a command this operator registered is its own: one that
        // another operator holds under the same name stays that one's.
        if (cmd->registerCommand(command.buffer(), theCreationContext,
                                 CMD_Command::INTERP_MESSAGE, text.buffer(), false))
            myCreateCommand = cmd->findCommand(theCreationContext, command.buffer());
    }
    // The wrapping list is no item itself, hence false.
    registerItemCommands(myTemplates, myName, myLabel, false);
}

OP_Operator::~OP_Operator()
{
    if (CMD_Manager *cmd = CMD_Manager::get())
    {
        if (myCreateCommand)
        {
            // Copied first, because unregistering may do away with the command that holds the
            // name.
            UT_CharString name(myCreateCommand->getName());
            cmd->unregisterCommand(theCreationContext, name.buffer());
        }
        for (const std::string &name : myItemCommands)
            cmd->unregisterCommand(theItemContext, name.c_str());
    }
    myCreateCommand = nullptr;
    myItemCommands.clear();
}

const PRM_DeclList *
OP_Operator::getTemplateList() const
{
    return myTemplates.getMembers();
}

// Walks depth first, with path and title growing at each level. For an operator "box" labelled
// "Box", a variable list "pts" labelled "Points" with an entry "pt" labelled "Point" gives the
// command "Create Box Points Point" and the text "op_action createitem box.pts.pt".
void
OP_Operator::registerItemCommands(const PRM_Decl &decl, const UT_CharString &name,
                                  const UT_CharString &label, bool registerThis)
{
    const PRM_DeclList *members = decl.getMembers();
    bool hasChildren = members && members->entries() > 0;
    if (!hasChildren && !registerThis)
        return;

    UT_CharString path(name);
    if (!decl.getName().isEmpty())
    {
        path.append('.');
        path.append(decl.getName());
    }
    UT_CharString title(label);
    const UT_CharString &own = decl.getLabel().isEmpty() ? decl.getName() : decl.getLabel();
    // Labels are joined by single blanks; a declaration without a name of
    // its own (the wrapping list) adds none.
    if (!own.isEmpty())
    {
        if (!title.isEmpty())
            title.append(' ');
        title.append(own);
    }

    if (registerThis)
        if (CMD_Manager *cmd = CMD_Manager::get())
        {
            UT_CharString command("Create ");
            command.append(title);
            UT_CharString text("op_action createitem ");
            text.append(path);
            if (cmd->registerCommand(command.buffer(), theItemContext, "Node Parameter Edit",
                                     CMD_Command::INTERP_MESSAGE, text.buffer(), true) &&
                cmd->findCommand(theItemContext, command.buffer()))
                myItemCommands.push_back(command.buffer());
        }

    if (!hasChildren)
        return;
    // Only direct members of a variable list are items. A static group inside an item passes false
    // on, yet variable lists deeper down are still reached.
    bool inList = decl.getBaseType() == PRM_TYPE_VAR_LIST ||
                  decl.getBaseType() == PRM_TYPE_NAMED_VAR_LIST;
    for (int i = 0; i < members->entries(); ++i)
        registerItemCommands((*members)(i), path, title, inList);
}
