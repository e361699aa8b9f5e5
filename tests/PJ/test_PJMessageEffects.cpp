// What every handled message keyword does when it reaches an image node, a
// group and a project: the project text it leaves, the undo step it records
// (and what undoing that step leaves), the notifications a listener gets, the
// reply and the errors. The record is data/message_effects.txt; run with
// VONK_UPDATE_GOLDEN=1 to write it again after a deliberate change.

#include "COP_Action.h"
#include "COP_Network.h"
#include "COP_Query.h"
#include "MSG_Interface.h"
#include "MSG_Message.h"
#include "MSG_MessageFactory.h"
#include "MSG_Queue.h"
#include "MSG_SubTypeTable.h"
#include "MSG_Undo.h"
#include "MSG_UndoBlock.h"
#include "OP_Action.h"
#include "OP_ActionShapePoints.h"
#include "OP_ActionViewerOutput.h"
#include "OP_Notify.h"
#include "OP_Query.h"
#include "PJ_Action.h"
#include "PJ_Manager.h"
#include "PJ_Project.h"
#include "PJ_Query.h"
#include "PJ_TestSupport.h"
#include "PREF_Group.h"
#include "PRM_Parm.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_CharString.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// Gives a message as one line of text: its type name, a space, then what saveToString appends to
// the same string. The record and the default rows both use this form, so a change here changes
// the golden file.
std::string
messageText(const MSG_Message &msg)
{
    UT_CharString out(msg.getTypeName());
    out.append(' ');
    msg.saveToString(out);
    // The buffer may be null, and a std::string cannot be built from a null pointer.
    return out.buffer() ? out.buffer() : "";
}

// Records the text of every message it is given, in order.
class Recorder
{
public:
    // Keeps the text and not the pointer, so the record does not depend on how long the message
    // lives. Returning null means the listener never answers.
    MSG_Message *handleMessage(MSG_Message *msg)
    {
        myTexts.push_back(messageText(*msg));
        return nullptr;
    }
    // Built from this, so a Recorder has to stay where it was constructed. The fixture holds them
    // through unique_ptr for that reason.
    MSG_OwnedInterface<Recorder> myInterface{this};
    std::vector<std::string> myTexts;
};

// The lines of b that are not in a, and those of a not in b, in order, from
// a longest common subsequence of lines.
std::string
lineDiff(const std::string &a, const std::string &b)
{
    // getline drops the line ends, so a missing newline at the very end does not show as a
    // difference, and an empty text gives no lines at all.
    auto split = [](const std::string &s) {
        std::vector<std::string> lines;
        std::istringstream in(s);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    };
    std::vector<std::string> x = split(a), y = split(b);
    size_t n = x.size(), m = y.size();
    // len[i][j] is the length of the longest common subsequence of x from i on and y from j on.
    // The extra row and column stay 0 and stand for the ends, so the fill can read i + 1 and j + 1
    // without a bounds test.
    std::vector<std::vector<int>> len(n + 1, std::vector<int>(m + 1, 0));
    // Runs from the end because each cell needs the ones after it. The test comes before the
    // decrement, so the unsigned index is not used once it has wrapped below 0, also when n is 0.
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            len[i][j] = x[i] == y[j] ? len[i + 1][j + 1] + 1
                                     : std::max(len[i + 1][j], len[i][j + 1]);
    std::string out;
    size_t i = 0, j = 0;
    while (i < n || j < m)
    {
        // Equal lines are skipped; otherwise the step that keeps the longer common rest is taken,
        // with additions first on a tie. For a = p, q and b = p, r the p is skipped, then
        // len[1][2] and len[2][1] are both 0, so "+ r" is written before "- q". Testing i == n
        // first keeps the walk from reading past the last row.
        if (i < n && j < m && x[i] == y[j])
            ++i, ++j;
        else if (j < m && (i == n || len[i][j + 1] >= len[i + 1][j]))
            out += "  + " + y[j++] + "\n";
        else
            out += "  - " + x[i++] + "\n";
    }
    return out;
}

