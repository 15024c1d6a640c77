/*
 * Implements the meal-ordering client. Both calls wrap the params in square brackets and go
 * through one service object bound on first use. The background call first logs any routine name
 * the active scripter lacks, then runs the service call on a pool task and posts the answer or the
 * exception back to the main thread. There finishOperation updates ReturnServiceStr and the log,
 * if the object still exists, and runs the done or error routine.
 */
#include "host/services/mv_emart_services.h"

#include "host/active_routines.h"
#include "host/services/owned_string_list.h"
#include "platform/tasks.h"
#include "services/cloud/exception_report.h"

#include <QDateTime>
#include <QPointer>

namespace host {

namespace {

// Stamp for log lines: two-digit day, month, hour, minute and second, and a four-digit year.
QString logTime() { return QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")); }

// Wraps the params in square brackets: "{},{}" becomes "[{},{}]".
QString operationParam(const QString &params) { return u'[' + params + u']'; }

} // namespace

TmvEMartServices::TmvEMartServices(QObject *owner) : QObject(owner) {}

toolkit::TStringList &TmvEMartServices::ReturnStringList() { return OwnedStringList(returnStringList_, *this); }

soap::EPlateWebServiceSoap &TmvEMartServices::boundService()
{
    // Binds once; every later call, plain or background, reuses the same service object.
    if (!EPlateService)
        EPlateService = soap::GetEPlateWebServiceSoap();
    return *EPlateService;
}

QString TmvEMartServices::DoOperation(const QString &AParams)
{
    return boundService().DoOperation(operationParam(AParams));
}

void TmvEMartServices::DoOperationThread(const QString &AParams, const QString &OnComplatedProc,
                                         const QString &OnErrorProc)
{
    // Empty names are skipped, and each missing one is logged at once; the call is still made
    // either way.
    for (const QString &name : {OnComplatedProc, OnErrorProc})
        if (!name.isEmpty() && !HasActiveRoutine(name))
            ReturnStringList().Add(QStringLiteral("Active Rutin Bulunamadı : ") + name);

    // The pool task only talks to the service; the object, its log and the
    // script's routines are touched on the main thread, and only while the
    // object still exists.
    boundService();
    // The task holds its own share of the service, so freeing this object while the call runs does
    // not free the service.
    std::shared_ptr<soap::EPlateWebServiceSoap> service = EPlateService;
    // Turns null if the object is deleted before the answer arrives, and finishOperation then gets
    // nullptr.
    QPointer<TmvEMartServices> self(this);
    platform::startTask([service, self, AParams, OnComplatedProc, OnErrorProc] {
        QString answer;
        std::exception_ptr failure;
        try {
            answer = service->DoOperation(operationParam(AParams));
        } catch (...) {
            // Any failure is carried back as an exception_ptr and rethrown on the main thread.
            failure = std::current_exception();
        }
        platform::runOnMain([self, AParams, OnComplatedProc, OnErrorProc, answer, failure] {
            finishOperation(self.data(), AParams, OnComplatedProc, OnErrorProc, answer, failure);
        });
    });
}

// Static, so it runs even when self is null; in that case the log and ReturnServiceStr are
// skipped, but the routines still run.
void TmvEMartServices::finishOperation(TmvEMartServices *self, const QString &params, const QString &doneName,
                                       const QString &errorName, const QString &answer, std::exception_ptr failure)
{
    // What ReturnServiceStr holds when an error is handled: the previous
    // answer when the call failed, this one when the routine did.
    QString returned = self ? self->ReturnServiceStr : QString();
    try {
        // Rethrown so that a failed call and a failing done routine take the same handler.
        if (failure)
            std::rethrow_exception(failure);
        // Set before the done routine runs, so a failure of that routine reports this answer.
        returned = answer;
        if (self) {
            self->ReturnServiceStr = answer;
            self->ReturnStringList().Add(logTime() + u':' + answer);
        }
        // Params {"a":1} with answer x give the single argument "{"a":1};x".
        RunActiveRoutineIfExists(doneName, {params + u';' + answer});
    } catch (const std::exception &error) {
        const QString message = services::ExceptionMessage(error);
        if (self) {
            self->ReturnStringList().Add(QStringLiteral("ERROR Response:") + logTime() + u':' + returned);
            self->ReturnStringList().Add(logTime() + u':' + message);
        }
        // Three parts joined by ";": params, returned and the message, for example "{};" +
        // previous answer + ";Stok yok".
        RunActiveRoutineIfExists(errorName, {params + u';' + returned + u';' + message});
    }
}

} // namespace host
