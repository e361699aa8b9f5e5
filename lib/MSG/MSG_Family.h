#ifndef MSG_Family_h
#define MSG_Family_h

#include "MSG_Message.h"
#include "MSG_MessageFactory.h"
#include "MSG_SubTypeTable.h"
#include "MSG_WordList.h"

#include <type_traits>

class UT_CharString;

// What the base class of every message family ("ui_action", "iv_notify"
// ...) has in the same form: the family's sub-type table, its type word (the
// table's), the text form of a code that carries no arguments, and the
// creator the message factory knows the family by. The family's base class
// derives from it with itself as Self and defines its table:
//
//     // UI_Action.h
//     class UI_Action : public MSG_Family<UI_Action>
//     {
//     public:
//         // The family's sub-type table (getTable).
//         static const MSG_SubTypeTable theTable;
//         ...
//     };
//
//     // UI_Action.cpp
//     const MSG_SubTypeTable UI_Action::theTable("ui_action", "UI Action",
//                                                UI_Action::NO_TYPE, theTypes);
//
// A family whose codes carry arguments overrides saveToString and
// loadFromString. Base is the class the family derives from: MSG_Message,
// or a layer's own message base.
template <class Self, class Base = MSG_Message>
class MSG_Family : public Base
{
public:
    using Base::Base;

    static const MSG_SubTypeTable &getTable() { return Self::theTable; }

    // The family's type word, the table's.
    const char *getTypeName() const override { return getTable().getTypeName(); }
    // The keyword of the code and nothing after it. A code without one is
    // reported at the family's table, in the family's own source. A layer's
    // message base writes its own form.
    void saveToString(UT_CharString &out) const override
    {
        if constexpr (std::is_same<Base, MSG_Message>::value)
            getTable().appendName(this->getSubType(), out, getTable().getFile(),
                                  getTable().getLine());
        else
            Base::saveToString(out);
    }
    // The keyword alone makes the whole message: the words are taken as
    // they are. A layer's message base reads its own form.
    bool loadFromString(const MSG_WordList &words) override
    {
        if constexpr (std::is_same<Base, MSG_Message>::value)
        {
            (void)words;
            return true;
        }
        else
            return Base::loadFromString(words);
    }

    // The factory's creator of the family's type word; the caller owns the
    // message.
    static MSG_Message *create(const MSG_WordList &words)
    {
        return getTable().createFromWords(words);
    }
    // Adds the family to the message factory, and takes it out again; both
    // do nothing while there is no factory.
    static bool registerType()
    {
        return MSG_MessageFactory::addType(getTable().getTypeName(), &Self::create);
    }
    static void unregisterType() { MSG_MessageFactory::removeType(getTable().getTypeName()); }
};

#endif
