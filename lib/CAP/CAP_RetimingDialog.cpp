/*
 * Builds the retime window around one node and drives a run from its settings to its last answer.
 * Button presses and executioner notices arrive through handleMessage and the handler table, while
 * changes of the range and path values arrive through the interests the constructor registers.
 * startRetime checks the settings, fills the frame map and starts myRunner, which submits its work
 * through submitList and reports back through the other Client methods. A failure's text waits in
 * myFailure until runEnded has removed the progress window. Dialogs made by openFor are kept in
 * one map by window address until closeFor deletes them.
 */
#include "CAP_RetimingDialog.h"

#include "CAP_RetimingStatus.h"
#include "CE_CurveFeel.h"
#include "CE_CurvesFeel.h"
#include "CE_KeypointContainer.h"
#include "CE_State.h"
#include "CE_WorkArea.h"
#include "CIV_ExecSubmit.h"
#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "COP_Retime.h"
#include "COP_RetimeFile.h"
#include "COP_RetimeFlowmotic.h"
#include "EXEC_Notify.h"
#include "MSG_Handlers.h"
#include "NP_NodeDialog.h"
#include "NP_State.h"
#include "OP_Action.h"
#include "OP_ActionSampleRange.h"
#include "OP_ActionSaveLoad.h"
#include "OP_Operator.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "PJ_Project.h"
#include "PRM_Parm.h"
#include "SI_Container.h"
#include "SI_ErrorDialogMgr.h"
#include "SI_FileBrowser.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "SI_Separator.h"
#include "SI_Split.h"
#include "SI_TextEditField.h"
#include "UI_Action.h"
#include "UI_Error.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_LayoutPercentHorizontal.h"
#include "UI_LayoutVertical.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_QuietErrors.h"
#include "cap_RetimeCont.h"
#include "cap_RetimeExtList.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
constexpr int theMinWidth = 950;
constexpr int theMinHeight = 400;
constexpr int theFieldWidth = 70;
// Save, Load, Retime and Close.
constexpr int theButtons = SI_DialogWindow::YES | SI_DialogWindow::APPLY | SI_DialogWindow::NO |
                           SI_DialogWindow::CANCEL;

// The map owns its dialogs: openFor adds them and closeFor erases and deletes them, so a dialog
// found here must not be deleted elsewhere. As a function's static it is made on first use,
// whatever the order of static initialisation.
std::map<MSG_Address, CAP_RetimingDialog *> &
dialogs()
{
    static std::map<MSG_Address, CAP_RetimingDialog *> made;
    return made;
}

// Halves go up: 12.5 gives 13 and -2.5 gives -2. A plain cast would cut 23.98 down to 23.
int
nearest(const UT_Frame &frame)
{
    return int(std::floor(float(frame) + 0.5f));
}

constexpr int thePriority = 10;

// Lets a unique_ptr release file information through fpiDeleteMetadata instead of a plain delete.
struct MetadataDeleter
{
    void operator()(PI_Metadata *m) const { fpiDeleteMetadata(m); }
};

// Drops the text when there is no error manager. startRetime calls this while its UT_QuietErrors
// is in scope and afterwards shows everything gathered there in one go.
void
message(const std::string &text)
{
    if (UT_ErrorMgr::get())
        UI_addMessage(UI_Error::PLAIN, text.c_str());
}
} // namespace

