#ifndef OP_NotifyBloc_h
#define OP_NotifyBloc_h

#include "OP_NotifyTarget.h"
#include "UT_CharString.h"

// "bloc_begin" and "bloc_end": a node opened the first or closed the last
// undo bloc of a bloc type. The text carries the bloc type by name but not
// the bloc's label:
//     op_notify bloc_begin 12 parm
// Text with the executioner progress keywords ("exec_begin" ...) makes this
// class too, and needs its three words.
class OP_NotifyBloc : public OP_NotifyTarget
{
public:
    // Address 0, bloc type "unknown", no name.
    explicit OP_NotifyBloc(int code);
    // A null name gives an empty one.
    OP_NotifyBloc(const MSG_Address &sender, int code, const MSG_Address &target, int blocType,
                  const char *blocName);
    ~OP_NotifyBloc() override;

    void saveToString(UT_CharString &out) const override;
    // Exactly the keyword, the address and a bloc type name other than
    // "unknown".
    bool loadFromString(const MSG_WordList &words) override;

    int getBlocType() const { return myBlocType; }
    void setBlocType(int type) { myBlocType = type; }
    // Never null.
    const char *getBlocName() const { return myBlocName.buffer() ? myBlocName.buffer() : ""; }
    void setBlocName(const char *name) { myBlocName = name; }

private:
    int myBlocType;
    UT_CharString myBlocName;
};

#endif
