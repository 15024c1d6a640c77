// A record form written to PDF and read back with pdftotext: header,
// prompts and texts of visible edits and memos in component order, the
// footer, pages, and the refusals.
#include "host/export/pdf_export.h"

#include "host/binding/testsupport/binding_fixtures.h"
#include "host/controls/skin/skin_edit.h"
#include "host/controls/styled/pro_edit.h"
#include "host/controls/wrappers/text_wrappers.h"
#include "host/testsupport/pdf_print_platform.h"
#include "rtl/exception.h"
#include "services/cloud/project_host.h"
#include "toolkit/controls/memo.h"
#include "toolkit/controls/web_browser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace bindingtest;
using host::controls::TSkinFMXEdit;
using hosttest::pdfText;

namespace {

// A project host whose only real answer is the files folder, here the test's temporary directory.
// Every other member does nothing or returns an empty string.
class FilesFolderProject final : public services::IProjectHost {
public:
    explicit FilesFolderProject(QString path) : path_(std::move(path)) {}
    QString GlobalProjectParamJSON() const override { return QString(); }
    void SetGlobalProjectParamJSON(const QString &) override {}
    QString ProjectParamsAsLoaded() const override { return QString(); }
    void AddLibraryUnitScript(const QString &, const QString &, bool) override {}
    void SetLastResultGUID(const QString &) override {}
    QString AppFilesPath() const override { return path_; }

private:
    QString path_;
};

// The non-empty lines of the text, blanks simplified; pages end with a form
// feed.
QStringList linesOf(const QString &text)
{
    // Splits on newlines, collapses runs of blanks inside each line and drops empty lines. This
    // way pdftotext's spacing and the two blanks after a prompt both compare as one space.
    QStringList lines;
    for (const QString &line : text.split(u'\n')) {
        const QString trimmed = line.simplified();
        if (!trimmed.isEmpty())
            lines.append(trimmed);
    }
    return lines;
}

// Each test gets a fresh temporary files folder installed as the project, a URL opener that
// records URLs instead of opening them, and a form that already holds the LblBrowse label.
class ThreadFormPdf : public ::testing::Test {
protected:
    ThreadFormPdf()
    {
        // This caption is the header expected as the first line of every page.
        add<host::controls::TMvLabel>(form, QStringLiteral("LblBrowse")).SetCaption(QStringLiteral("Arıza Kaydı T-7"));
    }
    TSkinFMXEdit &edit(const QString &name, const QString &prompt, const QString &text)
    {
        auto &control = add<TSkinFMXEdit>(form, name);
        control.SetTextPrompt(prompt);
        control.SetText(text);
        return control;
    }