// The stock confirm actions carry this dialog's own commands: Yes saves, Apply loads, No retimes
// and Cancel closes. getButtonLabel names the same four bits, so change the two together. The
// three executioner notices share one handler because the runner tells them apart.
const MSG_Handlers<CAP_RetimingDialog> CAP_RetimingDialog::theHandlers = {
    MSG_Handlers<CAP_RetimingDialog>::on<&CAP_RetimingDialog::onSave>(UI_Action::getTable(),
                                                                     UI_Action::CONFIRM_YES),
    MSG_Handlers<CAP_RetimingDialog>::on<&CAP_RetimingDialog::onLoad>(UI_Action::getTable(),
                                                                     UI_Action::CONFIRM_APPLY),
    MSG_Handlers<CAP_RetimingDialog>::on<&CAP_RetimingDialog::onRetime>(UI_Action::getTable(),
                                                                       UI_Action::CONFIRM_NO),
    MSG_Handlers<CAP_RetimingDialog>::on<&CAP_RetimingDialog::onClose>(
        UI_Action::getTable(), UI_Action::CONFIRM_CANCEL),
    MSG_Handlers<CAP_RetimingDialog>::on<&CAP_RetimingDialog::onExec>(EXEC_Notify::getTable(),
                                                                     EXEC_Notify::ALLDONE),
    MSG_Handlers<CAP_RetimingDialog>::on<&CAP_RetimingDialog::onExec>(EXEC_Notify::getTable(),
                                                                     EXEC_Notify::ERROR),
    MSG_Handlers<CAP_RetimingDialog>::on<&CAP_RetimingDialog::onExec>(EXEC_Notify::getTable(),
                                                                     EXEC_Notify::USERABORT),
};

// The order matters: range, node and view states come first because buildContents hands them to
// the panel and the curve editor. The environment and the parent may both be null.
CAP_RetimingDialog::CAP_RetimingDialog(COPUI_Environment *environment, UI_Feel *parent)
    : SI_DialogWindow("Retime Input", theButtons, nullptr, parent ? parent->getScreen() : -1,
                      true),
      myEnvironment(environment),
      myStart(UT_Value::INT),
      myEnd(UT_Value::INT),
      mySavePath(UT_Value::STRING),
      myLoadPath(UT_Value::STRING)
{
    mySavePath.setString("");
    myLoadPath.setString("");
    PJ_Project *project = myEnvironment ? myEnvironment->getProject() : nullptr;
    // No interest is registered and no node exists yet, so the values are set without notice;
    // giveNodeRange below passes them on once the node is made.
    takeProjectRange(false);
    // The dialog owns both the operator type and the node made from it. Without a type there is no
    // node, which is why the other methods test myNode.
    myType = COP_Retime::buildOperator();
    if (myType)
    {
        myNode = new COP_Retime(project ? textOf(project->getName()).c_str() : "retime", nullptr,
                                myType);
        myNode->addListener(getAddress());
    }
    // Called directly, since the fields have no interests yet, and before buildContents, so that
    // the curve has its range when the editor fits it to the view.
    giveNodeRange();
    // Neither state follows the selection, so the curve editor and the panel stay on this dialog's
    // node whatever is selected elsewhere.
    myCurveState = new CE_State(myEnvironment);
    myCurveState->setFollowingSelection(false);
    myPanelState = new NP_State(myEnvironment);
    myPanelState->setFollowSelection(false);
    myPanelState->setEmbedded(true);
    mySavePath.addInterest(this,
                           static_cast<UI_EventMethod>(&CAP_RetimingDialog::savePathChanged));
    myStart.addInterest(this, static_cast<UI_EventMethod>(&CAP_RetimingDialog::rangeChanged));
    myEnd.addInterest(this, static_cast<UI_EventMethod>(&CAP_RetimingDialog::rangeChanged));
    myLoadPath.addInterest(this,
                           static_cast<UI_EventMethod>(&CAP_RetimingDialog::loadPathChanged));
    myBrowser = new SI_FileBrowser(nullptr, new cap_RetimeExtList, nullptr, nullptr, false,
                                   "Choose A File...", 0, this, false, false,
                                   SI_DialogWindow::OK | SI_DialogWindow::CANCEL, 0, false,
                                   false);
    // Retime settings are one file each, never a numbered sequence.
    myBrowser->setSequencesListed(false);
    myBrowser->buildContents();
    myBrowser->setNaturalSize();
    buildContents();
    buildButtonRow();
    // Measured only now that the contents and the button row exist; before that the natural size
    // would leave them out.
    int width = 0, height = 0;
    getNaturalSize(width, height);
    setSize(width, height);
}

