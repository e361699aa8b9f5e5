/*
 * Runs the dialog that edits the text of the expression segment holding a given frame on a
 * parameter's or shape's curve. setTarget loads that text, the user changes it by typing or by
 * picks in the browser, and OK parses it, writes it into a copy of the curve and posts the copy to
 * the node. Each browser column joins a chooser, a query that supplies its rows and a value that
 * receives the pick, and a pick in one column can replace the queries to its right. Evaluate and
 * OK both parse through parseText, which needs the node and frame contexts pushed beforehand.
 */
#include "EE_ExprEditor.h"

#include "COPUI_Request.h"
#include "EE_ExprFunctionQuery.h"
#include "EE_ExprGlobalQuery.h"
#include "EE_ExprNodeQuery.h"
#include "UI_Chooser.h"
#include "EE_ExprParmQuery.h"
#include "EE_ExprTopLevelQuery.h"
#include "FC_Curve.h"
#include "FC_EvalContext.h"
#include "FC_Expression.h"
#include "FC_Interp.h"
#include "FC_Shape.h"
#include "COP_Network.h"
#include "MSG_Timer.h"
#include "MSG_TimerNotify.h"
#include "OP_ActionSetCurve.h"
#include "OP_ActionSetShape.h"
#include "OP_ExprContext.h"
#include "OP_Action.h"
#include "OP_Node.h"
#include "OP_Operator.h"
#include "OP_ParmGroup.h"
#include "OS_Time.h"
#include "PJ_Project.h"
#include "PRM_Parm.h"
#include "PRM_Shape.h"
#include "SI_Button.h"
#include "SI_Chooser.h"
#include "SI_Container.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "SI_Split.h"
#include "SI_TextEditScrolled.h"
#include "UI_Action.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_LayoutPercentHorizontal.h"
#include "UI_LayoutVertical.h"
#include "UI_Settings.h"
#include "UI_TextEdit.h"
#include "UI_Value.h"
#include "UT_CharString.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_PopupHelpMgr.h"
#include "UT_String.h"
#include "UT_Value.h"
#include "XPR_ExprNode.h"
#include "XPR_Function.h"
#include "XPR_Functions.h"
#include "XPR_Parse.h"

#include <algorithm>
#include <cstring>

namespace {

const char *const theErrorStart = "Error evaluating current expression : ";

// Finds the segment that holds a frame, for both curve types, by way of the key that follows the
// frame.
template <class Curve>
int
segmentOf(const Curve *curve, const UT_Frame &frame)
{
    // A segment lies between two keys, so a curve with fewer than two has none to offer.
    if (!curve || curve->getNumKeys() < 2)
        return -1;
    const unsigned k = curve->getKeyIndexAfter(frame);
    // With two segments, k = 1 gives segment 0 and k = 2 gives segment 1, while 0 and 3 lie
    // outside the keyed range and give -1.
    if (k < 1 || k > curve->getNumSegments())
        return -1;
    return int(k - 1);
}

// Gives null both for "no segment" and for a segment of another kind, so callers need one test.
// The sign is checked before the conversion, since -1 as unsigned would be a huge index.
template <class Curve>
FC_Expression *
expressionOf(const Curve &curve, int segment)
{
    return segment >= 0 ? dynamic_cast<FC_Expression *>(curve.getSegment(unsigned(segment)))
                        : nullptr;
}

// The multi-line text edit of the dialog: it keeps its cursor through a
// loss of focus, so what the browser inserts lands where the user was.
class ee_TextEdit : public UI_TextEdit
{
public:
    explicit ee_TextEdit(LO_Look *look) : UI_TextEdit(0, true, 8, look, 0, 0) {}
    void focusOut() override
    {
        // The position must be read before the base class handles the loss of focus, because it
        // may move the cursor there.
        const int line = getCursorLine();
        const int column = getCursorColumn();
        UI_TextEdit::focusOut();
        moveCursor(line, column);
    }
    // One line's worth at the cursor, the cursor then after it, so that
    // successive insertions read in the order they were made.
    void insertAtCursor(const char *text)
    {
        const int line = getCursorLine();
        const int column = getCursorColumn();
        // The growth of the line tells how far to move: at column 4, a line going from 10 to 13
        // characters puts the cursor at 7. This holds only while the text stays on one line, which
        // the dialog's insertAtCursor checks first.
        const int before = getLine(line) ? int(std::strlen(getLine(line))) : 0;
        insertText(text);
        const int after = getLine(line) ? int(std::strlen(getLine(line))) : 0;
        moveCursor(line, column + (after - before));
    }
};

} // namespace

