#pragma once
// The fixture of the General library's tests: an application scripter of a
// language, on a machine whose dialogs go to a scripted dialog service, with
// Emit(Value) as its one host routine. Scripts run under the frozen en-US
// settings unless a test picks tr-TR.

#include "engine/compiler/script.h"
#include "engine/scripter/scripter.h"
#include "languages/app_scripter.h"
#include "languages/base/testsupport/base_fixture.h"
#include "platform/scripted_dialogs.h"
#include "rtl/format_settings.h"

#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace general_test {

class GeneralFixture : public ::testing::Test {
protected:
    GeneralFixture();
    ~GeneralFixture() override;

    // A scripter of that language (the base language at first), with Emit.
    void useLanguage(TScriptLanguage language);
    void useSettings(const rtl::FormatSettings &settings) { rtl::setDefaultFormatSettings(settings); }

    // Compiles and runs the source; the lines Emit wrote.
    QStringList run(const QString &source);
    // The message of the error the run raises (the script error's own text,
    // without position); empty when it raises none.
    QString errorOf(const QString &source);

    platform::ScriptedDialogs dialogs;
    std::unique_ptr<KSTScripter> scripter;
    QStringList emitted;

private:
    QObject host_;
    platform::ScopedDialogs installed_{dialogs};
    rtl::FormatSettings savedSettings_;
};

} // namespace general_test
