/*
 * Keeps one application object and one screen object, made together on first use and held in
 * static unique pointers, with a Qt post routine that frees them when Qt's application object
 * goes. The application makes and owns forms through CreateForm, runs and ends the Qt event loop,
 * and tracks the main form through owner notifications. From its constructor on, it is the
 * platform's error handler: HandleException turns any escaped exception into an rtl::Exception,
 * and deliverException passes it to OnException or shows it. The screen reads the primary Qt
 * screen and the list that forms keep of themselves.
 */
#include "toolkit/forms/application.h"

#include "toolkit/errors.h"
#include "toolkit/forms/form.h"

#include "platform/dialogs.h"
#include "platform/tasks.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

#include <memory>

namespace toolkit {

class TApplicationHolder {
public:
    static TApplication *application()
    {
        // The first call of either accessor makes both objects, which is why screen() calls
        // application() first and ignores the result.
        if (!application_) {
            application_.reset(new TApplication());
            screen_.reset(new TScreen());
            // Registered once, on the same call that makes the objects, so ReleaseApplication runs
            // when QCoreApplication is destroyed even if the program never calls it.
            qAddPostRoutine(&ReleaseApplication);
        }
        return application_.get();
    }
    static TScreen *screen()
    {
        application();
        return screen_.get();
    }
    static void release()
    {
        // Freed in the reverse order of creation: the screen first, then the application and the
        // forms it owns.
        screen_.reset();
        application_.reset();
    }

private:
    static inline std::unique_ptr<TApplication> application_;
    static inline std::unique_ptr<TScreen> screen_;
};

TApplication *Application() { return TApplicationHolder::application(); }
TScreen *Screen() { return TApplicationHolder::screen(); }

void ReleaseApplication()
{
    TApplicationHolder::release();
    // The installed handler captured the application that was just freed, so it is cleared rather
    // than left to call into a gone object.
    platform::setErrorHandler(nullptr);
}

// ---- TApplication -------------------------------------------------------------------------------------

TApplication::TApplication()
{
    hearOwnedChanges();
    SetName(QStringLiteral("Application"));
    // This handler lives until ReleaseApplication clears it; errors raised through the platform
    // before the first Application() call find no handler here.
    platform::setErrorHandler([this](std::exception_ptr error) { HandleException(error); });
}

void TApplication::freeObject()
{
    // Free and delete from a script end here with an error, so the static unique_ptr stays the
    // only way this object goes.
    throw EInvalidOperation(QStringLiteral("The application object cannot be freed"));
}

void TApplication::SetMainForm(TCommonCustomForm *value)
{
    // Stored as given, without checks; Notification clears it when that form is freed.
    mainForm_ = value;
}

void TApplication::SetTitle(const QString &value)
{
    title_ = value;
    QGuiApplication::setApplicationDisplayName(value);
}

void TApplication::CreateForm(const QMetaObject *InstanceClass, TComponent *&Reference)
{
    if (!InstanceClass || !InstanceClass->inherits(&TComponent::staticMetaObject))
        throw EInvalidOperation(QStringLiteral("CreateForm needs a component class"));
    // The application is passed as owner, so it frees the form unless the form is freed first.
    TComponent *made = CreateComponent(*InstanceClass, this);
    if (!made)
        throw EInvalidOperation(QStringLiteral("%1 cannot be created").arg(QLatin1String(InstanceClass->className())));
    Reference = made;
    if (auto *form = qobject_cast<TCommonCustomForm *>(made)) {
        // Only the first form made while no main form is set becomes the main form; later ones
        // leave it alone.
        if (!MainForm())
            mainForm_ = form;
        // A handler that freed the form leaves nothing to refer to.
        if (!form->DoCreate())
            Reference = nullptr;
    }
}

void TApplication::Terminate()
{
    terminated_ = true;
    // Only running loops are told: telling Qt with none running would end
    // the next loop at once.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(); }

void TApplication::Run()
{
    // Reset so Run works again after an earlier Terminate. If exec returns without Terminate
    // having been called, the loop enters exec again.
    terminated_ = false;
    if (TCommonCustomForm *main = MainForm())
        main->Show();
    while (!terminated_)
        QCoreApplication::exec();
}

void TApplication::ShowException(const QString &Message) { platform::dialogs().showError(Message); }

void TApplication::HandleException(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const rtl::Exception &e) {
        deliverException(e);
    } catch (const std::exception &e) {
        // Other errors reach the handler as the platform's base exception.
        deliverException(rtl::Exception(QString::fromUtf8(e.what())));
    } catch (...) {
        deliverException(rtl::Exception(QStringLiteral("Unknown error")));
    }
}

void TApplication::deliverException(const rtl::Exception &error)
{
    // An error that comes while OnException is still running, through events it handles, is shown
    // instead of entering the handler a second time.
    if (!OnException.assigned() || handling_) {
        ShowException(error.message());
        return;
    }
    handling_ = true;
    try {
        (void)OnException.fire(this, error);
    } catch (const std::exception &inHandler) {
        // What the handler itself raises is shown; it does not reach HandleException again.
        ShowException(QString::fromUtf8(inHandler.what()));
    }
    handling_ = false;
}

TCommonCustomForm *TApplication::MainForm() const { return qobject_cast<TCommonCustomForm *>(mainForm_.data()); }

void TApplication::Notification(TComponent *AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // Compared as a QObject because the form may already be half destroyed; any other removal
    // leaves the main form as it is.
    if (Operation == TOperation::opRemove && static_cast<QObject *>(AComponent) == mainForm_.data())
        mainForm_ = nullptr;
}

// ---- TScreen ---------------------------------------------------------------------------------------------

void TScreen::freeObject() { throw EInvalidOperation(QStringLiteral("The screen object cannot be freed")); }

int TScreen::Width() const
{
    QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen, both Width and Height answer 0.
    return screen ? screen->geometry().width() : 0;
}

int TScreen::Height() const
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

TCommonCustomForm *TScreen::ActiveForm() const
{
    // Forms are searched in the order they were made; the first active one wins.
    for (TCommonCustomForm *form : TCommonCustomForm::allForms())
        if (form->Active())
            return form;
    return nullptr;
}

int TScreen::FormCount() const { return int(TCommonCustomForm::allForms().size()); }

TCommonCustomForm *TScreen::Forms(int index) const
{
    const auto &forms = TCommonCustomForm::allForms();
    // Valid indexes run from 0 to FormCount - 1; with two forms, index 2 or -1 raises.
    if (index < 0 || index >= int(forms.size()))
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return forms[std::size_t(index)];
}

} // namespace toolkit
