#ifndef FRD_Value_h
#define FRD_Value_h

#include "UT_CharString.h"

#include <utility>
#include <vector>

// A value read from a text file: a text and an ordered list of child
// values. Tokens are leaves; lists, pairs, paths and flag sets are values
// with empty text whose children are the elements. Children are held by
// value, so copying a value copies its whole subtree.
class FRD_Value
{
public:
    FRD_Value() = default;
    // A null text gives an empty text.
    explicit FRD_Value(const char *text);
    FRD_Value(const char *text, int length);
    FRD_Value(const FRD_Value &other) = default;
    FRD_Value(FRD_Value &&other) noexcept = default;
    FRD_Value &operator=(const FRD_Value &other);
    FRD_Value &operator=(FRD_Value &&other) noexcept = default;
    ~FRD_Value() = default;

    // Equal texts and equal children, in order.
    bool operator==(const FRD_Value &other) const;
    bool operator!=(const FRD_Value &other) const { return !(*this == other); }
    // True for a leaf whose text is the given one.
    bool matches(const char *text) const;

    // The text read as a number; no trailing characters allowed. False,
    // with the value untouched, for a text that is no number or a float
    // that is not finite.
    bool toInt(int &value) const;
    bool toUnsigned(unsigned long &value) const;
    bool toFloat(float &value) const;

    const UT_CharString &getText() const { return myText; }
    UT_CharString &getText() { return myText; }
    // The text as a C string; "" (never null) for an empty text.
    const char *getCText() const;
    void setText(const char *text) { myText = text; }

    int getNumChildren() const { return int(myChildren.size()); }
    const FRD_Value &getChild(int i) const { return myChildren[size_t(i)]; }
    FRD_Value &getChild(int i) { return myChildren[size_t(i)]; }
    // Adds a copy of the value as the last child.
    void appendChild(const FRD_Value &child) { myChildren.push_back(child); }
    void appendChild(FRD_Value &&child) { myChildren.push_back(std::move(child)); }
    // Makes room for n children in all, so that adding them allocates once.
    void reserveChildren(int n)
    {
        if (n > 0)
            myChildren.reserve(size_t(n));
    }
    // Empty text and no children, keeping the text's block and the room
    // for children for the value's next use.
    void reset()
    {
        myText.clear();
        myChildren.clear();
    }

private:
    UT_CharString myText;
    std::vector<FRD_Value> myChildren;
};

#endif
