// Python as scripts reach it: the classes imported into an application
// scripter, a Python error reaching the calling script as an error.
#include "engine/compiler/script.h"
#include "engine/registry/conversions.h"
#include "host/ai/ai_python_classes.h"
#include "languages/app_scripter.h"

#include <gtest/gtest.h>

namespace {

TEST(PythonFromScripts, ScriptsRunPythonAndSeeItsErrors)
{
    KSTScripter scripter(slPascal);
    for (const QMetaObject *hostClass : host::aiAndPythonScriptClasses())
        ASSERT_NE(scripter.DefineClassByRTTI(hostClass), nullptr) << hostClass->className();
    scripter.CurrentScript->SetSourceText(QStringLiteral(R"(
var
  py: TmvPythonEngine;
begin
  py := TmvPythonEngine.Create(nil);
  try
    py.ExecScript('x = 6 * 7');
    try
      py.ExecScript('print("a")' + #13#10 + 'x / 0');
      Result := 'no error';
    except
      Result := LastExceptionClassName + ' ' + LastExceptionMessage;
    end;
  finally
    py.Free;
  end;
end.
)"));
    const QString result = engine::VariantToStr(scripter.Execute());
    EXPECT_TRUE(result.startsWith(QStringLiteral("EPythonError ZeroDivisionError: division by zero"))) << result.toStdString();
    EXPECT_TRUE(result.contains(QStringLiteral("line 2"))) << result.toStdString();
}

} // namespace
