#pragma once
// IScriptBasedForm: what a script form offers the engine.
//
// A form class that scripts declare has its script (which serves the form's
// events and its script-declared members) and the form object itself. The
// script-based library asks a form for its script when a call reaches a
// script-declared member of a form; the user-interface layer implements the
// interface and registers its classes (engine/scripter/scripter_forms.h).

class QObject;
class TseScript;

class IScriptBasedForm {
public:
    virtual ~IScriptBasedForm() = default;
    virtual QObject *FormComponent() = 0;
    virtual TseScript *FormScript() const = 0;
    virtual void SetFormScript(TseScript *script) = 0;
};
