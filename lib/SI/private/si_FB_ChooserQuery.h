#ifndef si_FB_ChooserQuery_h
#define si_FB_ChooserQuery_h

#include "PI_FileIDSeqList.h"
#include "UI_ChooserQuery.h"
#include "UT_CharString.h"

#include <deque>
#include <vector>

class LO_Text;
class UI_Value;

// Feeds the file browser's directory list or file list (one column) from
// the browser's name lists: the names, or with compression on the sequence
// entries. The lists and the value are the browser's; the query only
// points at them and is deleted before them. Releasing the pointer over the
// current row puts that row's text into the value and announces it to
// every listener, the browser included.
class si_FB_ChooserQuery : public UI_ChooserQuery
{
public:
    typedef std::vector<UT_CharString> NameList;
    typedef std::vector<PI_FileIDSeqList::Element> SequenceList;

    // The title look is the shared chooser-cell look and the item look the
    // shared chooser-row look, each only when it is a text look.
    si_FB_ChooserQuery(bool directoryList, UI_Value *value);
    ~si_FB_ChooserQuery() override;

    si_FB_ChooserQuery(const si_FB_ChooserQuery &) = delete;
    si_FB_ChooserQuery &operator=(const si_FB_ChooserQuery &) = delete;

    int getNumRows() override;
    int getNumColumns(int chooserWidth) override;
    // "Directory" or "File".
    const char *getColumnLabel(int column) override;
    int getColumnWidth(int column, int chooserWidth) override;
    int getRowHeight(int column, int row) override;
    LO_Look *getHeaderLook(int column) override;
    LO_Look *getItemLook(int column, int row) override;
    // Null for a row out of range.
    const char *getItemLabel(int column, int row) override;
    bool isItemSelected(int column, int row) override;
    void setCurrentItem(int column, int row) override;
    int itemReleased(int column, RE_Event &event) override;

    // A new list (null for none): no row is current, except in the file
    // list the name that equals the value's text; the column is measured
    // anew.
    void setList(const NameList *names);
    // The same for the sequence entries, measured only while compressed.
    void setSequences(const SequenceList *sequences);
    void setCompressed(bool compressed) { myCompressed = compressed; }
    // After the value's text changed: the current row becomes the (last)
    // one of that text, or none.
    void syncCurrent();

    int getCurrent() const { return myCurrent; }

    // What the oldest announcement not yet taken was.
    enum Pick
    {
        // The value was set without a click (typed, or by a caller).
        PICK_SET,
        // A release over a row of the list shown now.
        PICK_CLICK,
        // A release over a row of a list since replaced.
        PICK_STALE
    };
    // The value's announcements are posted, so a second click can reach the
    // list before the first one's pick was taken and the list replaced:
    // both then name a row of the old list. Each released row remembers
    // which list it was picked from; the browser takes the picks in the
    // order they were announced.
    Pick takePick();

private:
    const char *rowText(int row) const;
    // The widest of the width so far and the title, measured with the
    // title look.
    void measureTitle(int &width);
    const char *valueText() const;

    bool myDirectoryList;
    bool myCompressed = false;
    const NameList *myNames = nullptr;
    const SequenceList *mySequences = nullptr;
    UI_Value *myValue;
    LO_Text *myTitleLook = nullptr;
    LO_Text *myItemLook = nullptr;
    int myColumnWidth = 0;
    int myRowHeight = 0;
    int myCurrent = -1;
    // Counts the lists set; the count of each release not yet taken.
    int myListing = 0;
    std::deque<int> myPendingPicks;
};

#endif
