// Picture uploads against a stand-in media server on loopback: the request
// on the wire, the reply rules, failures, and the temporary file.
#include "host/export/media_upload.h"

#include "host/export/testsupport/media_server_standin.h"
#include "platform/http_client.h"
#include "platform/settings.h"
#include "toolkit/graphics/bitmap.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using exporttest::MediaServerStandIn;

namespace {

// Each test has a temporary folder that serves as both the base path and the settings location, a
// fresh server, and a 16 by 12 bitmap filled with one colour.
class MediaUpload : public ::testing::Test {
protected:
    MediaUpload() { picture.Clear(0xFF3060A0); }

    host::TMediaUploadTarget target() const
    {
        // The session is quoted so that the path check can show the quotes removed.
        return {server->baseURL(), dir.path(), QStringLiteral("'{5E1D-77}'"),
                QStringLiteral("eyJhbGciOi.eyJVc2VyIjoi.c2lnbmF0dXJl"), QStringLiteral("FIRM-1"),
                QStringLiteral("PROJ-2"), QString()};
    }
    // Lists the files left in the Temporary folder; every test expects none.
    QStringList temporaryFiles() const
    {
        return QDir(dir.filePath(QStringLiteral("Temporary"))).entryList(QDir::Files);
    }

    QTemporaryDir dir;
    platform::Settings settings{dir.filePath(QStringLiteral("morvane.ini"))};
    platform::ScopedSettings installedSettings{settings};
    // Held by pointer so that a test can destroy the server and leave its port closed.
    std::unique_ptr<MediaServerStandIn> server = std::make_unique<MediaServerStandIn>();
    toolkit::TBitmap picture{16, 12};
};

TEST_F(MediaUpload, PostsTheJpegAsMultipartToThePathOfSessionTokenAndProject)
{
    // The reply is queued before the call, and the text from ";1" onward is dropped from the
    // result.
    server->queueReply(200, "MEDIA/7F3A.jpg;1;stored");
    EXPECT_EQ(host::UploadBitmapToMediaServer(&picture, target()), QStringLiteral("MEDIA/7F3A.jpg"));

    const auto requests = server->requests();
    ASSERT_EQ(requests.size(), 1);
    const exporttest::RecordedRequest &request = requests[0];
    EXPECT_EQ(request.method, "POST");
    // The whole path, including the empty third tag item when no suffix is given.
    EXPECT_EQ(request.path, "/upload/{5E1D-77};eyJhbGciOi.eyJVc2VyIjoi.c2lnbmF0dXJl;P;;;MORVANE.TH:1.FIRM-1,2.PROJ-2,3.");
    const QRegularExpression contentType(QStringLiteral("^multipart/form-data; boundary=(\\S+)$"));
    const auto type = contentType.match(QString::fromLatin1(request.contentType));
    ASSERT_TRUE(type.hasMatch()) << request.contentType.toStdString();
    // The boundary is read from the header, because each request makes a new one.
    const QByteArray boundary = type.captured(1).toLatin1();
    EXPECT_TRUE(request.body.startsWith("--" + boundary + "\r\n"));
    EXPECT_TRUE(request.body.endsWith("\r\n--" + boundary + "--\r\n"));
    const QRegularExpression part(
        QStringLiteral("Content-Disposition: form-data; name=\"upload\"; filename=\"[0-9A-F]{7}\\.jpg\"\r\n"
                       "Content-Type: image/jpeg\r\n\r\n"));
    EXPECT_TRUE(part.match(QString::fromLatin1(request.body)).hasMatch());
    // The first blank line in the body ends the part headers, so the picture data starts four
    // bytes after it.
    const qsizetype jpegStart = request.body.indexOf("\r\n\r\n") + 4;
    EXPECT_EQ(request.body.mid(jpegStart, 3), QByteArray("\xFF\xD8\xFF")) << "a JPEG";
    EXPECT_TRUE(temporaryFiles().isEmpty());

    host::TMediaUploadTarget quickAdd = target();
    quickAdd.tagSuffix = QStringLiteral("BOS");
    // The second recorded request shows the suffix at the very end of the path.
    host::UploadBitmapToMediaServer(&picture, quickAdd);
    EXPECT_TRUE(server->requests().value(1).path.endsWith(",2.PROJ-2,3.BOS"));
}

TEST_F(MediaUpload, ReplyRules)
{
    struct Case {
        int status;
        QByteArray body;
        QString result;
    };
    // The cases cover a reply without ";1" kept whole, one cut at it, one that is ";1" alone, and
    // error and redirect statuses whose bodies are ignored.
    for (const Case &c : {Case{200, "whole reply", QStringLiteral("whole reply")}, Case{201, "A;1", QStringLiteral("A")},
                          Case{299, ";1", QString()}, Case{500, "Server error;1", QString()},
                          Case{404, "not found", QString()}, Case{302, "moved", QString()}}) {
        server->queueReply(c.status, c.body);
        EXPECT_EQ(host::UploadBitmapToMediaServer(&picture, target()), c.result) << c.status;
    }
    // Checked after all six uploads, showing that each one removed its file whether it succeeded
    // or not.
    EXPECT_TRUE(temporaryFiles().isEmpty());
}

TEST_F(MediaUpload, NilBitmapSendsNothing)
{
    // A nil bitmap returns before any target is gathered, so even the one-argument form sends
    // nothing.
    EXPECT_EQ(host::UploadBitmapToMediaServer(nullptr, target()), QString());
    EXPECT_EQ(host::UploadBitmapToMediaServer(nullptr), QString());
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(MediaUpload, AnUnreachableServerRaisesWithoutTheSecretPathAndLeavesNoFile)
{
    const host::TMediaUploadTarget closed = target();
    // Destroying the server leaves the address kept in closed pointing at a closed port.
    server.reset();
    try {
        host::UploadBitmapToMediaServer(&picture, closed);
        ADD_FAILURE() << "the upload to a closed port succeeded";
    } catch (const platform::ENetworkError &error) {
        // The error text must contain neither the token nor the word "upload" from the path.
        EXPECT_FALSE(error.message().contains(closed.token));
        EXPECT_FALSE(error.message().contains(QStringLiteral("upload")));
    }
    // The file was already written when the transfer failed, and the guard still removed it.
    EXPECT_TRUE(temporaryFiles().isEmpty());
}

} // namespace
