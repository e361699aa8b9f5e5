// The default icon tree as the catalogue loads it: totals, the order of the
// categories and of the fully listed groups (which shows in preference
// files and in the preference editor), the content of the sets and how
// paths find them.

#include "LO_IconDescription.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OS_Env.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Template.h"
#include "PREF_Value.h"
#include "SI_DefaultIcons.h"
#include "SI_Icons.h"
#include "UT_CharString.h"
#include "UT_StrStream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

typedef LO_IconDescription D;

// Runs the icon catalogue on a real preference manager, so the tests can compare the declared
// tree, the loaded preference groups and the sets that the catalogue finds.
class SIIconTree : public ::testing::Test
{
protected:
    // The services start from the environment up to the icons, and TearDown stops them in exactly
    // the reverse order. The root group is looked up last, when the catalogue has started.
    void SetUp() override
    {
        ASSERT_TRUE(OS_Env::start());
        ASSERT_TRUE(MSG_Name::start());
        ASSERT_TRUE(MSG_Queue::start());
        ASSERT_TRUE(PREF_Manager::start());
        ASSERT_TRUE(SI_Icons::start());
        icons = SI_Icons::get();
        root = PREF_Manager::get()->findGroup(SI_DefaultIcons::getRootPath());
        ASSERT_NE(root, nullptr);
    }
    void TearDown() override
    {
        SI_Icons::stop();
        PREF_Manager::stop();
        MSG_Queue::stop();
        MSG_Name::stop();
        OS_Env::stop();
    }
    bool has(const char *name) const { return icons->hasIcon(UT_CharString(name)); }
    // The picture of a set for one state. A set that does not exist gives "<no set>", while a set
    // without a picture for that state gives an empty string, so the tests can tell the two apart.
    std::string file(const char *name, int state) const
    {
        D *d = icons->getIcon(UT_CharString(name));
        if (!d)
            return "<no set>";
        const UT_CharString &f = d->getName(state);
        // A name without a buffer is turned into an empty string, because a std::string must not
        // be built from a null pointer.
        return f.buffer() ? f.buffer() : "";
    }
    // The names of the direct children, in the order in which the group holds them; nothing is
    // sorted, since that order is what the tests are about.
    static std::vector<std::string> childNames(const PREF_Group *group)
    {
        std::vector<std::string> names;
        for (auto it = group->childBegin(); it != group->childEnd(); ++it)
            names.push_back((*it)->getName());
        return names;
    }

    // Both are borrowed from the running services and are not to be used after TearDown, nor
    // deleted.
    SI_Icons *icons = nullptr;
    PREF_Group *root = nullptr;
};

// In byte order, where capitals come before small letters: "CLUSquare" precedes "Channel View" and
// "SVSquare" precedes "Scroll". A new category has to be entered at its byte-order place.
const char *const theCategories[] = {
    "Animation", "CLUSquare", "Channel View", "CheckMarkBigX", "CheckMarkX", "Color Correct",
    "Control Overlay Buffer", "Dock Pin Status", "Eye Dropper", "Figure Edit", "File Browser",
    "Fit Range", "FollowSelect", "HSCircle", "Help", "Hue Circle", "Locked", "Loop",
    "LoopBounce", "LoopStop", "Message Confirm", "Message Error", "Message Info",
    "Message Warning", "Morph", "Node Menu", "Nodes", "Overlay", "Pixel Ratio", "ROI Select",
    "SVSquare", "Scroll", "Size Menu", "Size Select", "Source Select", "Spinner01",
    "Spinner02", "Spinner03", "Spinner04", "Spinner05", "Spinner06", "Spinner07", "Spinner08",
    "Spinner09", "Spinner10", "Spinner11", "Spinner12", "Spinner13", "Spinner14", "Spinner15",
    "Spinner16", "Title", "Track", "TrackEdit", "Update Status", "VCR", "Wipe", "Worksheet",
    "Zoom Select",
};

// Gathered by walk() over the whole tree. A set is a group that holds values itself, a value is
// one state with its picture, and files holds the distinct pictures, so a picture used twice
// counts once there.
struct Totals
{
    int sets = 0, values = 0, threeStates = 0;
    std::set<std::string> files;
    std::vector<std::string> threeStateSets;
};

