#ifndef MSG_Handlers_h
#define MSG_Handlers_h

#include "MSG_Message.h"
#include "MSG_SubTypeTable.h"
#include "OS_Printf.h"
#include "UT_Assert.h"
#include "UT_ClassName.h"

#include <climits>
#include <cstddef>
#include <algorithm>
#include <initializer_list>
#include <mutex>
#include <set>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

// The message table of one class: which messages the class handles itself,
// and with which member. Every handleMessage is written with one:
//
//     // OP_Node.h (private)
//     MSG_Message *onNodeMove(const OP_ActionXY &action);
//     void onThumbnailOn(const OP_Action &action);
//     static const MSG_Handlers<OP_Node> theHandlers;
//
//     // OP_Node.cpp
//     const MSG_Handlers<OP_Node> OP_Node::theHandlers = {
//         MSG_Handlers<OP_Node>::on<&OP_Node::onNodeMove>(OP_Action::getTable(),
//                                                        OP_ACTION_NODE_MOVE),
//         MSG_Handlers<OP_Node>::on<&OP_Node::onThumbnailOn>(OP_Action::getTable(),
//                                                           OP_ACTION_THUMBNAIL_ON),
//     };
//
//     MSG_Message *
//     OP_Node::handleMessage(MSG_Message *msg)
//     {
//         return theHandlers.handle(*this, msg, [&] { return OP_Exec::handleMessage(msg); });
//     }
//
// A row is: the family's sub-type table, one code or a range of codes, the
// message class (taken from the member's parameter), the member, and whether
// the message then goes on to the base class. The member takes the class by
// const reference, or by pointer where it keeps or changes the message. It
// returns the reply (MSG_Message *, the caller owns it), void for none, or
// bool where only the message tells whether the class handles it (false
// lets the fallback and the base see it, as a row that goes on does). It
// may be const. A row made with onThenBase runs its member and then lets the
// base see the message; its member returns void.
//
// The family is told by the table the message carries (getSubTypeTable) and
// the code by getSubType: no cast and no text compare. The first row of the
// family whose codes hold the message's code is the one. Only then is the
// message cast, once, to the row's class:
//   - a message of the row's class (or one derived from it) goes to the
//     member; the row then stops, or goes on to the base;
//   - a message of any other class is a fault of the code that built it (no
//     text can make one: the family tables make the right class). It stops
//     a build with assertions on, naming the family, the keyword and both
//     classes. Otherwise it is printed once for the row (the first such
//     message), and the row does not handle it: a row that stops ends
//     there with no reply, a row that goes on lets the rest see it.
// A message no row holds, one a row lets go on, and one of a family without
// a table go to the table's fallback member when there is one (a reply from
// it is the answer; null goes on), then to the base.
//
// Rows name the codes their member acts on: a range is of codes that mean
// one thing, never "the rest". A class that ends a family on purpose says
// so once, with a row made by endsHere after its other rows of the family:
// every code of the family those leave stops there (given to the row's
// member first, when it has one), whatever code is added to the family
// later. The protocol page lists each such row. endsHere(family, code) ends
// one code alone, where the class acts on it by taking it and nothing more.
//
// A family takes part by its base class giving every message the family's
// table and its code when it is made (MSG_Message::setSubType), and the new
// code whenever the code changes.
//
// Tables are constants made at start-up from constant sub-type tables; they
// are read only, so any thread may dispatch through one. The rows can be
// listed (getAll, getNumRows, getRow): the protocol table of the node layer
// is made from them.
template <class Owner>
class MSG_Handlers;

// What every class's table shows without its owner: the rows, each with its
// family, codes, message class and whether it goes on to the base.
template <>
class MSG_Handlers<void>
{
public:
    // What a row made of a message: handled (its reply is the answer), let
    // it go on, or not run at all because its class is not the row's.
    enum Outcome
    {
        HANDLED,
        GO_ON,
        MISMATCH
    };

