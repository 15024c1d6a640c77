// The sample projects of examples/: each runs on the offline road to its
// first form, a click on "Add" stores a row and the list shows it; their
// project files hold the script files as they stand.

#include "engine/compiler/script.h"
#include "languages/app_scripter.h"
#include "host/app/script_host.h"
#include "services/base_files.h"
#include "services/cloud/startup_init.h"
#include "services/json_text.h"
#include "services/session_globals.h"
#include "shell/offline_road.h"
#include "platform/scripted_dialogs.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/grid.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/controls/list_view_item.h"
#include "toolkit/forms/application.h"
#include "toolkit/forms/form.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Root of the sample folders, taken from the MORVANE_EXAMPLES build definition.
const QString kExamples = QStringLiteral(MORVANE_EXAMPLES);

// One sample project: its folder and first form name, what to type into which edit, and the
// database file its rows go into.
struct SampleCase {
    const char *folder;
    const char *form;
    // The two edits the row is typed into, and what is typed.
    const char *firstEdit;
    const char *firstText;
    const char *secondEdit;
    const char *secondText;
    // The database the sample keeps its rows in.
    const char *database;
};

// The rows the form shows as "text | text": a list view's main and sub
// texts, or a grid's two cells.
QStringList shownRows(toolkit::TComponent &form)
{
    // Reads whichever of the two known controls the form has; a form with neither gives an empty
    // list, which fails the tests' non-empty check.
    QStringList rows;
    if (auto *list = qobject_cast<toolkit::TListView *>(form.FindComponent(QStringLiteral("LstContacts")))) {
        for (int i = 0; i < list->Items()->Count(); ++i) {
            const toolkit::TListViewItem *item = list->Items()->Item(i);
            // Each list view item gives its MAIN_TEXT and SUB_TEXT joined by a bar, so "Ada" and
            // "555" give "Ada | 555".
            rows << item->Data(QStringLiteral("MAIN_TEXT")).toString() + QStringLiteral(" | ") +
                        item->Data(QStringLiteral("SUB_TEXT")).toString();
        }
    }
    if (auto *grid = qobject_cast<toolkit::TStringGrid *>(form.FindComponent(QStringLiteral("GrdTasks")))) {
        // Every grid row counts, row 0 included, and only the first two columns are read.
        for (int row = 0; row < grid->RowCount(); ++row)
            rows << grid->Cells(0, row) + QStringLiteral(" | ") + grid->Cells(1, row);
    }
    return rows;
}

class SampleProject : public ::testing::TestWithParam<SampleCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        // The test runs inside a temporary directory, so the sample's database files are made
        // there; TearDown puts the old directory back.
        previousDirectory = QDir::currentPath();
        QDir::setCurrent(work.path());
        services::TStartupEnvironment environment;
        environment.workingDirectory = work.path();
        // The offline configuration sits in the sample folder under the folder's own name, such as
        // contacts/contacts.cfg under the examples root.
        environment.offlineConfigPath =
            kExamples + u'/' + QString::fromUtf8(GetParam().folder) + u'/' + QString::fromUtf8(GetParam().folder) +
            QStringLiteral(".cfg");
        services::InitCloudMobileLib(environment);
        // Each sample's configuration must ask for an automatic offline run.
        ASSERT_TRUE(services::AppInfo.AutoRunOffline);
    }

    void TearDown() override
    {
        // The form outlives the run, so it is deleted before the scripter and the host are
        // released.
        if (QObject *form = toolkit::Application()->FindComponent(QString::fromUtf8(GetParam().form)))
            delete form;
        mainScripter.reset();
        host::ReleaseScriptHost();
        // Resets the global app info so that the next sample starts from defaults.
        services::AppInfo = services::TAppInfo();
        QDir::setCurrent(previousDirectory);
    }

    toolkit::TCommonCustomForm *sampleForm()
    {
        return qobject_cast<toolkit::TCommonCustomForm *>(
            toolkit::Application()->FindComponent(QString::fromUtf8(GetParam().form)));
    }

    // Runs `step` once the form shows (modally); when the form is not shown
    // the step does not run (and a form that is there is closed, so that
    // the run ends).
    void whenShown(std::function<void(toolkit::TCommonCustomForm &)> step)
    {
        // The zero-delay timer fires from the event loop that runs while the form shows, after the
        // form is shown.
        QTimer::singleShot(0, [this, step] {
            toolkit::TCommonCustomForm *form = sampleForm();
            if (!form || !form->Visible()) {
                ADD_FAILURE() << "the sample's form is not shown";
                if (form)
                    form->Close();
                return;
            }
            step(*form);
        });
    }

    QTemporaryDir work;
    QString previousDirectory;
    QObject reportObject;
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs dialogsInPlace{dialogs};
    std::unique_ptr<KSTScripter> mainScripter;
};

