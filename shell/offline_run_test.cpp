// The program run as a child process, offscreen, on an offline project in a
// folder of its own: the main script runs in its language, the project's
// folders are made under the working folder, the run ends when the script
// returns; bad configurations and projects end with a message that names
// the file and a non-zero status.

#include "shell/exit_status.h"
#include "shell/testsupport/offline_project.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace {

using namespace shell_test;

// The main script in the base language: it writes "base" to ran.txt so the test can tell which
// language ran, then shows a form whose client area of 320 by 240 is the size the screenshot test
// expects of its picture.
const QString kBaseMain = QStringLiteral(R"(var F, B;
begin
  mvSaveToFile(Morvane.AppFilesPath + 'ran.txt', 'base');
  F := TForm.Create(Application);
  F.ClientWidth := 320;
  F.ClientHeight := 240;
  B := TButton.Create(F);
  B.Parent := F;
  B.Text := 'Ready';
  F.Show;
end.)");

// The same steps in Kestrel, with braces for begin/end and "=" for assignment; it writes "kestrel"
// instead, so a run that silently used the base script would fail the language check.
const QString kKestrelMain = QStringLiteral(R"(var
  F, B;
{
  mvSaveToFile(Morvane.AppFilesPath + 'ran.txt', 'kestrel');
  F = TForm.Create(Application);
  F.ClientWidth = 320;
  F.ClientHeight = 240;
  B = TButton.Create(F);
  B.Parent = F;
  B.Text = 'Ready';
  F.Show;
}
)");

// The one row CheckMainScript looks for, module PROJECT.SCRIPT and parameter MAIN, with the fourth
// field left empty; unit rows such as the one in shapesProject put their kind there.
TParameter mainScript(const QString &text) { return {QStringLiteral("PROJECT.SCRIPT"), QStringLiteral("MAIN"), text, {}}; }

// Where a script's Morvane.AppFilesPath + 'ran.txt' is expected to land: under the working folder,
// in Temporary/<firm GUID>/<project GUID>. Finding it there shows both that the main script ran
// and that the project's folders were made under the working folder and not beside the project.
QString ranFile(const TProjectFolder &folder)
{
    return folder.workPath(QStringLiteral("Temporary/") + kFirmGuid + u'/' + kProjectGuid + QStringLiteral("/ran.txt"));
}

// Yields an empty string when the file cannot be opened, so a run that never wrote ran.txt matches
// an expected empty value, as the failing rows below rely on; trimmed() drops a trailing newline
// the script might write.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

// The configuration is named only through the MORVANE_OFFLINE_CONFIG environment variable, with no
// arguments, and names the project file by a bare relative name.
TEST(OfflineRun, TheBaseLanguageMainRunsFromANamedConfigurationAndTheRunEnds)
{
    TProjectFolder folder;
    folder.write(folder.projectPath(QStringLiteral("project.json")), ProjectFileText({mainScript(kBaseMain)}));
    folder.write(folder.projectPath(QStringLiteral("run.cfg")),
                 ConfigLine(kFirmGuid, kProjectGuid, QStringLiteral("project.json")));
    // The second argument is the empty argument list; the third adds environment entries for the
    // child process.
    const TProgramRun run = folder.run(MorvaneProgram(), {},
                                       {QStringLiteral("MORVANE_OFFLINE_CONFIG=") + folder.projectPath(QStringLiteral("run.cfg"))});
    EXPECT_EQ(run.exitCode, shell::kExitOk) << run.errors.toStdString();
    EXPECT_EQ(readText(ranFile(folder)), QStringLiteral("base"));
    // The Media folder appearing under the working folder is one of the project folders the run
    // makes.
    EXPECT_TRUE(QFileInfo(folder.workPath(QStringLiteral("Media"))).isDir());
    // Nothing was written beside the project.
    EXPECT_EQ(folder.projectFiles(), (QStringList{QStringLiteral("project.json"), QStringLiteral("run.cfg")}));
}

