// The presets menu over the preset folders of a node type: its entries,
// the user default found first along the search path, saving under a name
// (refused names post nothing), and returning to the declared defaults.

#include "NP_PresetsMenu.h"
#include "NP_TestSupport.h"
#include "OP_Node.h"
#include "OS_File.h"
#include "PI_PathCache.h"
#include "UT_CharString.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class NPPresets : public NP_Fixture
{
protected:
    void SetUp() override
    {
        NP_Fixture::SetUp();
        myFirst = path("presetsA");
        mySecond = path("presetsB");
        for (const std::string &d : {myFirst, mySecond, myFirst + "/plate", mySecond + "/plate"})
            ASSERT_EQ(mkdir(d.c_str(), 0700), 0) << d;
        setenv("VONK_PRESET_PATH", (myFirst + "|" + mySecond).c_str(), 1);
        // The search path is read when the path cache starts.
        PI_PathCache::stop();
        ASSERT_TRUE(PI_PathCache::start());
        node = makeNode("plate", "p");
        ASSERT_NE(node, nullptr);
    }
    void put(const std::string &dir, const std::string &file)
    {
        std::ofstream(dir + "/plate/" + file) << "# preset\n";
    }
    static std::vector<std::string> labels(NP_PresetsMenu &menu)
    {
        std::vector<std::string> out;
        for (int i = 0; i < menu.getNumItems(); ++i)
            out.push_back(menu.getItemLabel(i) ? menu.getItemLabel(i) : "-");
        return out;
    }

    std::string myFirst;
    std::string mySecond;
    OP_Node *node = nullptr;
};

TEST_F(NPPresets, TheMenuListsThePresetsOfTheType)
{
    NP_PresetsMenu menu;
    menu.setNode(node);
    EXPECT_EQ(menu.getFolder(), "plate");
    EXPECT_EQ(labels(menu), (std::vector<std::string>{"Project Defaults", "-",
                                                      "Save As User Default", "Save As..."}));
    put(mySecond, "Default.preset");
    menu.invalidate();
    EXPECT_EQ(labels(menu),
              (std::vector<std::string>{"User Defaults", "Project Defaults", "-",
                                        "Save As User Default", "Save As..."}));
    // The default found first along the path wins.
    put(myFirst, "Default.preset");
    put(myFirst, "a.b.preset");
    put(mySecond, "soft.preset");
    menu.invalidate();
    EXPECT_EQ(menu.getDefaultPath(), myFirst + "/plate/Default.preset");
    EXPECT_EQ(labels(menu),
              (std::vector<std::string>{"a.b", "soft", "-", "User Defaults", "Project Defaults",
                                        "-", "Save As User Default", "Save As...",
                                        "Manage Presets..."}));
    EXPECT_EQ(menu.getPresetPath(1), mySecond + "/plate/soft.preset");
    EXPECT_EQ(menu.getPresetPath(2), "");
    // A type name that is no plain folder name lists nothing.
    menu.setFolder("../plate");
    EXPECT_EQ(menu.getNumPresets(), 0);
    EXPECT_EQ(menu.getDefaultPath(), "");
}

TEST_F(NPPresets, SavingPostsTheUsersPresetFile)
{
    NP_PresetsMenu menu;
    menu.setNode(node);
    // The per-user folder is the login's, whatever HOME says: what this
    // test makes there it takes away again.
    UT_CharString user;
    ASSERT_TRUE(OSgetUserDirectory(user, "Presets"));
    const std::string folder = std::string(user.buffer()) + "/plate";
    struct stat info;
    const bool existed = stat(folder.c_str(), &info) == 0;
    startRecording();
    EXPECT_TRUE(menu.save("soft"));
    EXPECT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(requests("save_preset"),
              std::vector<std::string>{"op_action save_preset {" + folder + "/soft.preset}"});
    for (const char *bad : {"../x", "a/b", "..", ""})
    {
        myRecorder.clear();
        shown().clear();
        EXPECT_FALSE(menu.save(bad)) << bad;
        EXPECT_TRUE(requests().empty()) << bad;
        ASSERT_EQ(shown().size(), 1u) << bad;
        EXPECT_NE(shown()[0].find("cannot name a preset"), std::string::npos) << shown()[0];
    }
    // "Save As User Default" and "Project Defaults" by their entries.
    myRecorder.clear();
    const std::vector<std::string> entries = labels(menu);
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == "Save As User Default" || entries[i] == "Project Defaults")
            menu.choose(int(i));
    EXPECT_EQ(requests(),
              (std::vector<std::string>{"op_action revert_to_defaults",
                                        "op_action save_preset {" + folder + "/Default.preset}"}));
    if (!existed)
        rmdir(folder.c_str());
}

} // namespace
