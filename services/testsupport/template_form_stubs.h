#pragma once
// Forms that only carry the class names the template checks look at.

#include <QObject>

class TemplateFormStub : public QObject {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFrmCustomer")
};

class OtherFormStub : public QObject {
    Q_OBJECT
};