    struct Row
    {
        const MSG_SubTypeTable *family;
        int first;
        int last;
        // The message class the row's member takes.
        const std::type_info *messageClass;
        bool thenBase;
        // The member tells each time whether it handled the message.
        bool decides;
        // Made by endsHere(family): the row holds every code of the family
        // (first and last are the ends of int), the codes the rows before
        // it hold taken by them.
        bool ends;
        // Casts the message to the row's class and runs the member.
        Outcome (*run)(void *owner, MSG_Message *msg, MSG_Message *&reply);
        // True for a message of the row's class (or derived from it).
        bool (*accepts)(const MSG_Message &msg);

        bool holds(const MSG_SubTypeTable *table, int code) const
        {
            return table == family && code >= first && code <= last;
        }
    };

    // Every table made so far, in the order they were made.
    static const std::vector<const MSG_Handlers<void> *> &getAll() { return all(); }

    int getNumRows() const { return int(myRows.size()); }
    // True when messages no row handles go to a fallback member.
    bool hasFallback() const { return myHasFallback; }
    const Row &getRow(int i) const { return myRows[size_t(i)]; }
    // The owner's class name ("OP_Node").
    std::string getOwnerName() const { return UTreadableTypeName(myOwner->name()); }
    // The readable name of a row's message class.
    static std::string getClassName(const Row &row)
    {
        return UTreadableTypeName(row.messageClass->name());
    }
    // False for a row made by endsHere without a member: nothing runs.
    static bool runsMember(const Row &row) { return row.run != &stop; }
    // The codes of the row that its family's table names (the whole table
    // for a row that ends the family), then any other of its range.
    static std::vector<int> getCodes(const Row &row)
    {
        std::vector<int> codes;
        for (int i = 0; i < row.family->getNumEntries(); ++i)
            if (row.holds(row.family, row.family->getEntry(i).code))
                codes.push_back(row.family->getEntry(i).code);
        if (!row.ends)
            for (int code = row.first; code <= row.last; ++code)
                if (std::find(codes.begin(), codes.end(), code) == codes.end())
                    codes.push_back(code);
        return codes;
    }
    // The first row holding the code of the family; null when none does.
    const Row *findRow(const MSG_SubTypeTable *family, int code) const
    {
        if (!family)
            return nullptr;
        // The rows of a family are together in myByFamily, in table order.
        for (const Span &span : mySpans)
            if (span.family == family)
            {
                for (int i = span.begin; i < span.end; ++i)
                    if (code >= myByFamily[size_t(i)]->first &&
                        code <= myByFamily[size_t(i)]->last)
                        return myByFamily[size_t(i)];
                return nullptr;
            }
        return nullptr;
    }

protected:
    // The run of a row without a member: handled, no reply.
    static Outcome stop(void *, MSG_Message *, MSG_Message *&reply)
    {
        reply = nullptr;
        return HANDLED;
    }

    MSG_Handlers(const std::type_info &owner, std::initializer_list<Row> rows, bool fallback)
        : myRows(rows), myOwner(&owner), myHasFallback(fallback)
    {
        for (const Row &row : myRows)
        {
            Span *span = nullptr;
            for (Span &s : mySpans)
                if (s.family == row.family)
                    span = &s;
            if (!span)
            {
                mySpans.push_back({row.family, 0, 0});
                span = &mySpans.back();
            }
            ++span->end;
        }
        int at = 0;
        for (Span &span : mySpans)
        {
            span.begin = at;
            at += span.end;
            span.end = span.begin;
        }
        myByFamily.resize(myRows.size());
        for (const Row &row : myRows)
            for (Span &span : mySpans)
                if (span.family == row.family)
                    myByFamily[size_t(span.end++)] = &row;
        all().push_back(this);
    }
    MSG_Handlers(const MSG_Handlers &) = delete;
    MSG_Handlers &operator=(const MSG_Handlers &) = delete;

