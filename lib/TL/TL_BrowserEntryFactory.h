#ifndef TL_BrowserEntryFactory_h
#define TL_BrowserEntryFactory_h

class OP_Node;
class TL_BrowserEntry;
class UI_Value;

// Where the clip browser's entries come from: one maker for the whole
// program, the plain entry until another is set.
class TL_BrowserEntryFactory
{
public:
    typedef TL_BrowserEntry *(*Maker)(OP_Node *node, UI_Value *strip, UI_Value *labelWidth);

    static TL_BrowserEntry *create(OP_Node *node, UI_Value *strip, UI_Value *labelWidth);
    // Null restores the plain entry.
    static void setMaker(Maker maker);
};

#endif