// "No" and "Cancel" share one handler. What matches none of these entries goes on to the base
// dialog in handleMessage.
const MSG_Handlers<EE_ExprEditor> EE_ExprEditor::theHandlers = {
    MSG_Handlers<EE_ExprEditor>::on<&EE_ExprEditor::onConfirm>(UI_Action::getTable(),
                                                               UI_Action::CONFIRM_YES),
    MSG_Handlers<EE_ExprEditor>::on<&EE_ExprEditor::onCancel>(
        UI_Action::getTable(), UI_Action::CONFIRM_NO, UI_Action::CONFIRM_CANCEL),
    MSG_Handlers<EE_ExprEditor>::on<&EE_ExprEditor::onTimer>(MSG_TimerNotify::getTable(), 0),
};

EE_ExprEditor::EE_ExprEditor(int screen, PJ_Project *project)
    : SI_DialogWindow("Edit Expression", OK | CANCEL, nullptr, screen, true),
      myProject(project),
      myFrame(1.0f)
{
    build();
}

// Undoes the links in an order that leaves nobody with a pointer to a deleted object: timer,
// choosers and interests first, then the queries, then the values.
EE_ExprEditor::~EE_ExprEditor()
{
    // A timer still pending would otherwise send its notice to the address of a dialog that is
    // gone.
    if (myTimerId)
        if (MSG_Timer *timer = MSG_Timer::get())
            timer->removeTimer(myTimerId);
    for (int i = 0; i < 3; ++i)
    {
        // The chooser does not own its query here, so it has to let go of it before the deletion
        // below.
        if (myChoosers[i])
            myChoosers[i]->setQuery(nullptr);
        if (myColumnValues[i])
            myColumnValues[i]->removeInterest(this);
    }
    if (myEvaluate)
        myEvaluate->removeInterest(this);
    // The queries were given the column values when they were made, so they are deleted while
    // those values still exist.
    for (EE_ExprQuery *&query : myQueries)
    {
        delete query;
        query = nullptr;
    }
    // The values are the editor's own; the buttons and choosers still bound
    // to them are told they go.
    for (UI_Value *&value : myColumnValues)
    {
        delete value;
        value = nullptr;
    }
    delete myEvaluate;
    myEvaluate = nullptr;
}

// Stacks the text area, the Evaluate row with its message label, and the browser, then adds the
// dialog's buttons. It runs once, from the constructor, so the other methods find the widgets in
// place.
void
EE_ExprEditor::build()
{
    SI_Looks *looks = SI_Looks::get();
    auto *column = new SI_Container(true, SI_Looks::NONE, new UI_LayoutVertical(2, 5, 8, 0, false));
    column->setStretchHorizontal(true);
    column->setStretchVertical(true);

    myTextEdit = new ee_TextEdit(looks ? looks->getLook(39) : nullptr);
    myText = new SI_TextEditScrolled(myTextEdit, true, true);
    myText->setStretchHorizontal(true);
    myText->setStretchVertical(true);
    column->addChild(myText);

    auto *row = new SI_Container(true, SI_Looks::NONE, new UI_LayoutHorizontal(5, 0, 0, 0, false));
    row->setStretchHorizontal(true);
    row->setStretchVertical(false);
    myEvaluate = new UI_Value(0);
    auto *evaluate = new SI_Button("Evaluate", 0, 0, 0, 0, 0, 5, 4);
    // The button writes to this value, and the interest added next turns that change into a call
    // of evaluatePressed.
    evaluate->setValue(myEvaluate);
    myEvaluate->addInterest(this, static_cast<UI_EventMethod>(&EE_ExprEditor::evaluatePressed));
    row->addChild(evaluate);
    myMessage = new SI_Label("Change Expression For Current Key Frame Interpolation",
                             SI_Looks::LABEL);
    myMessage->setStretchHorizontal(true);
    row->addChild(myMessage);
    column->addChild(row);

    auto *percent = new UI_LayoutPercentHorizontal(false, 1, 5, 0, 0, false);
    auto *browser = new SI_Container(true, SI_Looks::NONE, percent);
    browser->setStretchHorizontal(true);
    browser->setStretchVertical(true);
    // The index is the column number, so the order here must match that of the choosers.
    const UI_EventMethod picked[3] = {
        static_cast<UI_EventMethod>(&EE_ExprEditor::column1Picked),
        static_cast<UI_EventMethod>(&EE_ExprEditor::column2Picked),
        static_cast<UI_EventMethod>(&EE_ExprEditor::column3Picked)};
    for (int i = 0; i < 3; ++i)
    {
        myColumnValues[i] = new UI_Value("");
        myColumnValues[i]->addInterest(this, picked[i]);
        // Only the first column has real rows at the start. The other two hold a plain query until
        // a pick replaces it, so that each chooser has one from the beginning.
        myQueries[i] = i == 0 ? new EE_ExprTopLevelQuery(myColumnValues[0])
                              : new EE_ExprQuery(myColumnValues[i]);
        myChoosers[i] = new SI_Chooser(20, myQueries[i], true, true);
        myChoosers[i]->setStretchHorizontal(true);
        myChoosers[i]->setStretchVertical(true);
        if (i)
        {
            browser->addChild(new SI_Split(true, 8));
            // One share is appended for each child, in the order the children are added. The
            // splits get -1 and the choosers 0.35, 0.35 and 0.3, which add up to 1, so a new
            // column needs the shares worked out again.
            percent->appendShare(-1.0f);
        }
        browser->addChild(myChoosers[i]);
        percent->appendShare(i == 2 ? 0.3f : 0.35f);
    }
    column->addChild(browser);
    addChild(column);
    buildButtonRow();
    int width, height;
    // The size is asked for only now, when the content and the button row are in place and can be
    // measured.
    getNaturalSize(width, height);
    setSize(width, height);
}

