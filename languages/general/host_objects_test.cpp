// The General library's routines that reach past the script: dialogs, text
// files, objects made and freed through handles, and the scripter's end.

#include "engine/registry/handles.h"
#include "languages/general/testsupport/general_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using general_test::GeneralFixture;

// Wraps a body in a base-language program that declares the untyped variables the tests use: F, G,
// s, ok and o.
QString program(const QString &body) { return u"var F, G, s, ok, o;\nbegin\n"_qs + body + u"\nend."_qs; }

// The statement is joined to the rest by literal concatenation, so it must be a string literal.
// Each caught error adds one "Class: message" line.
#define CAUGHT(statement) \
    "try " statement "; except Emit(LastExceptionClassName + ': ' + LastExceptionMessage); end;"

// ---- dialogs ---------------------------------------------------------------------------

TEST_F(GeneralFixture, ShowMessageGoesToTheDialogService)
{
    run(program(u"ShowMessage('Hello ' + IntToStr(3));"_qs));
    EXPECT_EQ(dialogs.messages(), QStringList{u"Hello 3"_qs});
}

TEST_F(GeneralFixture, InputQueryWritesTheValueBackWhetherConfirmedOrCancelled)
{
    // Answers are queued in order: the first InputQuery receives "typed" and the second is
    // cancelled, so s keeps "typed" after the second call.
    dialogs.answerInput(u"typed"_qs);
    dialogs.cancelInput();
    EXPECT_EQ(run(program(u"s := 'preset'; ok := InputQuery('Title', 'Name?', s); Emit(ok); Emit(s);"
                          "ok := InputQuery('Title', 'Again?', s); Emit(ok); Emit(s);"_qs)),
              (QStringList{u"True"_qs, u"typed"_qs, u"False"_qs, u"typed"_qs}));
    // The dialog log holds both queries in the order they were shown; only the first one's fields
    // are checked.
    const auto shown = dialogs.shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].kind, platform::ScriptedDialogs::Kind::Input);
    EXPECT_EQ(shown[0].title, u"Title"_qs);
    EXPECT_EQ(shown[0].text, u"Name?"_qs);
}

// ---- text files ------------------------------------------------------------------------

class TextFiles : public GeneralFixture {
protected:
    // The folder and the files in it are removed when the fixture is destroyed.
    QTemporaryDir folder;
    // The folder as a script writes it, with backslashes.
    QString scriptFolder() const { return QString(folder.path()).replace(u'/', u'\\'); }