// Here nothing names the configuration: the program finds morvane.cfg beside itself, and that file
// names the project file by its absolute path.
TEST(OfflineRun, TheKestrelMainRunsFromTheConfigurationBesideTheProgram)
{
    TProjectFolder folder;
    // The program's own copy in the project folder, with its ".cfg" beside it.
    const QString program = folder.projectPath(QStringLiteral("morvane.bin"));
    // A link is kept only when it was made and is not a symbolic link; otherwise a full copy
    // stands in the project folder, so the program that starts really is a file beside
    // morvane.cfg.
    if (!QFile::link(MorvaneProgram(), program) || QFileInfo(program).isSymLink()) {
        QFile::remove(program);
        ASSERT_TRUE(QFile::copy(MorvaneProgram(), program));
    }
    folder.write(folder.projectPath(QStringLiteral("project.json")), ProjectFileText({mainScript(kKestrelMain)}));
    folder.write(folder.projectPath(QStringLiteral("morvane.cfg")),
                 ConfigLine(kFirmGuid, kProjectGuid, folder.projectPath(QStringLiteral("project.json"))));
    // No arguments and no environment entries: only the file beside the program can make this an
    // offline run.
    const TProgramRun run = folder.run(program, {});
    EXPECT_EQ(run.exitCode, shell::kExitOk) << run.errors.toStdString();
    EXPECT_EQ(readText(ranFile(folder)), QStringLiteral("kestrel"));
    EXPECT_TRUE(QFileInfo(folder.workPath(QStringLiteral("Media"))).isDir());
}

// The child prints the path of the picture it saved on standard output, and the picture's size
// equals the client size kBaseMain set, which ties the picture to that form.
TEST(OfflineRun, TheScreenshotIsTheFirstFormTheProjectShows)
{
    TProjectFolder folder;
    folder.write(folder.projectPath(QStringLiteral("project.json")), ProjectFileText({mainScript(kBaseMain)}));
    folder.write(folder.projectPath(QStringLiteral("run.cfg")),
                 ConfigLine(kFirmGuid, kProjectGuid, QStringLiteral("project.json")));
    const QString picture = folder.workPath(QStringLiteral("shot.png"));
    const TProgramRun run = folder.run(MorvaneProgram(), {QStringLiteral("--offline-config"),
                                                          folder.projectPath(QStringLiteral("run.cfg")),
                                                          QStringLiteral("--screenshot"), picture});
    EXPECT_EQ(run.exitCode, shell::kExitOk) << run.errors.toStdString();
    EXPECT_EQ(run.output.trimmed(), picture);
    const QImage image(picture);
    EXPECT_EQ(image.size(), QSize(320, 240));
}

// A class unit of the project's library: registered through the library
// lookup ("KESTREL" units), its type header skipped, its class used by the
// main script of either language.
const QString kShapeUnit = QStringLiteral(R"(type
  TSquare = class
var
  Side: Integer;

procedure Grow(by: Integer);
begin
  Side := Side + by;
end;

function Area: Integer;
begin
  Result := Side * Side;
end;

begin
  Side := 2;
end.)");

// Grow(3) takes Side from the unit's starting 2 to 5, so Area gives 25; after Free in the finally
// part S is no longer assigned, adding " freed"; Kept is never freed and keeps Side 2, giving 4.
// The expected text is therefore "25 freed 4".
const QString kBaseShapes = QStringLiteral(R"(uses ShapeUnit;
var
  S, Kept: TSquare;
  R: string;
begin
  S := TSquare.Create;
  try
    S.Grow(3);
    R := IntToStr(S.Area);
  finally
    S.Free;
  end;
  if not Assigned(S) then R := R + ' freed';
  Kept := TSquare.Create;
  R := R + ' ' + IntToStr(Kept.Area);
  mvSaveToFile(Morvane.AppFilesPath + 'ran.txt', R);
end.)");

// The Kestrel form of the same steps, with try/finally closed by a brace; it must give the same
// "25 freed 4".
const QString kKestrelShapes = QStringLiteral(R"(uses ShapeUnit;
var
  S, Kept: TSquare;
  R: string;
{
  S = TSquare.Create;
  try
    S.Grow(3);
    R = IntToStr(S.Area);
  finally
    S.Free;
  }
  if (not Assigned(S)) R = R + ' freed';
  Kept = TSquare.Create;
  R = R + ' ' + IntToStr(Kept.Area);
  mvSaveToFile(Morvane.AppFilesPath + 'ran.txt', R);
}
)");