// Takes things down in the reverse of their dependence: first the run, while the node it was
// started on still exists, then the listener and interests, so that nothing calls back into a
// dialog being destroyed, then the widgets and last what they show.
CAP_RetimingDialog::~CAP_RetimingDialog()
{
    endRun();
    if (myNode)
        myNode->removeListener(getAddress());
    mySavePath.removeInterest(this);
    myLoadPath.removeInterest(this);
    myStart.removeInterest(this);
    myEnd.removeInterest(this);
    delete myBrowser;
    myBrowser = nullptr;
    // The panel, the curve and the fields show the states, the node and
    // the values: they go first.
    while (getNumChildren() > 0)
    {
        // Removing the child is what lowers the count and ends the loop, and it leaves the parent
        // no pointer to a deleted widget.
        UI_Feel *child = getChild(getNumChildren() - 1);
        removeChild(child);
        delete child;
    }
    delete myCurveState;
    delete myPanelState;
    // The node was made from the type, so it is deleted before it.
    delete myNode;
    delete myType;
}

// Lays out three columns: the parameter panel with the render range under it, the curve editor and
// the key list, with a split between neighbours. Ownership passes to the widget tree, which the
// destructor deletes child by child.
void
CAP_RetimingDialog::buildContents()
{
    auto *shares = new UI_LayoutPercentHorizontal(false, 1, 0, 0, 0, false);
    auto *contents = new cap_RetimeCont(shares);

    auto *left = new SI_Container(true, SI_Looks::NONE,
                                  new UI_LayoutVertical(UI_Layout::FILL, 1, 2, 0, false));
    auto *panel = new NP_NodeDialog(myPanelState, myEnvironment);
    panel->setNode(myNode);
    left->addChild(panel);
    left->addChild(new SI_Separator(false));
    left->addChild(new SI_Label("Render Range", SI_Looks::LABEL));
    auto *range = new SI_Container(true, SI_Looks::NONE,
                                   new UI_LayoutHorizontal(5, 0, 2, 0, false));
    auto *start = new SI_TextEditField("Start", nullptr, 1, SI_Looks::TEXT_FIELD, theFieldWidth);
    start->setValue(&myStart);
    auto *end = new SI_TextEditField("End", nullptr, 1, SI_Looks::TEXT_FIELD, theFieldWidth);
    end->setValue(&myEnd);
    range->addChild(start);
    range->addChild(end);
    left->addChild(range);
    // Takes up the spare height at the bottom, so that the range fields stay just below the panel
    // when the window grows.
    auto *spacer = new SI_Container(true, SI_Looks::NONE,
                                    new UI_LayoutVertical(UI_Layout::FILL, 0, 0, 0, false));
    spacer->setStretchVertical(true);
    left->addChild(spacer);
    // A child of fixed length keeps the length it has: the panel's.
    left->setNaturalSize();

    auto *curves = new CE_WorkArea(false, myEnvironment, myCurveState);
    myCurveState->setCanvas(curves->getCanvas());
    // Without a node or a retiming parameter the editor simply stays empty. Otherwise the curve
    // goes to both the canvas, which draws it, and the state, which the key list also works from.
    if (PRM_Parm *parm = myNode ? myNode->getRetimeParm() : nullptr)
    {
        auto *curve = new CE_CurveFeel(myCurveState, 0);
        curve->setParm(myNode, parm->getId().getValue());
        curves->getCanvas()->addCurve(curve, myNode, MSG_Address(parm->getId().getValue()));
        myCurveState->addCurve(curve);
        curves->fitCurves();
    }
    // Rebuilt after the curve has joined the state, so that the list starts with that curve's
    // keys.
    auto *keys = new CE_KeypointContainer(myCurveState);
    keys->rebuild();

    // The share list below has one entry for each of these five children, in this order; adding,
    // removing or moving a child means changing that list too.
    contents->addChild(left);
    contents->addChild(new SI_Split(true, 8));
    contents->addChild(curves);
    contents->addChild(new SI_Split(true, 8));
    contents->addChild(keys);
    // The parameter panel keeps its natural width, so that no field of it
    // runs under the curve; the curve and the key list share the rest two
    // to one.
    for (float share : {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f})
        shares->appendShare(share);
    for (UI_Feel *feel : {static_cast<UI_Feel *>(contents), static_cast<UI_Feel *>(left),
                          static_cast<UI_Feel *>(curves), static_cast<UI_Feel *>(keys)})
    {
        feel->setStretchHorizontal(true);
        feel->setStretchVertical(true);
    }
    addChild(contents);
}

