#ifndef MSG_WordReader_h
#define MSG_WordReader_h

#include "MSG_WordList.h"

#include <cstddef>

class MSG_Address;
class UT_Frame;
class UT_Value;

// Reads the words of a message text (the sub-type name first) and reports
// what does not fit with the standard "MSG" errors, which name the family's
// type word and the sub-type name:
//   0 "%s message: %s needs %d arguments"            (word count)
//   3 "%s message: %s argument %s cannot parse '%s' into %s"
//                                                     (argument, word, kind)
//   4 "%s message: %s missing argument %s for %s"    (kind, option)
// Errors 1 and 2 (no sub type, unknown sub type) belong to the creator
// (MSG_SubTypeTable).
//
// Each read parses word i into its output; when the word does not parse
// (or there is no word i) it reports error 3 with the argument's name and
// the kind expected and answers false. Numbers, booleans and frames are then
// untouched; an address becomes 0 (as MSG_Address::fromName leaves it) and a
// value may have lost its data.
class MSG_WordReader
{
public:
    // The names are only referenced; null counts as "".
    MSG_WordReader(const MSG_WordList &words, const char *typeName, const char *subTypeName);

    size_t size() const { return myWords.size(); }
    // Word i ("" for a null word), or null beyond the words.
    const char *word(size_t i) const;

    // Error 0 naming n unless there are at least (exactly) n words.
    bool needAtLeast(size_t n) const;
    bool needExactly(size_t n) const;

    void reportCount(int n) const;
    void reportBadArgument(const char *argument, const char *word, const char *kind) const;
    void reportMissing(const char *kind, const char *option) const;

    // Unsigned and signed decimal numbers (the whole word), floats, the
    // boolean words, frames, node addresses and values (with or without
    // their type name).
    bool readUInt(size_t i, unsigned &out, const char *argument, const char *kind) const;
    bool readInt(size_t i, int &out, const char *argument, const char *kind) const;
    bool readFloat(size_t i, float &out, const char *argument, const char *kind) const;
    bool readBool(size_t i, bool &out, const char *argument, const char *kind) const;
    bool readFrame(size_t i, UT_Frame &out, const char *argument, const char *kind) const;
    bool readAddress(size_t i, MSG_Address &out, const char *argument, const char *kind) const;
    bool readValue(size_t i, UT_Value &out, bool withType, const char *argument,
                   const char *kind) const;

    // Any other kind of word: parse(word) answers whether it was read.
    template <class Parse>
    bool read(size_t i, const char *argument, const char *kind, Parse parse) const
    {
        const char *w = word(i);
        if (w && parse(w))
            return true;
        reportBadArgument(argument, w, kind);
        return false;
    }

private:
    const MSG_WordList &myWords;
    const char *myTypeName;
    const char *mySubTypeName;
};

#endif
