// The files behind the preset and custom name lists: names from file
// names, swaps by way of a free temporary name, refused names, and failures
// in a batch that put back what the batch had renamed.

#include "COPUI_NameFileBatch.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs COPUI_NameFileBatch on real files in a fresh temporary directory with two folders, and
// compares each folder's complete listing with the expected one. The put helper writes a file and
// returns the path that setPaths takes, and apply then works on names, not paths. Each file's text
// says where it came from, so a listing shows which file ended up under which name and also
// exposes leftovers.
class COPUINameFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/copui_names_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        myDir = pattern;
        for (const char *sub : {"/one", "/two"})
            ASSERT_EQ(mkdir((myDir + sub).c_str(), 0700), 0);
    }
    void TearDown() override
    {
        // rmdir removes only empty directories, so the files go first, then the two folders, then
        // their parent.
        for (const char *sub : {"/one", "/two"})
        {
            for (const std::string &f : files(sub))
                unlink((myDir + sub + "/" + f).c_str());
            rmdir((myDir + sub).c_str());
        }
        rmdir(myDir.c_str());
    }
    std::string put(const char *sub, const std::string &file, const std::string &text)
    {
        const std::string path = myDir + sub + "/" + file;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the path is handed on.
        std::ofstream(path) << text;
        return path;
    }
    std::string read(const char *sub, const std::string &file) const
    {
        std::ifstream in(myDir + sub + "/" + file);
        std::stringstream s;
        // A file that can't be opened reads as an empty string.
        s << in.rdbuf();
        return s.str();
    }
    // The file names of the folder, sorted, joined by ";".
    std::vector<std::string> files(const char *sub) const
    {
        std::vector<std::string> out;
        if (DIR *d = opendir((myDir + sub).c_str()))
        {
            while (dirent *e = readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                    out.push_back(e->d_name);
            closedir(d);
        }
        // readdir promises no order, so the listings could not be compared with fixed strings
        // without this sort.
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string listing(const char *sub) const
    {
        std::string out;
        for (const std::string &f : files(sub))
            out += f + "=" + read(sub, f) + ";";
        return out;
    }

    std::string myDir;
};

TEST_F(COPUINameFiles, NamesFromFileNames)
{
    COPUI_NameFileBatch presets(".preset", false);
    COPUI_NameFileBatch customs(".custom", true);
    // The folder and the suffix are dropped. A preset keeps its inner dot, so a.b.preset gives
    // a.b, while my.custom.custom in the other batch comes down to my.
    EXPECT_EQ(presets.nameOf("/x/T/a.b.preset"), "a.b");
    EXPECT_EQ(presets.nameOf("soft.preset"), "soft");
    EXPECT_EQ(customs.nameOf("/x/my.custom.custom"), "my");
    EXPECT_EQ(customs.nameOf("/x/net.custom"), "net");

    struct Row
    {
        const char *name;
        bool safe;
    };
    // Only the complete names "." and ".." are refused, so "..x" passes. A slash is refused
    // anywhere, and so are control characters such as tab, newline and delete.
    const Row rows[] = {{"soft", true}, {"a.b", true},  {"..x", true}, {"", false},
                        {".", false},   {"..", false},  {"../x", false}, {"a/b", false},
                        {"a\tb", false}, {"a\nb", false}, {"a\x7f", false}};
    for (const Row &row : rows)
        EXPECT_EQ(COPUI_NameFileBatch::isSafeName(row.name), row.safe) << row.name;
}

TEST_F(COPUINameFiles, SwapLeavesNoTemporaryFile)
{
    COPUI_NameFileBatch batch(".preset", false);
    batch.setPaths({put("/one", "A.preset", "a"), put("/one", "B.preset", "b"),
                    put("/one", "C.preset", "c")});
    // A free name is found even where the obvious temporary one is taken.
    put("/one", "A.renaming1.preset", "taken");
    std::string why;
    ASSERT_EQ(batch.apply({}, {"A", "B"}, {"B", "A"}, why), COPUI_NameFileBatch::DONE) << why;
    EXPECT_EQ(listing("/one"), "A.preset=b;A.renaming1.preset=taken;B.preset=a;C.preset=c;");
    // A three-way rotation and a delete in one batch.
    batch.setPaths({myDir + "/one/A.preset", myDir + "/one/B.preset", myDir + "/one/C.preset"});
    // The files start as A=b, B=a, C=c. Moving A to B, B to C and C to A gives A=c, B=b, C=a. The
    // name to delete is not among the batch's paths, so its file stays and the result is still
    // DONE.
    ASSERT_EQ(batch.apply({"A.renaming1"}, {"A", "B", "C"}, {"B", "C", "A"}, why),
              COPUI_NameFileBatch::DONE)
        << why;
    EXPECT_EQ(listing("/one"), "A.preset=c;A.renaming1.preset=taken;B.preset=b;C.preset=a;");
}

TEST_F(COPUINameFiles, RefusedNamesTouchNothing)
{
    for (const char *bad : {"../x", "a/b", "..", "", "."})
    {
        COPUI_NameFileBatch batch(".preset", false);
        batch.setPaths({put("/one", "A.preset", "a"), put("/one", "B.preset", "b")});
        std::string why;
        // The delete of B is valid on its own, yet B survives, so the new names are checked before
        // the first file is touched.
        EXPECT_EQ(batch.apply({"B"}, {"A"}, {bad}, why), COPUI_NameFileBatch::REFUSED) << bad;
        EXPECT_EQ(listing("/one"), "A.preset=a;B.preset=b;") << bad;
        EXPECT_EQ(listing("/two"), "");
    }
}

TEST_F(COPUINameFiles, AFailureInTheBatchPutsBackItsRenames)
{
    COPUI_NameFileBatch batch(".preset", false);
    batch.setPaths({put("/one", "a.preset", "a"), put("/one", "b.preset", "b")});
    put("/one", "c.preset", "c");
    // Renames go last pair first: a becomes x, then b onto the existing c
    // fails, and a is put back. Nothing is overwritten.
    std::string why;
    EXPECT_EQ(batch.apply({}, {"b", "a"}, {"c", "x"}, why), COPUI_NameFileBatch::FAILED);
    EXPECT_NE(why.find("c.preset"), std::string::npos) << why;
    EXPECT_EQ(listing("/one"), "a.preset=a;b.preset=b;c.preset=c;");
    // The batch's own path table is put back as well, so "a" again leads to the original file.
    EXPECT_EQ(batch.pathOf("a"), myDir + "/one/a.preset");
}

TEST_F(COPUINameFiles, AFailedDeleteStopsTheRenames)
{
    COPUI_NameFileBatch batch(".custom", true);
    // gone.custom was not created, so deleting it fails. Deletes come before renames, which is why
    // a.custom has not become z.custom.
    batch.setPaths({put("/one", "a.custom", "a"), myDir + "/one/gone.custom",
                    put("/one", "b.custom", "b")});
    std::string why;
    EXPECT_EQ(batch.apply({"gone"}, {"a"}, {"z"}, why), COPUI_NameFileBatch::FAILED);
    EXPECT_EQ(listing("/one"), "a.custom=a;b.custom=b;");
}

TEST_F(COPUINameFiles, ANameFoundTwiceRenamesTheFirstFound)
{
    COPUI_NameFileBatch batch(".custom", true);
    // Both paths give the name n, and the order in setPaths decides. The renamed file stays in its
    // own folder.
    batch.setPaths({put("/one", "n.custom", "first"), put("/two", "n.custom", "second")});
    std::string why;
    ASSERT_EQ(batch.apply({}, {"n"}, {"m"}, why), COPUI_NameFileBatch::DONE) << why;
    EXPECT_EQ(listing("/one"), "m.custom=first;");
    EXPECT_EQ(listing("/two"), "n.custom=second;");
}

} // namespace