// Walks the declarations, checking the form of every group and value.
void
walk(const PREF_Template &t, const std::string &path, Totals &totals)
{
    SCOPED_TRACE(path);
    ASSERT_EQ(t.getType(), PREF_Template::GROUP);
    EXPECT_EQ(t.getFlags(), 8);
    // The label follows from the name: the group "VCR" is labelled "VCR List".
    EXPECT_EQ(std::string(t.getLabel()), std::string(t.getName()) + " List");
    std::vector<std::string> states;
    for (const PREF_Template &child : t.getChildTemplates())
    {
        if (child.isGroup())
        {
            // The path grows by one name per level, "VCR" and "Stop" giving "VCR/Stop", the form
            // in which the catalogue is asked for a set.
            walk(child, path + "/" + child.getName(), totals);
            continue;
        }
        EXPECT_EQ(child.getType(), PREF_Template::STRING);
        EXPECT_EQ(child.getFlags(), 8);
        EXPECT_EQ(child.getLabel(), nullptr);
        EXPECT_EQ(child.getRange(), nullptr);
        states.push_back(child.getName());
        UT_Value def = child.getDefault();
        // Fatal, because the next step builds a std::string from this pointer.
        ASSERT_NE(def.getString(), nullptr);
        totals.files.insert(def.getString());
        ++totals.values;
    }
    // A group that holds nothing but groups, such as "Track", is no set and is not counted.
    if (states.empty())
        return;
    ++totals.sets;
    // Only the states with a default, in byte order.
    std::vector<std::string> order;
    // Builds the expected order by picking the known states one after another. "Selected" before
    // "Normal" would come out the other way round here and fail the comparison, and a state of any
    // other name would be left out and fail it too.
    for (const char *s : {"Disabled", "Normal", "Selected"})
        for (const std::string &have : states)
            if (have == s)
                order.push_back(have);
    EXPECT_EQ(order, states);
    // Each set needs a picture for its normal state; the other two are optional.
    EXPECT_NE(std::find(states.begin(), states.end(), "Normal"), states.end());
    if (states.size() == 3)
        totals.threeStateSets.push_back(path);
}

} // namespace

TEST_F(SIIconTree, TotalsAndTheFormOfEveryDeclaration)
{
    PREF_Template rootTemplate = SI_DefaultIcons::makeRootTemplate();
    EXPECT_STREQ(rootTemplate.getName(), "Current Icons");
    EXPECT_STREQ(rootTemplate.getLabel(), "Icons Settings");
    EXPECT_EQ(rootTemplate.getType(), PREF_Template::GROUP);
    EXPECT_EQ(rootTemplate.getFlags(), 6);

    const PREF_Template::List &categories = SI_DefaultIcons::getCategories();
    std::vector<std::string> names;
    Totals totals;
    for (const PREF_Template &c : categories)
    {
        names.push_back(c.getName());
        // The walk starts at the categories rather than at the root, so the collected paths do not
        // contain the root's name.
        walk(c, c.getName(), totals);
    }
    EXPECT_EQ(names, std::vector<std::string>(std::begin(theCategories), std::end(theCategories)));
    EXPECT_EQ(totals.sets, 224);
    // With a normal picture in each of the 224 sets, 27 values remain for the other states: 6 in
    // the three sets that have all states, and 21 in sets that have two.
    EXPECT_EQ(totals.values, 251);
    // One fewer than the values, because "Nodes/Screen" and "Nodes/unknown" share a picture. A new
    // set with a picture of its own raises all three numbers.
    EXPECT_EQ(totals.files.size(), 250u);
    // They are exactly the pictures built into the application.
    std::ifstream list(VONK_SOURCE_DIR "/gbin/vonk_gui/icons.txt");
    ASSERT_TRUE(list.good());
    std::set<std::string> builtIn;
    // The picture's name is the text up to the first space, or the whole line when there is none;
    // empty lines and those that start with "#" are skipped. Comparing the two sets finds a
    // picture that is declared but not built in as well as the reverse.
    for (std::string line; std::getline(list, line);)
        if (!line.empty() && line[0] != '#')
            builtIn.insert(line.substr(0, line.find(' ')));
    EXPECT_EQ(totals.files, builtIn);
    // Of the categories listed in full only "Animation/AutoKey" has all
    // three; the two step buttons of "VCR" have them as well.
    EXPECT_EQ(totals.threeStateSets,
              (std::vector<std::string>{"Animation/AutoKey", "VCR/Step Forward",
                                        "VCR/Step Reverse"}));

    // The catalogue holds exactly those sets, and the tree shows the
    // categories in the same order.
    EXPECT_EQ(icons->getNumIcons(), 224);
    // Here the order is read back from the loaded preference groups, where the earlier comparison
    // used the declarations.
    EXPECT_EQ(childNames(root), names);
}

