// OP_Node: the files a node reads, from the file parameters of its type.

#include "OP_Node.h"

#include "OP_Operator.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_CharString.h"

#include <string>
#include <vector>

namespace
{

// Whether a group of that user type holds the name and file manager of a
// file that its node reads.
bool
isReadFileGroup(const PRM_Decl &decl)
{
    if (decl.getBaseType() != PRM_TYPE_STATIC_LIST)
        return false;
    const int type = decl.getUserType();
    return type == PRM_UI_FILE_PATH || type == PRM_UI_IMAGE_IN_FILE ||
           type == PRM_UI_PROJECT_FILE;
}

// The dotted names of the read file groups among the declarations, inside
// groups too.
void
findReadFileGroups(const PRM_DeclList &list, const std::string &prefix,
                   std::vector<std::string> &groups)
{
    for (int i = 0; i < list.entries(); ++i)
    {
        const PRM_Decl &decl = list(i);
        const char *name = decl.getName().buffer();
        if (!name || !*name)
            continue;
        const std::string path = prefix.empty() ? std::string(name) : prefix + "." + name;
        if (isReadFileGroup(decl))
            groups.push_back(path);
        else if (decl.getBaseType() == PRM_TYPE_STATIC_LIST && decl.getMembers())
            findReadFileGroups(*decl.getMembers(), path, groups);
    }
}

} // namespace

void
OP_Node::getReadFiles(const UT_Frame &frame, std::vector<ReadFile> &files) const
{
    const OP_Operator *op = getOperator();
    const PRM_DeclList *templates = op ? op->getTemplateList() : nullptr;
    if (!templates)
        return;
    std::vector<std::string> groups;
    findReadFileGroups(*templates, std::string(), groups);
    for (const std::string &group : groups)
    {
        ReadFile file;
        if (evalString((group + ".file_id").c_str(), file.id, frame) && !file.id.isEmpty() &&
            evalString((group + ".file_mgr").c_str(), file.manager, frame) &&
            !file.manager.isEmpty())
            files.push_back(file);
    }
}