MSG_Message *
EE_ExprEditor::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_DialogWindow::handleMessage(msg); });
}

void
EE_ExprEditor::getNaturalSize(int &width, int &height)
{
    SI_DialogWindow::getNaturalSize(width, height);
    // A minimum, not a fixed size: a natural width of 620 becomes 700, while 900 stays 900.
    width = std::max(width, 700);
    height = std::max(height, 500);
}

// Tries the two kinds of parameter that carry a curve. A null parameter fails both casts and gives
// -1, as does a parameter without a curve.
int
EE_ExprEditor::findSegment(const PRM_Base *parm, const UT_Frame &frame)
{
    if (auto *value = dynamic_cast<const PRM_Parm *>(parm))
        return segmentOf(value->getCurve(), frame);
    if (auto *shape = dynamic_cast<const PRM_Shape *>(parm))
        return segmentOf(shape->getCurve(), frame);
    return -1;
}

// Neither the parameter nor the node is owned, and both are used again by later picks, Evaluate
// and OK, so they must stay alive while the dialog works on them.
void
EE_ExprEditor::setTarget(PRM_Base *parm, OP_Node *node, const UT_Frame &frame)
{
    myParm = parm;
    myNode = node;
    myFrame = frame;
    myConfirmed = false;
    if (myParm && myText && myProject)
    {
        // The browser lists and looks up node paths from the project's network, not from the
        // edited node's own surroundings.
        COP_Network *top = myProject->getNetwork();
        if (top && top->isNetwork())
            myNetwork = top;
        if (OP_ParmGroup *group = myNode ? myNode->getParmGroup() : nullptr)
        {
            UT_CharString name;
            group->getPathOfId(myParm->getId(), name, nullptr);
            std::string title = "Edit Expression for '";
            title += name.buffer() ? name.buffer() : "";
            title += "'";
            setTitle(title.c_str());
        }
    }
    UT_CharString text;
    const int segment = findSegment(parm, frame);
    FC_Expression *expression = nullptr;
    if (auto *value = dynamic_cast<PRM_Parm *>(parm); value && value->getCurve())
        expression = expressionOf(*value->getCurve(), segment);
    else if (auto *shape = dynamic_cast<PRM_Shape *>(parm); shape && shape->getCurve())
        expression = expressionOf(*shape->getCurve(), segment);
    // Without an expression the text stays empty and still goes to the text area, so nothing of an
    // earlier target is left there.
    if (expression)
        expression->getText(text);
    setText(text.buffer() ? text.buffer() : "");
}

