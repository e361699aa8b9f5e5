#include "NP_VarListButtonStrip.h"

#include "CMD_Command.h"
#include "CMD_Manager.h"
#include "OP_Node.h"
#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "SI_Icons.h"
#include "SI_Looks.h"
#include "np_LayerButton.h"

#include <cstring>
#include <string>

namespace {

const UT_CharString &
labelOf(const PRM_Decl &decl)
{
    return decl.getLabel().length() ? decl.getLabel() : decl.getName();
}

// The node type's registered command that creates an item of the kind in
// the list: its text is "op_action createitem <node type><sep><list
// path><sep><kind>", read as the list's widget reads it.
CMD_Command *
createCommand(OP_Node *node, PRM_Base *list, const char *kind)
{
    CMD_Manager *commands = CMD_Manager::get();
    OP_Operator *op = node->getOperator();
    if (!commands || !op || !kind)
        return nullptr;
    const std::string type = op->getName().buffer() ? op->getName().buffer() : "";
    UT_CharString pathText;
    list->getFullPath(pathText);
    std::string path = pathText.buffer() ? pathText.buffer() : "";
    // The node's own list has no name: the path starts after it.
    path.erase(0, path.find_first_not_of('.'));
    const std::string head = "op_action createitem ";
    for (const std::string &name : op->getItemCommands())
    {
        CMD_Command *command = commands->findCommand(OP_Operator::theItemContext, name.c_str());
        const std::string text =
            command && command->getCommandText() ? command->getCommandText() : "";
        if (text.compare(0, head.size(), head) != 0)
            continue;
        const std::string item = text.substr(head.size());
            if (item.size() == type.size() + path.size() + 2 + strlen(kind) &&
            item.compare(0, type.size(), type) == 0 &&
            item.compare(type.size() + 1, path.size(), path) == 0 &&
            item.compare(type.size() + path.size() + 2, std::string::npos, kind) == 0)
            return command;
    }
    return nullptr;
}

} // namespace

NP_VarListButtonStrip::NP_VarListButtonStrip(OP_Node *node, PRM_Base *list)
    : SI_ButtonStrip(0, nullptr, 6, false), myNode(node), myList(list)
{
    rebuild();
}

NP_VarListButtonStrip::~NP_VarListButtonStrip() = default;

void
NP_VarListButtonStrip::setList(OP_Node *node, PRM_Base *list)
{
    myNode = node;
    myList = list;
    rebuild();
}

void
NP_VarListButtonStrip::getIconSet(UT_CharString &out, OP_Node *node, PRM_Base *list,
                                  const char *itemLabel)
{
    std::string set = node && node->getOperator() ? node->getOperator()->getLabel().buffer()
                                                  : "";
    // The enclosing lists from the outermost, by label (name without one).
    std::string path;
    for (PRM_Base *level = list; level && level->getDecl(); level = level->getParent())
    {
        if (!level->getParent())
            break;  // the node's root list has no place in the path
        const std::string part = labelOf(*level->getDecl()).buffer()
                                     ? labelOf(*level->getDecl()).buffer()
                                     : "";
        path = path.empty() ? part : part + "/" + path;
    }
    set += "/" + path + "/" + (itemLabel ? itemLabel : "");
    out = set.c_str();
}

void
NP_VarListButtonStrip::rebuild()
{
    setEnabled(myNode && myList);
    if (getNumChildren() > 0 || !myNode || !myList || !myList->getDecl() ||
        !myList->getDecl()->getMembers())
        return;
    const PRM_DeclList &kinds = *myList->getDecl()->getMembers();
    SI_Looks *looks = SI_Looks::get();
    SI_Icons *icons = SI_Icons::get();
    for (int i = 0; i < kinds.entries(); ++i)
    {
        const char *label = labelOf(kinds(i)).buffer() ? labelOf(kinds(i)).buffer() : "";
        UT_CharString set;
        getIconSet(set, myNode, myList, label);
        LO_Look *look = nullptr;
        if (looks && icons && icons->hasIcon(set))
            look = looks->createIconLook(8, set.buffer());
        if (!look && looks)
            look = looks->createTextLook(8, label, 1);
        const std::string tag = std::string("Add ") + label + " layer";
        auto *button = new np_LayerButton(look, tag.c_str());
        // A press runs the kind's creation command, which the list's widget
        // turns into a request for a new layer.
        button->setCommand(createCommand(myNode, myList, kinds(i).getName().buffer()));
        addChild(button);
    }
}
