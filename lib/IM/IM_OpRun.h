#ifndef IM_OpRun_h
#define IM_OpRun_h

#include <vector>

class IM_Img;

// One call of execute of an operation that keeps the state of its calls
// here rather than in its fields (see IM_Op::runTogether): the result (or
// the window of it being computed) and the inputs as handed to execute,
// the images the run made for itself (sub-images of its inputs), freed with
// the run, and whether anything is left to compute. The result and the
// inputs handed over are borrowed.
class IM_OpRun
{
public:
    IM_OpRun(IM_Img *result, const std::vector<IM_Img *> &inputs);
    ~IM_OpRun();
    IM_OpRun(IM_OpRun &&other) noexcept;
    IM_OpRun &operator=(IM_OpRun &&other) noexcept;
    IM_OpRun(const IM_OpRun &) = delete;
    IM_OpRun &operator=(const IM_OpRun &) = delete;

    IM_Img *getResult() const { return myResult; }
    // Input i, null for a slot that is missing.
    IM_Img *getInput(int i) const;
    int getNumInputs() const { return int(myInputs.size()); }
    // Puts an image the run owns from now on in place of input i (adding
    // slots as needed).
    void replaceInput(int i, IM_Img *owned);
    // A run that succeeded without computing a line (the images share
    // their pixels, or the window is empty).
    bool isDone() const { return myDone; }
    void setDone() { myDone = true; }

private:
    void release();

    IM_Img *myResult;
    std::vector<IM_Img *> myInputs;
    std::vector<IM_Img *> myOwned;
    bool myDone = false;
};

#endif