    // The report of a message whose class is not its row's: it stops a
    // build with assertions on; otherwise it is printed the first time the
    // row meets such a message, and not again.
    // The code is the row's: the message's own, or the name's (handleAs).
    void mismatch(const Row &row, const MSG_Message &msg, int code) const
    {
        std::string text = std::string("Message of family \"") + row.family->getTypeName() +
                           "\" keyword \"" + row.family->getName(code) +
                           "\" is a " + className(&msg) + ", its handler takes a " +
                           getClassName(row) + " (table of " + getOwnerName() + ")";
#ifndef NDEBUG
        UT_ASSERT_MSG(false, text.c_str());
#else
        if (firstMismatch(row))
            OSerrorPrintf("%s\n", text.c_str());
#endif
    }

    // The rows of each family, found by one walk over the few families.
    struct Span
    {
        const MSG_SubTypeTable *family;
        int begin;
        int end;
    };

    std::vector<Row> myRows;
    std::vector<const Row *> myByFamily;
    std::vector<Span> mySpans;
    const std::type_info *myOwner;
    bool myHasFallback;

private:
    // True the first time it is asked about the row; any thread may ask.
    static bool firstMismatch(const Row &row)
    {
        static std::mutex lock;
        static std::set<const Row *> reported;
        std::lock_guard<std::mutex> guard(lock);
        return reported.insert(&row).second;
    }

    static std::vector<const MSG_Handlers<void> *> &all()
    {
        // Tables live until the program ends.
        static std::vector<const MSG_Handlers<void> *> tables;
        return tables;
    }
};

template <class Owner>
class MSG_Handlers : public MSG_Handlers<void>
{
    // The parts of a member: its message class, whether it takes a pointer
    // and whether it returns a reply.
    template <class F>
    struct Member;
    template <class M, class R, class A>
    struct Member<R (M::*)(A)>
    {
        using Arg = A;
        using Result = R;
    };
    template <class M, class R, class A>
    struct Member<R (M::*)(A) const>
    {
        using Arg = A;
        using Result = R;
    };
    template <class A>
    using MessageOf = std::remove_cv_t<std::remove_pointer_t<std::remove_reference_t<A>>>;

public:
    using Row = MSG_Handlers<void>::Row;
    // The member asked about what no row holds: a reply, or null to go on.
    typedef MSG_Message *(Owner::*Fallback)(MSG_Message *msg);

    MSG_Handlers(std::initializer_list<Row> rows, Fallback fallback = nullptr)
        : MSG_Handlers<void>(typeid(Owner), rows, fallback != nullptr), myFallback(fallback)
    {
    }

    // A row for one code, or for the codes first to last, that stops.
    template <auto Handler>
    static Row on(const MSG_SubTypeTable &family, int code)
    {
        return make<Handler, false>(family, code, code);
    }
    template <auto Handler>
    static Row on(const MSG_SubTypeTable &family, int first, int last)
    {
        return make<Handler, false>(family, first, last);
    }
    // A row that runs its member and then lets the base see the message.
    template <auto Handler>
    static Row onThenBase(const MSG_SubTypeTable &family, int code)
    {
        return make<Handler, true>(family, code, code);
    }
    template <auto Handler>
    static Row onThenBase(const MSG_SubTypeTable &family, int first, int last)
    {
        return make<Handler, true>(family, first, last);
    }

    // The class ends the family here: every code of it that no row before
    // this one holds stops at this row and nothing runs. With a code, that
    // code alone.
    static Row endsHere(const MSG_SubTypeTable &family)
    {
        return ending(family, INT_MIN, INT_MAX);
    }
    static Row endsHere(const MSG_SubTypeTable &family, int code)
    {
        Row row = ending(family, code, code);
        row.ends = false;
        return row;
    }
    // The class ends the family here, each message of it that no row
    // before this one holds given to the member first; a member returning
    // bool lets the message go on with false.
    template <auto Handler>
    static Row endsHere(const MSG_SubTypeTable &family)
    {
        Row row = make<Handler, false>(family, INT_MIN, INT_MAX);
        row.ends = true;
        return row;
    }

