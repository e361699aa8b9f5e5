#ifndef test_ParmLoader_h
#define test_ParmLoader_h

// Loads node-block text back into a parameter group through the
// project-file grammar, the way the node reader does: each path component
// is found below the one before it (from the group's top), each value goes
// to the parameter's load, and spare and import statements are kept.

#include "test_ParmOwner.h"

#include "PRM_LoadFixups.h"
#include "PRM_StaticList.h"

#include <string>
#include <vector>

namespace prmtest
{

class GroupLoader : public LineReader
{
public:
    explicit GroupLoader(PRM_ParmGroup &group) : myGroup(group) {}

    void beginParm(const char *component) override
    {
        PRM_Base *found = nullptr;
        if (myStack.empty())
            found = myGroup.findByName(component);
        else if (myStack.back())
            found = myStack.back()->findChild(component);
        if (!found)
            missing.push_back(component);
        myStack.push_back(found);
    }
    void endParm() override
    {
        if (!myStack.empty())
            myStack.pop_back();
    }
    void setParmValue(const FRD_Value &value) override
    {
        myValueSet = true;
        if (!myStack.empty() && myStack.back() && !myStack.back()->load(value, &fixups))
            failed.push_back(pathOf(myStack.back()));
    }
    // Flag words set and clear their flags; a value read without
    // "!user_set" was the user's.
    void setParmFlags(const FRD_Value &flags) override
    {
        PRM_Base *parm = myStack.empty() ? nullptr : myStack.back();
        bool userSet = myValueSet;
        myValueSet = false;
        if (!parm || flags.getNumChildren() != 3)
            return;
        for (int list = 0; list < 2; ++list)
            for (int i = 0; i < flags.getChild(list).getNumChildren(); ++i)
            {
                unsigned flag;
                if (!PRM_Base::getFlagValue(flags.getChild(list).getChild(i).getCText(), flag))
                    continue;
                if (flag == PRM_Base::FLAG_USER_SET && list == 1)
                    userSet = false;
                parm->setFlag(flag, list == 0);
            }
        if (userSet)
            parm->setFlag(PRM_Base::FLAG_USER_SET, true);
    }
    void addSpareParm(const char *type, const char *name) override
    {
        statements.push_back(std::string("spare ") + type + " " + name);
    }
    void importParm(const char *node, const char *parm, const char *name) override
    {
        statements.push_back(std::string("import ") + node + " " + parm + " " + name);
    }

    PRM_LoadFixups fixups;
    std::vector<std::string> missing;
    std::vector<std::string> failed;
    std::vector<std::string> statements;

private:
    PRM_ParmGroup &myGroup;
    std::vector<PRM_Base *> myStack;
    bool myValueSet = false;
};

// Parses the body of one node block into the group; the parse result.
inline int
loadInto(GroupLoader &loader, const std::string &body)
{
    std::string text = "version 2.2 \"01-May-2002\";\nn = t() {\n" + body + "}\n";
    UT_StrStream stream;
    stream.setData(text.data(), int64_t(text.size()));
    FRD_VonkScanner scanner;
    scanner.setStream(&stream);
    scanner.setSectionMarker("%% Nodes\n");
    scanner.setNodeReader(&loader);
    loader.setScanner(&scanner);
    int result = FRDparse(scanner);
    loader.setScanner(nullptr);
    return result;
}

} // namespace prmtest

#endif
