// The script console: output and backing text, read-only showing, and the
// exception report reaching it.

#include "host/overlays/console_window.h"
#include "host/app/script_console.h"
#include "host/controls/wrappers/plain_wrappers.h"
#include "host/controls/wrappers/syntax_memo.h"

#include "rtl/exception.h"
#include "services/cloud/exception_report.h"

#include <QImage>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

class ScriptConsole : public ::testing::Test {
protected:
    // Each test starts with a freshly made, hidden window.
    ScriptConsole() { console.CreateConsoleForm(); }
    QString output() const { return console.ConsoleForm()->OutputText(); }
    // Whether the user can type into the output.
    bool outputReadOnly() const
    {
        // The memo's view is a QPlainTextEdit; its read-only flag is what Show sets.
        return qobject_cast<QPlainTextEdit *>(console.ConsoleForm()->MemConsole->view())->isReadOnly();
    }

    host::TmvConsole console;
};

TEST_F(ScriptConsole, AnExceptionLineReplacesWhatTextAppended)
{
    // The window starts hidden, and the first Text call is what shows it.
    EXPECT_FALSE(console.ConsoleForm()->window()->isVisible());
    console.Text(QStringLiteral("A"));
    EXPECT_TRUE(console.ConsoleForm()->window()->isVisible());
    EXPECT_EQ(output(), QStringLiteral("A"));
    console.AddException(QStringLiteral("B"));
    // A is gone because the exception line replaced the output with the back memo's single line.
    EXPECT_EQ(output(), QStringLiteral("B"));
    console.Text(QStringLiteral("C"));
    console.AddException(QStringLiteral("D"));
    EXPECT_EQ(output(), QStringLiteral("B\nD"));
    // The style argument is irrelevant; the call must leave the output unchanged.
    console.SetLanguageStyle(QStringLiteral("C"));
    EXPECT_EQ(output(), QStringLiteral("B\nD"));
}

TEST_F(ScriptConsole, ShowSetsTheOutputsReadOnlyState)
{
    console.Show(false);
    EXPECT_FALSE(outputReadOnly());
    EXPECT_TRUE(console.ConsoleForm()->window()->isVisible());
    console.Show(true);
    EXPECT_TRUE(outputReadOnly());
}

TEST_F(ScriptConsole, TheExceptionReportWritesItsFrameAndHeader)
{
    // Installs this console as the hook for the rest of the test's scope, which is how the
    // exception report reaches it.
    services::ScriptConsoleHook::Scoped installed(console);
    services::ReportScriptException(rtl::Exception(QStringLiteral("bad")), nullptr,
                                    QStringLiteral("Kestrel Language Script:FrmMain"));
    EXPECT_EQ(console.ConsoleForm()->HeaderText(), QStringLiteral("C Kestrel Language"));
    EXPECT_TRUE(output().startsWith(QStringLiteral("FrmMain\n---"))) << qPrintable(output());
    EXPECT_TRUE(output().contains(QStringLiteral("\nbad\n")));
}

TEST_F(ScriptConsole, TheWindowHasItsSizeAndTopBarColour)
{
    console.SetHeaderText(QStringLiteral("Base Language"));
    console.AddException(QStringLiteral("Division by zero"));
    console.Show(true);
    QWidget *window = console.ConsoleForm()->window();
    const QImage shot = window->grab().toImage();
    // The screenshot is saved only when the environment variable names a folder, and the
    // assertions run either way.
    if (qEnvironmentVariableIsSet("MORVANE_SAVE_SHOTS"))
        shot.save(qEnvironmentVariable("MORVANE_SAVE_SHOTS") + QStringLiteral("/console.png"));
    EXPECT_EQ(window->size(), QSize(643, 530));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Console"));
    const QWidget *bar = console.ConsoleForm()->LytTopBar->view();
    // Samples the pixel two in from the bar's right edge, at the bar's vertical centre.
    EXPECT_EQ(shot.pixelColor(bar->width() - 2, bar->geometry().center().y()), QColor(0x00, 0xB2, 0x82));
}

TEST_F(ScriptConsole, WithoutItsWindowNothingBreaks)
{
    // After the window is freed, each output call must return quietly, and the pointer reads null.
    console.FreeConsoleForm();
    console.Text(QStringLiteral("lost"));
    console.AddException(QStringLiteral("lost"));
    console.Show(true);
    EXPECT_EQ(console.ConsoleForm(), nullptr);
}

} // namespace
