#ifndef UI_WindowReturn_h
#define UI_WindowReturn_h

#include "MSG_Family.h"
#include "MSG_SubTypeTable.h"

#include <vector>

// "ui_window_return": the answer to a window_list query or a window_open
// request, a list of window addresses. Text: window_list and one word per
// address (its registered name or its number); reading, a word that is no
// address makes no return at all.
class UI_WindowReturn : public MSG_Family<UI_WindowReturn>
{
public:
    // The family's sub-type table (getTable).
    static const MSG_SubTypeTable theTable;

    enum Type
    {
        WINDOW_LIST = 0,
        NO_TYPE = 1     // never given a type
    };

    explicit UI_WindowReturn(int type);
    UI_WindowReturn(const MSG_Address &sender, int type);
    ~UI_WindowReturn() override;

    // The keyword and the addresses. A return without a type, or of a type
    // not in the table, cannot be written: that stops the program.
    void saveToString(UT_CharString &out) const override;
    // The addresses from the second word on.
    bool loadFromString(const MSG_WordList &words) override;

    int getType() const { return getSubType(); }
    void setType(int type) { setSubType(type); }
    // "" for a type that is not in the table.
    const char *getTypeKeyword() const;

    void addWindow(const MSG_Address &window) { myWindows.push_back(window); }
    int getNumWindows() const { return int(myWindows.size()); }
    // The index must be below getNumWindows().
    const MSG_Address &getWindow(int index) const { return myWindows[index]; }

private:
    std::vector<MSG_Address> myWindows;
};

#endif