const QString kShapeReadAfterFree = QStringLiteral(R"(uses ShapeUnit;
var
  S: TSquare;
begin
  S := TSquare.Create;
  S.Free;
  mvSaveToFile(Morvane.AppFilesPath + 'ran.txt', IntToStr(S.Area));
end.)");

// The unit as the project keeps it, and the main script.
std::vector<TParameter> shapesProject(const QString &main)
{
    // The unit row: module PROJECT.SCRIPT.UNIT, named ShapeUnit as the "uses" clauses name it,
    // with kind KESTREL in the fourth field.
    return {{QStringLiteral("PROJECT.SCRIPT.UNIT"), QStringLiteral("ShapeUnit"), kShapeUnit, QStringLiteral("KESTREL")},
            mainScript(main)};
}

// Each case runs the same unit under a different main script; the read-after-Free case expects the
// script-failure status and no ran.txt.
TEST(OfflineRun, AClassUnitOfTheLibraryServesTheMainScriptOfEitherLanguage)
{
    // An object is freed with Free in a finally part and is nil afterwards;
    // one the script keeps goes with the scripter when the run ends (the
    // leak checker of the test build would fail the run otherwise).
    const struct {
        const char *name;
        QString main;
        int exitCode;
        QString ran;
        // Text that must appear in the child's error output; the empty QString of the passing rows
        // is contained in any text, so for them this check always holds.
        QString says;
    } cases[] = {
        {"base language", kBaseShapes, shell::kExitOk, QStringLiteral("25 freed 4"), QString()},
        {"Kestrel", kKestrelShapes, shell::kExitOk, QStringLiteral("25 freed 4"), QString()},
        {"read after Free", kShapeReadAfterFree, shell::kExitScriptFailed, QString(),
         QStringLiteral("Access Violation: Object reference in null (line 7, column 65 of the main script)")},
    };
    // Each case gets a fresh folder, so one case's ran.txt can never satisfy another's check;
    // SCOPED_TRACE puts the case name in any failure.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TProjectFolder folder;
        folder.write(folder.projectPath(QStringLiteral("project.json")), ProjectFileText(shapesProject(c.main)));
        folder.write(folder.projectPath(QStringLiteral("run.cfg")),
                     ConfigLine(kFirmGuid, kProjectGuid, QStringLiteral("project.json")));
        const TProgramRun run = folder.run(MorvaneProgram(), {QStringLiteral("--offline-config"),
                                                              folder.projectPath(QStringLiteral("run.cfg"))});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.errors.toStdString();
        // Also checked when the run fails: an empty expected value requires that ran.txt was never
        // written (readText gives empty).
        EXPECT_EQ(readText(ranFile(folder)), c.ran) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(c.says)) << run.errors.toStdString();
    }
}

// What only some projects use is loaded on first use: a run to the first
// form of a project that uses none of it maps none of those libraries.
TEST(OfflineRun, TheFirstFormComesWithoutTheLibrariesOnlySomeProjectsUse)
{
    // kBaseMain shows its form at once, so the screenshot ends the run right after the first form,
    // before anything lazy would be needed.
    TProjectFolder folder;
    folder.write(folder.projectPath(QStringLiteral("project.json")), ProjectFileText({mainScript(kBaseMain)}));
    folder.write(folder.projectPath(QStringLiteral("run.cfg")),
                 ConfigLine(kFirmGuid, kProjectGuid, QStringLiteral("project.json")));
    // The dynamic loader names every library it opens ("file=<name> ...").
    const TProgramRun run = folder.run(MorvaneProgram(),
                                       {QStringLiteral("--offline-config"), folder.projectPath(QStringLiteral("run.cfg")),
                                        QStringLiteral("--screenshot"), folder.workPath(QStringLiteral("shot.png"))},
                                       {QStringLiteral("LD_DEBUG=files")});
    ASSERT_EQ(run.exitCode, shell::kExitOk) << run.errors.toStdString();
    // Without this, a loader that printed nothing would make every check below pass; the Widgets
    // library must always be opened to show a form.
    ASSERT_TRUE(run.errors.contains(QStringLiteral("file=libQt6Widgets.so.6"))) << "the loader named no library";
    // Prefixes without a version suffix, so "file=libQt6Network" matches any version of that
    // library.
    QStringList lazy = {QStringLiteral("libQt6Network"), QStringLiteral("libgssapi_krb5"), QStringLiteral("libproxy"),
                        QStringLiteral("libpython3"), QStringLiteral("libQt6Multimedia"), QStringLiteral("libQt6Charts"),
                        QStringLiteral("libcurl"), QStringLiteral("libmosquitto"), QStringLiteral("libodbc"),
                        QStringLiteral("libqrencode")};
#if !defined(__SANITIZE_ADDRESS__)
    // The sanitized build links it for its type checks.
    lazy << QStringLiteral("libQt6PrintSupport");
#endif
    // Each listed library must be absent from the loader's output, in this run up to the first
    // form only.
    for (const QString &library : lazy)
        EXPECT_FALSE(run.errors.contains(QStringLiteral("file=") + library)) << library.toStdString();
}

