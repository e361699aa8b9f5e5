// Reading preference texts into the preference tree with PREF_Reader.

#include "FRD_Reader.h"
#include "MSG_Queue.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Reader.h"
#include "PREF_Template.h"
#include "PREF_TestSupport.h"
#include "PREF_Value.h"
#include "PRM_DeclDefault.h"
#include "PRM_DeclRange.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_StrStream.h"
#include "UT_Value.h"

#include <map>
#include <string>
#include <vector>

namespace
{

typedef std::map<std::string, std::string> Texts;

// Every value below the group, by full path.
void
collect(const PREF_Group *group, Texts &out)
{
    for (auto it = group->childBegin(); it != group->childEnd(); ++it)
    {
        if (const PREF_Group *child = dynamic_cast<const PREF_Group *>(*it))
            collect(child, out);
        else if (const PREF_Value *value = dynamic_cast<const PREF_Value *>(*it))
        {
            UT_CharString path, text;
            value->getPath(path);
            value->getString(text);
            out[path.buffer()] = text.buffer() ? text.buffer() : "";
        }
    }
}

Texts
texts(const char *root)
{
    Texts out;
    if (const PREF_Group *group = PREF_Manager::get()->findGroup(root))
        collect(group, out);
    return out;
}

class PrefReaderTest : public PREF_Fixture
{
protected:
    void SetUp() override
    {
        PREF_Fixture::SetUp();
        UT_ErrorMgr::start();
    }

    // Reads the text with the reader; the reports made meanwhile.
    std::vector<std::string> read(const std::string &text, PREF_Reader &reader,
                                  bool *ok = nullptr)
    {
        UT_StrStream stream;
        stream.setData(text.data(), int64_t(text.size()));
        UT_ErrorList errors;
        UT_ErrorMgr::get()->pushErrorList(&errors);
        testing::internal::CaptureStdout();
        const bool result = FRD_Reader::readSection(stream, nullptr, &reader, nullptr);
        myPrinted = testing::internal::GetCapturedStdout();
        UT_ErrorMgr::get()->popErrorList();
        if (ok)
            *ok = result;
        std::vector<std::string> out;
        for (int i = 0; i < errors.getNumErrors(); ++i)
        {
            UT_CharString message;
            errors.getError(i)->getMessage(message);
            std::string m = message.buffer() ? message.buffer() : "";
            // Without the position, which other tests check.
            const size_t colon = m.find("): ");
            out.push_back(colon == std::string::npos ? m : m.substr(colon + 3));
        }
        return out;
    }

    std::vector<std::string> read(const std::string &text)
    {
        PREF_Reader reader;
        return read(text, reader);
    }

    std::string myPrinted;
};

} // namespace

// What the preference manager writes reads back into equal values, in a
// tree that has to be made again from the file alone.
TEST_F(PrefReaderTest, SavedFileReadsBackIntoEqualValues)
{
    PREF_Manager *manager = PREF_Manager::get();
    PREF_Template::List ws = {
        PREFintTemplate("Grid Size", 10),
        PREFboolTemplate("Straight Lines", false),
        PREFfloatTemplate("Zoom", 1.0f),
    };
    PREF_Template::List ui = {PREFgroupTemplate("Work \"sheet\"", ws),
                              PREFgroupTemplate("Paths")};
    manager->addRootGroup(PREFgroupTemplate("User Interface", ui));
    PREF_Group *root = manager->findGroup("User Interface");
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->setInt("User Interface/Work \"sheet\"/Grid Size", -16));
    ASSERT_TRUE(root->setBool("User Interface/Work \"sheet\"/Straight Lines", true));
    ASSERT_TRUE(root->setFloat("User Interface/Work \"sheet\"/Zoom", 0.125f));
    PREF_Group *paths = manager->findGroup("User Interface/Paths");
    ASSERT_NE(paths, nullptr);
    const char *const strings[][2] = {
        {"plain", "abc"},
        {"with spaces", "my icons/a.png"},
        {"statement", "x\"; \"y\": 1; \"z\": \""},
        {"control", "tab\there\nline \\ back"},
        {"utf8", "caf\xc3\xa9 \xe2\x82\xac"},
        {"braces", "{ } %% Nodes"},
        {"empty", ""},
        {"number text", "12abc"},
    };
    for (const auto &s : strings)
    {
        paths->addItem(PREFstringTemplate(s[0], "default"));
        ASSERT_TRUE(paths->setString(s[0], s[1])) << s[0];
    }
    const Texts before = texts("User Interface");
    ASSERT_EQ(before.size(), 11u);

    UT_StrStream out;
    ASSERT_TRUE(manager->saveGroup("User Interface", false, false, 0, out));
    const std::string saved = out.getString();

    // A fresh manager: the file alone makes the groups and values again.
    PREF_Manager::stop();
    ASSERT_TRUE(PREF_Manager::start());
    EXPECT_EQ(read("version 2.2 \"01-May-2002\";\n" + saved),
              std::vector<std::string>());
    EXPECT_EQ(texts("User Interface"), before);

    // Reading it over the same values again changes and reports nothing.
    EXPECT_EQ(read(saved), std::vector<std::string>());
    EXPECT_EQ(texts("User Interface"), before);
}

