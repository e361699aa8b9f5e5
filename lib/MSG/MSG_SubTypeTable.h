#ifndef MSG_SubTypeTable_h
#define MSG_SubTypeTable_h

#include "MSG_WordList.h"

#include <cstddef>

class MSG_Message;
class UT_CharString;

// The sub-type table of one message family ("op_action", "op_notify" ...):
// each row is a sub-type name, its code and the function that makes a
// message of that code with every argument at its default. The table turns
// names into codes and back, writes the name that starts every text form,
// and is the family's creator from words: it finds the class by the first
// word, makes the message and lets it read all the words.
//
// The rows are a constant array that outlives the table; names and codes
// are unique, and lookups compare names exactly (case matters).
class MSG_SubTypeTable
{
public:
    // A new message of the code, its fields at their defaults.
    typedef MSG_Message *(*Maker)(int code);

    struct Entry
    {
        const char *name;
        int code;
        // Null for a name that no text may make.
        Maker maker;
    };

    // typeName is the family's type word; label names the family in the
    // report of an uninitialised message ("OP Action"); unknownCode is the
    // code of a message that was never given one. The file and line are
    // where the table is defined: the family's own source.
    template <size_t N>
    constexpr MSG_SubTypeTable(const char *typeName, const char *label, int unknownCode,
                               const Entry (&entries)[N], const char *file = __builtin_FILE(),
                               int line = __builtin_LINE())
        : myTypeName(typeName), myLabel(label), myUnknownCode(unknownCode),
          myEntries(entries), myNumEntries(int(N)), myFile(file), myLine(line)
    {
    }

    const char *getTypeName() const { return myTypeName; }
    const char *getLabel() const { return myLabel; }
    int getUnknownCode() const { return myUnknownCode; }
    int getNumEntries() const { return myNumEntries; }
    const Entry &getEntry(int i) const { return myEntries[i]; }
    // Where the table is defined.
    const char *getFile() const { return myFile; }
    int getLine() const { return myLine; }

    // The name of a code; null when no row has it.
    const char *findName(int code) const;
    // The name of a code; "" when no row has it.
    const char *getName(int code) const;
    // The row of a name; null for null or a name not in the table.
    const Entry *findEntry(const char *name) const;
    // The code of a name; false (code untouched) when it is not in the table.
    bool findCode(const char *name, int &code) const;

    // Appends the name of the code, the first word of every text form.
    // Saving a message whose code is the unknown one, or one not in the
    // table, is an internal consistency failure reported at the caller's
    // file and line: no text can make such a message.
    void appendName(int code, UT_CharString &out, const char *file = __builtin_FILE(),
                    int line = __builtin_LINE()) const;

    // The family's creator: the words after the type word, the sub-type
    // name first. No word reports error 1; a first word that is no name, or
    // whose row makes nothing, reports error 2 with the word. Otherwise the
    // row's message reads all the words; when it refuses them it is deleted.
    // The caller owns the message returned.
    MSG_Message *createFromWords(const MSG_WordList &words) const;

private:
    const char *myTypeName;
    const char *myLabel;
    int myUnknownCode;
    const Entry *myEntries;
    int myNumEntries;
    const char *myFile;
    int myLine;
};

#endif