TEST_P(SampleProject, RunsToItsFormAndAClickOnAddStoresAndShowsTheRow)
{
    const SampleCase &sample = GetParam();
    QStringList before;
    QStringList afterEmptyAdd;
    QStringList after;
    whenShown([&](toolkit::TCommonCustomForm &form) {
        // The rows the sample already stores; they must not be empty, so that growth can be seen.
        before = shownRows(form);
        auto *add = qobject_cast<toolkit::TControl *>(form.FindComponent(QStringLiteral("BtnAdd")));
        // The click runs the script's routine through the form's event
        // table while the form is shown.
        QTest::mouseClick(add->view(), Qt::LeftButton, {}, QPoint(10, 10));
        // A click with both edits empty must leave the rows alone and bring one prompt that begins
        // "Please enter a ".
        afterEmptyAdd = shownRows(form);
        qobject_cast<toolkit::TCustomEdit *>(form.FindComponent(QString::fromUtf8(sample.firstEdit)))
            ->SetText(QString::fromUtf8(sample.firstText));
        qobject_cast<toolkit::TCustomEdit *>(form.FindComponent(QString::fromUtf8(sample.secondEdit)))
            ->SetText(QString::fromUtf8(sample.secondText));
        // The second click, now with text in both edits, should append exactly one row after the
        // old ones.
        QTest::mouseClick(add->view(), Qt::LeftButton, {}, QPoint(10, 10));
        after = shownRows(form);
        // Closing the form ends the modal run, so RunOfflineProject returns.
        form.Close();
    });
    // Blocks until the form closes, and whenShown's step runs inside it.
    const shell::TOfflineRunResult result = shell::RunOfflineProject(reportObject, mainScripter);
    EXPECT_EQ(result.outcome, shell::TOfflineRunResult::Outcome::Finished) << result.message.toStdString();
    ASSERT_FALSE(before.isEmpty());
    EXPECT_EQ(afterEmptyAdd, before) << "nothing typed, nothing stored";
    // Only the empty click raises a message; the filled click raises none.
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().front().startsWith(QStringLiteral("Please enter a "))) << dialogs.messages().front().toStdString();
    EXPECT_EQ(after.size(), before.size() + 1) << after.join(u'\n').toStdString();
    // The old rows keep their places at the front of the list.
    EXPECT_EQ(after.mid(0, before.size()), before);
    // A quote typed by the user stays part of the text.
    EXPECT_TRUE(after.last().contains(QString::fromUtf8(sample.firstText))) << after.last().toStdString();
    // The database lies in the working directory under Temporary/, then the firm GUID, then the
    // app GUID, then the sample's file name.
    const QString database = QDir(work.path()).filePath(QStringLiteral("Temporary/") + services::AppInfo.AutoFirmGUID +
                                                        u'/' + services::AppInfo.AutoAppGUID + u'/' +
                                                        QString::fromUtf8(sample.database));
    EXPECT_TRUE(QFileInfo(database).isFile()) << database.toStdString();

    // The next run of the project finds the row in its database.
    if (QObject *form = sampleForm())
        delete form;
    // Frees the first run's form and scripter so the second run starts afresh and only the
    // database carries over.
    mainScripter.reset();
    QStringList nextRun;
    whenShown([&](toolkit::TCommonCustomForm &form) {
        nextRun = shownRows(form);
        form.Close();
    });
    EXPECT_EQ(shell::RunOfflineProject(reportObject, mainScripter).outcome,
              shell::TOfflineRunResult::Outcome::Finished);
    // The second run reads the stored rows back in the same order.
    EXPECT_EQ(nextRun, after);
}