    // The reply of the row that handles msg; else the fallback's reply; else
    // next(), the base class's handleMessage.
    template <class Next>
    MSG_Message *handle(Owner &owner, MSG_Message *msg, Next &&next) const
    {
        if (msg)
        {
            if (const Row *row = findRow(msg->getSubTypeTable(), msg->getSubType()))
            {
                MSG_Message *reply = nullptr;
                Outcome outcome = row->run(&owner, msg, reply);
                if (outcome == MISMATCH)
                {
                    mismatch(*row, *msg, msg->getSubType());
                    if (!row->thenBase)
                        return nullptr;
                }
                else if (outcome == HANDLED && !row->thenBase)
                    return reply;
            }
            if (myFallback)
                if (MSG_Message *reply = (owner.*myFallback)(msg))
                    return reply;
        }
        return next();
    }

    // Runs the row of a code of another family on msg, as handle runs the
    // row of the message's own code: for a message whose word names what it
    // acts on (the name of a set_value, a code of UI_ValueName). True when a
    // row handled it, its reply (if any) in reply; false when no row holds
    // the code or the row lets the message go on. No fallback is asked.
    bool handleAs(Owner &owner, MSG_Message *msg, const MSG_SubTypeTable &family, int code,
                  MSG_Message *&reply) const
    {
        reply = nullptr;
        const Row *row = msg ? findRow(&family, code) : nullptr;
        if (!row)
            return false;
        Outcome outcome = row->run(&owner, msg, reply);
        if (outcome == MISMATCH)
        {
            mismatch(*row, *msg, code);
            return !row->thenBase;
        }
        return outcome == HANDLED && !row->thenBase;
    }

private:
    // A row without a member: the message stops there, whatever its class.
    static Row ending(const MSG_SubTypeTable &family, int first, int last)
    {
        return Row{&family, first, last, &typeid(MSG_Message), false, false, true, &stop,
                   [](const MSG_Message &) { return true; }};
    }

    template <auto Handler, bool ThenBase>
    static Row make(const MSG_SubTypeTable &family, int first, int last)
    {
        using Parts = Member<decltype(Handler)>;
        using Arg = typename Parts::Arg;
        using Result = typename Parts::Result;
        using Message = MessageOf<Arg>;
        static_assert(std::is_base_of<MSG_Message, Message>::value,
                      "a handler takes a message class");
        static_assert(std::is_pointer<Arg>::value ||
                          (std::is_reference<Arg>::value &&
                           std::is_const<std::remove_reference_t<Arg>>::value),
                      "a handler takes its message by const reference or by pointer");
        static_assert(std::is_void<Result>::value || std::is_same<Result, MSG_Message *>::value ||
                          std::is_same<Result, bool>::value,
                      "a handler returns its reply (MSG_Message *), void or bool");
        static_assert(!ThenBase || std::is_void<Result>::value,
                      "a handler whose message goes on to the base returns no reply");
        return Row{&family, first, last, &typeid(Message), ThenBase,
                   std::is_same<Result, bool>::value, false,
                   [](void *owner, MSG_Message *msg, MSG_Message *&reply) {
                       Message *m = cast<Message>(msg);
                       if (!m)
                           return MISMATCH;
                       Owner &self = *static_cast<Owner *>(owner);
                       if constexpr (std::is_void<Result>::value)
                           (self.*Handler)(argument<Arg>(m));
                       else if constexpr (std::is_same<Result, bool>::value)
                           return (self.*Handler)(argument<Arg>(m)) ? HANDLED : GO_ON;
                       else
                           reply = (self.*Handler)(argument<Arg>(m));
                       return HANDLED;
                   },
                   [](const MSG_Message &msg) {
                       return cast<Message>(const_cast<MSG_Message *>(&msg)) != nullptr;
                   }};
    }

    // The message as the row's class; null when it is of another one. The
    // common case, exactly the row's class, costs no walk of the hierarchy.
    template <class Message>
    static Message *cast(MSG_Message *msg)
    {
        if (typeid(*msg) == typeid(Message))
            return static_cast<Message *>(msg);
        return dynamic_cast<Message *>(msg);
    }

    template <class Arg, class Message>
    static Arg argument(Message *m)
    {
        if constexpr (std::is_pointer<Arg>::value)
            return m;
        else
            return *m;
    }

    Fallback myFallback;
};

#endif