// Where each entry goes, and what is skipped or reported.
TEST_F(PrefReaderTest, EntriesFindTheirGroups)
{
    EXPECT_EQ(read("\"User Interface/Settings/x\": 3;\n"
                   "\"A\" { \"B/C\" { d : 1.5; } e : text; }\n"
                   "\"User Interface/Project\" { f : 1; \"g\" { h : 2; } }\n"
                   "\"User Interface/Project/i\": 1;\n"),
              std::vector<std::string>());
    EXPECT_EQ(texts("User Interface"), (Texts{{"User Interface/Settings/x", "3"}}));
    EXPECT_EQ(texts("A"), (Texts{{"A/B/C/d", "1.5"}, {"A/e", "text"}}));
    EXPECT_EQ(PREF_Manager::get()->findGroup("User Interface/Project"), nullptr);

    // A reader made on a project's group reads "Project/..." into it, and a
    // "User Interface/Project" path reached through a group is skipped.
    PREF_Group *project = PREF_Manager::get()->createGroup("project12");
    ASSERT_NE(project, nullptr);
    {
        PREF_Reader reader("project12");
        EXPECT_EQ(read("\"Project/Render\" { size : 2; }\n\"Project/fps\": 24;\n",
                       reader),
                  std::vector<std::string>());
    }
    EXPECT_EQ(texts("project12"),
              (Texts{{"project12/Render/size", "2"}, {"project12/fps", "24"}}));
    {
        PREF_Reader reader("User Interface");
        EXPECT_EQ(read("\"Project\" { a : 1; }", reader), std::vector<std::string>());
    }
    EXPECT_EQ(PREF_Manager::get()->findGroup("User Interface/Project"), nullptr);

    // The mapping is for project groups only: "project012" is none.
    ASSERT_NE(PREF_Manager::get()->createGroup("project012"), nullptr);
    {
        PREF_Reader reader("project012");
        read("\"Project/x\": 1;", reader);
    }
    EXPECT_EQ(texts("project012"), (Texts{{"project012/Project/x", "1"}}));

    // A reader on a path that names no group reads everything and changes
    // nothing.
    {
        PREF_Reader reader("No Such Group");
        bool ok = false;
        EXPECT_EQ(read("a : 1; \"b\" { c : 2; }", reader, &ok),
                  std::vector<std::string>());
        EXPECT_TRUE(ok);
    }
    EXPECT_EQ(PREF_Manager::get()->findValue("a"), nullptr);
    EXPECT_EQ(PREF_Manager::get()->findGroup("b"), nullptr);
}

TEST_F(PrefReaderTest, ProblemsAreReportedAndReadingGoesOn)
{
    // "v" is a value: no group or value can be made below it.
    ASSERT_NE(PREF_Manager::get()->createValue("G/v"), nullptr);
    ASSERT_TRUE(PREF_Manager::get()->findValue("G/v")->setFloat(1e-06f));
    EXPECT_EQ(read("\"G/v/w\" { x : 1; \"y\" { z : 2; } }\n"
                   "\"G/v/u\": 1;\n"
                   "\"G/v\": 2e-06;\n"
                   "\"G/ok\": 1;\n"),
              (std::vector<std::string>{
                  "Error finding preference group: G/v/w not found and couldn't create",
                  "Couldn't find or create preference 'G/v/u'",
                  // Within the values' tolerance: the value stays 1e-06.
                  "Couldn't set preference 'G/v'"}));
    EXPECT_EQ(texts("G"), (Texts{{"G/v", "1e-06"}, {"G/ok", "1"}}));
}

