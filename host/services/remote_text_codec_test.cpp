// The remote service's text encoding: round trips, the zip step's exact
// form, and damaged input.
#include "host/services/remote_text_codec.h"
#include "host/services/service_errors.h"
#include "services/errors.h"
#include "services/text_cipher.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace host;

namespace {

// Builds 300 CR LF-ended lines mixing numbers, Turkish letters, an emoji and the euro sign. The
// text is long enough to give several Base64 lines after compression.
QString longMixedText()
{
    QString text;
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("Satır %1: ığüşöç ĞÜŞİÖÇ 😀 €\r\n").arg(i);
    return text;
}

} // namespace

TEST(RemoteTextCodec, EncodedTextsComeBackUnchanged)
{
    const QStringList texts{QString(), QStringLiteral("a"), QStringLiteral("Çağrı ığüşöç"), QStringLiteral("😀 \U0001F680"),
                            QStringLiteral("one\r\ntwo\rthree\n"), longMixedText()};
    const QString token = QStringLiteral("CRYPT;ZIP:3");
    // Each text is tried with and without zip. The empty text must encode to empty, and every
    // other text must change when encoded.
    for (bool zip : {false, true})
        for (const QString &text : texts) {
            SCOPED_TRACE(QStringLiteral("zip %1, %2 characters").arg(zip).arg(text.size()).toStdString());
            const QString encoded = RemoteEncode(text, token, zip);
            EXPECT_EQ(encoded.isEmpty(), text.isEmpty());
            if (!text.isEmpty()) {
                EXPECT_NE(encoded, text);
            }
            // Decoding with the same token and zip flag must restore the text exactly, line ends
            // included.
            EXPECT_EQ(RemoteDecode(encoded, token, zip), text);
        }
    // The empty text needs no key.
    EXPECT_EQ(RemoteEncode(QString(), QString(), true), QString());
    EXPECT_EQ(RemoteDecode(QString(), QString(), true), QString());
}

TEST(RemoteTextCodec, ZipStepIsMaximumZlibInBase64LinesOf76JoinedByCrLf)
{
    const QString text = longMixedText();
    const QString zipped = ZipToBase64Lines(text);
    const QStringList lines = zipped.split(QStringLiteral("\r\n"));
    ASSERT_GT(lines.size(), 2);
    // Every line but the last must be exactly 76 characters long, and every line feed must belong
    // to a CR LF pair.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), 76) << i;
    EXPECT_GT(lines.last().size(), 0);
    EXPECT_LE(lines.last().size(), 76);
    EXPECT_EQ(zipped.count(u'\n'), zipped.count(QStringLiteral("\r\n")));
    // Joining the lines gives the raw zlib stream, whose two header bytes are then checked.
    const QByteArray packed = QByteArray::fromBase64(lines.join(QString()).toLatin1());
    EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0xDA);  // the maximum level
    EXPECT_EQ(UnzipFromBase64(zipped), text);
    // Encryption wraps the zipped lines themselves.
    EXPECT_EQ(services::AESDecryptText(RemoteEncode(text, QStringLiteral("k"), true), services::AESKeyFromText(QStringLiteral("k"))),
              zipped);
}

TEST(RemoteTextCodec, DamagedInputRaises)
{
    const QString token = QStringLiteral("CRYPT;ZIP:3");
    const QString zipped = ZipToBase64Lines(longMixedText());
    // An empty token must raise ECipherError when there is text to encrypt.
    EXPECT_THROW(RemoteEncode(QStringLiteral("x"), QString(), false), services::ECipherError);
    // Undecodable cipher text raises ECipherError, and so does text decrypted with another token.
    EXPECT_THROW(RemoteDecode(QStringLiteral("not base64!"), token, false), services::ECipherError);
    EXPECT_THROW(RemoteDecode(RemoteEncode(QStringLiteral("x"), token, false), QStringLiteral("other"), false),
                 services::ECipherError);
    // Cipher text that decrypts but holds no zipped text.
    EXPECT_THROW(RemoteDecode(RemoteEncode(QStringLiteral("plain words"), token, false), token, true), ERemoteDataError);
    // Truncated zipped data, a short input that is not a zlib stream, and Base64 appended after
    // the complete stream all raise ERemoteDataError.
    EXPECT_THROW(UnzipFromBase64(zipped.left(zipped.size() / 2)), ERemoteDataError);
    EXPECT_THROW(UnzipFromBase64(QStringLiteral("AAAAAAAA")), ERemoteDataError);
    EXPECT_THROW(UnzipFromBase64(zipped + QStringLiteral("QUJD")), ERemoteDataError);
}
