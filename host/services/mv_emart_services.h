#pragma once
// TmvEMartServices: a script's client of the meal-ordering service, with a
// background variant that calls back into the script.

#include "host/soap/eplate_web_service.h"
#include "toolkit/data/string_list.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <memory>

namespace host {

class TmvEMartServices : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString EMartToken MEMBER fEMartToken)
    Q_PROPERTY(QString ReturnServiceStr MEMBER ReturnServiceStr)
    Q_PROPERTY(toolkit::TStringList *ReturnStringList READ returnStringListObject)

public:
    Q_INVOKABLE explicit TmvEMartServices(QObject *owner = nullptr);

    // The service's answer to "[" + AParams + "]"; errors reach the script.
    Q_INVOKABLE QString DoOperation(const QString &AParams);
    // Returns at once. The call runs on a pool task; its answer comes back to
    // the main thread, which logs it in ReturnStringList and runs
    // OnComplatedProc (AParams + ";" + answer) or, after a failure of the
    // call or of that routine, OnErrorProc (AParams + ";" + ReturnServiceStr
    // + ";" + message), each only when the active scripter has it.
    Q_INVOKABLE void DoOperationThread(const QString &AParams, const QString &OnComplatedProc,
                                       const QString &OnErrorProc);

    // Not used by the class; a slot for scripts.
    QString fEMartToken;
    // Bound on first use to the service's default address.
    std::shared_ptr<soap::EPlateWebServiceSoap> EPlateService;
    QString ReturnServiceStr;
    // A growing log of answers, errors and missing routines; created on
    // first use, owned by the object.
    toolkit::TStringList &ReturnStringList();

private:
    toolkit::TStringList *returnStringListObject() { return &ReturnStringList(); }
    QPointer<toolkit::TStringList> returnStringList_;
    soap::EPlateWebServiceSoap &boundService();
    static void finishOperation(TmvEMartServices *self, const QString &params, const QString &doneName,
                                const QString &errorName, const QString &answer, std::exception_ptr failure);
};

} // namespace host
