#ifndef FRD_KeptEntries_h
#define FRD_KeptEntries_h

#include <string>
#include <vector>

// The statements of a window layout that a read could not take (an entry
// whose window type is not there, a statement it could not read), kept as
// the text said them, with the names of the entries they stood in, so that
// a layout written later carries them back at their place.
class FRD_KeptEntries
{
public:
    struct Entry
    {
        std::vector<std::string> path; // the enclosing entries' names, outermost first
        std::string name;              // the statement's own name, or ""
        std::string text;              // the whole statement, as it was
    };

    bool empty() const { return myEntries.empty() && myLost.empty(); }
    void clear()
    {
        myEntries.clear();
        myLost.clear();
    }
    void add(Entry entry) { myEntries.push_back(std::move(entry)); }
    const std::vector<Entry> &getEntries() const { return myEntries; }
    // Text a read skipped that cannot be written back, by its first line.
    void addLost(int line) { myLost.push_back(line); }
    const std::vector<int> &getLost() const { return myLost; }
    void clearLost() { myLost.clear(); }

    // Puts every kept statement into the layout text (as the layout writer
    // makes it, two spaces a level) at the end of the block of the entry
    // path it stood in, at that block's indent; a statement of the top
    // level goes at the end. A statement whose block the layout no longer
    // has stays out; its description goes to missing (may be null).
    void insertInto(std::string &layout, std::vector<std::string> *missing) const;
    // What a write of the layout would lose: the statements insertInto
    // leaves out and the skipped text.
    void describeLosses(const std::string &layout, std::vector<std::string> &out) const;
    // Forgets what a write of the layout lost (the user agreed to it).
    void forgetLosses(const std::string &layout);
    // What goes back as it was, for the save's report.
    void describeKept(const std::string &layout, std::vector<std::string> &out) const;

    // A statement's description: "window entry 'name'" or "a window statement".
    static std::string describe(const Entry &entry);

private:
    std::vector<Entry> myEntries;
    std::vector<int> myLost;
};

#endif