// The lambda is the fallback: a message with no entry in the table goes on to the base window,
// which keeps its usual behaviour.
MSG_Message *
CAP_RetimingDialog::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_DialogWindow::handleMessage(msg); });
}

const char *
CAP_RetimingDialog::getButtonLabel(int bit) const
{
    switch (bit)
    {
    case YES: return "Save";
    case APPLY: return "Load";
    case NO: return "Retime";
    case CANCEL: return "Close";
    default: return "UNKNOWN";
    }
}

// The minimum applies to each side by itself: contents of 800 by 450 give 950 by 450.
void
CAP_RetimingDialog::getNaturalSize(int &width, int &height)
{
    SI_DialogWindow::getNaturalSize(width, height);
    width = std::max(width, theMinWidth);
    height = std::max(height, theMinHeight);
}

// With notify, a value that differs is set and announced, which runs rangeChanged and so reaches
// the node; without it both values are just set. With no project the fields keep what they have.
void
CAP_RetimingDialog::takeProjectRange(bool notify)
{
    PJ_Project *project = myEnvironment ? myEnvironment->getProject() : nullptr;
    if (!project)
        return;
    const UT_FrameRange &range = project->getSampleRange();
    const int start = nearest(range.getStart());
    // The range is given as a start and a length, and End is inclusive, hence the 1 taken off:
    // start 1 and length 100 give End 100.
    const int end = int(std::floor(float(range.getStart()) + range.getLength() - 1.0f + 0.5f));
    // An unchanged value is not announced again, so reopening the dialog doesn't send the node a
    // range it already has.
    if (!notify || myStart.getInt() != start)
    {
        myStart.setInt(start);
        if (notify)
            myStart.changed(nullptr, UI_VALUE_CHANGED);
    }
    if (!notify || myEnd.getInt() != end)
    {
        myEnd.setInt(end);
        if (notify)
            myEnd.changed(nullptr, UI_VALUE_CHANGED);
    }
}

void
CAP_RetimingDialog::giveNodeRange()
{
    // The node makes its curve the identity over the range, in frames,
    // unless the user has set the curve; choosing the input sequence later
    // does the same with the sequence's range.
    if (!myNode)
        return;
    // The end is never sent below the start. This also covers the moment when only one field has
    // been updated: going from 1-100 to 201-300, the node first gets 201-201 and then 201-300.
    OP_ActionSampleRange range(getAddress(), OP_ACTION_SET_SAMPLE_RANGE, myStart.getInt(),
                               std::max(myStart.getInt(), myEnd.getInt()), 1);
    COPUI_Request(getAddress()).send(range, myNode->getAddress());
}

// Serves both fields, and reads the two values instead of the event, so it doesn't matter which
// one changed.
void
CAP_RetimingDialog::rangeChanged(UI_Event *event)
{
    // A curve the user has not set follows the Start and End fields; one
    // read from a settings file stays as it was read.
    if (event && event->getReason() == UI_VALUE_CHANGED && myCurveFollowsRange)
        giveNodeRange();
}

// The dialog lives on while hidden, and the project may have been renamed or given another range
// since. A Start or End typed during the last use is replaced by the project's.
void
CAP_RetimingDialog::open()
{
    PJ_Project *project = myEnvironment ? myEnvironment->getProject() : nullptr;
    if (project && myNode)
    {
        myNode->setName(textOf(project->getName()).c_str());
        takeProjectRange(true);
    }
    SI_DialogWindow::open();
}

// Save and Load share one browser. The result value set here decides which interest the chosen
// path triggers, savePathChanged or loadPathChanged, so it must be set before each opening.
void
CAP_RetimingDialog::onSave(const UI_Action &)
{
    myBrowser->setResultValue(&mySavePath);
    myBrowser->setAutoExtension(true);
    myBrowser->open();
}

void
CAP_RetimingDialog::onLoad(const UI_Action &)
{
    myBrowser->setResultValue(&myLoadPath);
    myBrowser->setAutoExtension(false);
    myBrowser->open();
}

