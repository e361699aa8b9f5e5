#ifndef NP_ParmMatrix_h
#define NP_ParmMatrix_h

#include "NP_Expandable.h"

class UI_Event;
class UI_Vector;

// A vector-valued parameter shown as a grid of number fields, one per
// component, wrapping after the whole number nearest the square root of
// the count (a 3 by 3 grid for nine). A final edit of any field sends the
// whole vector under the auto-key rules; an evaluation error marks the
// widget until an evaluation succeeds.
class NP_ParmMatrix : public NP_Expandable
{
public:
    // perRow 0 wraps by the square root; any other count wraps after it.
    NP_ParmMatrix(OP_Node *node, PRM_Base *parm, NP_State *state, int perRow = 0);
    ~NP_ParmMatrix() override;

    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;
    // The expandable update, then the values read again.
    void update(const OP_Notify *note) override;
    bool isInError() const override { return myError; }
    const char *getClassName() const override { return "NP_ParmMatrix"; }

    // The fields of a row for n components: floor(sqrt(n) + 0.5).
    static int fieldsPerRow(int count);

    // Evaluates the parameter (the error mark follows the errors reported)
    // and shows the value where it differs (always when forced).
    void readValues(bool force = false);
    UI_Vector *getVector() const { return myVector; }
    // The fields of a row in the grid built last; 0 before.
    int getWrap() const { return myWrap; }

private:
    void vectorChanged(UI_Event *event);
    void deleteVector();

    UI_Vector *myVector = nullptr;
    int myPerRow;
    int myWrap = 0;
    bool myError = false;
};

#endif
