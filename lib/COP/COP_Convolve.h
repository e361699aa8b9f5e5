#ifndef COP_Convolve_h
#define COP_Convolve_h

#include "COP_MaskSimple.h"

#include <vector>

class OP_NotifyParm;
template <class Owner>
class MSG_Handlers;

class OP_Operator;

// Convolves its input with a 7x7 kernel, one of a library of presets or
// the user's own values, or with a kernel image of odd width and height on
// its second input; the mask is the third input.
class COP_Convolve : public COP_MaskSimple
{
public:
    COP_Convolve(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Convolve() override;

    // Choosing a library kernel copies it into the kernel parameters.
    MSG_Message *handleMessage(MSG_Message *msg) override;
    // "Input Image", "Kernel Image  (optional)" and, for any other index,
    // "Mask Image   (optional)".
    const char *getInputLabel(unsigned index) const override;
    // COP error 0 for a kernel image that is not float, 1 for one of an
    // even width or height.
    bool checkInputs(const IM_Context &context) override;
    // The mask parameters, then the kernel parameters' upkeep.
    void updateParmFlags() override;
    // One IM_Convolve with the image, the kernel image (or none) and the
    // mask (or none) as inputs. COP error 7 for a parameter or kernel that
    // cannot be evaluated.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;
    int getMaskInput() const override;

    // The 7x7 kernel of the library item, or of "kernvals" for "custom";
    // false when the values cannot be evaluated.
    bool getKernel(std::vector<float> &values, const UT_Frame &frame);
    // Sets "kerntype", "normalize" and "kernvals" from a library item;
    // nothing for "custom" or an index outside the library.
    void loadLibraryKernel(int item);
    // With a kernel image the type is float and the library and values are
    // disabled; integer kernels are always normalised; the values are
    // enabled (and otherwise folded) only for "custom".
    void updateKernelParmFlags();

    static constexpr int LIBRARY_SIZE = 8;
    static constexpr int CUSTOM = 8;
    static constexpr int KERNEL_SIZE = 7;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();

private:
    // The handled messages (tests/OP/data/handlers.txt).
    static const MSG_Handlers<COP_Convolve> theHandlers;
    // A kernel chosen from the library is loaded.
    void onChanged(const OP_NotifyParm &note);
};

#endif