// One message to try. The text is always its heading in the record; it is also the input of the
// message factory unless make is set.
struct Row
{
    // May hold placeholders such as $node. They are filled in for each delivery, since every
    // delivery builds a new scene with new addresses.
    std::string text;
    // Made in code when the keyword has no text.
    std::function<MSG_Message *()> make;
};

// Runs each delivery in a project of its own: build() makes the scene, deliver() sends the
// message, compares the project text, undoes the last step and compares again, and tearScene()
// closes the project. No row can therefore see what an earlier one changed.
class PJMessageEffects : public PJ_Fixture
{
protected:
    void SetUp() override
    {
        PJ_Fixture::SetUp();
        // The types have to be registered before rows() and the factory make messages of them.
        // TearDown removes them in the reverse order, before the base fixture goes.
        ASSERT_TRUE(PJ_Action::registerType());
        ASSERT_TRUE(PJ_Query::registerType());
        ASSERT_TRUE(COP_Action::registerType());
        ASSERT_TRUE(COP_Query::registerType());
        // The node the rows reach: a filter with an animated parameter.
        PRM_DeclList parms;
        // The parameter rows address this one by its name, "size". Its default of 10 differs from
        // the values 3 and 7 that the rows write, so a change shows in the project text.
        parms.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("size"),
                              PRM_DeclDefault(10.0f), PRM_DeclRange(), PRM_UI_BY_TYPE));
        // build() creates its filter by the name "probe", so this has to be in the table before
        // the first scene.
        COP_Table::get()->add(new OP_Creator(
            &COPmakeTestNode<COP_TestFilter>,
            new OP_Operator("probe", "Probe", &parms, nullptr, "", 1, 4, 1, 1, 0), nullptr));
        // Addresses of the scenes are then far above every number the rows
        // write, so that they can be told apart in the record.
        while (myFirst.size() < 10000 && (myFirst.empty() || myFirst.back()->myInterface.getAddress().getValue() < 10000))
            myFirst.push_back(std::make_unique<Recorder>());
        // The recorders were held until here so that each new one took a further address. The
        // limit of 10000 is the smallest number with five digits, which fits normal(), where words
        // of five or more digits are taken for addresses. The count limit ends the loop if the
        // addresses do not climb that far.
        myFirst.clear();
    }
    void TearDown() override
    {
        COP_Query::unregisterType();
        COP_Action::unregisterType();
        PJ_Query::unregisterType();
        PJ_Action::unregisterType();
        PJ_Fixture::TearDown();
    }

    // The scene every row starts from: in the top network a plate, a
    // filter reading it and a group holding a second plate; a listener on
    // the filter, the group, the top network and the project.
    void build()
    {
        myName = newProject();
        myProject = project(myName);
        ASSERT_NE(myProject, nullptr);
        COP_Network *top = myProject->getNetwork();
        myPlate = top->createChild("plate", "plate1");
        myNode = top->createChild("probe", "probe1");
        // The cast gives null when the created node is not a network, and the assertion below
        // catches that along with a failed creation.
        myGroup = dynamic_cast<COP_Network *>(top->createChild("group", "group1"));
        ASSERT_TRUE(myPlate && myNode && myGroup);
        myInner = myGroup->createChild("plate", "inner1");
        ASSERT_NE(myInner, nullptr);
        ASSERT_TRUE(myNode->setInput(0, myPlate));
        myRecorder = std::make_unique<Recorder>();
        const MSG_Address &me = myRecorder->myInterface.getAddress();
        // The two plates have no listener of their own. What happens to them appears in the notes
        // only as far as one of these four tells of it. An event told by two of them is noted
        // twice.
        myNode->addListener(me);
        myGroup->addListener(me);
        top->addListener(me);
        myProject->addListener(me);
        // Used in both directions: fill() turns the names into numbers and normal() turns the
        // numbers back into names.
        myAddresses = {
            {"$node", myNode->getAddress().getValue()},
            {"$plate", myPlate->getAddress().getValue()},
            {"$group", myGroup->getAddress().getValue()},
            {"$inner", myInner->getAddress().getValue()},
            {"$top", top->getAddress().getValue()},
            {"$project", myProject->getAddress().getValue()},
        };
        // Read anew for every scene, because it belongs to the node just created.
        mySizeId = myNode->getParm("size")->getId().getValue();
        // Lets the notifications of the building itself arrive first, then drops them. Without
        // this they would appear among the notes of the row.
        dispatch();
        myRecorder->myTexts.clear();
    }

    void tearScene()
    {
        // The listener goes first, so that closing the project has nothing to report to. The node
        // pointers are good only between build() and this call.
        myRecorder.reset();
        PJ_Manager::get()->closeProject(myName.c_str());
        dispatch();
        myProject = nullptr;
    }

    std::string fill(std::string text) const
    {
        // Starts each search from the beginning again, which ends because the inserted digits
        // never contain a "$". With $plate at 12000 and $node at 12001, "connect $plate $node 0 1"
        // becomes "connect 12000 12001 0 1".
        for (const auto &a : myAddresses)
            for (size_t at; (at = text.find(a.first)) != std::string::npos;)
                text.replace(at, a.first.size(), std::to_string(a.second));
        return text;
    }

    // Addresses, the project name, the scratch directory and the job name
    // are written as the placeholders the rows use.
    std::string normal(std::string text) const
    {
        // Moves on past the inserted text, so a replacement is not searched again. An empty search
        // text would match everywhere and the loop would not end, hence the early return.
        auto replaceAll = [&](const std::string &from, const std::string &to) {
            if (from.empty())
                return;
            for (size_t at = 0; (at = text.find(from, at)) != std::string::npos;
                 at += to.size())
                text.replace(at, from.size(), to);
        };
        // The directory comes before the job, so a job path inside it is written as $DIR and the
        // rest. Both come before the scan for numbers, so that digits in these paths are not taken
        // for addresses.
        replaceAll(myDir, "$DIR");
        UT_CharString job;
        if (myProject && myProject->getGlobals()->getString("JOB", job) && job.buffer())
            replaceAll(job.buffer(), "$JOB");
        // Whole decimal words only.
        std::string out;
        size_t i = 0;
        while (i < text.size())
        {
            // A number starts here only if no letter, digit, dot or minus stands before it. The 1
            // in "plate1" and the 5 in "0.5" are thus copied as they are.
            if (isdigit((unsigned char)text[i]) &&
                (i == 0 || !(isalnum((unsigned char)text[i - 1]) || text[i - 1] == '.' ||
                             text[i - 1] == '-')))
            {
                size_t j = i;
                while (j < text.size() && isdigit((unsigned char)text[j]))
                    ++j;
                // A run followed by a letter or a dot is only part of a word: the 12000 in
                // "12000.5" is copied unchanged.
                bool word = j == text.size() || !(isalnum((unsigned char)text[j]) || text[j] == '.');
                std::string digits = text.substr(i, j - i);
                std::string name;
                for (const auto &a : myAddresses)
                    if (word && digits == std::to_string(a.second))
                        name = a.first;
                // The parameter's id, after the words that carry one.
                for (const char *before : {"changed ", "parm_id ", "parm_value ", "parm_curve "})
                {
                    // An id can be a small number that also occurs as a plain value, so it counts
                    // only straight after one of these words. With id 3, "parm_id 3" becomes
                    // "parm_id $size" while a 3 elsewhere stays. This runs after the address check
                    // and overrides its result.
                    size_t n = std::strlen(before);
                    if (word && i >= n && text.compare(i - n, n, before) == 0 &&
                        digits == std::to_string(mySizeId))
                        name = "$size";
                }
                // Shorter numbers are values written by the rows and stay. A long one that leads
                // to no node, such as one already deleted, becomes $address, so the record does
                // not vary with the numbers handed out.
                if (word && name.empty() && digits.size() >= 5)
                {
                    // Another node's address: its path.
                    auto *node = dynamic_cast<OP_Connections *>(
                        OP_Base::lookup(MSG_Address(uint32_t(std::stoul(digits)))));
                    name = node ? "@" + std::string(node->getFullPath().buffer()) : "$address";
                }
                out += name.empty() ? digits : name;
                i = j;
                continue;
            }
            out += text[i++];
        }
        text = out;
        // Comes after the scan so that a project name inside the node paths just inserted is
        // replaced as well.
        replaceAll(myName, "$NAME");
        return text;
    }

    // All three texts of a delivery, before, after and undone, are made here, so whatever
    // withoutSaveLine takes out can never show as a difference.
    std::string projectText() { return withoutSaveLine(text(myProject)); }

    // Delivers one message to one receiver and writes what came of it.
    std::string deliver(const Row &row, const char *where)
    {
        build();
        // A failed assertion in build() returns only from build(), so it has to be checked here
        // before the scene is used.
        if (HasFatalFailure())
            return "";
        // Restarted after the build, so that the step examined below comes from the message and
        // not from making the scene.
        MSG_Undo::stop();
        MSG_Undo::start(25);
        std::string before = projectText();

        UT_ErrorList errors;
        // Set before the message is made, so that a text the factory refuses leaves its errors
        // next to "not made". The list is a local, so it has to be popped before this method
        // returns.
        UT_ErrorMgr::get()->pushErrorList(&errors);
        std::unique_ptr<MSG_Message> msg(row.make ? row.make()
                                                  : MSG_MessageFactory::createMessage(
                                                        fill(row.text).c_str()));
        std::string out = std::string("-- to ") + where + "\n";
        MSG_Message *reply = nullptr;
        if (!msg)
            out += "  not made\n";
        else if (std::string(where) == "node")
            reply = myNode->handleMessage(msg.get());
        else if (std::string(where) == "group")
            reply = myGroup->handleMessage(msg.get());
        else
            reply = myProject->handleMessage(msg.get());
        // The reply belongs to the caller and is deleted here once its text is taken; the message
        // itself stays with msg.
        if (reply)
        {
            out += "reply: " + messageText(*reply) + "\n";
            delete reply;
        }
        // Runs while the error list is still in place, so errors raised by queued messages are
        // recorded too, and before the notes are read, so late notifications count.
        dispatch();
        UT_ErrorMgr::get()->popErrorList();

        UT_CharString messages;
        errors.getMessages(messages);
        if (messages.buffer() && *messages.buffer())
            out += std::string("errors: ") + messages.buffer() + "\n";
        for (const std::string &note : myRecorder->myTexts)
            out += "note: " + note + "\n";
        myRecorder->myTexts.clear();

        std::string after = projectText();
        std::string changed = lineDiff(before, after);
        if (!changed.empty())
            out += "project:\n" + changed;

        MSG_Undo *undo = MSG_Undo::get();
        // Only the last step is undone. If a message records several, the count shows it and the
        // "undone" part lists what the earlier ones left. Name and size are read before undo()
        // runs.
        if (const MSG_UndoBlock *block = undo->getLastUndoBlock())
        {
            out += "undo: " + std::to_string(undo->getNumUndoBlocks()) + " \"" +
                   (block->name().buffer() ? block->name().buffer() : "") + "\" " +
                   std::to_string(block->getNumEntries()) + " entries\n";
            // Takes up errors raised while undoing; they are kept apart from the message's own and
            // not written to the record.
            UT_ErrorList undoErrors;
            UT_ErrorMgr::get()->pushErrorList(&undoErrors);
            undo->undo();
            dispatch();
            UT_ErrorMgr::get()->popErrorList();
            // Compared with the text from before the message, not after it, so an empty difference
            // means the undo restored everything.
            std::string undone = lineDiff(before, projectText());
            out += undone.empty() ? "undone: as before\n" : "undone:\n" + undone;
            // Notifications caused by the undo are not part of the record.
            myRecorder->myTexts.clear();
        }
        // Has to come before tearScene(), because it reads the job from the open project and looks
        // up nodes by address.
        out = normal(out);
        tearScene();
        return out;
    }

    std::string myName;
    PJ_Project *myProject = nullptr;
    OP_Node *myPlate = nullptr;
    OP_Node *myNode = nullptr;
    OP_Node *myInner = nullptr;
    COP_Network *myGroup = nullptr;
    std::unique_ptr<Recorder> myRecorder;
    std::vector<std::pair<std::string, uint32_t>> myAddresses;
    // Holds recorders only during SetUp, to use up the low addresses.
    std::vector<std::unique_ptr<Recorder>> myFirst;
    uint32_t mySizeId = 0;
};

