#ifndef OP_ActionBloc_h
#define OP_ActionBloc_h

#include "OP_Action.h"
#include "UT_CharString.h"

// "beginbloc" and "endbloc": open or close an undo bloc on the node. The
// label names the bloc in the undo history and is not part of the text:
//     op_action beginbloc location
class OP_ActionBloc : public OP_Action
{
public:
    // Bloc type "unknown", no label.
    explicit OP_ActionBloc(int code);
    OP_ActionBloc(const MSG_Address &sender, int code, int blocType, const char *label);
    ~OP_ActionBloc() override;

    void saveToString(UT_CharString &out) const override;
    // Exactly the keyword and a bloc type name. A word that names no bloc
    // type is reported and read as "unknown"; the action is still made.
    bool loadFromString(const MSG_WordList &words) override;

    int getBlocType() const { return myBlocType; }
    void setBlocType(int type) { myBlocType = type; }
    const UT_CharString &getLabel() const { return myLabel; }
    void setLabel(const char *label) { myLabel = label; }

private:
    int myBlocType;
    UT_CharString myLabel;
};

#endif