    // The order of these members matters. dir must exist before project takes its path, and
    // project must exist before the hook scope installs it. Destruction runs in reverse, so the
    // hook goes before the project.
    QTemporaryDir dir;
    FilesFolderProject project{dir.path()};
    services::ProjectHostHook::Scoped installedProject{project};
    QList<QUrl> opened;
    // Records each URL and reports success, so a test can check that the file was opened exactly
    // once.
    toolkit::TScopedUrlOpener opener{[this](const QUrl &url) {
        opened.append(url);
        return true;
    }};
    toolkit::TComponent form;
};

TEST_F(ThreadFormPdf, WritesVisibleEditsAndMemosInComponentOrderAndOpensTheFile)
{
    edit(QStringLiteral("Thread_Code"), QStringLiteral("Code"), QStringLiteral("T-7"));
    // A hidden edit between visible ones, whose text must not appear in the output.
    edit(QStringLiteral("Thread_Secret"), QStringLiteral("Hidden"), QStringLiteral("not exported")).SetVisible(false);
    // The memo's CRLF text is expected to come out as two lines.
    add<toolkit::TMemo>(form, QStringLiteral("Thread_Note")).SetText(QStringLiteral("Motor ısınıyor\r\nyağ kaçağı var"));
    // A styled edit, expected with its prompt and text after the memo, following component order.
    auto &styled = add<host::controls::TMvProEdit>(form, QStringLiteral("Thread_Place"));
    styled.SetTextPrompt(QStringLiteral("Place"));
    styled.SetText(QStringLiteral("Hall 2"));

    // Braces are allowed in the name; only separators and the dot names are refused.
    const QString path = host::ExportThreadFormToPDF(form, QStringLiteral("{0A1B-2C3D}"));
    EXPECT_EQ(path, dir.filePath(QStringLiteral("{0A1B-2C3D}.pdf")));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(path));
    // Kept for looking at, beside the screenshots of the other tests.
    QDir().mkpath(QStringLiteral("screenshots"));
    QFile::remove(QStringLiteral("screenshots/thread_form.pdf"));
    QFile::copy(path, QStringLiteral("screenshots/thread_form.pdf"));
    EXPECT_EQ(linesOf(pdfText(path)),
              (QStringList{QStringLiteral("Arıza Kaydı T-7"), QStringLiteral("Code T-7"),
                           QStringLiteral("Motor ısınıyor"), QStringLiteral("yağ kaçağı var"),
                           QStringLiteral("Place Hall 2"), QStringLiteral("Thread Footer")}));
}

TEST_F(ThreadFormPdf, AFormWhoseEditsAreAllHiddenGivesHeaderAndFooterOnly)
{
    edit(QStringLiteral("Thread_Code"), QStringLiteral("Code"), QStringLiteral("T-7")).SetVisible(false);
    const QString path = host::ExportThreadFormToPDF(form, QStringLiteral("empty"));
    EXPECT_EQ(linesOf(pdfText(path)), (QStringList{QStringLiteral("Arıza Kaydı T-7"), QStringLiteral("Thread Footer")}));
}

TEST_F(ThreadFormPdf, LongFormsGoOnFurtherPagesEachWithHeaderAndFooter)
{
    // This many edits is enough for the test to expect at least two pages.
    for (int line = 1; line <= 120; ++line)
        edit(QStringLiteral("Line%1").arg(line), QStringLiteral("Line"), QString::number(line));
    const QString text = pdfText(host::ExportThreadFormToPDF(form, QStringLiteral("long")));
    // pdftotext ends each page with a form feed, so splitting on it gives one string per page.
    // Blank pieces are skipped below.
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    int written = 0;
    for (const QString &page : pages) {
        if (page.trimmed().isEmpty())
            continue;
        const QStringList lines = linesOf(page);
        EXPECT_EQ(lines.first(), QStringLiteral("Arıza Kaydı T-7"));
        EXPECT_EQ(lines.last(), QStringLiteral("Thread Footer"));
        // Each page's first and last lines are the header and footer. Counting what lies between
        // them gives 120 only when no line is lost or doubled at a page end.
        written += int(lines.size()) - 2;
    }
    EXPECT_EQ(written, 120) << "no line is lost at a page end";
    EXPECT_TRUE(text.contains(QStringLiteral("Line 120")));
}

TEST_F(ThreadFormPdf, RefusesWithoutCaptionLineAndForNamesThatAreNoPlainFileName)
{
    // Each of these names fails the file-name check before the project or the form is looked at.
    for (const char *name : {"../escape", "a/b", "a\\b", "..", ""})
        EXPECT_THROW(host::ExportThreadFormToPDF(form, QString::fromUtf8(name)), rtl::Exception) << name;

    toolkit::TComponent noCaption;
    // This form lacks LblBrowse, so the export must throw before it removes or creates the file
    // and before it opens anything.
    add<TSkinFMXEdit>(noCaption, QStringLiteral("Thread_Code"));
    EXPECT_THROW(host::ExportThreadFormToPDF(noCaption, QStringLiteral("no-caption")), rtl::Exception);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("no-caption.pdf"))));
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