void
CAP_RetimingDialog::onRetime(const UI_Action &)
{
    startRetime();
}

void
CAP_RetimingDialog::onClose(const UI_Action &)
{
    close();
}

// An empty path saves nothing but still closes the browser.
void
CAP_RetimingDialog::savePathChanged(UI_Event *)
{
    const char *path = mySavePath.getString();
    if (path && *path)
        save(path);
    myBrowser->close();
}

void
CAP_RetimingDialog::loadPathChanged(UI_Event *)
{
    const char *path = myLoadPath.getString();
    if (path && *path)
        load(path);
    myBrowser->close();
}

// The text is kept for getLastError even when there is no error dialog manager to show it.
void
CAP_RetimingDialog::showErrors(const std::string &text)
{
    myLastError = text;
    if (SI_ErrorDialogMgr *errors = SI_ErrorDialogMgr::get())
        errors->showError(getScreen(), text.c_str());
}

void
CAP_RetimingDialog::save(const char *path)
{
    if (!myNode || !path)
        return;
    // The node writes the file; what stops it is collected and shown.
    std::string shown;
    {
        // Collects errors only within this block. The text is copied out before the collector
        // goes, and the dialog is opened after it has gone.
        UT_QuietErrors errors;
        OP_ActionSaveLoad action(getAddress(), OP_ACTION_SAVE_PRESET, path);
        // The caller owns the reply to a message; this one isn't needed, and deleting a null reply
        // does no harm.
        delete myNode->handleMessage(&action);
        shown = messagesOf(errors.getErrors());
    }
    if (!shown.empty())
        showErrors(shown);
}

// The whole text is read before the node is touched, so a file that can't be read leaves both the
// settings and the curve's link to Start and End as they were. True means the file was read, not
// that it had no errors.
bool
CAP_RetimingDialog::load(const char *path)
{
    std::string text;
    if (!myNode || !COP_RetimeFile::readFile(path, text))
        return false;
    std::string shown;
    {
        UT_QuietErrors errors;
        COP_RetimeFile::read(*myNode, text);
        // Set even when the file reads badly, because some of its settings may already be in the
        // node and a later change of range must not replace them.
        myCurveFollowsRange = false;
        // Unlike save, which shows whatever was collected, this stays silent for a list whose
        // severity is 1 or lower.
        if (errors.getErrors().getSeverity() > 1)
            shown = messagesOf(errors.getErrors());
    }
    if (!shown.empty())
        showErrors(shown);
    return true;
}

CAP_RetimingDialog *
CAP_RetimingDialog::findFor(const MSG_Address &window)
{
    auto it = dialogs().find(window);
    return it == dialogs().end() ? nullptr : it->second;
}

// The environment and parent count only on a window's first request; an existing dialog keeps
// those it was made with.
CAP_RetimingDialog *
CAP_RetimingDialog::openFor(const MSG_Address &window, COPUI_Environment *environment,
                            UI_Feel *parent)
{
    CAP_RetimingDialog *dialog = findFor(window);
    if (!dialog)
    {
        dialog = new CAP_RetimingDialog(environment, parent);
        dialogs()[window] = dialog;
    }
    dialog->open();
    return dialog;
}

void
CAP_RetimingDialog::closeFor(const MSG_Address &window)
{
    auto it = dialogs().find(window);
    if (it == dialogs().end())
        return;
    CAP_RetimingDialog *dialog = it->second;
    // Erased before the delete, so that findFor can't return a dialog that is being destroyed.
    dialogs().erase(it);
    dialog->setOpen(false);
    delete dialog;
}

// A string without text may have a null buffer, and building a std::string from a null pointer is
// undefined.
std::string
CAP_RetimingDialog::textOf(const UT_CharString &text)
{
    return text.buffer() ? text.buffer() : "";
}

// The messages of the list, one a line.
std::string
CAP_RetimingDialog::messagesOf(const UT_ErrorList &errors)
{
    UT_CharString text;
    errors.getMessages(text);
    return text.buffer() ? text.buffer() : "";
}