// Changes a copy of the curve and posts it, so the parameter's own curve is not touched here. A
// false result means that nothing was posted.
bool
EE_ExprEditor::confirm()
{
    if (!myText || !myParm || !myNode)
        return false;
    const std::string text = getText();
    // The segment is looked up again instead of being kept from setTarget, because the keys may
    // have changed while the dialog was open.
    const int segment = findSegment(myParm, myFrame);
    COPUI_Request request(getAddress());
    if (auto *value = dynamic_cast<PRM_Parm *>(myParm); value && value->getCurve())
    {
        FC_Curve copy(*value->getCurve());
        FC_Expression *expression = expressionOf(copy, segment);
        // The copy is simply dropped when the frame is no longer on an expression segment.
        if (!expression)
            return false;
        expression->setText(text.c_str());
        request.post(new OP_ActionSetCurve(getAddress(), OP_ACTION_SET_PARM_CURVE,
                                           myParm->getId(), copy, true),
                     myNode->getAddress());
        return true;
    }
    if (auto *shape = dynamic_cast<PRM_Shape *>(myParm); shape && shape->getCurve())
    {
        FC_Shape copy(*shape->getCurve());
        FC_Expression *expression = expressionOf(copy, segment);
        if (!expression)
            return false;
        expression->setText(text.c_str());
        request.post(new OP_ActionSetShape(getAddress(), OP_ACTION_SET_SHAPE, myParm->getId(),
                                           &copy, true),
                     myNode->getAddress());
        return true;
    }
    return false;
}

void
EE_ExprEditor::onConfirm(const UI_Action &)
{
    // A text that does not parse would leave the node in error and lose
    // the expression it had: the dialog stays open and says why.
    std::string message;
    if (!parses(message))
    {
        showMessage(message.c_str());
        return;
    }
    // Closing on a text that went nowhere would lose the user's work.
    if (confirm())
    {
        // Set before closing, so that code reacting to the close already reads the right answer
        // from wasConfirmed.
        myConfirmed = true;
        setOpen(false);
    }
    else
        showMessage("The current segment is not an expression: nothing was changed");
}

void
EE_ExprEditor::onCancel(const UI_Action &)
{
    setOpen(false);
}

// Ends the time allowed for a double click: with the count back at 0, the next pick counts as a
// first click even on the same row.
void
EE_ExprEditor::onTimer(const MSG_TimerNotify &note)
{
    // A notice from a timer that was since replaced carries another id and must not cut the
    // current wait short.
    if (!myTimerId || note.getId() != myTimerId)
        return;
    myTimerId = 0;
    myClickCount = 0;
}

void
EE_ExprEditor::evaluatePressed(UI_Event *)
{
    evaluate();
}

// Parses and runs the text at the target frame and shows the value or the reason for failure. The
// node and its curve are not given the text.
void
EE_ExprEditor::evaluate()
{
    std::string message = "Current Expression Evaluates to : ";
    UT_ErrorList errors;
    UT_ErrorMgr *mgr = UT_ErrorMgr::get();
    // Errors raised from here on collect in the local list, from which the message is built. It
    // must be popped before this method returns, since the list lives on its stack.
    if (mgr)
        mgr->pushErrorList(&errors);
    OP_ExprContext nodeContext(myNode);
    FC_EvalContext segmentContext(myFrame);
    // The parser and the evaluation find the node and the frame through this stack. Both contexts
    // are locals, so the two pops below have to run on every path, which is why nothing returns in
    // between.
    XPR_EvalContext::push(&nodeContext);
    XPR_EvalContext::push(&segmentContext);
    std::string parseError;
    XPR_ExprNode *tree = parseText(parseError);
    if (tree)
    {
        tree->evaluate();
        // The result is a reference into the tree, so the message is put together before the tree
        // is deleted.
        const UT_Value &result = tree->getStoredValue();
        switch (result.getType())
        {
        case UT_Value::FLOAT:
            message += UTfloatToText(result.getFloat());
            break;
        case UT_Value::INT:
            message += UTintToText(result.getInt());
            break;
        case UT_Value::STRING:
            message += result.getString() ? result.getString() : "";
            break;
        // An undefined value is treated as a failed evaluation, and the collected errors replace
        // the opening words of the message.
        case UT_Value::UNDEFINED:
        {
            UT_CharString all;
            errors.getMessages(all);
            message = theErrorStart;
            message += all.buffer() ? all.buffer() : "";
            break;
        }
        default:
            message = theErrorStart;
            message += "invalid type";
            break;
        }
        delete tree;
    }
    else
    {
        message = theErrorStart;
        message += parseError;
    }
    XPR_EvalContext::pop();
    XPR_EvalContext::pop();
    if (mgr)
        mgr->popErrorList();
    // Puts the message on a single line for the label: "a", newline, "b" becomes "a, b". The
    // search resumes at the inserted comma, so the loop moves on.
    for (size_t at = message.find('\n'); at != std::string::npos; at = message.find('\n', at))
        message.replace(at, 1, ", ");
    showMessage(message.c_str());
}

