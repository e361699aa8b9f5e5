#ifndef COPUI_Action_h
#define COPUI_Action_h

#include "MSG_Family.h"
#include "MSG_Message.h"
#include "MSG_SubTypeTable.h"

// "copui_action": the requests that node-UI commands and hot keys send to
// the editors that show nodes (key frames, network navigation, custom
// networks, export, footage import). The text is the keyword alone, as in
// "copui_action add_key"; set_project carries a project name
// (COPUI_ActionProject). An action nobody handles has no effect.
class COPUI_Action : public MSG_Family<COPUI_Action>
{
public:
    // The family's sub-type table (getTable).
    static const MSG_SubTypeTable theTable;

    enum Type
    {
        SET_PROJECT = 0,
        PREV_ANIMATION_KEY = 1,
        NEXT_ANIMATION_KEY = 2,
        ADD_KEY = 3,
        DELETE_KEY = 4,
        DELETE_ALL_KEYS = 5,
        FACTORY_DEFAULT = 6,
        NETWORK_PUSH_IN = 7,
        NETWORK_PULL_OUT = 8,
        SAVE_AS_CUSTOM = 9,
        MANAGE_CUSTOM = 10,
        EXPORT = 11,
        UNEXPORT = 12,
        NODE_FIND = 13,
        IMPORT_FOOTAGE = 14,
        RETIME_FOOTAGE = 15,
        EXPREDIT = 16,
        EXTRAPARMSEDIT = 17,
        GROUPIOEDIT = 18,
        GROUPNODEPANEL = 19,
        DECLONE = 20,
        NO_TYPE = 21    // never given a type
    };

    explicit COPUI_Action(int type);
    COPUI_Action(const MSG_Address &target, int type);
    ~COPUI_Action() override;

    bool isRequest() const override;

    int getType() const { return getSubType(); }
    void setType(int type) { setSubType(type); }
    // "" for a type the table lacks.
    const char *getTypeKeyword() const;
};

#endif
