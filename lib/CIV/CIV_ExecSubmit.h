#ifndef CIV_ExecSubmit_h
#define CIV_ExecSubmit_h

class EXEC_ProcessList;
class MSG_Address;

// Hands the viewer's image-processing lists to the executioner. Tests put
// a stand-in in its place that keeps the lists and answers with alldone,
// error or userabort themselves, so that every step of a client runs
// without the executioner's thread.
class CIV_ExecSubmit
{
public:
    class Target
    {
    public:
        virtual ~Target();
        // Takes the list over; the request's number, or a negative number
        // when it was refused (the list is then deleted).
        virtual int submit(EXEC_ProcessList *list, const MSG_Address &requester, int priority,
                           int sliceLimit) = 0;
    };

    // Takes the list over. Without executioner and stand-in the list is
    // deleted and the answer is -1.
    static int submit(EXEC_ProcessList *list, const MSG_Address &requester, int priority,
                      int sliceLimit);
    // The stand-in, or null for the executioner; the caller keeps it.
    static void setTarget(Target *target);
    static Target *getTarget();
};

#endif