// The sets of the groups listed in full keep the list's order; groups that
// are only declared keep byte order.
TEST_F(SIIconTree, OrderInsideTheGroups)
{
    // Just the end of each group is compared, which for "Nodes" means the last 13 of its 84
    // children. Several of these lists differ from byte order on purpose: "Ultimatte CSC" stands
    // before "Ultimatte", and "Pixmath" follows "Video Safe".
    struct Case
    {
        const char *group;
        std::vector<std::string> tail;
    } cases[] = {
        {"Nodes",
         {"Ultimatte CSC", "Ultimatte GK", "Ultimatte", "UnPremultiply", "Under",
          "Unsharp Mask", "Vector Blur", "Vector Warp", "Video Safe", "Pixmath", "Z Comp",
          "plugin", "unknown"}},
        {"Animation",
         {"Animated Error", "Animated Inside Animated", "Animated Inside Error", "Animated",
          "AutoKey", "Extra Parms", "Key Error", "Key Inside Animated", "Key Inside Error",
          "Key", "Not Animated Inside Animated", "Not Animated Inside Error", "Not Animated"}},
        {"Color Correct", {"Adjustments"}},
        {"VCR",
         {"Beginning", "End", "Play Forward", "Play Reverse", "Step Forward", "Step Reverse",
          "Stop"}},
        {"Wipe",
         {"BottomDiagonal", "Diamond", "Dissolve", "Horizontal", "Iris", "None", "Region",
          "TopDiagonal", "Vertical"}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.group);
        const PREF_Group *group = root->findGroup(c.group);
        ASSERT_NE(group, nullptr);
        std::vector<std::string> names = childNames(group);
        // Fatal, because stepping back by the length of the tail from the end of a shorter list
        // would leave the vector.
        ASSERT_GE(names.size(), c.tail.size());
        EXPECT_EQ(std::vector<std::string>(names.end() - c.tail.size(), names.end()), c.tail);
    }
    EXPECT_EQ(childNames(root->findGroup("Nodes")).size(), 84u);

    // A preference file lists the groups in that order too.
    const std::pair<const char *, const char *> changes[] = {
        {"Nodes/Video Safe", "a.tiff"},   {"Nodes/Pixmath", "b.tiff"},
        {"Nodes/Ultimatte", "c.tiff"},    {"Nodes/Ultimatte GK", "d.tiff"},
        {"Animation/Animated", "e.tiff"}, {"Animation/Animated Error", "f.tiff"},
    };
    for (const auto &change : changes)
    {
        // A set is a group in the preferences and each of its states a value below it, so the path
        // is the root, the set and then "Normal".
        std::string path = std::string(SI_DefaultIcons::getRootPath()) + "/" + change.first +
                           "/Normal";
        PREF_Value *value = PREF_Manager::get()->findValue(path.c_str());
        ASSERT_NE(value, nullptr) << path;
        ASSERT_TRUE(value->setString(change.second));
    }
    UT_StrStream out;
    ASSERT_TRUE(PREF_Manager::get()->saveGroup(SI_DefaultIcons::getRootPath(), true, false, 0,
                                               out));
    std::string text = out.getString() ? out.getString() : "";
    std::vector<size_t> at;
    // The order of the tree: "Animated Error", "Animated", "Ultimatte GK", "Ultimatte", "Video
    // Safe", "Pixmath". Sorting by bytes would swap the first two.
    for (const char *file : {"f.tiff", "e.tiff", "d.tiff", "c.tiff", "a.tiff", "b.tiff"})
    {
        at.push_back(text.find(file));
        // A name that is not found gives npos, the largest size_t, which in last place would pass
        // the comparison of positions below; so it is ruled out here.
        ASSERT_NE(at.back(), std::string::npos) << file << " in\n" << text;
    }
    for (size_t i = 1; i < at.size(); ++i)
        EXPECT_LT(at[i - 1], at[i]) << text;
}