// The texts of the keywords whose defaults would reach nothing: their
// arguments name the scene's nodes and parameters.
const std::map<std::string, std::string> &
argumentTexts()
{
    // A key is the type name, a space and the keyword, just as rows() puts it together. An entry
    // with another spelling is never found, and the keyword then runs with its default text.
    static const std::map<std::string, std::string> texts = {
        {"op_action beginbloc", "op_action beginbloc parm"},
        {"op_action endbloc", "op_action endbloc parm"},
        {"op_action delete", "op_action delete $plate"},
        {"op_action rename", "op_action rename $plate renamed"},
        {"op_action disable", "op_action disable $plate"},
        {"op_action enable", "op_action enable $plate"},
        {"op_action nodeshareparms", "op_action nodeshareparms $plate"},
        {"op_action connect", "op_action connect $plate $node 0 1"},
        {"op_action removeinput", "op_action removeinput $node 0"},
        {"op_action exportinput", "op_action exportinput $inner 0 true"},
        {"op_action removeoutput", "op_action removeoutput $plate 0"},
        {"op_action exportoutput", "op_action exportoutput $inner 0 true"},
        {"op_action moveinput", "op_action moveinput 0 1"},
        {"op_action moveoutput", "op_action moveoutput 0 1"},
        {"op_action save_preset", "op_action save_preset {$DIR/preset.txt}"},
        {"op_action nodemove", "op_action nodemove 3 4"},
        {"op_action delete_undo", "op_action delete_undo $plate {}"},
        {"op_action setparm", "op_action setparm {size} 1 {float 3}"},
        {"op_action addkeyparm", "op_action addkeyparm {size} 5 {float 7}"},
        {"op_action deletekey", "op_action deletekey {size} 5"},
        {"op_action deleteallkeys", "op_action deleteallkeys {size} 1"},
        {"op_action factory_default", "op_action factory_default {size}"},
        {"op_action listclear", "op_action listclear {size}"},
        {"op_action createnode", "op_action createnode plate false false"},
        {"op_action createitem", "op_action createitem a b"},
        {"op_action removeunderlay", "op_action removeunderlay $plate"},
        {"op_action lowerunderlay", "op_action lowerunderlay $plate"},
        {"op_action raiseunderlay", "op_action raiseunderlay $plate"},
        {"op_query create", "op_query create plate made1"},
        {"op_query replace", "op_query replace $plate filter"},
        {"op_query clone", "op_query clone $plate"},
        {"op_query addinput", "op_query addinput $plate $node 0 0"},
        {"op_query addoutput", "op_query addoutput $plate 0"},
        {"op_query getparmid", "op_query getparmid {size}"},
        {"op_query getparmval", "op_query getparmval {size} 1"},
        {"op_query getparmcurve", "op_query getparmcurve {size}"},
        {"op_notify deleted", "op_notify deleted $plate"},
        {"op_notify added", "op_notify added $plate"},
        {"op_notify removed", "op_notify removed $plate"},
        {"op_notify namechanged", "op_notify namechanged $plate"},
        {"op_notify displaychanged", "op_notify displaychanged $plate"},
        {"op_notify disabled", "op_notify disabled $plate"},
        {"op_notify enabled", "op_notify enabled $plate"},
        {"cop_action explodesubnet", "cop_action explodesubnet $group"},
        {"pj_action close", "pj_action close $NAME"},
        {"pj_action save", "pj_action save $NAME {$DIR/saved.vonk}"},
        {"pj_action save_selection", "pj_action save_selection $NAME {$DIR/sel.vonk}"},
        {"pj_action merge_custom", "pj_action merge_custom $NAME {$DIR/none.vonk}"},
        {"pj_action set_current_sample", "pj_action set_current_sample 7"},
        {"pj_action set_sample_range", "pj_action set_sample_range {3 9}"},
        {"pj_action set_user_time", "pj_action set_user_time {timecode fps 25 fpf 16}"},
    };
    return texts;
}

