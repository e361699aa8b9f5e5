/*
 * Turns the handler tables that MSG_Handlers lists into one text, and reads the stored page that
 * text is compared with. makeTable gathers the families the rows name, writes the # lines for
 * fallbacks and family ends, then one line per code of each family. Families and # lines come out
 * sorted, whatever order getAll lists the tables in, while codes follow their family's own entry
 * order. chainRank orders the classes on a line.
 */
#include "PROTOCOL_Table.h"

#include "MSG_Handlers.h"
#include "MSG_SubTypeTable.h"
#include "UT_ClassName.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

namespace {

using Table = MSG_Handlers<void>;

// Where a class stands on a message's way down: image node types first,
// then the layers in order, then everything else.
int
chainRank(const std::string &name)
{
    // The index gives the rank, so the order here is the order on the page: COP_Network is 1,
    // OP_Base is 7.
    static const char *const layers[] = {"COP_Network", "COP_Node",        "OP_Node",
                                         "OP_Exec",     "OP_Parameters",   "OP_Connections",
                                         "OP_Base"};
    for (int i = 0; i < int(std::size(layers)); ++i)
        if (name == layers[i])
            return i + 1;
    // COP_Network and COP_Node share this prefix, so the layers must be looked up first or both
    // would rank 0.
    return name.compare(0, 4, "COP_") == 0 ? 0 : 100;
}

// Builds a real message with the entry's maker and reads its class name. makeTable tests for the
// "-" to know that text makes nothing here.
std::string
madeClass(const MSG_SubTypeTable::Entry *entry)
{
    if (!entry || !entry->maker)
        return "-";
    std::unique_ptr<MSG_Message> made(entry->maker(entry->code));
    return className(made.get());
}

std::string
makeTable()
{
    // Keyed by name, not by pointer, so the order holds from run to run. A family that no row
    // names is left out.
    std::map<std::string, const MSG_SubTypeTable *> families;
    for (const Table *table : Table::getAll())
        for (int i = 0; i < table->getNumRows(); ++i)
            families[table->getRow(i).family->getTypeName()] = table->getRow(i).family;

    std::string out = "# family keyword: class made from text (or, for code only, the class "
                      "the first row takes, | another a row of its name for another action "
                      "takes): handling classes in chain order (+: the message "
                      "goes on; ?: goes on unless the member handles it)\n";
    std::set<std::string> fallbacks;
    for (const Table *table : Table::getAll())
        if (table->hasFallback())
            fallbacks.insert(table->getOwnerName());
    for (const std::string &owner : fallbacks)
        out += "# " + owner + " hands what its rows leave to its fallback\n";
    // The classes that end a family on purpose: every code of it their
    // rows before leave, those added later too, stops there.
    std::set<std::string> ends;
    // The whole line is the key: two rows that end a family alike give one line, but one with a
    // member and one without give two.
    for (const Table *table : Table::getAll())
        for (int i = 0; i < table->getNumRows(); ++i)
            if (table->getRow(i).ends)
                ends.insert(table->getOwnerName() + " ends " +
                            table->getRow(i).family->getTypeName() +
                            (Table::runsMember(table->getRow(i))
                                 ? " (its member is told first)"
                                 : ""));
    for (const std::string &line : ends)
        out += "# " + line + "\n";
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
            // A code without an entry keeps this position, one past the last: with 3 entries it
            // sorts at 3, behind positions 0 to 2.
            int at = family.getNumEntries();
            for (int i = 0; i < family.getNumEntries(); ++i)
                if (family.getEntry(i).code == code)
                    at = i;
            order.push_back({at, code});
        }
        // Equal positions fall back to the code, so codes without an entry end up in rising order.
        std::sort(order.begin(), order.end());
        for (const auto &o : order)
        {
            int code = o.second;
            const char *name = family.findName(code);
            const MSG_SubTypeTable::Entry *entry = name ? family.findEntry(name) : nullptr;
            std::vector<std::pair<int, std::string>> handlers;
            std::vector<std::pair<int, std::string>> taken;
            std::vector<std::string> alternates;
            for (const Table *table : Table::getAll())
                if (const Table::Row *row = table->findRow(&family, code))
                {
                    std::string owner = table->getOwnerName();
                    // thenBase wins over decides, so a row with both is marked +.
                    handlers.push_back(
                        {chainRank(owner), owner + (row->thenBase ? "+" : row->decides ? "?" : "")});
                    // A row without a member takes any class.
                    if (Table::runsMember(*row))
                        taken.push_back({chainRank(owner), Table::getClassName(*row)});
                    // A value name may have a row for each action of it (a
                    // set and a toggle), the one of the action's class run.
                    for (int i = 0; i < table->getNumRows(); ++i)
                    {
                        const Table::Row &other = table->getRow(i);
                        if (&other != row && other.holds(&family, code) &&
                            other.messageClass != row->messageClass && Table::runsMember(other))
                            alternates.push_back(Table::getClassName(other));
                    }
                }
            // Sorted by rank, then by name, so the front of taken comes from the class earliest in
            // the chain whose row runs a member.
            std::sort(handlers.begin(), handlers.end());
            std::sort(taken.begin(), taken.end());
            std::string made = madeClass(entry);
            if (made == "-" && !taken.empty())
            {
                // The first row's class, then any other a row of the
                // same table takes.
                made = "(" + taken.front().second;
                // Several tables can add the same alternate; shown keeps each name to one
                // appearance, as in (A|B).
                std::vector<std::string> shown{taken.front().second};
                for (const std::string &c : alternates)
                    if (std::find(shown.begin(), shown.end(), c) == shown.end())
                    {
                        shown.push_back(c);
                        made += "|" + c;
                    }
                made += ")";
            }
            // A code 12 without a keyword reads "(code 12)". With no handler the line ends at the
            // second colon.
            out += std::string(family.getTypeName()) + " " +
                   (name ? name : "(code " + std::to_string(code) + ")") + ": " + made + ":";
            for (size_t i = 0; i < handlers.size(); ++i)
                out += (i ? ", " : " ") + handlers[i].second;
            out += "\n";
        }
    }
    return out;
}

} // namespace

std::string
PROTOCOLmakeTable()
{
    return makeTable();
}

std::string
PROTOCOLreadFile(const std::string &path)
{
    // Binary, as the page is written, so no line ending changes before the texts are compared. A
    // file that did not open adds nothing to data, which leaves the text empty.
    std::ifstream in(path, std::ios::binary);
    std::stringstream data;
    data << in.rdbuf();
    return data.str();
}

std::string
PROTOCOLpagePath()
{
    return VONK_PROTOCOL_PAGE;
}
