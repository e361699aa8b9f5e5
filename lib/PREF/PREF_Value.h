#ifndef PREF_Value_h
#define PREF_Value_h

#include "PREF_Base.h"
#include "UT_CharString.h"

#include <vector>

class UT_Color;

// A leaf of the preference tree. The value is kept as one text, read and
// written through typed operations; the declaration's type code decides only
// how the value is written to a preference file. A typed setter that changes
// the value marks it as set by the user and reports the change up the tree.
//
// Text forms: float "%g"; integer decimal; toggle "on"/"off"; a path with
// its file manager "manager|path"; a list of texts joined with "|"; a list
// of numbers "RGB n1 n2 ..."; a colour "NAME c1 c2 c3"; a size "WxH".
class PREF_Value : public PREF_Base
{
public:
    // Starts from the declaration's default; notifies nothing.
    PREF_Value(const PREF_Template &tmpl, PREF_Group *parent);
    ~PREF_Value() override;

    // Back to the default's text; clears the user-set mark; sends nothing.
    void revertToDefaults() override;
    void clearUserSet() override { myUserSet = false; }
    // 1 when the value is to be written: its text differs from the default
    // (and, with onlyUserSet, a setter changed it since it was made or
    // reverted); else 0.
    int getSaveCount(bool onlyUserSet) const override;
    // Writes the value's entry line when it is to be written.
    bool save(int indent, OS_Stream &stream, const PREF_Group *base,
              bool onlyUserSet) const override;

    bool isUserSet() const { return myUserSet; }

    // The file whose entry last set the value (the preference reader names
    // it), for reports about the value; empty when none did.
    void setSourceFile(const UT_CharString &file) { mySourceFile = file; }
    const char *getSourceFile() const { return mySourceFile.buffer() ? mySourceFile.buffer() : ""; }

    // Each gives true when it changed the value.
    bool setFloat(float value);
    bool setInt(int value);
    bool setBool(bool value);
    bool setString(const char *value);
    bool setString(const UT_CharString &value);
    bool setPathWithManager(const char *path, const char *manager);
    bool setPathWithManager(const UT_CharString &path, const UT_CharString &manager);
    bool setStringList(const std::vector<const char *> &list);
    bool setFloatList(const std::vector<float> &list);
    bool setColor(const UT_Color &color);
    bool setSize(int width, int height);

    // Each gives true when the text could be read.
    bool getFloat(float &out) const;
    bool getInt(int &out) const;
    bool getBool(bool &out) const;
    bool getString(UT_CharString &out) const;
    bool getPathWithManager(UT_CharString &path, UT_CharString &manager) const;
    bool getStringList(std::vector<UT_CharString> &list) const;
    bool getFloatList(std::vector<float> &list) const;
    bool getColor(UT_Color &out) const;
    bool getSize(int &width, int &height) const;

    // The text functions, for any text.
    //
    // "manager|path": exactly two parts.
    static bool parsePathWithManager(const char *text, UT_CharString &path,
                                     UT_CharString &manager);
    // The parts between the "|" separators, empty ones included; the list
    // holds its own copies. Null or empty text gives an empty list.
    static bool parseStringList(const char *text, std::vector<UT_CharString> &list);
    // A colour-space name and numbers: RGB keeps every number as it is, any
    // other space gives the RGB conversion of the colour the numbers make.
    static bool parseFloatList(const char *text, std::vector<float> &list);
    // "NAME c1 c2 c3", or the name with one number (for all three) or two
    // (the third 0).
    static bool parseColor(const char *text, UT_Color &out);
    // "WxH" (or "WXH"); both 0 when the text does not read.
    static bool parseSize(const char *text, int &width, int &height);
    // Replaces out by "RGB" and " %g" of each number.
    static void formatFloatList(const std::vector<float> &list, UT_CharString &out);

private:
    // Stores the text, marks the value as set and reports the change.
    void change(const char *text);

    UT_CharString myValueText;
    UT_CharString mySourceFile;
    bool myUserSet;
};

#endif
