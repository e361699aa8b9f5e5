#ifndef OP_ActionSaveLoad_h
#define OP_ActionSaveLoad_h

#include "OP_Action.h"
#include "UT_CharString.h"

// "save_preset": asks the node to save a preset into a file:
//     op_action save_preset {/presets/soft blur.preset}
class OP_ActionSaveLoad : public OP_Action
{
public:
    explicit OP_ActionSaveLoad(int code);
    OP_ActionSaveLoad(const MSG_Address &sender, int code, const char *fileName);
    ~OP_ActionSaveLoad() override;

    void saveToString(UT_CharString &out) const override;
    // Exactly the keyword and the file name.
    bool loadFromString(const MSG_WordList &words) override;

    const UT_CharString &getFileName() const { return myFileName; }
    void setFileName(const char *name) { myFileName = name; }

private:
    UT_CharString myFileName;
};

#endif
