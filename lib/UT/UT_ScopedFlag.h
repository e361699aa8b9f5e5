#ifndef UT_ScopedFlag_h
#define UT_ScopedFlag_h

// Holds a flag at a value for the life of the object and gives it back
// its old value afterwards, however the scope is left.
class UT_ScopedFlag
{
public:
    UT_ScopedFlag(bool &flag, bool value) : myFlag(flag), myWas(flag) { myFlag = value; }
    ~UT_ScopedFlag() { myFlag = myWas; }
    UT_ScopedFlag(const UT_ScopedFlag &) = delete;
    UT_ScopedFlag &operator=(const UT_ScopedFlag &) = delete;

private:
    bool &myFlag;
    bool myWas;
};

#endif
