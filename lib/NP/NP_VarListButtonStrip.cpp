#include "NP_VarListButtonStrip.h"

#include "OP_Node.h"
#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "SI_Icons.h"
#include "SI_Looks.h"
#include "np_LayerButton.h"

#include <string>

namespace {

const UT_CharString &
labelOf(const PRM_Decl &decl)
{
    return decl.getLabel().length() ? decl.getLabel() : decl.getName();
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
        addChild(new np_LayerButton(look, tag.c_str()));
    }
}