// The keyboard as a user uses it on the sample's form: typing starts in the
// first field, Tab moves to the second, Return adds the row.
TEST_P(SampleProject, TypingTabAndReturnAddTheRow)
{
    const SampleCase &sample = GetParam();
    QStringList before;
    QStringList after;
    QString focusedAtStart;
    whenShown([&](toolkit::TCommonCustomForm &form) {
        before = shownRows(form);
        QWidget *window = form.window();
        // The window is made active so that key clicks on its handle reach the focused widget.
        QApplication::setActiveWindow(window);
        QWindow *handle = window->windowHandle();
        auto *first = qobject_cast<toolkit::TControl *>(form.FindComponent(QString::fromUtf8(sample.firstEdit)));
        // Counts as focused when focus is on the edit's view itself or on a widget inside it.
        if (QWidget *focused = QApplication::focusWidget(); first && focused &&
                                                            (focused == first->view() || first->view()->isAncestorOf(focused)))
            focusedAtStart = first->Name();
        // Sends each character as its own key click, so the text goes through the keyboard and not
        // through SetText.
        const auto typeText = [handle](const char *text) {
            for (const char *c = text; *c; ++c)
                QTest::keyClick(handle, *c);
        };
        typeText(sample.firstText);
        QTest::keyClick(handle, Qt::Key_Tab);
        typeText(sample.secondText);
        // Return is expected to trigger Add, which stores the row without any prompt.
        QTest::keyClick(handle, Qt::Key_Return);
        after = shownRows(form);
        form.Close();
    });
    const shell::TOfflineRunResult result = shell::RunOfflineProject(reportObject, mainScripter);
    EXPECT_EQ(result.outcome, shell::TOfflineRunResult::Outcome::Finished) << result.message.toStdString();
    // The focus seen at the start was recorded inside the step and is checked here, after the run
    // has ended.
    EXPECT_EQ(focusedAtStart, QString::fromUtf8(sample.firstEdit));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(u'\n').toStdString();
    ASSERT_EQ(after.size(), before.size() + 1) << after.join(u'\n').toStdString();
    EXPECT_TRUE(after.last().contains(QString::fromUtf8(sample.firstText))) << after.last().toStdString();
    EXPECT_TRUE(after.last().contains(QString::fromUtf8(sample.secondText))) << after.last().toStdString();
}

// Both first texts hold an apostrophe, which must survive into the stored row; the last argument
// names each instance after its folder, such as contacts.
INSTANTIATE_TEST_SUITE_P(Samples, SampleProject,
                         ::testing::Values(SampleCase{"contacts", "FrmContacts", "EdtName", "Katherine O'Brien",
                                                      "EdtPhone", "+1 757 555 0199", "contacts.db"},
                                           SampleCase{"tasks", "FrmTasks", "EdtTask", "Renew the driver's licence",
                                                      "EdtDue", "Tuesday", "tasks.db"}),
                         [](const auto &info) { return std::string(info.param.folder); });

// Each script file, with CR LF line ends, as the project file holds it.
QString scriptFileText(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    // Normalises line ends: CR LF first becomes LF, then every LF becomes CR LF, so "a\r\nb\n"
    // becomes "a\r\nb\r\n" and a file with either ending compares equal.
    return QString::fromUtf8(file.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
}

TEST(SampleProjectFiles, HoldTheScriptFilesAsTheyStand)
{
    for (const QString &folder : {QStringLiteral("contacts"), QStringLiteral("tasks")}) {
        const QDir dir(kExamples + u'/' + folder);
        const services::ParsedJson project =
            services::ParseJsonText(services::LoadTextFromFile(dir.filePath(QStringLiteral("project.json"))));
        ASSERT_TRUE(project.ok()) << folder.toStdString();
        int units = 0;
        // Each entry of the project file is one parameter, either the main script or a unit.
        for (const services::Json &parameter : project.value) {
            const QString module = QString::fromStdString(parameter["Module_Name"].get<std::string>());
            const QString name = QString::fromStdString(parameter["Param_Name"].get<std::string>());
            const QString text = QString::fromStdString(parameter["Value_Text"].get<std::string>());
            QString file;
            if (module == QStringLiteral("PROJECT.SCRIPT") && name == QStringLiteral("MAIN")) {
                // The main script is main.pas when it exists, else main.kst.
                file = dir.filePath(QFile::exists(dir.filePath(QStringLiteral("main.pas"))) ? QStringLiteral("main.pas")
                                                                                           : QStringLiteral("main.kst"));
            } else {
                EXPECT_EQ(module, QStringLiteral("PROJECT.SCRIPT.UNIT"));
                EXPECT_EQ(QString::fromStdString(parameter["Value_Str"].get<std::string>()), QStringLiteral("KESTREL"));
                // A unit's file is its parameter name with .pas.
                file = dir.filePath(name + QStringLiteral(".pas"));
                ++units;
            }
            // On a mismatch, the failure text names the sample's rebuild command.
            EXPECT_EQ(text, scriptFileText(file)) << file.toStdString() << " differs: run examples/make-project " << folder.toStdString();
        }
        // Each sample has exactly one unit besides its main script.
        EXPECT_EQ(units, 1) << folder.toStdString();
    }
}

} // namespace
