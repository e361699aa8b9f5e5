#ifndef IS_ImgConverter_h
#define IS_ImgConverter_h

#include "MSG_OwnedInterface.h"

class EXEC_ProcessList;
class EXEC_ProcessNode;
class IM_Context;
class IM_ImgDesc;

// What turns a source's image into one that can be shown: describes the
// converted image of a source description and adds the operations that
// convert an input step. A converter tells its listeners at once, through
// notifyChanged, whenever its settings change.
class IS_ImgConverter
{
public:
    IS_ImgConverter();
    virtual ~IS_ImgConverter();
    IS_ImgConverter(const IS_ImgConverter &) = delete;
    IS_ImgConverter &operator=(const IS_ImgConverter &) = delete;

    virtual bool convertDesc(const IM_ImgDesc &source, IM_ImgDesc &converted) = 0;
    // The step whose result is the input step's image converted; null when
    // the converter cannot.
    virtual EXEC_ProcessNode *buildSteps(const IM_Context &context, const IM_ImgDesc &source,
                                         EXEC_ProcessNode *input, EXEC_ProcessList *list) = 0;
    // Every message addressed to the converter; the base handles none.
    virtual MSG_Message *handleMessage(MSG_Message *msg);

    const MSG_Address &getAddress() const { return myInterface.getAddress(); }
    void addListener(const MSG_Address &address) { myInterface.addListener(address); }
    void removeListener(const MSG_Address &address) { myInterface.removeListener(address); }

    // Tells every listener at once: "cvt_outofdate" over the whole time.
    void notifyChanged();

private:
    MSG_OwnedInterface<IS_ImgConverter> myInterface;
};

#endif
