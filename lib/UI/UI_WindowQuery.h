#ifndef UI_WindowQuery_h
#define UI_WindowQuery_h

#include "MSG_Family.h"
#include "MSG_SubTypeTable.h"

class UI_WindowReturn;

// "ui_window_query": a question to the window manager or a docking area
// about its windows. window_list asks for the windows there are (answered
// with a UI_WindowReturn); screen is answered by no receiver. The text is
// the keyword alone; reading, further words are ignored.
class UI_WindowQuery : public MSG_Family<UI_WindowQuery>
{
public:
    // The reply: the list of the windows asked for.
    using Reply = UI_WindowReturn;

    // The family's sub-type table (getTable).
    static const MSG_SubTypeTable theTable;

    enum Type
    {
        WINDOW_LIST = 0,
        SCREEN = 1,
        NO_TYPE = 2     // never given a type
    };

    explicit UI_WindowQuery(int type);
    UI_WindowQuery(const MSG_Address &sender, int type);
    ~UI_WindowQuery() override;

    bool isRequest() const override;

    int getType() const { return getSubType(); }
    void setType(int type) { setSubType(type); }
    // "" for a type that is not in the table.
    const char *getTypeKeyword() const;
};

#endif
