#include "FRD_KeptEntries.h"

namespace {

// The start of the first line in [from, to) that begins with the prefix
// (exactly the prefix when whole), or npos; from is a line start.
size_t
findLine(const std::string &text, size_t from, size_t to, const std::string &prefix, bool whole)
{
    for (size_t at = from; at < to;)
    {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        if (text.compare(at, prefix.size(), prefix) == 0 && (!whole || end - at == prefix.size()))
            return at;
        at = end + 1;
    }
    return std::string::npos;
}

// The start of the line that closes the block of the entry path in the
// layout, or npos. An entry's head is "name = " at its level's indent; its
// block opens with "{" on the next line at the same indent and closes with
// the first "}" at that indent after it.
size_t
blockEnd(const std::string &layout, const std::vector<std::string> &path)
{
    size_t from = 0, to = layout.size();
    for (size_t level = 0; level < path.size(); ++level)
    {
        const std::string indent(2 * level, ' ');
        const size_t head = findLine(layout, from, to, indent + path[level] + " = ", false);
        const size_t open = head == std::string::npos ? head : layout.find('\n', head);
        if (open == std::string::npos ||
            findLine(layout, open + 1, to, indent + "{", true) != open + 1)
            return std::string::npos;
        const size_t inside = layout.find('\n', open + 1);
        if (inside == std::string::npos)
            return std::string::npos;
        from = inside + 1;
        to = findLine(layout, from, to, indent + "}", true);
        if (to == std::string::npos)
            return std::string::npos;
    }
    return to;
}

} // namespace

std::string
FRD_KeptEntries::describe(const Entry &entry)
{
    return entry.name.empty() ? std::string("a window statement")
                              : "window entry '" + entry.name + "'";
}

void
FRD_KeptEntries::insertInto(std::string &layout, std::vector<std::string> *missing) const
{
    for (const Entry &entry : myEntries)
    {
        const size_t at = entry.path.empty() ? layout.size() : blockEnd(layout, entry.path);
        if (at == std::string::npos)
        {
            if (missing)
                missing->push_back(describe(entry));
            continue;
        }
        // The first line at the block's inner indent, the others as they
        // were.
        const std::string line = std::string(2 * entry.path.size(), ' ') + entry.text + "\n";
        layout.insert(at, line);
    }
}

void
FRD_KeptEntries::describeLosses(const std::string &layout, std::vector<std::string> &out) const
{
    std::string copy = layout;
    std::vector<std::string> missing;
    insertInto(copy, &missing);
    for (const std::string &part : missing)
        out.push_back("the " + part + ", whose window is no longer there");
    for (int line : myLost)
        out.push_back("the window text from line " + std::to_string(line) +
                      ", which could not be read");
}

void
FRD_KeptEntries::describeKept(const std::string &layout, std::vector<std::string> &out) const
{
    for (const Entry &entry : myEntries)
        if (entry.path.empty() || blockEnd(layout, entry.path) != std::string::npos)
            out.push_back(describe(entry));
}

void
FRD_KeptEntries::forgetLosses(const std::string &layout)
{
    std::vector<Entry> kept;
    for (Entry &entry : myEntries)
        if (entry.path.empty() || blockEnd(layout, entry.path) != std::string::npos)
            kept.push_back(std::move(entry));
    myEntries = std::move(kept);
    myLost.clear();
}
