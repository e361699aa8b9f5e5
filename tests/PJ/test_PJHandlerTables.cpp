// The handler tables of every class: the protocol table made from them
// (tests/OP/data/handlers.txt; VONK_UPDATE_GOLDEN=1 writes it again), their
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
#include "UT_ClassName.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

using Table = MSG_Handlers<void>;

// Where a class stands on a message's way down: image node types first,
// then the layers in order, then everything else.
int
chainRank(const std::string &name)
{
    static const char *const layers[] = {"COP_Network", "COP_Node",        "OP_Node",
                                         "OP_Exec",     "OP_Parameters",   "OP_Connections",
                                         "OP_Base"};
    for (int i = 0; i < int(std::size(layers)); ++i)
        if (name == layers[i])
            return i + 1;
    return name.compare(0, 4, "COP_") == 0 ? 0 : 100;
}

std::string
madeClass(const MSG_SubTypeTable::Entry *entry)
{
    if (!entry || !entry->maker)
        return "-";
    std::unique_ptr<MSG_Message> made(entry->maker(entry->code));
    return className(made.get());
}

// One line per family and keyword (and per code without a keyword that a
// row names): the class text makes, then the classes whose table handles
// it in chain order; "+" marks a row after which the message goes on.
std::string
protocolTable()
{
    std::map<std::string, const MSG_SubTypeTable *> families;
    for (const Table *table : Table::getAll())
        for (int i = 0; i < table->getNumRows(); ++i)
            families[table->getRow(i).family->getTypeName()] = table->getRow(i).family;

    std::string out = "# family keyword: class made from text (or, for code only, the class "
                      "the first row takes): handling classes in chain order (+: the message "
                      "goes on; ?: goes on unless the member handles it)\n";
    std::set<std::string> fallbacks;
    for (const Table *table : Table::getAll())
        if (table->hasFallback())
            fallbacks.insert(table->getOwnerName());
    for (const std::string &owner : fallbacks)
        out += "# " + owner + " hands what its rows leave to its fallback\n";
    for (const auto &f : families)
    {
        const MSG_SubTypeTable &family = *f.second;
        std::set<int> codes;
        for (int i = 0; i < family.getNumEntries(); ++i)
            codes.insert(family.getEntry(i).code);
        for (const Table *table : Table::getAll())
            for (int i = 0; i < table->getNumRows(); ++i)
            {
                const Table::Row &row = table->getRow(i);
                // A code without a keyword is listed when a row names it alone.
                if (row.family == &family && row.first == row.last)
                    codes.insert(row.first);
            }
        std::vector<std::pair<int, int>> order; // (table position, code)
        for (int code : codes)
        {
            int at = family.getNumEntries();
            for (int i = 0; i < family.getNumEntries(); ++i)
                if (family.getEntry(i).code == code)
                    at = i;
            order.push_back({at, code});
        }
        std::sort(order.begin(), order.end());
        for (const auto &o : order)
        {
            int code = o.second;
            const char *name = family.findName(code);
            const MSG_SubTypeTable::Entry *entry = name ? family.findEntry(name) : nullptr;
            std::vector<std::pair<int, std::string>> handlers;
            std::vector<std::pair<int, std::string>> taken;
            for (const Table *table : Table::getAll())
                if (const Table::Row *row = table->findRow(&family, code))
                {
                    std::string owner = table->getOwnerName();
                    handlers.push_back(
                        {chainRank(owner), owner + (row->thenBase ? "+" : row->decides ? "?" : "")});
                    taken.push_back({chainRank(owner), Table::getClassName(*row)});
                }
            std::sort(handlers.begin(), handlers.end());
            std::sort(taken.begin(), taken.end());
            std::string made = madeClass(entry);
            if (made == "-" && !taken.empty())
                made = "(" + taken.front().second + ")";
            out += std::string(family.getTypeName()) + " " +
                   (name ? name : "(code " + std::to_string(code) + ")") + ": " + made + ":";
            for (size_t i = 0; i < handlers.size(); ++i)
                out += (i ? ", " : " ") + handlers[i].second;
            out += "\n";
        }
    }
    return out;
}

std::string
readAll(const std::string &file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream data;
    data << in.rdbuf();
    return data.str();
}

class PJHandlerTables : public PJ_Fixture
{
};

} // namespace

TEST_F(PJHandlerTables, ProtocolTableMatchesItsPage)
{
    // The retime node is linked only into the retimer: named here, its
    // table is in this program too.
    OP_Node *(*volatile retime)(const char *, OP_Node *, OP_Operator *) = &COP_Retime::create;
    ASSERT_NE(retime, nullptr);
    std::string golden = std::string(VONK_TEST_DATA_DIR) + "/../../OP/data/handlers.txt";
    std::string table = protocolTable();
    if (std::getenv("VONK_UPDATE_GOLDEN"))
        std::ofstream(golden, std::ios::binary) << table;
    EXPECT_EQ(table, readAll(golden));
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
            for (int code = row.first; code <= row.last; ++code)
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

    std::istringstream effects(readAll(std::string(VONK_TEST_DATA_DIR) + "/message_effects.txt"));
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