// Every keyword a text can make, of the families the node layer, the
// projects and the preferences handle, and the two actions made in code.
std::vector<Row>
rows()
{
    std::vector<Row> out;
    // The order of the tables and of their entries is the order of the record, so moving one
    // changes the golden file.
    const MSG_SubTypeTable *tables[] = {&OP_Action::getTable(), &OP_Query::getTable(),
                                        &OP_Notify::getTable(), &COP_Action::getTable(),
                                        &COP_Query::getTable(), &PJ_Action::getTable(),
                                        &PJ_Query::getTable()};
    for (const MSG_SubTypeTable *table : tables)
        for (int i = 0; i < table->getNumEntries(); ++i)
        {
            const MSG_SubTypeTable::Entry &e = table->getEntry(i);
            // Without a maker there is no message to take a default text from.
            if (!e.maker)
                continue;
            std::string key = std::string(table->getTypeName()) + " " + e.name;
            auto it = argumentTexts().find(key);
            if (it != argumentTexts().end())
            {
                // The empty function tells deliver() to make the message from the text.
                out.push_back({it->second, {}});
                continue;
            }
            // A message made with defaults is used only for its text; deliver() makes a new one
            // from that text for each receiver.
            std::unique_ptr<MSG_Message> made(e.maker(e.code));
            std::string text = messageText(*made);
            // Notifications about no node are about the plate.
            std::string head = key + " 0";
            // The 0 must be a whole word: "key 0 1" becomes "key $plate 1", while a text going on
            // with "05" is left alone.
            if (table == &OP_Notify::getTable() && text.compare(0, head.size(), head) == 0 &&
                (text.size() == head.size() || text[head.size()] == ' '))
                text = key + " $plate" + text.substr(head.size());
            out.push_back({text, {}});
        }
    // Written out by hand, since the preference tables are not among those walked above.
    for (const char *text : {"pref_action beginbloc {Globals}", "pref_action endbloc {Globals}",
                             "pref_action setvalue {Globals/JOB} {other}",
                             "pref_notify bloc_begin {Globals}", "pref_notify bloc_end {Globals}",
                             "pref_notify groupchange {Globals}",
                             "pref_notify itemremoved {Globals/JOB}"})
        out.push_back({text, {}});
    // The text is only a heading here and is never parsed, because make is set. deliver() owns
    // what the function returns and calls it once for each receiver.
    out.push_back({"(code) op_action viewer output", [] {
                       return new OP_ActionViewerOutput(MSG_Address(), OP_ACTION_VIEWER_OUTPUT, 0, 0);
                   }});
    out.push_back({"(code) op_action shape points", [] {
                       return new OP_ActionShapePoints(MSG_Address(), OP_ACTION_SHAPE_POINTS, "size",
                                                       std::vector<int>{0});
                   }});
    return out;
}

} // namespace

TEST_F(PJMessageEffects, EveryKeywordAtANodeAGroupAndAProject)
{
    std::string record;
    for (const Row &row : rows())
    {
        record += "== " + row.text + "\n";
        for (const char *where : {"node", "group", "project"})
        {
            record += deliver(row, where);
            // Stops at the first scene that could not be built, before a partial record can reach
            // the golden file.
            ASSERT_FALSE(HasFatalFailure()) << row.text;
        }
    }
    std::string golden = std::string(VONK_TEST_DATA_DIR) + "/message_effects.txt";
    // Writes first and then goes on to the comparison, so an update run reads back what it has
    // just written.
    if (std::getenv("VONK_UPDATE_GOLDEN"))
        writeFile(golden, record);
    std::string expected = readFile(golden);
    EXPECT_FALSE(expected.empty()) << golden;
    // Lines marked "+" in the message are new in this run, and those marked "-" are only in the
    // golden file.
    EXPECT_EQ(record, expected) << lineDiff(expected, record);
}