XPR_ExprNode *
EE_ExprEditor::parseText(std::string &error) const
{
    // Held in a named local so that the characters given to XPRsetInput stay valid through the
    // parse.
    const std::string text = getText();
    XPRsetInput(text.c_str());
    XPR_ExprNode *tree = XPRparse();
    // The message is copied into the caller's string before the tokens are released. It is filled
    // on success too, so the returned tree, not the message, tells whether the parse worked.
    error = XPRgetErrorMessage() ? XPRgetErrorMessage() : "";
    XPRreleaseTokens();
    return tree;
}

// Checks the form only: a text that parses but would fail in evaluation still passes. The message
// gets its opening words even on success, so it means something only when the result is false.
bool
EE_ExprEditor::parses(std::string &message) const
{
    OP_ExprContext nodeContext(myNode);
    FC_EvalContext segmentContext(myFrame);
    // The same two contexts as in evaluate, so that OK and Evaluate judge a text alike.
    XPR_EvalContext::push(&nodeContext);
    XPR_EvalContext::push(&segmentContext);
    std::string error;
    XPR_ExprNode *tree = parseText(error);
    message = theErrorStart + error;
    XPR_EvalContext::pop();
    XPR_EvalContext::pop();
    for (size_t at = message.find('\n'); at != std::string::npos; at = message.find('\n', at))
        message.replace(at, 1, ", ");
    const bool ok = tree != nullptr;
    delete tree;
    return ok;
}

UI_TextEdit *
EE_ExprEditor::getTextEdit() const
{
    return myTextEdit;
}

// Gives an empty string both for an empty text area and for a missing one.
std::string
EE_ExprEditor::getText() const
{
    UT_CharString out;
    if (myTextEdit)
        myTextEdit->getText(out);
    return out.buffer() ? out.buffer() : "";
}

void
EE_ExprEditor::setText(const char *text)
{
    if (myText)
        myText->setText(text ? text : "");
}

const char *
EE_ExprEditor::getMessage() const
{
    return myMessage ? myMessage->getText() : nullptr;
}

void
EE_ExprEditor::showMessage(const char *text)
{
    if (!myMessage)
        return;
    myMessage->setText(text);
    myMessage->redraw(false, false);
}

void
EE_ExprEditor::insertAtCursor(const char *text)
{
    // A text with a line break is refused, because the cursor is moved by measuring the growth of
    // one line.
    if (!myTextEdit || !text || std::string(text).find('\n') != std::string::npos)
        return;
    // The cast holds because build makes this object and nothing else assigns the pointer.
    static_cast<ee_TextEdit *>(myTextEdit)->insertAtCursor(text);
    // What the user types next goes on after the insertion, not into the
    // browser's list.
    myTextEdit->setFocus(true);
    myTextEdit->redraw(false, false);
}

// Takes ownership of the query. The column must be 0 to 2, as the index is not checked.
void
EE_ExprEditor::replaceQuery(int column, EE_ExprQuery *query)
{
    // The chooser is switched to the new query first, so it never points at the deleted one.
    if (myChoosers[column])
        myChoosers[column]->setQuery(query);
    delete myQueries[column];
    myQueries[column] = query;
    if (SI_Chooser *list = myChoosers[column])
    {
        // The new query may have fewer rows than the list was scrolled to, so the list goes back
        // to its start and is laid out again.
        list->scrollToStart();
        list->setLayoutValidUp(false);
        list->layout();
        // The rows are drawn in the list's own window, which the dialog's
        // redraw does not reach: without this the first list given stays
        // blank until something else redraws it.
        list->refresh(UI_REFRESH_POSTED);
        if (UI_Chooser *rows = list->getChooser())
            rows->refresh(UI_REFRESH_POSTED);
    }
}

// Two picks in a row with the same text make a double click: "sin", "sin" gives false then true,
// and the count returns to 0. With "sin", "cos" the second pick starts a new pair, leaving the
// count at 1. The second and third columns share this state.
bool
EE_ExprEditor::countClick(const char *text)
{
    const std::string picked = text ? text : "";
    bool twice = false;
    if (myClickCount++ != 0)
    {
        twice = picked == myLastPicked;
        myClickCount = twice ? 0 : 1;
    }
    myLastPicked = picked;
    return twice;
}