// Relies on startRetime having passed its earlier checks: the node is used untested, and the
// source range and frame map must already be filled.
bool
CAP_RetimingDialog::makeFlowmoticOps(const std::string &inFile, const std::string &inMgr,
                                     const std::string &outFile, const std::string &outMgr,
                                     const std::string &outFormat)
{
    UT_CharString vectors, vectorMgr;
    if (!myNode->getVectorPath(vectors, vectorMgr) || vectors.isEmpty())
    {
        message("Need to specify vector location");
        return false;
    }
    // Built from pointers into the arguments and the two local strings, all of which outlive the
    // call below.
    const COP_RetimeFlowmotic::Paths paths{inFile.c_str(), inMgr.c_str(),     outFile.c_str(),
                                           outMgr.c_str(), outFormat.c_str(), vectors.buffer(),
                                           vectorMgr.buffer()};
    if (!myRunner.makeFlowmoticOps(*myNode, true, myFirstSource, myLastSource, paths,
                                   myFrameMap.getPairs()))
    {
        message("Need to specify vector location");
        return false;
    }
    return true;
}

// Runs the checks in order, most of them only while none has failed, since later ones use what
// earlier ones found. The reasons gather in one list and are shown together at the end. A second
// call during a run returns false without a message.
bool
CAP_RetimingDialog::startRetime()
{
    if (myRunner.isRunning())
        return false;
    bool failed = false, submitted = false;
    std::string shown;
    {
        UT_QuietErrors errors;
        // Copied once, so that the frame map and the run use the same range even if the fields are
        // edited later.
        myRunStart = myStart.getInt();
        myRunEnd = myEnd.getInt();
        myFirstSource = 0;
        PRM_Parm *curve = myNode ? myNode->getRetimeParm() : nullptr;

        UT_CharString inFile, inMgr, inFormat, outFile, outMgr, outFormat;
        // Equal bounds switch off the frame map's check against the sequence, so if the node
        // leaves these at -1 no source frame is refused for its range.
        int sequenceFirst = -1, sequenceLast = -1;
        // Both are read, so that the empty-name checks below see each.
        const bool input =
            myNode && myNode->getInputPath(inFile, inMgr, inFormat, sequenceFirst, sequenceLast);
        const bool output = myNode && myNode->getOutputPath(outFile, outMgr, outFormat);
        if (!input || !output)
        {
            message("Couldn't get retiming parameter(s)");
            failed = true;
        }
        if (!failed)
        {
            // The target's folder must be there; the file manager says
            // which one is missing.
            PI_FileMgr manager(outMgr.buffer());
            UT_CharString directory, name;
            // A target name without a folder part skips this check.
            if (manager.splitPath(directory, name, outFile.buffer()) && !directory.isEmpty())
            {
                std::unique_ptr<PI_Metadata, MetadataDeleter> info(
                    manager.getFileInfo(directory.buffer()));
                if (!info)
                {
                    message("Output directory '" + textOf(directory) + "' does not exist");
                    failed = true;
                }
            }
        }
        // Start must lie strictly below End, so a range of one frame, such as 5 to 5, is refused.
        if (!failed && !(myRunStart < myRunEnd))
        {
            message("Requested frame range is invalid");
            failed = true;
        }
        if (!failed)
        {
            std::string why;
            if (!myFrameMap.build(curve, myRunStart, myRunEnd, sequenceFirst, sequenceLast, why))
            {
                message(why);
                failed = true;
            }
            // Copied even after a failed build, when they may cover only part of the range; the
            // steps that use them run only if nothing has failed.
            myFirstSource = myFrameMap.getFirstSource();
            myLastSource = myFrameMap.getLastSource();
        }
        if (!failed)
        {
            // The node's operation number is stored as the mode unconverted, so the values of Mode
            // must agree with those of COP_Retime.
            const int operation = myNode->getOperation();
            if (operation == COP_Retime::UNKNOWN_OPERATION)
            {
                message("Unknown interpolation type");
                failed = true;
            }
            else
                myMode = operation;
        }
        // The two name checks run even after an earlier failure, so one dialog can report
        // unreadable parameters, a missing source and a missing target together.
        if (myNode && inFile.isEmpty())
        {
            message("No source files provided");
            failed = true;
        }
        if (myNode && outFile.isEmpty())
        {
            message("No target files provided");
            failed = true;
        }
        // Comes after every check, so that no motion analysis operations are made for a run that
        // is going to be refused.
        if (!failed && myMode == FLOWMOTIC &&
            !makeFlowmoticOps(textOf(inFile), textOf(inMgr), textOf(outFile), textOf(outMgr),
                              textOf(outFormat)))
            failed = true;
        if (!failed)
        {
            if (myMode == FLOWMOTIC)
            {
                submitted = myRunner.startFlowmotic(myFirstSource, myLastSource);
                if (!submitted)
                    message("Error computing motion analysis");
            }
            else
                submitted = myRunner.startFrames(*myNode, myMode == FRAME_AVERAGING, myRunStart,
                                                 myRunEnd);
            if (submitted)
            {
                if (!myStatus)
                    myStatus = new CAP_RetimingStatus(this);
                // Starting figures only; stepSubmitted replaces them with those of the steps as
                // they are submitted.
                myStatus->update(CAP_RetimingStatus::ANALYSIS, 0.0f, myFirstSource,
                                 myFirstSource, myLastSource, false);
                myStatus->open();
            }
        }
        // Frees operations that makeFlowmoticOps prepared when the run then didn't start.
        if (!submitted)
            myRunner.releaseFlowmoticOps();
        shown = messagesOf(errors.getErrors());
    }
    if (!shown.empty())
        showErrors(shown);
    return submitted;
}

