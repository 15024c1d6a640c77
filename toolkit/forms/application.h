#pragma once
// TApplication (the script object "Application") and TScreen ("Screen").
//
// The application owns the forms CreateForm makes; the first of them becomes
// the main form, and closing the main form terminates the application. Every
// error that escapes a handler fed from Qt reaches HandleException: OnException
// when assigned, else the message through the dialog service.

#include "toolkit/component.h"
#include "toolkit/events.h"

#include <QPointer>

#include <exception>

namespace rtl {
class Exception;
}

namespace toolkit {

class TCommonCustomForm;

using TExceptionEvent = THandler<QObject *, const rtl::Exception &>;

class TApplication : public TComponent {
    Q_OBJECT
    Q_MOC_INCLUDE("toolkit/forms/form.h")
    Q_PROPERTY(toolkit::TCommonCustomForm *MainForm READ MainForm WRITE SetMainForm STORED false)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(bool Terminated READ Terminated STORED false)

public:
    TCommonCustomForm *MainForm() const;
    void SetMainForm(TCommonCustomForm *value);
    QString Title() const { return title_; }
    void SetTitle(const QString &value);
    bool Terminated() const { return terminated_; }

    // Makes a form (any component) of InstanceClass owned by the
    // application and stores it in Reference; the first form made becomes
    // the main form. OnCreate of the form fires.
    Q_INVOKABLE void CreateForm(const QMetaObject *InstanceClass, toolkit::TComponent *&Reference);
    // Ends the event loops; modal forms return.
    Q_INVOKABLE void Terminate();
    // Handles the events waiting now, then returns.
    Q_INVOKABLE void ProcessMessages();
    // Runs the event loop until Terminate.
    Q_INVOKABLE void Run();
    Q_INVOKABLE void ShowException(const QString &Message);

    TEventSlot<TExceptionEvent> OnException{this, "OnException"};

    // An error that escaped a handler (guarded dispatches, tasks).
    void HandleException(std::exception_ptr error);
    void Notification(TComponent *AComponent, TOperation Operation) override;

protected:
    void freeObject() override;

private:
    friend class TApplicationHolder;
    TApplication();
    void deliverException(const rtl::Exception &error);

    // Kept as a plain object: it is compared while the form is being
    // destroyed, when it is no longer a form.
    QPointer<QObject> mainForm_;
    QString title_;
    bool terminated_ = false;
    bool handling_ = false;
};

class TScreen : public TComponent {
    Q_OBJECT
    Q_MOC_INCLUDE("toolkit/forms/form.h")
    Q_PROPERTY(int Width READ Width STORED false)
    Q_PROPERTY(int Height READ Height STORED false)
    Q_PROPERTY(toolkit::TCommonCustomForm *ActiveForm READ ActiveForm STORED false)
    Q_PROPERTY(int FormCount READ FormCount STORED false)

public:
    int Width() const;
    int Height() const;
    // The form whose window is active; nil when none of ours is.
    TCommonCustomForm *ActiveForm() const;
    int FormCount() const;
    // Raises EListError "List index out of bounds (%d)".
    TCommonCustomForm *Forms(int index) const;

protected:
    void freeObject() override;

private:
    friend class TApplicationHolder;
    TScreen() = default;
};

// The application and screen objects, made on first use (main thread).
TApplication *Application();
TScreen *Screen();
// Frees them and every form they own, before Qt's application object goes
// (the program's and the tests' last step).
void ReleaseApplication();

} // namespace toolkit
