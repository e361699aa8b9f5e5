#ifndef COPUI_NameFileBatch_h
#define COPUI_NameFileBatch_h

#include "UT_CharString.h"

#include <string>
#include <vector>

// The files behind a name list (presets of a node type, custom networks):
// their full paths in the order found, each file's name, and the deletes
// and renames of one use of a name list editor applied to them. Every path
// it makes lies in the folder of the file it came from; a rename never
// replaces an existing file, and a failed rename puts back the renames of
// the same batch, so no file is left under a temporary name.
class COPUI_NameFileBatch
{
public:
    // The extension includes its dot (".preset"). With cutAtFirst a name
    // ends before the extension's first occurrence in the file name
    // ("my.custom.custom" is "my"), otherwise before the file name's last
    // dot ("a.b.preset" is "a.b").
    COPUI_NameFileBatch(const char *extension, bool cutAtFirst);

    void setPaths(const std::vector<std::string> &paths) { myPaths = paths; }
    const std::vector<std::string> &getPaths() const { return myPaths; }
    // The name of each path, in order.
    std::vector<std::string> getNames() const;
    std::string nameOf(const std::string &path) const;
    // The first kept path of that name; empty when none.
    std::string pathOf(const std::string &name) const;

    enum Result
    {
        DONE,
        REFUSED,  // a new name is not a usable file name: nothing was touched
        FAILED    // a delete or rename failed; renames of the batch are undone
    };
    // Deletes first, in order, stopping at the first failure (the renames
    // are then not done); then the renames from the last pair to the
    // first. Why names the refused name or the failing file.
    Result apply(const std::vector<std::string> &deleted, const std::vector<std::string> &oldNames,
                 const std::vector<std::string> &newNames, std::string &why);

    // The same for the lists of a name list editor; when it was not done
    // the error dialog shows the failure text, a line break and why.
    bool applyOrShow(const std::vector<UT_CharString> &deleted,
                     const std::vector<UT_CharString> &oldNames,
                     const std::vector<UT_CharString> &newNames, int screen,
                     const char *failure);
    // The names for a name list editor.
    void getNames(std::vector<UT_CharString> &names) const;

    // Whether the text may name a file in a folder of ours: not empty, not
    // "." or "..", without "/" and without control characters.
    static bool isSafeName(const std::string &name);

private:
    std::string myExtension;
    bool myCutAtFirst;
    std::vector<std::string> myPaths;
};

#endif
