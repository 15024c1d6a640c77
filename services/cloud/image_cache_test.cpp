/*
 * Tests image naming, the cache's sharing by address and ring replacement, failure handling, and
 * the JSON helper against a fake cloud transport. The fixture clears the process-wide cache before
 * and after each test, makes a media folder in the test's temporary directory, sets the file-share
 * host, and answers requests by address: "missing" gets a 404, "broken" gets a body the fake
 * bitmap refuses, and anything else gets "PNG:" followed by the address. FakeBitmap records which
 * file it read and what it held, and FakeBitmapFactory counts the bitmaps it made. Together these
 * let the tests tell cache hits, disk reuse and new downloads apart.
 */
#include "services/cloud/cloud_settings.h"
#include "services/cloud/image_cache.h"
#include "services/cloud/testsupport/fake_cloud.h"
#include "services/cloud/testsupport/recording_hosts.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

using namespace services;
using namespace cloudtest;
using platform::HttpRequest;
using platform::HttpResponse;

namespace {

class FakeBitmap final : public TCachedBitmap {
public:
    // Throws when the file cannot be opened, as after a swallowed failed download, or when it
    // holds "broken"; loadedFrom is set only when the load succeeds.
    void LoadFromFile(const QString &path) override
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("no picture file");
        content = file.readAll();
        if (content == "broken")
            throw std::runtime_error("not a picture");
        loadedFrom = path;
    }
    QString loadedFrom;
    QByteArray content;
};

class FakeBitmapFactory final : public IBitmapFactory {
public:
    std::shared_ptr<TCachedBitmap> CreateBitmap() override
    {
        ++created;
        return std::make_shared<FakeBitmap>();
    }
    int created = 0;
};

class ImageCacheTest : public CloudUnitTest {
protected:
    ImageCacheTest()
    {
        // The cache is process-wide, so without this one test's entries could answer another
        // test's lookups.
        ClearImageCache();
        folder = dir.filePath(QStringLiteral("media"));
        QDir().mkpath(folder);
        setSetting(kFileShareHost, QStringLiteral("files.invalid"));
        transport.setHandler([](const HttpRequest &request) {
            if (request.url.contains(QStringLiteral("missing")))
                return statusResponse(404, "not found");
            if (request.url.contains(QStringLiteral("broken")))
                return HttpResponse{200, "broken"};
            return HttpResponse{200, "PNG:" + request.url.toUtf8()};
        });
    }
    ~ImageCacheTest() override { ClearImageCache(); }

    // The static_cast is valid because every cached bitmap in these tests comes from
    // FakeBitmapFactory.
    static FakeBitmap &fake(const std::shared_ptr<TCachedBitmap> &bitmap)
    {
        return static_cast<FakeBitmap &>(*bitmap);
    }

    QString folder;
    FakeBitmapFactory factory;
    // Declared after factory, so the hook is constructed after the factory and destroyed before
    // it.
    BitmapFactoryHook::Scoped installedFactory{factory};
};

} // namespace

