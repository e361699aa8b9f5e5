#ifndef OP_Underlay_h
#define OP_Underlay_h

#include "MSG_OwnedInterface.h"
#include "UT_CharString.h"

#include <cmath>

// A coloured box with a name and a note that a network keeps behind its
// nodes in the worksheet; the network holds its stacking order.
class OP_Underlay
{
public:
    explicit OP_Underlay(const char *name) : myInterface(this), myName(name) {}
    ~OP_Underlay() { myInterface.clearOwner(); }

    OP_Underlay(const OP_Underlay &) = delete;
    OP_Underlay &operator=(const OP_Underlay &) = delete;

    const MSG_Address &getAddress() const { return myInterface.getAddress(); }
    // Answers nothing.
    MSG_Message *handleMessage(MSG_Message *) { return nullptr; }

    const UT_CharString &getName() const { return myName; }
    void setName(const char *name) { myName = name; }
    const UT_CharString &getText() const { return myText; }
    void setText(const char *text) { myText = text; }
    float getX() const { return myX; }
    float getY() const { return myY; }
    // Non-finite numbers are refused (false), leaving the old ones.
    bool setXY(float x, float y)
    {
        if (!std::isfinite(x) || !std::isfinite(y))
            return false;
        myX = x;
        myY = y;
        return true;
    }
    float getWidth() const { return myWidth; }
    float getHeight() const { return myHeight; }
    bool setSize(float width, float height)
    {
        if (!std::isfinite(width) || !std::isfinite(height))
            return false;
        myWidth = width;
        myHeight = height;
        return true;
    }
    int getColorIndex() const { return myColorIndex; }
    void setColorIndex(int index) { myColorIndex = index; }

    // The underlay behind an address, or null.
    static OP_Underlay *lookup(const MSG_Address &address);

private:
    MSG_OwnedInterface<OP_Underlay> myInterface;
    UT_CharString myName;
    UT_CharString myText;
    float myX = 0.0f;
    float myY = 0.0f;
    float myWidth = 0.0f;
    float myHeight = 0.0f;
    int myColorIndex = 0;
};

#endif
