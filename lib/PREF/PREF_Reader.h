#ifndef PREF_Reader_h
#define PREF_Reader_h

#include "FRD_PrefReader.h"
#include "UT_CharString.h"

#include <vector>

class PREF_Group;
class PREF_Value;

// Reads the preference entries of a text (a ".pref" file, a theme file, the
// preference section of a project) into the preference tree: it finds or
// creates the groups and values the entries name, sets the values, and
// brackets every group it enters with a bloc, so that each changed group
// announces its changes once when it is left.
//
// The reader keeps a stack of the groups of the blocks it is in, innermost
// last; a null entry means the block is skipped. Names at the outermost
// level are full paths, or relative to the group the reader was made on.
// Everything under "User Interface/Project" is skipped without a report:
// those preferences belong to the project, not to the user.
class PREF_Reader : public FRD_PrefReader
{
public:
    PREF_Reader();
    // Outermost names are relative to the group; a null group skips all.
    explicit PREF_Reader(PREF_Group *group);
    // The group at the path (PREF_Manager::findGroup); none skips all.
    explicit PREF_Reader(const char *path);
    // Ends the bloc of every group still open, innermost first.
    ~PREF_Reader() override;

    PREF_Reader(const PREF_Reader &) = delete;
    PREF_Reader &operator=(const PREF_Reader &) = delete;

    void beginGroup(const char *name) override;
    void endGroup() override;
    void setString(const char *name, const char *text) override;
    void setInt(const char *name, int value) override;
    void setFloat(const char *name, float value) override;

    // The reader's group is a project's root group. Older saves wrote the
    // project's preferences as one block headed by the name of the project
    // that saved them; such a block at the outermost level, whatever
    // project it names, reads into the reader's group itself.
    void setProjectRoot(bool on) { myProjectRoot = on; }

    // The file the entries come from, named in the reports of the read;
    // empty (the default) for a text that is no file of its own.
    void setFileName(const char *name) { myFileName = name ? name : ""; }
    const char *getFileName() const { return myFileName.buffer() ? myFileName.buffer() : ""; }

    // The number the entry gives, kept inside the value's declared range:
    // out of range (or not finite) it becomes the nearer bound, and one
    // line on standard error names the item, the file and the value.
    // Values without a range keep the number.
    double clampToRange(const PREF_Value &value, double number) const;

    // How many blocks are open, the one the reader was made on included.
    int getDepth() const { return int(myGroups.size()); }

private:
    void pushGroup(PREF_Group *group);
    // The value an entry names; skipped is set when the entry is to be
    // ignored without a report.
    PREF_Value *findValue(const char *name, bool &skipped);
    // Reports that the value could not be made, unless it was skipped.
    bool checkValue(PREF_Value *value, bool skipped, const char *name);
    void reportNotSet(const char *name);
    // Sets the value to the bound when the number is past its range; false
    // (nothing done) when the number is inside it.
    bool setClamped(PREF_Value &value, const char *name, double given);
    // Whether the text goes into the value as it stands. A number or toggle
    // item given a text that does not read as one ("abc", "maybe", "nan")
    // keeps its value, with one line on standard error naming the item, the
    // file and the text; a number past the range is set to its bound here.
    bool takesText(PREF_Value &value, const char *name, const char *text);

    std::vector<PREF_Group *> myGroups;
    bool myProjectRoot = false;
    UT_CharString myFileName;
};

#endif
