#ifndef UI_TextSelection_h
#define UI_TextSelection_h

class UI_TextFeel;

// The one text selection of the program: the text feel it belongs to, the
// position it was started at (the anchor) and the one it was extended to.
// Only the owner can show a highlight, and only while the two positions
// differ. The multi-click state of the text feels lives here too.
class UI_TextSelection
{
public:
    static UI_TextSelection &get();

    // Takes the selection to owner (may be null) at (line, column), without
    // a highlight; a previous owner is redrawn to lose its highlight.
    void start(UI_TextFeel *owner, int line, int column);
    // Moves the current end; whether it moved.
    bool extend(int line, int column);
    // Anchor and current end in text order; the end is exclusive.
    void getRange(int &startLine, int &startColumn, int &endLine, int &endColumn) const;

    UI_TextFeel *getOwner() const { return myOwner; }
    bool isShown() const { return myShown; }
    bool isShownBy(const UI_TextFeel *feel) const { return myShown && myOwner == feel; }
    // Called by a text feel going away: no owner, at (0, 0).
    void forget(UI_TextFeel *feel);

    // Multi-click state: the time of the last left release in any text
    // feel (milliseconds, X event time) and the click count.
    bool hasLastRelease() const { return myHasRelease; }
    int getLastRelease() const { return myLastRelease; }
    void setLastRelease(int time)
    {
        myLastRelease = time;
        myHasRelease = true;
    }
    int getClickCount() const { return myClickCount; }
    void setClickCount(int count) { myClickCount = count; }
    // Back to the start state (tests and program exit).
    void reset();

private:
    UI_TextSelection() = default;

    UI_TextFeel *myOwner = nullptr;
    int myAnchorLine = 0;
    int myAnchorColumn = 0;
    int myLine = 0;
    int myColumn = 0;
    bool myShown = false;
    int myLastRelease = 0;
    bool myHasRelease = false;
    int myClickCount = 1;
};

#endif
