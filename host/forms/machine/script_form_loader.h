#pragma once
// TScriptFormLoader: reads a script form's layout from its form text.
//
// With events loaded, an event handler the text names and the form has no
// method for becomes a saved event "component.event=routine" (the reader
// reports it by component, event and name) when the form's script declares
// a routine of that name, and fails the read when it does not ("Error
// reading Button1.OnClick: Method Buton1Click not found in the script of
// form Form1 (line 7, column 5)"); without events, such a name fails the
// read as any reader error does. Once the text is read (the form's
// read-state notification), every saved event is bound to the form's script
// through its scripter's event broker, replacing the control's handler, and
// the saved properties are applied, except "Position" and "BorderStyle",
// which are applied after the reading so that they act last.
//
// In a saved event, "Self" (any case) or the form's own name stands for the
// form, any other name for the form's owned component of that name; a line
// whose component is missing, or read while the form has no script, binds
// nothing.

#include <QString>

class IScriptFormState;

class TScriptFormLoader {
public:
    // Keeps the form and takes its read-state notification.
    explicit TScriptFormLoader(IScriptFormState &form);
    // Gives the notification back.
    ~TScriptFormLoader();
    TScriptFormLoader(const TScriptFormLoader &) = delete;
    TScriptFormLoader &operator=(const TScriptFormLoader &) = delete;

    // Errors of the form-text reader (toolkit/streaming/form_reader.h),
    // EReadError "Event %s.%s does not exist" for a saved event the component
    // has no slot for, EConvertError for a saved property whose text does not
    // fit the property.
    void LoadFormResource(const QString &formText, bool loadEvents);

private:
    // EReadError "Method %s not found in the script of form %s" unless the
    // form's script declares a routine of that name.
    void requireRoutine(const QString &method) const;
    void afterRead();
    void bindSavedEvents();
    // The saved properties named (`lastOnes`) or not named Position and
    // BorderStyle, in their order.
    void applySavedProperties(bool lastOnes);

    IScriptFormState *FForm;
};
