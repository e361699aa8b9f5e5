#ifndef EE_ExprEditor_h
#define EE_ExprEditor_h

#include "MSG_Handlers.h"
#include "SI_DialogWindow.h"
#include "UT_Frame.h"

#include <string>

class EE_ExprQuery;
class MSG_TimerNotify;
class OP_Node;
class PJ_Project;
class PRM_Base;
class SI_Chooser;
class SI_Label;
class SI_TextEditScrolled;
class UI_Action;
class UI_Event;
class UI_TextEdit;
class XPR_ExprNode;

// "Edit Expression": the expression of the segment of a parameter's
// animation or shape curve that holds the current frame, in a text area,
// with "Evaluate" to try it at that frame and a three-column browser whose
// double clicks insert function calls, parameter references and variables
// at the text cursor. OK posts the changed curve to the node.
class EE_ExprEditor : public SI_DialogWindow
{
public:
    // Screen -1 is the default screen.
    EE_ExprEditor(int screen, PJ_Project *project);
    ~EE_ExprEditor() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // At least 700 by 500.
    void getNaturalSize(int &width, int &height) override;

    // Edits the parameter of the node at the frame; the text area gets the
    // segment's expression, or nothing when there is no expression segment.
    void setTarget(PRM_Base *parm, OP_Node *node, const UT_Frame &frame);

    // What OK does: true when the curve was posted (the dialog then
    // closes); otherwise it stays open with a message and the text kept.
    bool confirm();
    // Whether the dialog was last closed by OK with a curve sent; false
    // again on every setTarget.
    bool wasConfirmed() const { return myConfirmed; }
    // What "Evaluate" does; the message label shows the result.
    void evaluate();
    // Whether the text parses; else its message (as Evaluate shows it).
    bool parses(std::string &message) const;
    // The text's tree (the caller's), parsed in the contexts pushed by the
    // caller; null with the parser's message.
    XPR_ExprNode *parseText(std::string &error) const;

    UI_TextEdit *getTextEdit() const;
    std::string getText() const;
    void setText(const char *text);
    const char *getMessage() const;
    // The browser's columns 0 .. 2, their queries and picked values.
    SI_Chooser *getChooser(int column) const { return myChoosers[column]; }
    EE_ExprQuery *getQuery(int column) const { return myQueries[column]; }
    UI_Value *getColumnValue(int column) const { return myColumnValues[column]; }
    int getClickCount() const { return myClickCount; }
    int getTimerId() const { return myTimerId; }

    // The segment of the parameter's curve that holds the frame; -1 when
    // there is none.
    static int findSegment(const PRM_Base *parm, const UT_Frame &frame);

protected:
    // The keys are for the expression's text, not for OK: a Space typed
    // after opening must not apply the expression.
    bool focusesDefaultButton() const override { return false; }

private:
    void build();
    void onConfirm(const UI_Action &action);
    void onCancel(const UI_Action &action);
    void onTimer(const MSG_TimerNotify &note);
    void evaluatePressed(UI_Event *event);
    void column1Picked(UI_Event *event);
    void column2Picked(UI_Event *event);
    void column3Picked(UI_Event *event);
    // Counts the pick; true for a double click.
    bool countClick(const char *text);
    void showMessage(const char *text);
    void insertAtCursor(const char *text);
    void replaceQuery(int column, EE_ExprQuery *query);

    static const MSG_Handlers<EE_ExprEditor> theHandlers;

    PJ_Project *myProject;
    PRM_Base *myParm = nullptr;
    OP_Node *myNode = nullptr;
    OP_Node *myNetwork = nullptr;
    UT_Frame myFrame;
    SI_TextEditScrolled *myText = nullptr;
    UI_TextEdit *myTextEdit = nullptr;
    SI_Label *myMessage = nullptr;
    UI_Value *myColumnValues[3] = {};
    UI_Value *myEvaluate = nullptr;
    SI_Chooser *myChoosers[3] = {};
    EE_ExprQuery *myQueries[3] = {};
    int myClickCount = 0;
    std::string myLastPicked;
    int myTimerId = 0;
    bool myConfirmed = false;
};

#endif