    // Gives empty bytes when the file cannot be opened, so a missing file fails any comparison
    // with expected content.
    QByteArray bytesOf(const QString &name) const
    {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(TextFiles, WrittenAppendedAndReadBackThroughScriptPaths)
{
    // Traced in bytes: "a" plus "12" plus CRLF is 5, and "şey" in UTF-8 is 4 plus CRLF, which
    // makes 11 for FilePos. Appending "more" plus CRLF adds 6, which makes 17 for FileSize.
    const QStringList lines = run(program(
        u"AssignFile(F, '%1\\notes.txt'); Rewrite(F); Write(F, 'a'); WriteLn(F, 12); WriteLn(F, 'şey');"
        "Emit(FilePos(F)); CloseFile(F);"
        "Append(F); WriteLn(F, 'more'); CloseFile(F);"
        "Reset(F); Emit(FileSize(F)); while not EOF(F) do Emit(ReadLn(F)); Emit(EOF(F)); CloseFile(F);"_qs.arg(
            scriptFolder())));
    EXPECT_EQ(lines, (QStringList{u"11"_qs, u"17"_qs, u"a12"_qs, u"şey"_qs, u"more"_qs, u"True"_qs}));
    // Lines end with CRLF and the text is written as UTF-8.
    EXPECT_EQ(bytesOf(u"notes.txt"_qs), QByteArray("a12\r\n\xC5\x9F" "ey\r\nmore\r\n"));
}

TEST_F(TextFiles, FileErrorsAreThePlatformsIOErrors)
{
    // In order: Reset and Append on a missing file; ReadLn and CloseFile on a file not open;
    // ReadLn after Rewrite; WriteLn after Reset; G never assigned; Chdir to a folder that does not
    // exist. These map one to one onto the eight expected lines.
    const QStringList lines = run(program(
        (u"AssignFile(F, '%1\\missing.txt');"_qs + CAUGHT("Reset(F)") + CAUGHT("Append(F)") + CAUGHT("ReadLn(F)")
         + CAUGHT("CloseFile(F)") + u"Rewrite(F);"_qs + CAUGHT("ReadLn(F)") + u"CloseFile(F); Reset(F);"_qs
         + CAUGHT("WriteLn(F, 'x')") + CAUGHT("ReadLn(G)") + CAUGHT("Chdir('%1\\nowhere')"))
            .arg(scriptFolder())));
    EXPECT_EQ(lines, (QStringList{u"EInOutError: File not found"_qs, u"EInOutError: File not found"_qs,
                                  u"EInOutError: File not open"_qs, u"EInOutError: File not open"_qs,
                                  u"EInOutError: File not open for input"_qs,
                                  u"EInOutError: File not open for output"_qs,
                                  u"EInOutError: File not assigned"_qs, u"EInOutError: Invalid filename"_qs}));
}

// G := F copies the reference, so G = F after the second AssignFile shows that the same object was
// reused.
TEST_F(TextFiles, AssigningAgainReusesTheFileObject)
{
    const QStringList lines = run(program(
        u"AssignFile(F, '%1\\one.txt'); G := F; Rewrite(F); WriteLn(F, '1');"
        "AssignFile(F, '%1\\two.txt'); Emit(F = G); Rewrite(F); WriteLn(F, '2'); CloseFile(F);"_qs.arg(
            scriptFolder())));
    EXPECT_EQ(lines, QStringList{u"True"_qs});
    // Assigning closed the first file, with what was written to it.
    EXPECT_EQ(bytesOf(u"one.txt"_qs), QByteArray("1\r\n"));
    EXPECT_EQ(bytesOf(u"two.txt"_qs), QByteArray("2\r\n"));
}

// The second Free on the already freed F raises nothing. b.txt is still open when the run ends,
// and its line reaches the disk only once the scripter is destroyed.
TEST_F(TextFiles, FreeingAClosedFileRaisesNothingAndAnOpenFileIsClosedWithItsScripter)
{
    EXPECT_EQ(run(program(u"AssignFile(F, '%1\\a.txt'); Rewrite(F); WriteLn(F, 'x'); CloseFile(F);"
                          "F.Free; Emit(Assigned(F)); F.Free;"
                          "AssignFile(G, '%1\\b.txt'); Rewrite(G); WriteLn(G, 'left open');"_qs.arg(scriptFolder()))),
              QStringList{u"False"_qs});
    EXPECT_EQ(bytesOf(u"a.txt"_qs), QByteArray("x\r\n"));
    scripter.reset();
    EXPECT_EQ(bytesOf(u"b.txt"_qs), QByteArray("left open\r\n"));
}

// The current folder belongs to the whole process, so the test puts it back afterwards. It does so
// even when the check fails, since EXPECT does not stop the test.
TEST_F(TextFiles, ChdirChangesTheCurrentFolder)
{
    const QString before = QDir::currentPath();
    run(program(u"Chdir('%1');"_qs.arg(scriptFolder())));
    EXPECT_EQ(QDir(QDir::currentPath()).canonicalPath(), QDir(folder.path()).canonicalPath());
    QDir::setCurrent(before);
}

// ---- objects -----------------------------------------------------------------------------

TEST_F(GeneralFixture, ObjectsMadeByTObjectCreateAreFreedThroughTheirHandles)
{
    // Freeing a second time, or through a typecast, raises nothing, as the last emitted line
    // shows.
    EXPECT_EQ(run(program(u"o := TObject.Create; Emit(Assigned(o)); Emit(o is TObject); o.Free; Emit(Assigned(o));"
                          "o.Free; TObject(o).Free; Emit('twice is harmless');"_qs)),
              (QStringList{u"True"_qs, u"True"_qs, u"False"_qs, u"twice is harmless"_qs}));
}

TEST_F(GeneralFixture, ObjectsTheScriptDoesNotFreeGoWithTheScripter)
{
    // Two handles are left behind: the object and the text file that was never opened. Destroying
    // the scripter must drop the live count by at least those two.
    run(program(u"o := TObject.Create; AssignFile(F, 'never-opened.txt');"_qs));
    const std::size_t live = engine::HandleTable::instance().liveCount();
    scripter.reset();
    EXPECT_LE(engine::HandleTable::instance().liveCount() + 2, live);
}

TEST_F(GeneralFixture, ObjectsTheHostHoldsCannotBeFreed)
{
    // General is held by the host, so Free raises EseScripterRuntime and General stays assigned
    // afterwards.
    const QStringList lines = run(program(CAUGHT("TObject(General).Free") "Emit(Assigned(General));"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(u"EseScripterRuntime: "_qs));
    EXPECT_TRUE(lines[0].contains(u"The object belongs to the host and cannot be freed"_qs)) << lines[0].toStdString();
    EXPECT_EQ(lines[1], u"True"_qs);
}

// A host class whose own constructor the meta-object system can run.
class TMadeByItsConstructor : public QObject {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TMadeByItsConstructor")

public:
    // Counts constructor runs; tests reset it before use because it is a static counter.
    Q_INVOKABLE TMadeByItsConstructor() { ++constructed; }
    static inline int constructed = 0;
};

TEST_F(GeneralFixture, CreateThroughInheritanceRunsTheClassesOwnConstructorOrRefuses)
{
    // Classes that reach TObject.Create through their ancestor.
    TseClass *made = scripter->DefineClass(&TMadeByItsConstructor::staticMetaObject);
    // Setting and linking the ancestor lets Create resolve through TObject while still
    // constructing this class.
    made->AncestorName = u"TObject"_qs;
    made->LinkToAncestor();
    TMadeByItsConstructor::constructed = 0;
    EXPECT_EQ(run(program(u"o := TMadeByItsConstructor.Create; Emit(o is TMadeByItsConstructor); o.Free;"_qs)),
              QStringList{u"True"_qs});
    // One construction shows that the class's own constructor ran, and ran only once.
    EXPECT_EQ(TMadeByItsConstructor::constructed, 1);
    // A text file is made only by AssignFile.
    EXPECT_TRUE(run(program(CAUGHT("o := TFileClass.Create")))
                    .join(u'|')
                    .contains(u"Class 'TFileClass' has no constructor without arguments"_qs));
}

// A host class straight under QObject, with no Free of its own.
class TPlainHostObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TPlainHostObject")

public:
    Q_INVOKABLE TPlainHostObject() = default;
    // Counts destructions, so the test can see that p.Free really destroyed the object.
    ~TPlainHostObject() override { ++freed; }
    static inline int freed = 0;
};

TEST_F(GeneralFixture, AHostClassUnderQObjectIsATObjectThatAScriptCanFreeThroughATypedVariable)
{
    scripter->DefineClass(&TPlainHostObject::staticMetaObject);
    TPlainHostObject::freed = 0;
    EXPECT_EQ(run(u"var p: TPlainHostObject;\nbegin\n  p := TPlainHostObject.Create;\n"
                  "  Emit(p is TObject);\n  p.Free;\nend."_qs),
              QStringList{u"True"_qs});
    EXPECT_EQ(TPlainHostObject::freed, 1);
}

TEST_F(GeneralFixture, MachineAndScripterHandlesGoStaleWithThem)
{
    // Machine and Scripter are emitted as handle numbers in text, and are read back below with
    // toUInt.
    run(program(u"Emit(Machine); Emit(Scripter);"_qs));
    ASSERT_EQ(emitted.size(), 2);
    const std::uint32_t machine = emitted[0].toUInt(), scripterHandle = emitted[1].toUInt();
    EXPECT_TRUE(engine::HandleTable::instance().lookup(machine));
    EXPECT_TRUE(engine::HandleTable::instance().lookup(scripterHandle));
    // Destroying the scripter takes its machine with it, after which neither handle resolves.
    scripter.reset();
    EXPECT_FALSE(engine::HandleTable::instance().lookup(machine));
    EXPECT_FALSE(engine::HandleTable::instance().lookup(scripterHandle));
}

} // namespace

#include "host_objects_test.moc"
