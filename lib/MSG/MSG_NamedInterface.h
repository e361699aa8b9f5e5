#ifndef MSG_NamedInterface_h
#define MSG_NamedInterface_h

#include "MSG_Interface.h"

// An interface with a name that can resolve a path below it. Delivery, the
// name and child resolution are all handed to the owner, which provides
//   MSG_Message *handleMessage (MSG_Message *)
//   bool getName (UT_CharString &out) const
//   bool findChild (const MSG_WordList &path, MSG_Address &out)
// An owner without children accepts only the empty path and answers with the
// interface's own address.
template <class T>
class MSG_NamedInterface : public MSG_Interface
{
public:
    explicit MSG_NamedInterface(T *owner) : myOwner(owner) {}
    ~MSG_NamedInterface() override { myOwner = nullptr; }

    MSG_Message *handleMessage(MSG_Message *msg) override
    {
        return myOwner ? myOwner->handleMessage(msg) : nullptr;
    }
    bool getName(UT_CharString &out) const override
    {
        return myOwner ? myOwner->getName(out) : false;
    }
    bool findChild(const MSG_WordList &path, MSG_Address &out) override
    {
        return myOwner ? myOwner->findChild(path, out) : false;
    }

    T *getOwner() const { return myOwner; }

private:
    T *myOwner;
};

#endif