struct BadInputCase {
    // Also the test's name through the instantiation's name function, so it uses only letters,
    // digits and underscores.
    const char *name;
    // The configuration file's text; nullptr: none is written.
    const char *config;
    // The project file's text; nullptr: none is written.
    const char *project;
    // One of the shell exit statuses: bad input, or script failed for rows whose project does
    // load.
    int exitCode;
    // What the message says, after the file it names.
    const char *says;
    // The file the message names (in the project folder).
    const char *names;
};

// Parameterised over BadInputCase rows; each row is one separate test.
class OfflineBadInput : public ::testing::TestWithParam<BadInputCase> {};

// Each row writes what it names (or nothing), starts with --offline-config, then checks the
// status, the file named, the problem named, and that no file or folder appeared anywhere else.
TEST_P(OfflineBadInput, EndsWithAMessageNamingTheFileAndTheProblem)
{
    const BadInputCase &row = GetParam();
    TProjectFolder folder;
    // FIRM and APP become the test GUIDs, while a literal such as "../../escaped" or ".." is
    // passed through unchanged to reach the GUID check.
    auto expand = [](QString text) {
        return text.replace(QStringLiteral("FIRM"), kFirmGuid).replace(QStringLiteral("APP"), kProjectGuid);
    };
    if (row.config)
        folder.write(folder.projectPath(QStringLiteral("run.cfg")), expand(QString::fromUtf8(row.config)));
    if (row.project)
        folder.write(folder.projectPath(QStringLiteral("project.json")), QString::fromUtf8(row.project));
    const TProgramRun run =
        folder.run(MorvaneProgram(), {QStringLiteral("--offline-config"), folder.projectPath(QStringLiteral("run.cfg"))});
    EXPECT_EQ(run.exitCode, row.exitCode) << run.errors.toStdString();
    // The message must hold the full path of the file it blames, e.g. the configuration for a bad
    // GUID, or project.json for bad JSON.
    EXPECT_TRUE(run.errors.contains(folder.projectPath(QString::fromUtf8(row.names)))) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QString::fromUtf8(row.says))) << run.errors.toStdString();
    // Nothing escaped the working folder.
    QStringList expected;
    // Only the files the row wrote may be in the project folder; QStringList equality depends on
    // order, hence the sort.
    if (row.config)
        expected << QStringLiteral("run.cfg");
    if (row.project)
        expected << QStringLiteral("project.json");
    expected.sort();
    EXPECT_EQ(folder.projectFiles(), expected);
    // The firm_escapes row tries to name a folder two levels above the firm folder; it must not
    // have been made.
    EXPECT_FALSE(QFileInfo::exists(folder.workPath(QStringLiteral("../escaped"))));
}

