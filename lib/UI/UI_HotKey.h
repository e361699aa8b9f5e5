#ifndef UI_HotKey_h
#define UI_HotKey_h

#include <cstdint>

// One key stroke: a key code of the X layer and the modifiers held with it
// (Shift, Ctrl, Alt). Ordered by key, then by modifiers.
class UI_HotKey
{
public:
    enum
    {
        SHIFT = 1,
        CTRL = 2,
        ALT = 4
    };

    UI_HotKey() = default;
    UI_HotKey(int key, bool shift, bool alt, bool ctrl)
        : myKey(key),
          myModifiers(uint8_t((shift ? SHIFT : 0) | (ctrl ? CTRL : 0) | (alt ? ALT : 0)))
    {
    }

    int getKey() const { return myKey; }
    unsigned getModifiers() const { return myModifiers; }
    bool isShift() const { return myModifiers & SHIFT; }
    bool isCtrl() const { return myModifiers & CTRL; }
    bool isAlt() const { return myModifiers & ALT; }

    bool operator<(const UI_HotKey &other) const
    {
        return myKey != other.myKey ? myKey < other.myKey : myModifiers < other.myModifiers;
    }
    bool operator==(const UI_HotKey &other) const
    {
        return myKey == other.myKey && myModifiers == other.myModifiers;
    }

private:
    int32_t myKey = 0;
    uint8_t myModifiers = 0;
};

#endif