TEST_F(SIIconTree, SetContentAndPaths)
{
    // A picture's name cannot be worked out from its set's name: "Nodes/3:2 Pulldown" uses
    // "32pulldown.tiff" and "TrackEdit/Position" uses "trk_XY.tiff". An empty string means that
    // the set has no picture for that state.
    struct Case
    {
        const char *set;
        const char *normal, *selected, *disabled;
    } cases[] = {
        {"VCR/Stop", "VCRStop.tiff", "VCRStopSel.tiff", ""},
        {"VCR/Step Forward", "VCRStepFwd.tiff", "VCRStepFwdSel.tiff", "VCRStepFwdDis.tiff"},
        {"Animation/AutoKey", "AutoKeyOff.tiff", "AutoKeyOn.tiff", "AutoKeyDisabled.tiff"},
        {"Nodes/Screen", "Nodes/unknown.tiff", "", ""},
        {"Nodes/unknown", "Nodes/unknown.tiff", "", ""},
        {"Nodes/3:2 Pulldown", "Nodes/32pulldown.tiff", "", ""},
        {"Nodes/F-Stops", "Nodes/fstops.tiff", "", ""},
        {"Nodes/Difference", "Nodes/diff.tiff", "", ""},
        {"Nodes/plugin", "Nodes/plugins.tiff", "", ""},
        {"Nodes/Color Correct", "Nodes/colorcorrect.tiff", "", ""},
        {"Nodes/Ultimatte AE", "Nodes/ultimatteAE.tiff", "", ""},
        {"Color Correct/Adjustments/F-Stops", "CCFstops.tiff", "", ""},
        {"Color Correct/Adjustments/Swap", "CCChannelSwap.tiff", "", ""},
        {"Track/Points/Point", "trkNewPoint.tiff", "", ""},
        {"TrackEdit/Position", "trk_XY.tiff", "", ""},
        {"Node Menu/Import", "NodeMenu/importFootage.tiff", "", ""},
        {"Node Menu/Xform", "NodeMenu/xform.tiff", "", ""},
        {"Morph/Edit Connections", "MorphEditConnections.tiff", "", ""},
        {"Figure Edit/ColorAutoInc", "FigureEditColorAutoInc.tiff", "", ""},
        {"File Browser/Launch", "FileBrowse.tiff", "FileBrowseOpen.tiff", ""},
        {"Worksheet/Group Input Output", "GroupIO.tiff", "", ""},
        {"Spinner07", "spinner.0007.tiff", "", ""},
        {"Update Status", "statusNeedExec.tiff", "statusNoExec.tiff", ""},
        {"CheckMarkX", "x_small_black.tiff", "x_small_white.tiff", ""},
        {"Message Confirm", "messageQuestion.tiff", "", ""},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.set);
        EXPECT_EQ(file(c.set, D::NORMAL), c.normal);
        EXPECT_EQ(file(c.set, D::SELECTED), c.selected);
        EXPECT_EQ(file(c.set, D::DISABLED), c.disabled);
        // The remaining states have no picture in any of these sets, and the catalogue reports
        // that as it is instead of putting the normal picture in their place.
        for (int state : {D::LOCATED, D::SELECTED_LOCATED, D::SELECTED_DISABLED})
            EXPECT_EQ(file(c.set, state), "");
        D *d = icons->getIcon(UT_CharString(c.set));
        ASSERT_NE(d, nullptr);
        // Full red and blue without green, magenta, is the transparent colour of each set listed.
        EXPECT_EQ(d->getTransparentColor(), UT_Color(UT_Color::RGB, 1, 0, 1));
    }

    // Whole paths only, case-sensitive; groups that only hold groups are
    // no sets.
    struct Path
    {
        const char *name;
        bool found;
    } paths[] = {
        {"VCR/Stop", true},         {"vcr/stop", false},       {"VCR", false},
        {"VCR/Stop/", false},       {"Nodes", false},          {"Color Correct", false},
        {"Color Correct/Adjustments", false},                  {"Track", false},
        {"Track/Points", false},    {"Track/Point", false},    {"Points/Point", false},
        {"Worksheet/Node", false},  {"Zoom Select", true},     {"", false},
    };
    for (const Path &p : paths)
    {
        EXPECT_EQ(has(p.name), p.found) << p.name;
        // getIcon() has to agree with hasIcon(): for an unknown path it returns null and not a
        // substitute such as "Nodes/unknown".
        EXPECT_EQ(icons->getIcon(UT_CharString(p.name)) != nullptr, p.found) << p.name;
    }
}
