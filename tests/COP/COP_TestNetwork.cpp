/*
 * Replaces several compositing node types with test filters that have small, known parameter sets,
 * and provides a project to read networks into and write them from as text. The types are put in
 * place before the project is made, and the project is destroyed before the base fixture shuts
 * down.
 */
#include "COP_TestNetwork.h"

#include "COP_Reader.h"
#include "COP_Table.h"
#include "FRD_Reader.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_StrStream.h"

namespace {

OP_Node *
createFilter(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_TestFilter(name, parent, op);
}

PRM_Decl
floatDecl(const char *name, float value)
{
    return PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name(name), PRM_DeclDefault(value),
                    PRM_DeclRange(), PRM_UI_BY_TYPE);
}

PRM_Decl
stringDecl(const char *name)
{
    return PRM_Decl(PRM_TYPE_STRING, 0, PRM_Name(name), PRM_DeclDefault(""), PRM_DeclRange(),
                    PRM_UI_BY_TYPE);
}

void
addType(OP_CreatorTable &table, const char *name, int minIn, int maxIn,
        const std::vector<PRM_Decl> &parms, OP_Creator::CreateFunc create = createFilter,
        unsigned flags = 0)
{
    PRM_DeclList templates;
    for (const PRM_Decl &decl : parms)
        templates.append(decl);
    (void)table;
    // The new creator takes over the type of this name. Equal minIn and maxIn, as for dissolve
    // with 2 and 2, fix the number of inputs.
    COPreplaceType(new OP_Creator(create,
                                  new OP_Operator(name, name, &templates, nullptr, "", minIn,
                                                  maxIn, 1, 1, flags),
                                  nullptr));
}

} // namespace

void
COP_ReaderFixture::SetUp()
{
    COP_Fixture::SetUp();
    OP_CreatorTable &t = *COP_Table::get();
    addType(t, "plate", 0, 4, {floatDecl("size", 10.0f), stringDecl("label")});
    addType(t, "color", 0, 0, {floatDecl("color", 0.0f), stringDecl("mask_channel")});
    addType(t, "dissolve", 2, 2, {floatDecl("dissolve", 0.5f)});
    addType(t, "difference", 2, 2, {});
    addType(t, "turbulence", 0, 0, {stringDecl("channels")});
    addType(t, "channelswap", 1, 1,
            {stringDecl("swap_channel_red"), stringDecl("swap_channel_green"),
             stringDecl("swap_channel_blue"), stringDecl("mask_channel")});
    addType(t, "imageout", 1, 1, {stringDecl("file")});
    resetProject();
}

void
COP_ReaderFixture::TearDown()
{
    myProject.reset();
    COP_Fixture::TearDown();
}

void
COP_ReaderFixture::resetProject()
{
    // Destroys the old project before the new one is built; a single reset(new ...) would build
    // the second 'proj' while the first still existed.
    myProject.reset();
    OP_Creator *creator = COP_Table::get()->find("group");
    myProject.reset(new COP_Network("proj", nullptr, creator->getOperator()));
}

bool
COP_ReaderFixture::read(const std::string &text, OP_Node *network)
{
    UT_StrStream stream;
    stream.setString(text.c_str());
    // Without a network given, the text is read into the fixture's project; write() chooses its
    // network the same way.
    COP_Reader reader(network ? network : myProject.get());
    return FRD_Reader::readSection(stream, &reader, nullptr, nullptr);
}

std::string
COP_ReaderFixture::write(OP_Node *network)
{
    OP_Node *net = network ? network : myProject.get();
    UT_StrStream os;
    OP_SavedNodes saved;
    // EXPECT lets the function go on after a failed save, so the caller still gets the text
    // written so far. The node tree comes first, then the marker line, then the GUI part.
    EXPECT_TRUE(net->saveTree(saved, 0, os, false));
    os << "%% Node GUI\n";
    EXPECT_TRUE(net->saveGUI(0, os));
    return os.getString() ? os.getString() : "";
}

OP_Node *
COP_ReaderFixture::node(const char *path)
{
    return myProject->findNodeByPath(path);
}
