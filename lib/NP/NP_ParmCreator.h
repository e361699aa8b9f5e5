#ifndef NP_ParmCreator_h
#define NP_ParmCreator_h

#include <map>
#include <string>
#include <utility>

class NP_Base;
class NP_State;
class OP_Node;
class PRM_Base;
class UI_Color;

// The factory of parameter widgets, one for the program (from
// NP_Dock::start to NP_Dock::stop). A creation function registered for a
// (node type, parameter name) pair decides first and alone; every other
// parameter gets the class its declaration's widget code picks (code 39:
// by the parameter's type), none for a hidden declaration (flag 0x2).
class NP_ParmCreator
{
public:
    typedef NP_Base *(*CreateFunction)(OP_Node *node, PRM_Base *parm, NP_State *state);

    // Makes the factory and the eye dropper's shared colour and installs
    // create as the widgets' creation hook; false when either cannot be
    // made. stopCreator deletes both.
    static bool startCreator();
    static void stopCreator();
    // Null before start and after stop.
    static NP_ParmCreator *get();

    // Registers or replaces the function of the pair.
    void registerCreator(const char *typeName, const char *parmName, CreateFunction function);
    CreateFunction findCreator(const char *typeName, const char *parmName) const;

    // The new widget (initialized), or none; the caller owns it. Works
    // without a running factory too, by the default choice.
    static NP_Base *create(OP_Node *node, PRM_Base *parm, NP_State *state);
    // The choice by declaration alone.
    static NP_Base *createDefault(OP_Node *node, PRM_Base *parm, NP_State *state);

    // The colour the eye dropper menus share; none while stopped.
    static UI_Color *getEyeDropperColor();

    // The class a widget code picks (null for the codes without one, and
    // "by type" for 39), with the variant the class is given.
    static const char *getClassName(int widgetCode, int &variant);

private:
    NP_ParmCreator();
    ~NP_ParmCreator();

    std::map<std::pair<std::string, std::string>, CreateFunction> myCreators;
    UI_Color *myEyeDropperColor;
};

#endif
