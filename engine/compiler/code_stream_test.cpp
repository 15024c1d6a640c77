// The compiled image: what a compilation writes, what saving and loading do
// with it, its layout, and the errors of a load.

#include "engine/compiler/code_stream.h"
#include "engine/compiler/testsupport/assembler.h"
#include "engine/compiler/testsupport/code_stream_samples.h"
#include "engine/compiler/testsupport/compiler_fixture.h"
#include "engine/libraries/testsupport/test_libraries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace testsupport;

namespace {

// The fixture's own script is compiled or assembled and written, and a second scripter loads the
// bytes, so each test can compare the two scripts.
class CodeStream : public CompilerFixture {
protected:
    // A second scripter stands for another process that loads the image.
    std::unique_ptr<TseCustomScripter> loader = MakeMiniScripter();
    // Members are initialised in declaration order, so loader already exists when this reference
    // to its current script is taken.
    TseScript &loaded = *loader->CurrentScript;

    // Relies on the loader's machine being a FakeMachine, so tests can read fastSolving and set
    // running.
    FakeMachine &loadedMachine() { return static_cast<FakeMachine &>(*loaded.VirtualMachine()); }

    QString loadError(const QByteArray &image)
    {
        // Expects the load to throw EseInternalError and returns the message, so tests can compare
        // the full text including its "INTERNAL ERROR\r\n" prefix.
        return messageOf<EseInternalError>([&] { loaded.LoadCodeFromStream(image); });
    }
};

// The parameter indexes SampleSources. The instantiation uses Range(0, 3), whose end is exclusive,
// so samples 0, 1 and 2 run.
class SampleRoundTrip : public CodeStream, public ::testing::WithParamInterface<int> {};

TEST_P(SampleRoundTrip, LoadedCodeListsAndDescribesItselfAsTheCompiledCode)
{
    compile(SampleSources().at(GetParam()));
    QByteArray image;
    script.SaveCodeToStream(image);
    ASSERT_FALSE(image.isEmpty());
    // Saving must hand back exactly the image the compilation already kept.
    EXPECT_EQ(image, script.CodeStream());

    loaded.LoadCodeFromStream(image);
    // Listing with loRowCol also compares source rows and columns, so positions must survive
    // packing and unpacking.
    EXPECT_EQ(Disassemble(loaded.FirstInstruction(), loRowCol), Disassemble(script.FirstInstruction(), loRowCol));
    EXPECT_EQ(DescribeScriptInfo(loaded.ScriptInfo()), DescribeScriptInfo(script.ScriptInfo()));
    EXPECT_TRUE(loaded.Compiled());
    EXPECT_TRUE(loaded.SilentCompiled());
    EXPECT_TRUE(loaded.ExpandedDebugInfo());
    // A load marks the script compiled but leaves address solving undone and the machine out of
    // fast solving.
    EXPECT_FALSE(loaded.SolvedAddressing());
    EXPECT_FALSE(loadedMachine().fastSolving);
    // Every routine entry is known to the symbol table again.
    for (int i = 0; i < loaded.ScriptInfo().Routines.Count(); ++i) {
        const TseRoutineInfo &routine = loaded.ScriptInfo().Routines.Items(i);
        ASSERT_NE(routine.DeclarationInstruction, nullptr) << routine.Name.toStdString();
        // The loader links each routine's info back to its entry record, which must be an
        // inPrepare.
        EXPECT_EQ(routine.DeclarationInstruction->OpCode, inPrepare);
    }
    // The loaded script keeps an image of its own, the same bytes.
    EXPECT_EQ(loaded.CodeStream(), image);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleRoundTrip, ::testing::Range(0, 3));

TEST_F(CodeStream, AssembledListingSurvivesWithEveryOperandKind)
{
    AssembleSampleListing(script);
    const QByteArray image = WriteCodeImage(script);
    loaded.LoadCodeFromStream(image);
    EXPECT_EQ(Disassemble(loaded.FirstInstruction(), loRowCol), Disassemble(script.FirstInstruction(), loRowCol));
    // Writing the loaded script again gives identical bytes, so writing and reading are exact
    // inverses for every operand kind in the sample listing.
    EXPECT_EQ(WriteCodeImage(loaded), image);
}

TEST_F(CodeStream, CompilationWritesTheImageAndClearingDropsIt)
{
    script.SetSourceText(QStringLiteral("global g; g := 1"));
    script.SilentCompile();
    // SilentCompile writes no image; only Compile does.
    EXPECT_TRUE(script.CodeStream().isEmpty());
    script.Compile();
    EXPECT_EQ(script.CodeStream(), WriteCodeImage(script));
    script.Clear();
    EXPECT_TRUE(script.CodeStream().isEmpty());

    // Saving a script that is not compiled compiles it first.
    QByteArray image;
    script.SaveCodeToStream(image);
    EXPECT_TRUE(script.Compiled());
    EXPECT_EQ(image, script.CodeStream());
}

TEST_F(CodeStream, ImageWithoutUnitsOrImplicitClassesIsHeaderSymbolsAndInstructions)
{
    compile(QStringLiteral("global g; g := 'ab'"));
    const QByteArray image = script.CodeStream();

    // The image opens with a fixed 50-byte signature.
    const QByteArray signature = QByteArray("v\0e\0V\0a\0r\0u\0z\0o\0 \0E\0x\0e\0c\0u\0t\0a\0b\0l\0e\0 \0F\0i\0l\0e\0\x1a\0", 50);
    EXPECT_EQ(image.first(50), signature);
    // Byte 50 holds the format version. Byte 51 is padding, as the version test below shows.
    EXPECT_EQ(image.at(50), 4);
    EXPECT_EQ(GetInt32(image, 52), 0);
    EXPECT_EQ(GetInt32(image, 56), 0);
    EXPECT_EQ(image.sliced(64, 28), QByteArray(28, '\0'));
    // With no unit records, the symbol block starts right after the header at 92; the bytes from
    // 64 to 91 are all zero here.
    EXPECT_EQ(SymbolBlockOffset(image), 92);

    // PushString 'ab' then StoreGlobalVar 'g': 32 bytes each plus the texts.
    const qsizetype code = FirstInstructionOffset(image);
    // Each record is 32 fixed bytes followed by its text in UTF-16, two bytes per character: 'ab'
    // adds 4 and 'g' adds 2, so the image ends 70 bytes after the first record.
    EXPECT_EQ(image.size(), code + (32 + 4) + (32 + 2));
    EXPECT_EQ(GetInt32(image, code), 2);                     // length of vString
    EXPECT_EQ(image.at(code + 8), char(inPushString));       // opcode
    const TSimplifiedCode &push = *script.FirstInstruction();
    // The position packs the column into bits 20 and up and the row into the low 20 bits.
    EXPECT_EQ(GetInt32(image, code + 12), std::int32_t(push.vCol << 20 | push.vRow));
    EXPECT_EQ(image.sliced(code + 32, 4), QByteArray("a\0b\0", 4));
}

TEST_F(CodeStream, UsedUnitsTravelInTheirRecords)
{
    Assemble(script, {QStringLiteral("Ret")});
    script.UsedUnits().Add(QStringLiteral("Classes"), true, false, -1);
    script.UsedUnits().Add(QStringLiteral("MyLib"), false, true, 17);
    const QByteArray image = WriteCodeImage(script);
    // The header's int32 at 56 counts the used-unit records.
    EXPECT_EQ(GetInt32(image, 56), 2);
    // The first unit record starts at 92 with 7, the length of "Classes" in characters, and -1,
    // the DeclSourcePos given to Add, is at 100.
    EXPECT_EQ(GetInt32(image, 92), 7);
    EXPECT_EQ(image.sliced(96, 4), QByteArray("\1\0\0\0", 4));
    EXPECT_EQ(GetInt32(image, 100), -1);

    // Loading loads the units' libraries: here the host answers every name.
    loader->OnLoadLibrary = libtest::AnswerEveryName;
    loaded.LoadCodeFromStream(image);
    EXPECT_NE(loader->FindLibraryByClass(&libtest::TEmptyLibrary::staticMetaObject), nullptr);
    ASSERT_EQ(loaded.UsedUnits().Count(), 2);
    const TseUsedUnit &lib = loaded.UsedUnits().Items(1);
    EXPECT_EQ(lib.UnitName, QStringLiteral("MyLib"));
    EXPECT_FALSE(lib.IsDefault);
    EXPECT_TRUE(lib.IsScript);
    EXPECT_EQ(lib.DeclSourcePos, 17);
    // The units keep their order and every field, including the IsScript and DeclSourcePos of
    // "MyLib".
    EXPECT_TRUE(loaded.UsedUnits().Items(0).IsDefault);
}

TEST_F(CodeStream, PositionsBeyondTheirFieldsAreClampedAndTheRestKeptExactly)
{
    Assemble(script, {QStringLiteral("Ret at=2000000,5000"), QStringLiteral("Ret at=1048575,4095"),
                      QStringLiteral("Ret at=3,4096"), QStringLiteral("Ret at=12,34")});
    loaded.LoadCodeFromStream(WriteCodeImage(script));
    EXPECT_EQ(Disassemble(loaded.FirstInstruction(), loRowCol),
              QStringList({"Ret at=1048575,4095", "Ret at=1048575,4095", "Ret at=3,4095", "Ret at=12,34"}));
    // Negative rows and columns pack to 0.
    EXPECT_EQ(PackSourcePosition(-1, -7), 0u);
}

TEST_F(CodeStream, ForeignSignatureAndOtherVersionsAreRefused)
{
    compile(QStringLiteral("global g; g := 1"));
    QByteArray image = script.CodeStream();

    QByteArray otherVersion = image;
    otherVersion[50] = 3;
    // The message names both the version found and the one expected.
    EXPECT_EQ(loadError(otherVersion),
              QStringLiteral("INTERNAL ERROR\r\n3 not is a valid executable file version, expected 4"));

    QByteArray foreign = image;
    foreign[2] = 'E';
    const QString badSignature = QStringLiteral("INTERNAL ERROR\r\nInvalid executable file signature");
    EXPECT_EQ(loadError(foreign), badSignature);
    EXPECT_EQ(loadError(QByteArray()), badSignature);
    // A changed signature byte, an empty image and an image one byte shorter than the signature
    // all get the same error, so the signature is checked before the version is read.
    EXPECT_EQ(loadError(image.first(49)), badSignature);

    // The padding byte after the version means nothing.
    image[51] = char(0x5A);
    // The loaded script's earlier image is replaced without complaint even though byte 51 differs.
    EXPECT_NO_THROW(loaded.LoadCodeFromStream(image));
}

TEST_F(CodeStream, FailedLoadLeavesTheScriptCleared)
{
    loaded.SetSourceText(QStringLiteral("global h; h := 2"));
    // The loader holds compiled code of its own, so the test can see that a failed load drops it.
    loaded.Compile();
    compile(QStringLiteral("proc P; local a; a := 1; endproc"));
    QByteArray image = script.CodeStream();
    // Cutting 3 bytes leaves the last record incomplete.
    image.chop(3);

    const QString message = loadError(image);
    EXPECT_TRUE(message.startsWith(QStringLiteral("INTERNAL ERROR\r\nUnable to read stream (")))
        << message.toStdString();
    EXPECT_EQ(loaded.FirstInstruction(), nullptr);
    EXPECT_FALSE(loaded.Compiled());
    EXPECT_EQ(loaded.ScriptInfo().Routines.Count(), 0);
    EXPECT_EQ(loaded.ScriptInfo().Globals.Count(), 0);
    // The failed load leaves no instructions, no symbols and no image, rather than the code loaded
    // before.
    EXPECT_TRUE(loaded.CodeStream().isEmpty());
}

TEST_F(CodeStream, LoadingIsRefusedWhileTheScriptRuns)
{
    compile(QStringLiteral("global g; g := 1"));
    loadedMachine().running = true;
    // A running script makes the load raise EseScripterFatal, not EseInternalError.
    EXPECT_EQ(messageOf<EseScripterFatal>([&] { loaded.LoadCodeFromStream(script.CodeStream()); }),
              QStringLiteral("Cannot load code from stream while script is running."));
    loadedMachine().running = false;
}

TEST_F(CodeStream, AScriptReloadsItsOwnImage)
{
    compile(SampleSources().at(1));
    const QStringList before = Disassemble(script.FirstInstruction(), loRowCol);
    // The argument is the script's own stored image, which the load replaces, and the listing must
    // still come out unchanged.
    script.LoadCodeFromStream(script.CodeStream());
    EXPECT_EQ(Disassemble(script.FirstInstruction(), loRowCol), before);
}

TEST_F(CodeStream, TrailingByteIsIgnoredButAPartialRecordIsNot)
{
    compile(QStringLiteral("global g; g := 1"));
    const QByteArray image = script.CodeStream();
    EXPECT_NO_THROW(loaded.LoadCodeFromStream(image + QByteArray(1, '\x7f')));
    // One extra byte after the last record is skipped, and the two instructions still load.
    EXPECT_EQ(loaded.Instructions().Count(), 2);
    // Two extra bytes count as a record that ends early, and the error gives the offset where it
    // began, which is the image's original size.
    EXPECT_EQ(loadError(image + QByteArray(2, '\0')),
              QStringLiteral("INTERNAL ERROR\r\nUnable to read stream (the stream ends inside an instruction record "
                             "at byte %1)")
                  .arg(image.size()));
}

TEST_F(CodeStream, ClassDirectiveIsAppliedForAScriptButNotForAnInstance)
{
    Assemble(script, {QStringLiteral("Prepare str='Init'"), QStringLiteral("Ret")});
    script.ApplyClassDirective(QStringLiteral("TCounter"));
    const QByteArray image = WriteCodeImage(script);

    loaded.LoadCodeFromStream(image);
    TseClass *entry = loader->Classes().ClassByName(QStringLiteral("TCounter"));
    ASSERT_NE(entry, nullptr);
    // The class directive registers TCounter in the loader's classes, with the loaded script as
    // its base, and adds Self to the internal class.
    EXPECT_EQ(entry->BaseScript, &loaded);
    EXPECT_NE(loaded.InternalClass().PropertyByName(QStringLiteral("Self")), nullptr);

    TseScript &instance = loader->Scripts().Add();
    // Loading for an instance keeps the sbClass behavior but neither re-registers the class (its
    // base stays the first script) nor adds Self.
    instance.LoadCodeForInstance(image);
    EXPECT_EQ(instance.ScriptInfo().Behavior, sbClass);
    EXPECT_EQ(entry->BaseScript, &loaded);
    EXPECT_EQ(instance.InternalClass().PropertyByName(QStringLiteral("Self")), nullptr);
}

TEST_F(CodeStream, ImageMayNotDeclareAHostOrInternalClass)
{
    loader->Classes().Add(QStringLiteral("TStrings"));
    // "TSTRINGS" differs only in case from the registered "TStrings", yet it is still refused as a
    // host class, as is the loaded script's own internal class name.
    for (const QString &className : {QStringLiteral("TSTRINGS"), loaded.InternalClass().Name()}) {
        Assemble(script, {QStringLiteral("Ret")});
        // A compiler refuses such a directive, so forge the image's symbol table.
        script.ScriptInfo().ScriptClassName = className;
        script.ScriptInfo().Behavior = sbClass;
        EXPECT_EQ(loadError(WriteCodeImage(script)),
                  QStringLiteral("INTERNAL ERROR\r\nUnable to read stream (the image declares the class \"%1\", which "
                                 "is not a script's to declare)")
                      .arg(className));
    }
    EXPECT_NE(loader->Classes().ClassByName(QStringLiteral("TStrings")), nullptr);
    // The refused loads leave both existing registrations as they were.
    EXPECT_EQ(loader->Classes().ClassByName(loaded.InternalClass().Name()), &loaded.InternalClass());
}

TEST_F(CodeStream, FormDirectiveTakesItsTextFromTheImage)
{
    Assemble(script, {QStringLiteral("Ret")});
    script.DesignFormResource = QStringLiteral("object Form1: TForm1\r\nend");
    script.ApplyFormDirective(QStringLiteral("TForm1"), QStringLiteral("form1.mfm"));
    const QByteArray image = WriteCodeImage(script);

    loaded.LoadCodeFromStream(image);
    EXPECT_EQ(loaded.ScriptInfo().Behavior, sbForm);
    // The form text comes from the image itself; the loader has no form file to read.
    EXPECT_EQ(loaded.ScriptInfo().FormResource, QStringLiteral("object Form1: TForm1\r\nend"));
    EXPECT_NE(loader->Classes().ClassByName(QStringLiteral("TForm1")), nullptr);
    EXPECT_NE(loaded.InternalClass().PropertyByName(QStringLiteral("Self")), nullptr);
}

TEST_F(CodeStream, FilesHoldTheImage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("main.mvc"));
    script.SetSourceText(SampleSources().at(0));
    script.SaveCodeToFile(path);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), script.CodeStream());
    loaded.LoadCodeFromFile(path);
    EXPECT_EQ(Disassemble(loaded.FirstInstruction(), loRowCol), Disassemble(script.FirstInstruction(), loRowCol));

    // The "missing" directory does not exist, so saving there fails, and loading from the same
    // path fails to open the file.
    const QString unwritable = dir.filePath(QStringLiteral("missing/main.mvc"));
    EXPECT_EQ(messageOf<EseInternalError>([&] { script.SaveCodeToFile(unwritable); }),
              QStringLiteral("INTERNAL ERROR\r\nUnable to save file ") + unwritable);
    const QString message = messageOf<EseInternalError>([&] { loaded.LoadCodeFromFile(unwritable); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("INTERNAL ERROR\r\nUnable to read stream (Cannot open file \"")))
        << message.toStdString();
}

} // namespace