// Uses its own settings file so that only the file-share host affects naming. The rows cover a
// trailing slash, "..", backslashes, file-share ids including path climbing, and a link on another
// host.
TEST(ImageFileNames, NamesStayInsideTheirFolder)
{
    QTemporaryDir dir;
    platform::Settings settings(dir.filePath(QStringLiteral("morvane.ini")));
    platform::ScopedSettings installed(settings);
    settings.setValue(QString::fromLatin1(kFileShareHost.name), QStringLiteral("files.invalid"));
    const struct {
        const char *url;
        const char *name;
    } rows[] = {
        {"http://h.invalid/a/b.png", "b.png"},
        {"http://h.invalid/x.png?v=2", "x.png?v=2"},
        {"no-slash.png", "no-slash.png"},
        {"http://h.invalid/a/", ""},
        {"http://h.invalid/..", ""},
        {"http://h.invalid/a\\..\\..\\b.png", "a_.._.._b.png"},
        {"https://files.invalid/com/download?id=file123&export=download", "file123"},
        {"https://files.invalid/com/download?id=../../etc/passwd&export=download", ".._.._etc_passwd"},
        {"https://files.invalid/com/download?id=..&export=download", ""},
        {"https://other.invalid/com/download?id=f1&export=download", "download?id=f1&export=download"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(CachedImageFileName(QString::fromLatin1(row.url)), QString::fromLatin1(row.name)) << row.url;
    EXPECT_EQ(ImageFileNameFromURL(QStringLiteral("http://h/a/b.png")), QStringLiteral("b.png"));
    EXPECT_EQ(ImageFilePath(QStringLiteral("/m"), QStringLiteral("b.png")), QStringLiteral("/m/b.png"));
    EXPECT_EQ(ImageFilePath(QStringLiteral("/m/"), QStringLiteral("b.png")), QStringLiteral("/m/b.png"));
}

TEST_F(ImageCacheTest, APictureIsDownloadedOnceAndSharedByAddress)
{
    const QString url = QStringLiteral("https://img.invalid/p/Logo.png");
    const auto first = GetImageBitmap(url, folder);
    EXPECT_EQ(fake(first).loadedFrom, folder + QStringLiteral("/Logo.png"));
    EXPECT_EQ(fake(first).content, "PNG:" + url.toUtf8());
    // The same address in upper case hits the cached entry, so no second request is made and no
    // second bitmap is created.
    const auto again = GetImageBitmap(QStringLiteral("HTTPS://IMG.INVALID/P/LOGO.PNG"), folder);
    EXPECT_EQ(again, first);
    EXPECT_EQ(transport.requests().size(), 1u);
    EXPECT_EQ(factory.created, 1);

    // A file already in the folder is never fetched again.
    ClearImageCache();
    // The cache is empty but Logo.png is on disk, so a new bitmap loads without a request.
    GetImageBitmap(url, folder);
    EXPECT_EQ(transport.requests().size(), 1u);
}

TEST_F(ImageCacheTest, TheHundredAndFirstPictureReplacesTheFirstEntry)
{
    std::vector<std::shared_ptr<TCachedBitmap>> bitmaps;
    for (int i = 0; i <= kImageCacheCapacity; ++i)
        bitmaps.push_back(GetImageBitmap(QStringLiteral("https://img.invalid/%1.png").arg(i), folder));
    EXPECT_EQ(ImageCacheSize(), kImageCacheCapacity);
    // 1.png is still in slot 1, so the same bitmap comes back.
    EXPECT_EQ(GetImageBitmap(QStringLiteral("https://img.invalid/1.png"), folder), bitmaps[1]);
    // 0.png is on disk, so it loads without a request into a new bitmap, which overwrites slot 1.
    const auto reloaded = GetImageBitmap(QStringLiteral("https://img.invalid/0.png"), folder);
    EXPECT_NE(reloaded, bitmaps[0]);
    // One request for each of the 101 distinct addresses; the reload of 0.png came from disk.
    EXPECT_EQ(transport.requests().size(), static_cast<std::size_t>(kImageCacheCapacity + 1));
    // The reload replaced entry 1 (the ring moved on).
    EXPECT_NE(GetImageBitmap(QStringLiteral("https://img.invalid/1.png"), folder), bitmaps[1]);
}

TEST_F(ImageCacheTest, FailedDownloadsAreShownAndLeaveNoFile)
{
    // The 404 is shown and swallowed; loading the absent file then raises the fake's
    // runtime_error.
    EXPECT_THROW(GetImageBitmap(QStringLiteral("https://img.invalid/missing.png"), folder), std::runtime_error);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0],
              QStringLiteral("a problem occurred during displaying image #42_5 "
                             "The picture's server answered with HTTP status 404"));
    // The response is never committed, so no file is created.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/missing.png")));
    EXPECT_EQ(ImageCacheSize(), 0);

    // A picture that does not load is removed, so the next call fetches it again.
    EXPECT_THROW(GetImageBitmap(QStringLiteral("https://img.invalid/broken.png"), folder), std::runtime_error);
    // The "broken" file is downloaded, fails to load, and is removed.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/broken.png")));

    // No file name: nothing is fetched.
    transport.clearRequests();
    // A trailing "/" leaves an empty name, so the error is shown and nothing is requested.
    DownloadImageFile(folder, QStringLiteral("https://img.invalid/dir/"));
    EXPECT_TRUE(transport.requests().empty());
    // last() is used because the earlier failures already added messages.
    EXPECT_TRUE(dialogs.messages().last().startsWith(
        QStringLiteral("a problem occurred during displaying image #42_5 The address names no file")));
}

TEST_F(ImageCacheTest, FolderFallbackControlsRoutineAndFileDownload)
{
    RecordingProjectHost host;
    host.filesPath = dir.filePath(QStringLiteral("files"));
    QDir().mkpath(host.filesPath);
    ProjectHostHook::Scoped installedHost(host);
    // A folder text of one character falls back to the host's files path.
    const auto bitmap = GetImageBitmap(QStringLiteral("https://img.invalid/a.png"), QStringLiteral("x"));
    EXPECT_EQ(fake(bitmap).loadedFrom, host.filesPath + QStringLiteral("/a.png"));

    FakeBitmap plain;
    DownloadImageCached(folder, QStringLiteral("https://img.invalid/c.png"), &plain);
    EXPECT_EQ(plain.loadedFrom, folder + QStringLiteral("/c.png"));
    // DownloadImageCached caches nothing, so only a.png is in the cache.
    EXPECT_EQ(ImageCacheSize(), 1);

    // The file is named by its file-share id, and nothing is added to the cache.
    DownloadImageFile(folder, QStringLiteral("https://files.invalid/com/download?id=file9&export=download"));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/file9")));
    EXPECT_EQ(ImageCacheSize(), 1);
}

// The rows cover added braces, spaces around braces, a missing member, an empty text or name, and
// non-JSON text that contains the quoted name, which fails to parse and gives an empty result.
TEST(GetJSONFieldValue, ReadsMembersWithOrWithoutBraces)
{
    const struct {
        const char *text;
        const char *name;
        const char *value;
    } rows[] = {
        {R"({"a":"x","b":2})", "a", "x"},
        {R"("a":"ü","b":2)", "a", "ü"},
        {R"( {"b":2} )", "b", "2"},
        {R"({"a":"x"})", "b", ""},
        {"", "a", ""},
        {R"({"a":"x"})", "", ""},
        {R"(not json "a")", "a", ""},
    };
    for (const auto &row : rows)
        EXPECT_EQ(GetJSONFieldValue(QString::fromUtf8(row.text), QString::fromUtf8(row.name)),
                  QString::fromUtf8(row.value))
            << row.text;
}
