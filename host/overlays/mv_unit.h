#pragma once
// TmvUnit: runs a stored project unit (the project parameter of the module
// "PROJECT.SCRIPT.UNIT" named UnitName) in a new scripter that sees
// CallerForm under the name CallerFormNameAs ("CallerForm" when empty).

#include "toolkit/component.h"

#include <QObject>
#include <QPointer>

namespace host {

class TmvUnit : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString UnitName MEMBER UnitName)
    Q_PROPERTY(toolkit::TComponent *CallerForm READ callerForm WRITE setCallerForm)
    Q_PROPERTY(QString CallerFormNameAs MEMBER CallerFormNameAs)

public:
    Q_INVOKABLE TmvUnit() = default;

    Q_INVOKABLE void Run();

    QString UnitName;
    QPointer<toolkit::TComponent> CallerForm;
    QString CallerFormNameAs;

private:
    toolkit::TComponent *callerForm() const { return CallerForm.data(); }
    void setCallerForm(toolkit::TComponent *value) { CallerForm = value; }
};

} // namespace host
