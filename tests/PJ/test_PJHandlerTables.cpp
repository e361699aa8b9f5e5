// The handler tables of the node layer and the projects: their protocol
// table against the application's page (tests/OP/data/handlers.txt), their
// rows against the classes the family tables make, and a message built with
// the wrong class for its code.

#include "COP_Network.h"
#include "COP_Retime.h"
#include "MSG_Handlers.h"
#include "MSG_SubTypeTable.h"
#include "OP_Action.h"
#include "OP_Node.h"
#include "PJ_Project.h"
#include "PJ_TestSupport.h"
#include "PROTOCOL_Table.h"
#include "UT_ClassName.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

using Table = MSG_Handlers<void>;

// A page's lines by their head ("family keyword: made"), each with its
// handling classes in order; the comment lines by themselves.
struct Page
{
    std::map<std::string, std::vector<std::string>> lines;
    std::set<std::string> comments;
};

Page
readPage(const std::string &text)
{
    Page page;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
    {
        if (line.compare(0, 2, "# ") == 0)
        {
            page.comments.insert(line);
            continue;
        }
        size_t colon = line.rfind(':');
        std::vector<std::string> &handlers = page.lines[line.substr(0, colon)];
        std::istringstream words(line.substr(colon + 1));
        for (std::string word; words >> word;)
            handlers.push_back(word.back() == ',' ? word.substr(0, word.size() - 1) : word);
    }
    return page;
}

// True when every entry of part is in whole, in the same order.
bool
inOrder(const std::vector<std::string> &part, const std::vector<std::string> &whole)
{
    size_t at = 0;
    for (const std::string &p : part)
    {
        while (at < whole.size() && whole[at] != p)
            ++at;
        if (at++ >= whole.size())
            return false;
    }
    return true;
}

class PJHandlerTables : public PJ_Fixture
{
};

} // namespace

// The page is the whole application's (test_PROTOCOL writes it); the node
// layer's tables, all this program holds, are in it: every line of theirs
// is a line of the page, their classes in the page's order among the
// application's.
TEST_F(PJHandlerTables, ProtocolTableIsInThePage)
{
    // The retime node is linked only into the retimer: named here, its
    // table is in this program too.
    OP_Node *(*volatile retime)(const char *, OP_Node *, OP_Operator *) = &COP_Retime::create;
    ASSERT_NE(retime, nullptr);
    Page page = readPage(PROTOCOLreadFile(PROTOCOLpagePath()));
    Page ours = readPage(PROTOCOLmakeTable());
    ASSERT_FALSE(ours.lines.empty());
    for (const std::string &comment : ours.comments)
        EXPECT_TRUE(page.comments.count(comment)) << comment;
    for (const auto &line : ours.lines)
    {
        auto it = page.lines.find(line.first);
        if (it == page.lines.end())
        {
            // A code only rows name shows the class of the first row that
            // takes it, which may be another in the application.
            std::string head = line.first.substr(0, line.first.rfind(": "));
            it = page.lines.lower_bound(head + ": (");
            if (it == page.lines.end() || it->first.compare(0, head.size() + 3, head + ": ("))
            {
                ADD_FAILURE() << "not in the page: " << line.first;
                continue;
            }
        }
        EXPECT_TRUE(inOrder(line.second, it->second)) << line.first;
    }
}

// Every code a row holds that text can make is made as the row's class, and
// every keyword that changes or answers something at a node or a group in
// the recorded effects has a row.
TEST_F(PJHandlerTables, RowsMatchTheFamilyTables)
{
    std::set<std::pair<std::string, std::string>> held;
    for (const Table *table : Table::getAll())
        for (int i = 0; i < table->getNumRows(); ++i)
        {
            const Table::Row &row = table->getRow(i);
            for (int code : Table::getCodes(row))
            {
                const char *name = row.family->findName(code);
                const MSG_SubTypeTable::Entry *entry = name ? row.family->findEntry(name) : nullptr;
                if (name)
                    held.insert({row.family->getTypeName(), name});
                if (!entry || !entry->maker)
                    continue;
                std::unique_ptr<MSG_Message> made(entry->maker(code));
                EXPECT_TRUE(row.accepts(*made))
                    << table->getOwnerName() << " " << row.family->getTypeName() << " " << name
                    << ": " << Table::getClassName(row) << " does not take "
                    << className(made.get());
            }
        }

    std::istringstream effects(PROTOCOLreadFile(std::string(VONK_TEST_DATA_DIR) + "/message_effects.txt"));
    std::string family, keyword, where;
    int checked = 0;
    for (std::string line; std::getline(effects, line);)
    {
        if (line.compare(0, 3, "== ") == 0)
        {
            std::istringstream words(line.substr(3));
            words >> family >> keyword;
            continue;
        }
        if (line.compare(0, 6, "-- to ") == 0)
        {
            where = line.substr(6);
            continue;
        }
        bool effect = line.compare(0, 6, "note: ") == 0 || line.compare(0, 7, "reply: ") == 0 ||
                      line.compare(0, 8, "project:") == 0 || line.compare(0, 5, "undo:") == 0;
        if (effect && where != "project" && family != "(code)" && family.compare(0, 3, "pj_") &&
            family.compare(0, 5, "pref_"))
        {
            ++checked;
            EXPECT_TRUE(held.count({family, keyword})) << family << " " << keyword;
        }
    }
    EXPECT_GT(checked, 0);
}

// A request built in code with a class its code does not take.
TEST_F(PJHandlerTables, WrongClassForTheCode)
{
    PJ_Project *p = project(newProject());
    COP_Network *group = p->getNetwork();
    OP_Node *child = group->createChild("plate", "plate1");
    ASSERT_NE(child, nullptr);
    OP_Action wrong(group->getAddress(), OP_ACTION_DELETE);
#ifdef NDEBUG
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);
    EXPECT_EQ(group->handleMessage(&wrong), nullptr);
    UT_ErrorMgr::get()->popErrorList();
    EXPECT_EQ(errors.getNumErrors(), 0);
    EXPECT_EQ(group->findChild("plate1"), child);
#else
    EXPECT_DEATH((dup2(2, 1), group->handleMessage(&wrong)),
                 "family \"op_action\" keyword \"delete\" is a OP_Action, its handler takes a "
                 "OP_ActionTarget");
#endif
}
