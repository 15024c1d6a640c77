// Where script files that serve as libraries are found: the search path with
// its placeholders, the order of directories and extensions, and names that
// scripts write in another case or with Windows separators.

#include "engine/libraries/library_search.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets an empty temporary root whose "first" and "second" subfolder paths form the
// search path; a folder exists only once touch creates a file in it.
class LibrarySearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // The blank middle line is skipped by FindFileOnSearchPath because it trims to empty.
        options.SearchPath = {dir(QStringLiteral("first")), QStringLiteral("  "), dir(QStringLiteral("second"))};
        options.SourceFileExt = QStringLiteral(".pas");
        options.CompiledFileExt = QStringLiteral(".kbc");
    }

    QString dir(const QString &name) const { return root.filePath(name); }
    // Creates an empty file with its parent folders and returns its absolute path, the form the
    // search functions return.
    QString touch(const QString &relative)
    {
        const QString path = root.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return QFileInfo(path).absoluteFilePath();
    }

    QTemporaryDir root;
    TScripterLibraryOptions options;
};

// Within one directory the compiled extension is tried before the source one, but directory order
// is decided first.
TEST_F(LibrarySearch, CompiledCodeBeforeSourceAndEarlierDirectoriesFirst)
{
    EXPECT_TRUE(FindLibraryFile(options, QStringLiteral("Tools")).isEmpty());

    const QString laterSource = touch(QStringLiteral("second/Tools.pas"));
    EXPECT_EQ(FindLibraryFile(options, QStringLiteral("Tools")), laterSource);
    const QString laterCompiled = touch(QStringLiteral("second/Tools.kbc"));
    EXPECT_EQ(FindLibraryFile(options, QStringLiteral("Tools")), laterCompiled);
    // An earlier directory with the source alone wins over both.
    const QString earlierSource = touch(QStringLiteral("first/Tools.pas"));
    EXPECT_EQ(FindLibraryFile(options, QStringLiteral("Tools")), earlierSource);
}

// Neither name matches the file exactly, so it is found through the case-insensitive directory
// listing in existingFile.
TEST_F(LibrarySearch, NamesMatchFilesInAnyCase)
{
    const QString file = touch(QStringLiteral("second/Counters.pas"));
    EXPECT_EQ(FindLibraryFile(options, QStringLiteral("COUNTERS")), file);
    EXPECT_EQ(FindLibraryFile(options, QStringLiteral("counters")), file);
}

// The backslashes become "/" before the lookup, and because the line already ends in a separator
// none is added.
TEST_F(LibrarySearch, BackslashesSeparateDirectories)
{
    const QString file = touch(QStringLiteral("first/sub/Deep.pas"));
    options.SearchPath = {root.path() + QStringLiteral("\\first\\sub\\")};
    EXPECT_EQ(FindLibraryFile(options, QStringLiteral("Deep")), file);
}

// The name as given is tried before the form extension, so creating a plain "Main" takes over from
// "Main.frm".
TEST_F(LibrarySearch, FormFilesAreTriedAsGivenThenWithTheFormExtension)
{
    options.FormFileExt = QStringLiteral(".frm");
    const QString withExtension = touch(QStringLiteral("second/Main.frm"));
    EXPECT_EQ(FindFormFile(options, QStringLiteral("Main")), withExtension);
    const QString asGiven = touch(QStringLiteral("second/Main"));
    EXPECT_EQ(FindFormFile(options, QStringLiteral("Main")), asGiven);
}

// Only a placeholder at the start of a line is expanded; the remainder, backslash included, is
// kept unchanged.
TEST(SearchPathLines, PlaceholdersExpandInAnyCaseAndKeepTheRestOfTheLine)
{
    const QString app = ApplicationFolder();
    EXPECT_FALSE(app.endsWith(QLatin1Char('/')));
    EXPECT_EQ(ExpandSearchPathLine(QStringLiteral("$(APPDIR)\\lib")), app + QStringLiteral("\\lib"));
    EXPECT_EQ(ExpandSearchPathLine(QStringLiteral("$(appdir)")), app);
    EXPECT_EQ(ExpandSearchPathLine(QStringLiteral("$(CURDIR)")), QStringLiteral("."));
    EXPECT_EQ(ExpandSearchPathLine(QStringLiteral("$(CurDir)/units")), QStringLiteral("./units"));
    EXPECT_EQ(ExpandSearchPathLine(QStringLiteral("/opt/$(APPDIR)")), QStringLiteral("/opt/$(APPDIR)"));
}

// The search for a dot stops at the last separator, so "dir.d/Tools" has no extension and ".pas"
// is appended; an empty extension just strips the old one.
TEST(SearchPathLines, ExtensionsAreReplacedAfterTheLastSeparator)
{
    EXPECT_EQ(ChangeFileExt(QStringLiteral("Tools"), QStringLiteral(".pas")), QStringLiteral("Tools.pas"));
    EXPECT_EQ(ChangeFileExt(QStringLiteral("Tools.old"), QStringLiteral(".pas")), QStringLiteral("Tools.pas"));
    EXPECT_EQ(ChangeFileExt(QStringLiteral("dir.d/Tools"), QStringLiteral(".pas")), QStringLiteral("dir.d/Tools.pas"));
    EXPECT_EQ(ChangeFileExt(QStringLiteral("Tools.pas"), QString()), QStringLiteral("Tools"));
}

} // namespace
