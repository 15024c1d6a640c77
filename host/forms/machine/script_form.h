#pragma once
// TScriptForm: the form of a form class that a script declares.
//
// A new script form is invisible, and its saved properties say so
// ("Visible=False"): the form's window properties (Visible, Left, Top,
// WindowState, BorderStyle, ActiveControl) are not stored in a form text as
// properties but as saved properties, applied once the text is read, and
// event handlers the form has no method for as saved events, bound to the
// form's script (script_form_loader.h).
//
// Made by the scripter's "Create" of a script-declared form class through the
// form factory (script_forms_binding.h): the form, then its script, a copy of
// the class script serving this form (engine/scripter/scripter_forms.h),
// then its layout, read from the class script's form text. The form owns its
// script.

#include "engine/libraries/script_based_form.h"
#include "toolkit/data/string_list.h"
#include "toolkit/forms/form.h"

#include <memory>

class TseVirtualMachine;

// What the form loader needs of a script form besides what the engine does.
class IScriptFormState : public IScriptBasedForm {
public:
    // Fired when a form text has been read into the form.
    virtual void SetOnReadState(toolkit::TNotifyEvent notify) = 0;
    // Lines "name=value".
    virtual toolkit::TStrings *SaveProps() const = 0;
    // Lines "component.event=routine".
    virtual toolkit::TStrings *SaveEvents() const = 0;
};

class TScriptForm : public toolkit::TForm, public IScriptFormState {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TScriptForm")
    Q_MOC_INCLUDE("toolkit/control.h")
    Q_PROPERTY(toolkit::TStrings *SaveProps READ SaveProps)
    Q_PROPERTY(toolkit::TStrings *SaveEvents READ SaveEvents)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible STORED false)
    Q_PROPERTY(int Left READ Left WRITE SetLeft STORED false)
    Q_PROPERTY(int Top READ Top WRITE SetTop STORED false)
    Q_PROPERTY(toolkit::TWindowState WindowState READ WindowState WRITE SetWindowState STORED false)
    Q_PROPERTY(toolkit::TFmxFormBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle STORED false)
    Q_PROPERTY(toolkit::TControl *ActiveControl READ ActiveControl WRITE SetActiveControl STORED false)

public:
    // Create and CreateNew: the form without script or layout.
    Q_INVOKABLE explicit TScriptForm(toolkit::TComponent *AOwner = nullptr);
    ~TScriptForm() override;

    // The script constructor's part after CreateNew: the form's script from
    // the calling machine's current class, then the layout from the script's
    // form text, with event bindings when the scripter loads form events.
    // Run-time errors of the machine ("Cannot create script form: ...").
    virtual void CreateFromScript(TseVirtualMachine &machine);

    // The script kept for design use.
    QString DesignScript;

    // IScriptBasedForm
    QObject *FormComponent() override { return this; }
    TseScript *FormScript() const override { return FRunScript; }
    void SetFormScript(TseScript *script) override { FRunScript = script; }
    // IScriptFormState
    void SetOnReadState(toolkit::TNotifyEvent notify) override { FOnReadState = std::move(notify); }
    toolkit::TStrings *SaveProps() const override { return FSaveProps.get(); }
    toolkit::TStrings *SaveEvents() const override { return FSaveEvents.get(); }

    // After the base reading, the read-state notification.
    void Loaded() override;

private:
    TseScript *FRunScript = nullptr;
    std::unique_ptr<toolkit::TStringList> FSaveProps;
    std::unique_ptr<toolkit::TStringList> FSaveEvents;
    toolkit::TNotifyEvent FOnReadState;
};
