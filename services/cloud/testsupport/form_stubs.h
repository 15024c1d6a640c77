#pragma once
// Objects that only carry the script class names the exception report shows.

#include <QObject>

namespace cloudtest {

class ProjectListStub : public QObject {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFrmProjectList")
};

class ScriptFormStub : public QObject {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFrmMorvaneBasisForm")
};

} // namespace cloudtest
