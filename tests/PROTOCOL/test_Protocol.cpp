// The protocol of the whole application: every module's handler tables,
// each linked in whole, as the page tests/OP/data/handlers.txt lists them
// (VONK_UPDATE_GOLDEN=1 writes it again).

#include "MSG_Handlers.h"
#include "MSG_SubTypeTable.h"
#include "PROTOCOL_Table.h"
#include "UT_ClassName.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>

namespace {

using Table = MSG_Handlers<void>;

// The families that have a row somewhere.
std::set<std::string>
familiesWithRows()
{
    std::set<std::string> families;
    for (const Table *table : Table::getAll())
        for (int i = 0; i < table->getNumRows(); ++i)
            families.insert(table->getRow(i).family->getTypeName());
    return families;
}

} // namespace

TEST(Protocol, ApplicationTablesMatchThePage)
{
    std::string page = PROTOCOLpagePath();
    std::string table = PROTOCOLmakeTable();
    if (std::getenv("VONK_UPDATE_GOLDEN"))
        std::ofstream(page, std::ios::binary) << table;
    EXPECT_EQ(table, PROTOCOLreadFile(page));

    // The toolkit's, the viewers' and the editors' families are in it, with
    // the node layer's.
    std::set<std::string> families = familiesWithRows();
    for (const char *family : {"ui_action", "iv_notify", "iv_action", "civ_notify", "ws_action",
                               "dock_action", "copui_action", "copui_notify", "si_notify",
                               "op_action", "op_notify", "pj_notify"})
        EXPECT_TRUE(families.count(family)) << family;
}

// Every code a row holds that text can make is made as the row's class (or
// one derived from it): no row of the application waits for a class its
// family never makes. The rows known to wait for one are listed; each must
// still be so, so that the list goes when they are mended.
TEST(Protocol, RowsTakeTheClassesTheFamiliesMake)
{
    // Owner, family and keyword.
    std::set<std::string> known;
    std::set<std::string> found;
    int checked = 0;
    for (const Table *table : Table::getAll())
        for (int i = 0; i < table->getNumRows(); ++i)
        {
            const Table::Row &row = table->getRow(i);
            for (int code : Table::getCodes(row))
            {
                const char *name = row.family->findName(code);
                const MSG_SubTypeTable::Entry *entry = name ? row.family->findEntry(name) : nullptr;
                if (!entry || !entry->maker)
                    continue;
                std::unique_ptr<MSG_Message> made(entry->maker(code));
                ++checked;
                if (row.accepts(*made))
                    continue;
                std::string where = table->getOwnerName() + " " + row.family->getTypeName() +
                                    " " + name;
                found.insert(where);
                EXPECT_TRUE(known.count(where)) << where << ": " << Table::getClassName(row)
                                                << " does not take " << className(made.get());
            }
        }
    EXPECT_GT(checked, 0);
    for (const std::string &where : known)
        EXPECT_TRUE(found.count(where)) << where << " takes its class now: take it off the list";
}
