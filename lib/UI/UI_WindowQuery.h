#ifndef UI_WindowQuery_h
#define UI_WindowQuery_h

#include "MSG_Message.h"
#include "MSG_SubTypeTable.h"

// "ui_window_query": a question to the window manager or a docking area
// about its windows. window_list asks for the windows there are (answered
// with a UI_WindowReturn); screen is answered by no receiver. The text is
// the keyword alone; reading, further words are ignored.
class UI_WindowQuery : public MSG_Message
{
public:
    enum Type
    {
        WINDOW_LIST = 0,
        SCREEN = 1,
        NO_TYPE = 2     // never given a type
    };

    explicit UI_WindowQuery(int type);
    UI_WindowQuery(const MSG_Address &sender, int type);
    ~UI_WindowQuery() override;

    const char *getTypeName() const override;
    bool isRequest() const override;
    // The keyword. A query without a type, or of a type not in the table,
    // cannot be written: that stops the program.
    void saveToString(UT_CharString &out) const override;
    // A query carries nothing beyond its type, which its creator sets:
    // reading one from words stops the program.
    bool loadFromString(const MSG_WordList &words) override;

    int getType() const { return getSubType(); }
    void setType(int type) { setSubType(type); }
    // "" for a type that is not in the table.
    const char *getTypeKeyword() const;

    static const MSG_SubTypeTable &getTable();
    // The creator of "ui_window_query". The caller owns the query returned.
    static MSG_Message *create(const MSG_WordList &words);
    static bool registerType();
    static void unregisterType();

};

#endif
