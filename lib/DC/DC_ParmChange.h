#ifndef DC_ParmChange_h
#define DC_ParmChange_h

class PI_EvalContext;
class PI_ParmBase;
class PI_Plugin;
class UI_Object;

// What a parameter widget of a plug-in does when its value changed: tells
// the plug-in through its host (the plug-in record, when given, made the
// manager's current one for the call), then posts a value_change event
// from the widget to the widget's listeners.
void DCtellParmChanged(UI_Object *widget, PI_ParmBase *host, PI_EvalContext *context,
                       PI_Plugin *record, const char *name, int reason);

#endif