// Every group entered holds a bloc until it is left; a read that stops
// inside nested blocks still ends them all when the reader goes away, and
// each changed group then tells its listeners once.
TEST_F(PrefReaderTest, BlocsEndedForEveryOpenGroup)
{
    PREF_Group *a = PREF_Manager::get()->createGroup("A/B/C");
    ASSERT_NE(a, nullptr);
    PREF_Group *root = PREF_Manager::get()->findGroup("A");
    PREF_Listener listener;
    root->addListener(listener.address());
    {
        PREF_Reader reader;
        bool ok = true;
        read("\"A\" { x : 1; \"B\" { y : 2; \"C\" { z : 3; w : 4;", reader, &ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(reader.getDepth(), 3);
        EXPECT_TRUE(root->isInBloc());
        dispatch();
        EXPECT_TRUE(listener.myReceived.empty());
    }
    EXPECT_FALSE(root->isInBloc());
    EXPECT_FALSE(PREF_Manager::get()->findGroup("A/B")->isInBloc());
    EXPECT_FALSE(a->isInBloc());
    dispatch();
    EXPECT_EQ(listener.myReceived.size(), 1u);
    EXPECT_EQ(texts("A"), (Texts{{"A/x", "1"}, {"A/B/y", "2"}, {"A/B/C/z", "3"},
                                 {"A/B/C/w", "4"}}));

    // The group a reader is made on is in a bloc for the reader's life.
    {
        PREF_Reader reader(a);
        EXPECT_TRUE(root->isInBloc());
        read("z : 5;", reader);
        EXPECT_EQ(reader.getDepth(), 1);
    }
    EXPECT_FALSE(root->isInBloc());
    dispatch();
    EXPECT_EQ(listener.myReceived.size(), 2u);

    // Deep nesting, cut off or too deep for the parser: the blocs entered
    // are all ended.
    for (int depth : {1000, 5000})
    {
        std::string deep;
        for (int i = 0; i < depth; ++i)
            deep += "g { v : 1;\n";
        {
            PREF_Reader reader;
            bool ok = true;
            read(deep, reader, &ok);
            EXPECT_FALSE(ok);
        }
        PREF_Group *g = PREF_Manager::get()->findGroup("g");
        ASSERT_NE(g, nullptr);
        EXPECT_FALSE(g->isInBloc());
        PREF_Manager::get()->removeRootGroup("g");
    }
}

// A number past its item's declared range is read as the nearer bound, with
// one line on standard error naming the item, the file and the value; the
// value also remembers the file it came from. Items without a range and
// numbers inside it are kept.
TEST_F(PrefReaderTest, RangedNumbersAreClampedAndNamed)
{
    PREF_Template::List items = {
        PREF_Template("Interval", "Interval", PREF_Template::INT, PRM_DeclDefault(UT_Value(60)),
                      PRM_DeclRange(UT_Value(10), UT_Value(300), true, false),
                      PREF_Template::FLAGS_NONE),
        PREF_Template("Delay", "Delay", PREF_Template::FLOAT, PRM_DeclDefault(UT_Value(0.5f)),
                      PRM_DeclRange(UT_Value(0.01f), UT_Value(1.0f), true, false),
                      PREF_Template::FLAGS_NONE),
        PREFintTemplate("Free", 1),
    };
    PREF_Manager::get()->addRootGroup(PREFgroupTemplate("S", items));
    struct Case
    {
        const char *entry;
        const char *kept;
        const char *said;   // the line on standard error, "" for none
    };
    const Case cases[] = {
        {"\"S/Interval\": 0;", "10",
         "Preference 'S/Interval' in '/prefs/a.pref' is 0, outside its range 10 to 300: 10 is "
         "used\n"},
        {"\"S/Interval\": 1e20;", "300",
         "Preference 'S/Interval' in '/prefs/a.pref' is 1e+20, outside its range 10 to 300: 300 "
         "is used\n"},
        {"\"S/Interval\": 5000;", "300",
         "Preference 'S/Interval' in '/prefs/a.pref' is 5000, outside its range 10 to 300: 300 "
         "is used\n"},
        {"\"S/Interval\": 20;", "20", ""},
        {"\"S/Delay\": -1;", "0.01",
         "Preference 'S/Delay' in '/prefs/a.pref' is -1, outside its range 0.01 to 1: 0.01 is "
         "used\n"},
        {"\"S/Delay\": 0.25;", "0.25", ""},
        {"\"S/Free\": -70000;", "-70000", ""},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.entry);
        PREF_Reader reader;
        reader.setFileName("/prefs/a.pref");
        testing::internal::CaptureStderr();
        EXPECT_EQ(read(c.entry, reader), std::vector<std::string>());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
        EXPECT_EQ(myPrinted, "") << "nothing on standard output";
        std::string name = c.entry + 1;
        name = name.substr(0, name.find('"'));
        const PREF_Value *value = PREF_Manager::get()->findValue(name.c_str());
        ASSERT_NE(value, nullptr);
        UT_CharString text;
        value->getString(text);
        EXPECT_STREQ(text.buffer(), c.kept);
        EXPECT_STREQ(value->getSourceFile(), "/prefs/a.pref");
    }
    // A text that is no file of its own names none.
    PREF_Reader reader;
    testing::internal::CaptureStderr();
    read("\"S/Interval\": 1;", reader);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Preference 'S/Interval' is 1, outside its range 10 to 300: 10 is used\n");
}