// Rows whose configuration is bad give "[[]]" as the project so that only the configuration can be
// blamed. number_in_first_row shows that a non-text Value_Text in an earlier row does not stop
// loading: the main script still runs and fails with division by zero. refusal_first shows that a
// Result_ID of 0 in the first row is refused even though a MAIN row follows.
INSTANTIATE_TEST_SUITE_P(
    Rows, OfflineBadInput,
    ::testing::Values(
        BadInputCase{"no_configuration", nullptr, nullptr, shell::kExitBadInput, "does not exist", "run.cfg"},
        BadInputCase{"no_project_piece", "PROJECT=FIRM\\APP\r\n", nullptr, shell::kExitBadInput,
                     "names no project file", "run.cfg"},
        BadInputCase{"unclosed_file_name", "PROJECT=FIRM\\APP;FILE=project.json\r\n", "[[]]", shell::kExitBadInput,
                     "must be closed by \";\"", "run.cfg"},
        BadInputCase{"missing_project", "PROJECT=FIRM\\APP;FILE=project.json;", nullptr, shell::kExitBadInput,
                     "which does not exist", "project.json"},
        BadInputCase{"empty_project", "PROJECT=FIRM\\APP;FILE=project.json;", "[]", shell::kExitBadInput,
                     "is empty", "project.json"},
        BadInputCase{"firm_escapes", "PROJECT=../../escaped\\APP;FILE=project.json;", "[[]]", shell::kExitBadInput,
                     "\"../../escaped\", which is not a GUID", "run.cfg"},
        BadInputCase{"project_not_a_guid", "PROJECT=FIRM\\..;FILE=project.json;", "[[]]", shell::kExitBadInput,
                     "\"..\", which is not a GUID", "run.cfg"},
        BadInputCase{"malformed_project", "PROJECT=FIRM\\APP;FILE=project.json;",
                     "[{\"Module_Name\": \"PROJECT.SCRIPT\",\n \"Param_Name\": }]", shell::kExitBadInput,
                     "is not valid JSON: syntax error at line 2, column 16", "project.json"},
        BadInputCase{"row_not_a_parameter", "PROJECT=FIRM\\APP;FILE=project.json;", "[1]", shell::kExitBadInput,
                     ": row 1 is not a parameter object", "project.json"},
        BadInputCase{"refusal_first", "PROJECT=FIRM\\APP;FILE=project.json;",
                     "[{\"Result_ID\":0},{\"Module_Name\":\"PROJECT.SCRIPT\",\"Param_Name\":\"MAIN\",\"Value_Text\":\"begin end.\"}]",
                     shell::kExitBadInput, "holds a refusal (a Result_ID of 0 or less), not parameters", "project.json"},
        BadInputCase{"number_in_first_row", "PROJECT=FIRM\\APP;FILE=project.json;",
                     "[{\"Module_Name\":\"NOTES\",\"Param_Name\":\"X\",\"Value_Text\":5},"
                     "{\"Module_Name\":\"PROJECT.SCRIPT\",\"Param_Name\":\"MAIN\",\"Value_Text\":\"var x;\\r\\nbegin\\r\\n  x := 0;\\r\\n  x := 1 div x;\\r\\nend.\"}]",
                     shell::kExitScriptFailed, "Division by zero", "project.json"},
        BadInputCase{"not_an_array", "PROJECT=FIRM\\APP;FILE=project.json;", "{\"MAIN\": 1}", shell::kExitBadInput,
                     "is not a JSON array of parameters", "project.json"},
        BadInputCase{"no_main", "PROJECT=FIRM\\APP;FILE=project.json;",
                     "[{\"Module_Name\":\"PROJECT.SCRIPT\",\"Param_Name\":\"OnTimer\",\"Value_Text\":\"begin end.\"}]",
                     shell::kExitBadInput, "has no main script", "project.json"},
        BadInputCase{"main_does_not_compile", "PROJECT=FIRM\\APP;FILE=project.json;",
                     "[{\"Module_Name\":\"PROJECT.SCRIPT\",\"Param_Name\":\"MAIN\",\"Value_Text\":\"begin\\r\\n  x := ;\\r\\nend.\"}]",
                     shell::kExitScriptFailed, "(line 2, column 8 of the main script)", "project.json"},
        BadInputCase{"main_raises", "PROJECT=FIRM\\APP;FILE=project.json;",
                     "[{\"Module_Name\":\"PROJECT.SCRIPT\",\"Param_Name\":\"MAIN\",\"Value_Text\":\"var x;\\r\\nbegin\\r\\n  x := 0;\\r\\n  x := 1 div x;\\r\\nend.\"}]",
                     shell::kExitScriptFailed, "Division by zero", "project.json"}),
    [](const auto &info) { return std::string(info.param.name); });

