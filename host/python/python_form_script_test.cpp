// The Python form as a script form: a script makes it, runs Python on it
// and gives it event texts like any other script form; a close runs them
// with the form and its pane in reach.

#include "host/app/testsupport/script_host_fixture.h"
#include "host/python/mv_python_form.h"
#include "host/python/python_context.h"
#include "toolkit/forms/application.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

using PythonScriptForms = hosttest::ScriptHostTest;

TEST_F(PythonScriptForms, AScriptsPythonFormRunsItsEventTexts)
{
    ASSERT_TRUE(app().ExecScriptInNewScripter(QStringLiteral(
        "var\r\n"
        "  P: TmvPythonForm;\r\n"
        "begin\r\n"
        "  P := TmvPythonForm.Create(Application);\r\n"
        "  P.AddNewEvent(P, tbeOnFormClose, 'begin Morvane.GlobalVariableString := "
        "BasisForm.Caption + '': '' + BasisForm.pyOut.Text; end.');\r\n"
        "  P.ExecPyScript('print(\"from \" + \"Python\")');\r\n"
        "  P.Show;\r\n"
        "  Morvane.GlobalVariableString := P.Name;\r\n"
        "end.\r\n")))
        << qPrintable(consoleText());
    QPointer<host::TmvPythonForm> form =
        qobject_cast<host::TmvPythonForm *>(toolkit::Application()->FindComponent(app().fGlobalVariableString));
    ASSERT_FALSE(form.isNull()) << qPrintable(app().fGlobalVariableString);
    QCoreApplication::sendPostedEvents();

    form->Close();
    EXPECT_EQ(app().fGlobalVariableString, QStringLiteral("Morvane Python Form: from Python"))
        << qPrintable(consoleText());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull()) << "a closed script form is freed";
    host::joinPythonThreads();
}

} // namespace