// Chooses what the second column lists. The names compared here have to match the first column's
// rows exactly, and an unknown one leaves the second column as it was.
void
EE_ExprEditor::column1Picked(UI_Event *)
{
    const std::string kind = myColumnValues[0]->getString() ? myColumnValues[0]->getString() : "";
    EE_ExprQuery *next = nullptr;
    if (kind == "Math Functions")
        next = new EE_ExprFunctionQuery(myColumnValues[1]);
    else if (kind == "Node Parameters")
        next = new EE_ExprNodeQuery(myColumnValues[1], myNetwork);
    else if (kind == "Variables")
        next = new EE_ExprGlobalQuery(myColumnValues[1],
                                      myProject ? myProject->getName().buffer() : nullptr);
    if (next)
        replaceQuery(1, next);
    // Cleared on every pick, because the parameters shown belonged to a node chosen in the old
    // second column.
    replaceQuery(2, new EE_ExprQuery(myColumnValues[2]));
}

void
EE_ExprEditor::column2Picked(UI_Event *)
{
    const std::string text = myColumnValues[1]->getString() ? myColumnValues[1]->getString() : "";
    const bool twice = countClick(text.c_str());
    // Only the first click of a pair starts the wait, as a completed double click has already
    // reset the count.
    if (!twice)
    {
        if (MSG_Timer *timer = MSG_Timer::get())
        {
            // One timer at a time: the one from an earlier pick would otherwise end this pick's
            // wait too soon.
            if (myTimerId)
                timer->removeTimer(myTimerId);
            OS_Time when = timer->getTime();
            UI_Settings *settings = UI_Settings::get();
            when.addSeconds(settings ? settings->getDoubleClickTimeout() : 0.5f);
            myTimerId = timer->addTimer(getAddress(), when);
        }
    }
    // The type of the current query tells what kind of row was picked, so no separate mode has to
    // be kept in step with it.
    EE_ExprQuery *query = myQueries[1];
    if (dynamic_cast<EE_ExprFunctionQuery *>(query))
    {
        XPR_Function *function = XPR_Functions::lookup(text.c_str());
        if (!function)
            return;
        // For "sin", one click shows its help and a double click inserts "sin( )".
        if (twice)
            insertAtCursor((text + "( )").c_str());
        else
            showMessage(function->getHelp() ? function->getHelp() : "");
    }
    else if (dynamic_cast<EE_ExprNodeQuery *>(query))
    {
        OP_Node *node = myNetwork ? myNetwork->findNodeByPath(text.c_str()) : nullptr;
        if (!node)
            return;
        // Runs on single and double clicks alike. The edited parameter goes along so that the new
        // list can leave out it and what depends on it.
        replaceQuery(2, new EE_ExprParmQuery(myColumnValues[2], node, myParm));
    }
    else if (auto *globals = dynamic_cast<EE_ExprGlobalQuery *>(query))
    {
        // The help depends on where the variable comes from, so it is looked up by row and not by
        // name.
        if (twice)
            insertAtCursor(text.c_str());
        else
            showMessage(globals->getHelp(globals->getSelectedRow()));
    }
}

void
EE_ExprEditor::column3Picked(UI_Event *)
{
    // The plain query set by the first column has no parameters to insert, so its picks are
    // ignored.
    auto *parms = dynamic_cast<EE_ExprParmQuery *>(myQueries[2]);
    if (!parms)
        return;
    const std::string text = myColumnValues[2]->getString() ? myColumnValues[2]->getString() : "";
    const std::string path = myColumnValues[1]->getString() ? myColumnValues[1]->getString() : "";
    if (countClick(text.c_str()))
    {
        // The second column's value still names the node: "grp/blur" with the parameter "size"
        // inserts "/grp/blur:size". The slash is added here because the listed paths lack it.
        insertAtCursor(("/" + path + ":" + text).c_str());
        return;
    }
    OP_Node *node = myNetwork ? myNetwork->findNodeByPath(path.c_str()) : nullptr;
    if (!node || !node->getOperator())
        return;
    UT_PopupHelpMgr *help = UT_PopupHelpMgr::get();
    // Help is kept per operator, not per node: parameter "size" of a node whose operator is "blur"
    // is looked up as "blur.size".
    const std::string key = std::string(node->getOperator()->getName().buffer()
                                            ? node->getOperator()->getName().buffer()
                                            : "") +
                            "." + text;
    const char *popup = help ? help->getPopupText(key.c_str()) : nullptr;
    // A parameter without help empties the label, so the text of an earlier pick does not seem to
    // belong to it.
    showMessage(popup ? popup : "");
}