// The configuration is one line: a larger file is refused before it is
// read, however good its first line.
TEST(OfflineRun, AConfigurationFileOfMoreThanOneLinesWorthIsRefusedUnread)
{
    // The configuration starts with a good line; the resize below then pads the file past the
    // limit, so only its size can cause the refusal.
    TProjectFolder folder;
    folder.write(folder.projectPath(QStringLiteral("project.json")),
                 ProjectFileText({mainScript(QStringLiteral("begin\r\n  mvSaveToFile(Morvane.AppFilesPath + 'ran.txt', 'ran');\r\nend."))}));
    const QString config = folder.projectPath(QStringLiteral("run.cfg"));
    folder.write(config, ConfigLine(kFirmGuid, kProjectGuid, QStringLiteral("project.json")));
    QFile grown(config);
    // 64 * 1024 + 1 is one byte over the 64 KB limit the expected message names; the added bytes
    // are zeros after the first line.
    ASSERT_TRUE(grown.resize(64 * 1024 + 1));
    const TProgramRun run = folder.run(MorvaneProgram(), {QStringLiteral("--offline-config"), config});
    EXPECT_EQ(run.exitCode, shell::kExitBadInput) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("The configuration file %1 is larger than 64 KB: it holds one line").arg(config)))
        << run.errors.toStdString();
    // The main script must not have run, since the file was refused before the project was read.
    EXPECT_FALSE(QFileInfo::exists(ranFile(folder)));
}

TEST(OfflineRun, AProjectFileThatIsAFolderIsNamedAsOne)
{
    TProjectFolder folder;
    // A folder named project.json, so the project file's name exists but is not a file.
    ASSERT_TRUE(QDir().mkpath(folder.projectPath(QStringLiteral("project.json"))));
    folder.write(folder.projectPath(QStringLiteral("run.cfg")),
                 ConfigLine(kFirmGuid, kProjectGuid, QStringLiteral("project.json")));
    const TProgramRun run =
        folder.run(MorvaneProgram(), {QStringLiteral("--offline-config"), folder.projectPath(QStringLiteral("run.cfg"))});
    EXPECT_EQ(run.exitCode, shell::kExitBadInput) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(folder.projectPath(QStringLiteral("project.json")))) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("is a folder"))) << run.errors.toStdString();
}

// Every address the runtime could call points at a listener the test
// holds: an offline run whose script fails reaches none of them (no address
// lookup, no error upload); a start without a configuration does look its
// address up, which shows that the listener would have seen it.
TEST(OfflineRun, NeverContactsTheNetwork)
{
    // With no port given, listen picks a free port, which serverPort then reports for the settings
    // file.
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const QString address = QStringLiteral("127.0.0.1");
    const QString port = QString::number(listener.serverPort());
    TProjectFolder folder;
    // Cloud host, network probe and address lookup all point at the listener; the 300 ms timeout
    // keeps the online run's lookup short.
    folder.write(folder.projectPath(QStringLiteral("morvane.ini")),
                 QStringLiteral("[cloud]\nhost=%1\nport=%2\n[network]\nprobe_host=%1\nprobe_port=%2\n"
                                "[web]\nipinfo_url=http://%1:%2\nipinfo_timeout_ms=300\n")
                     .arg(address, port));
    // A main script that fails, so the offline run also goes through script-failure reporting
    // without reaching the network.
    folder.write(folder.projectPath(QStringLiteral("project.json")),
                 ProjectFileText({mainScript(QStringLiteral("var x;\r\nbegin\r\n  x := 0;\r\n  x := 1 div x;\r\nend."))}));
    folder.write(folder.projectPath(QStringLiteral("run.cfg")),
                 ConfigLine(kFirmGuid, kProjectGuid, QStringLiteral("project.json")));
    // Both runs read this settings file through MORVANE_SETTINGS.
    const QString settings = QStringLiteral("MORVANE_SETTINGS=") + folder.projectPath(QStringLiteral("morvane.ini"));

    const TProgramRun offline = folder.run(
        MorvaneProgram(), {QStringLiteral("--offline-config"), folder.projectPath(QStringLiteral("run.cfg"))}, {settings});
    // The child has already exited by the time run returns, so any connection it made would
    // already be waiting.
    EXPECT_EQ(offline.exitCode, shell::kExitScriptFailed) << offline.errors.toStdString();
    // A timeout of 0 only checks for a connection already pending; false means the offline run
    // made none.
    EXPECT_FALSE(listener.waitForNewConnection(0));

    // The sign-in form is the first form; its picture ends the run.
    const TProgramRun online = folder.run(
        MorvaneProgram(), {QStringLiteral("--screenshot"), folder.projectPath(QStringLiteral("online.png"))}, {settings});
    EXPECT_EQ(online.exitCode, shell::kExitOk) << online.errors.toStdString();
    // The online run must connect, which shows the settings reach the listener and the offline
    // check above could have failed.
    EXPECT_TRUE(listener.waitForNewConnection(0));
}

