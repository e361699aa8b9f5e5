// The extra-parameter editor's names and the node actions its OK sends:
// a table of current and wanted lists with the sub-types of the requests.

#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "EPLE_Changes.h"
#include "EPLE_State.h"
#include "OP_Action.h"
#include "PRM_Decl.h"
#include "UI_Value.h"
#include "UT_CharString.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks how a wanted parameter list is turned into requests, and how parameter names are kept
// apart. The helpers build entries by hand, a table pairs a current list with a wanted one, and a
// recorder catches what EPLE_Changes::post() sends for each pair, so no real node is needed. The
// naming test works on EPLE_State alone.
typedef EPLE_Changes::Entry Entry;

Entry
existing(const char *name, uint32_t id, bool spare)
{
    Entry e;
    e.name = name;
    e.existing = true;
    e.spare = spare;
    e.parm = PRM_Id(id);
    // Only a spare carries a declaration of its own; an import is left without one.
    if (spare)
    {
        e.decl = std::make_shared<PRM_Decl>();
        e.decl->setName(name);
    }
    return e;
}

Entry
newSpare(const char *name)
{
    Entry e;
    e.name = name;
    e.decl = std::make_shared<PRM_Decl>();
    e.decl->setName(name);
    return e;
}

// Unlike a new spare, it has no declaration and names the node and parameter it comes from.
Entry
newImport(const char *name, uint32_t node, uint32_t parm)
{
    Entry e;
    e.name = name;
    e.hasSource = true;
    e.source = MSG_Address(node);
    e.sourceParm = PRM_Id(parm);
    return e;
}

struct DiffCase
{
    const char *what;
    std::vector<Entry> current;
    std::vector<Entry> wanted;
    std::vector<int> sent;  // sub-types between beginbloc and endbloc
};

TEST(EPLEChanges, SendsTheSmallestSetOfActionsInOneBloc)
{
    const Entry a = existing("a", 1, true);
    const Entry b = existing("b", 2, true);
    const Entry c = existing("c", 3, false);
    // The copy keeps the parameter id and shares the declaration of "a"; only the entry's name
    // differs, so a rename is expected and no new declaration.
    Entry renamed = a;
    renamed.name = "z";
    Entry retyped = b;
    // A fresh declaration replaces the pointer in the copy, which leaves the one held by "b"
    // untouched.
    retyped.decl = std::make_shared<PRM_Decl>(PRM_TYPE_INT, 0u, 0);
    // In the last case "c" is dropped, "n" is created and then moved to the front, "a" becomes "z"
    // and "b" gets a new declaration: five actions in that order.
    const std::vector<DiffCase> cases = {
        {"unchanged", {a, b, c}, {a, b, c}, {}},
        {"two new spares", {a}, {a, newSpare("Spare_Parameter"), newSpare("Spare_Parameter1")},
         {OP_ACTION_CREATE_SPARE_PARM, OP_ACTION_CREATE_SPARE_PARM}},
        {"a reorder is one move", {a, b, c}, {b, a, c}, {OP_ACTION_MOVE_EXTRA_PARM}},
        {"an import dropped", {a, c}, {a}, {OP_ACTION_UNIMPORT_PARM}},
        {"a spare dropped", {a, b}, {b}, {OP_ACTION_DELETE_SPARE_PARM}},
        {"an import added first", {a}, {newImport("i", 7, 9), a},
         {OP_ACTION_IMPORT_PARM, OP_ACTION_MOVE_EXTRA_PARM}},
        {"a rename", {a, b}, {renamed, b}, {OP_ACTION_RENAME_EXTRA_PARM}},
        {"a new declaration", {a, b}, {a, retyped}, {OP_ACTION_MODIFY_SPARE_PARM}},
        {"everything at once", {a, b, c}, {newSpare("n"), renamed, retyped},
         {OP_ACTION_UNIMPORT_PARM, OP_ACTION_CREATE_SPARE_PARM, OP_ACTION_MOVE_EXTRA_PARM,
          OP_ACTION_RENAME_EXTRA_PARM, OP_ACTION_MODIFY_SPARE_PARM}},
    };
    const MSG_Address sender(11), target(12);
    for (const DiffCase &c : cases)
    {
        SCOPED_TRACE(c.what);
        COPUI_RequestRecorder recorder;
        COPUI_Request::setRecorder(&recorder);
        COPUI_Request request(sender);
        EPLE_Changes::post(request, sender, target, c.current, c.wanted);
        COPUI_Request::setRecorder(nullptr);
        const auto &entries = recorder.getEntries();
        // The two extra entries open and close the bloc, and are sent even when nothing changed.
        // Stopping on a wrong count keeps the indexing below in range.
        ASSERT_EQ(entries.size(), c.sent.size() + 2);
        EXPECT_EQ(entries.front().subType, int(OP_ACTION_BEGIN_BLOC));
        EXPECT_EQ(entries.back().subType, int(OP_ACTION_END_BLOC));
        for (size_t i = 0; i < c.sent.size(); ++i)
        {
            EXPECT_EQ(entries[i + 1].subType, c.sent[i]) << i;
            EXPECT_EQ(entries[i + 1].blocDepth, 1) << i;
            EXPECT_EQ(entries[i + 1].target, target);
        }
    }
}

TEST(EPLEState, NamesAreMadeUniqueIdentifiers)
{
    EPLE_State state;
    UI_Value first("Spare_Parameter");
    state.addName(&first);
    // The space becomes an underscore, which makes the text equal to the first name, so a 1 is
    // appended.
    UT_CharString text("Spare Parameter");
    EXPECT_TRUE(state.makeUnique(text));
    EXPECT_STREQ(text.buffer(), "Spare_Parameter1");
    UI_Value second("Spare_Parameter1");
    state.addName(&second);
    // A name is no clash with itself; renaming onto another one is.
    EXPECT_FALSE(state.makeNameUnique(&second));
    second.setString("Spare_Parameter");
    EXPECT_TRUE(state.makeNameUnique(&second));
    EXPECT_STREQ(second.getString(), "Spare_Parameter1");
    UT_CharString free("gain");
    EXPECT_FALSE(state.makeUnique(free));
    // Once the first value is taken out its name is free again, although "Spare_Parameter1" is
    // still registered.
    state.removeName(&first);
    UT_CharString again("Spare_Parameter");
    EXPECT_FALSE(state.makeUnique(again));
    // The values are locals passed by address, so both are taken out while they still exist.
    state.removeName(&second);
}

} // namespace