// Naming this dialog's address as the recipient is what brings the executioner's notices back to
// onExec.
int
CAP_RetimingDialog::submitList(EXEC_ProcessList *list)
{
    return CIV_ExecSubmit::submit(list, getAddress(), thePriority, 1);
}

void
CAP_RetimingDialog::onExec(const EXEC_Notify &note)
{
    myRunner.answer(note);
}

// Any pass other than the analysis is shown as the retime. The window may not exist yet, or not
// any more, and then the step goes unshown.
void
CAP_RetimingDialog::stepSubmitted(const COP_RetimeRunner::Progress &progress)
{
    if (myStatus)
        myStatus->update(progress.pass == COP_RetimeRunner::ANALYSIS
                             ? CAP_RetimingStatus::ANALYSIS
                             : CAP_RetimingStatus::RETIME,
                         progress.elapsed, progress.current, progress.first, progress.last,
                         progress.pass == COP_RetimeRunner::FRAMES);
}

// Only records the reason, since the progress window is still up; runEnded shows it. When the list
// has no text, a message naming the frame is made, so that the failure is never silent.
void
CAP_RetimingDialog::frameFailed(const COP_RetimeRunner::Progress &progress,
                                const UT_ErrorList &errors)
{
    myFailure = messagesOf(errors);
    if (myFailure.empty())
        myFailure = COP_RetimeRunner::failedStep(COP_RetimeRunner::FRAMES, progress.current, "");
}

// Overwrites any earlier reason, so the last failure recorded before the run ends is the one
// shown.
void
CAP_RetimingDialog::stepFailed(COP_RetimeRunner::Pass pass, int step, const char *text)
{
    myFailure = text && *text ? text : COP_RetimeRunner::failedStep(pass, step, "source");
}

// The outcome isn't consulted: an error appears exactly when a reason was recorded.
void
CAP_RetimingDialog::runEnded(COP_RetimeRunner::Outcome)
{
    closeStatus();
    // The failure is shown once the progress window is gone.
    std::string failure;
    // Empties the member before anything is shown, so that the next run doesn't start with this
    // one's reason.
    failure.swap(myFailure);
    if (!failure.empty())
        showErrors(failure);
}

// Clears the recorded reason instead of showing it, as the destructor calls this and no error
// dialog should follow the window's end.
void
CAP_RetimingDialog::endRun()
{
    myRunner.cancel();
    myFailure.clear();
    closeStatus();
}

// May be called when no progress window is up. Resetting the pointer lets startRetime make a new
// window for the next run.
void
CAP_RetimingDialog::closeStatus()
{
    if (myStatus)
    {
        myStatus->close();
        delete myStatus;
        myStatus = nullptr;
    }
}