// With no configuration beside the program and none named, the first form is the sign-in form, and
// its picture is saved.
TEST(OfflineRun, WithoutAConfigurationTheSignInFormIsShown)
{
    TProjectFolder folder;
    const QString picture = folder.projectPath(QStringLiteral("signin.png"));
    const TProgramRun run = folder.run(MorvaneProgram(), {QStringLiteral("--screenshot"), picture});
    EXPECT_EQ(run.exitCode, shell::kExitOk) << run.errors.toStdString();
    EXPECT_FALSE(QImage(picture).isNull());
}

// An unknown option ends with the bad-input status, naming the option and printing the usage text.
TEST(OfflineRun, UnknownArgumentsAreRefused)
{
    TProjectFolder folder;
    const TProgramRun run = folder.run(MorvaneProgram(), {QStringLiteral("--colour")});
    EXPECT_EQ(run.exitCode, shell::kExitBadInput);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("Unknown option 'colour'"))) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("Usage: morvane"))) << run.errors.toStdString();
}

} // namespace

namespace {

// What the user is told is the "morvane:" line: what failed and where, once;
// the machine's account of a script failure (instruction, stack content)
// is kept for the script console.
TEST(OfflineRun, FailuresAreToldInTheUsersWordsWithoutTheMachinesDetails)
{
    // Each row is a failure from a different stage: JSON parsing, running, and compiling the main
    // script.
    const struct {
        const char *name;
        const char *project;
        const char *told;  // in the user's line, once
    } rows[] = {
        {"not JSON", "[{\"Module_Name\": \"PROJECT.SCRIPT\",\n \"Param_Name\": }]",
         "is not valid JSON: syntax error at line 2, column 16"},
        {"division by zero",
         "[{\"Module_Name\":\"PROJECT.SCRIPT\",\"Param_Name\":\"MAIN\",\"Value_Text\":"
         "\"var x;\\r\\nbegin\\r\\n  x := 0;\\r\\n  x := 1 div x;\\r\\nend.\"}]",
         "failed: Division by zero (line 4, column 14 of the main script)"},
        {"syntax error",
         "[{\"Module_Name\":\"PROJECT.SCRIPT\",\"Param_Name\":\"MAIN\",\"Value_Text\":"
         "\"begin\\r\\n  x := ;\\r\\nend.\"}]",
         "(line 2, column 8 of the main script)"},
    };
    // A fresh folder for each row, with the configuration naming project.json.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        TProjectFolder folder;
        folder.write(folder.projectPath(QStringLiteral("run.cfg")),
                     ConfigLine(kFirmGuid, kProjectGuid, QStringLiteral("project.json")));
        folder.write(folder.projectPath(QStringLiteral("project.json")), QString::fromUtf8(row.project));
        const TProgramRun run = folder.run(
            MorvaneProgram(), {QStringLiteral("--offline-config"), folder.projectPath(QStringLiteral("run.cfg"))});
        // Only failure is required here; the exact status per failure is checked by the rows of
        // OfflineBadInput.
        EXPECT_NE(run.exitCode, shell::kExitOk);

        // The user's lines run from the "morvane:" line to the end.
        const qsizetype start = run.errors.indexOf(QStringLiteral("morvane: "));
        ASSERT_GE(start, 0) << run.errors.toStdString();
        // Everything from the first "morvane: " to the end; anything before it may hold the
        // machine's details for the script console.
        const QString told = run.errors.mid(start);
        // Exactly once: a message told twice, for example by both the loader and the shell, fails
        // here.
        EXPECT_EQ(told.count(QString::fromUtf8(row.told)), 1) << told.toStdString();
        EXPECT_TRUE(told.contains(folder.projectPath(QStringLiteral("project.json")))) << told.toStdString();
        // None of these markers of the machine's account may appear in the user's lines.
        for (const char *machine : {"json.exception", "when evaluating instruction", "Stack content", "Position"})
            EXPECT_FALSE(told.contains(QLatin1String(machine))) << told.toStdString();
    }
}

} // namespace
