#ifndef MSG_OwnedInterface_h
#define MSG_OwnedInterface_h

#include "MSG_Interface.h"

// An anonymous interface that hands every message to its owner:
// T::handleMessage (MSG_Message *) -> MSG_Message * (virtual or not).
template <class T>
class MSG_OwnedInterface : public MSG_Interface
{
public:
    explicit MSG_OwnedInterface(T *owner) : myOwner(owner) {}
    ~MSG_OwnedInterface() override { myOwner = nullptr; }

    MSG_Message *handleMessage(MSG_Message *msg) override
    {
        return myOwner ? myOwner->handleMessage(msg) : nullptr;
    }

    T *getOwner() const { return myOwner; }
    // An owner that is going away detaches itself first, so that a message
    // arriving for the address meanwhile finds no one.
    void clearOwner() { myOwner = nullptr; }

private:
    T *myOwner;
};

#endif
