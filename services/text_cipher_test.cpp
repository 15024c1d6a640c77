/*
 * Checks the cipher, the key derivation and the scramble against the stored vectors, and covers
 * the edge cases of the key text. Also checks that empty keys and damaged cipher text are refused,
 * and that the IV and the scramble constants follow the settings. Each test works on default
 * settings in a temporary file.
 */
#include "services/text_cipher.h"

#include "services/errors.h"
#include "services/service_settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace services;

namespace {

// Vectors made by testdata/make_cipher_vectors.py with an independent AES.
nlohmann::json loadVectors()
{
    QFile file(QStringLiteral(MORVANE_TEST_DATA "/testdata/cipher_vectors.json"));
    // EXPECT is used rather than ASSERT because ASSERT can only return from a function that
    // returns void.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return nlohmann::json::parse(file.readAll().toStdString());
}

// Builds a text unit by unit from numbers, so the vectors name each UTF-16 unit exactly.
QString fromUnits(const nlohmann::json &units)
{
    QString text;
    for (const auto &unit : units)
        text += QChar(static_cast<char16_t>(unit.get<int>()));
    return text;
}

// Settings in a temporary file, so that the defaults are what is tested.
class CipherTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    platform::Settings settings{dir.filePath(QStringLiteral("morvane.ini"))};
    platform::ScopedSettings installed{settings};
};

} // namespace

TEST_F(CipherTest, EncryptionMatchesTheIndependentVectorsAndDecrypts)
{
    const auto vectors = loadVectors();
    // The vectors were made with one IV; this guards that the default setting still equals it.
    ASSERT_EQ(QString::fromStdString(vectors["iv"]), settings.text(kCipherIV));
    for (const auto &v : vectors["cipher"]) {
        const QString plain = QString::fromStdString(v["plain"]);
        const QString key = QString::fromStdString(v["key"]);
        const QString expected = QString::fromStdString(v["base64"]);
        EXPECT_EQ(AESEncryptText(plain, key), expected) << v["plain"];
        EXPECT_EQ(AESDecryptText(expected, key), plain) << v["plain"];
    }
}

TEST_F(CipherTest, KeyDerivationAndScrambleMatchTheVectors)
{
    const auto vectors = loadVectors();
    for (const auto &v : vectors["keys"])
        EXPECT_EQ(AESKeyFromText(QString::fromStdString(v["text"])), QString::fromStdString(v["key"])) << v["text"];
    EXPECT_EQ(settings.integer(kScrambleMultiplier), vectors["scramble"]["multiplier"].get<int>());
    EXPECT_EQ(settings.integer(kScrambleAddend), vectors["scramble"]["addend"].get<int>());
    for (const auto &v : vectors["scrambles"]) {
        const QString scrambled = ScrambleText(fromUnits(v["units"]));
        EXPECT_EQ(scrambled, fromUnits(v["scrambled"]));
        // The mapping works unit by unit, so the length never changes.
        EXPECT_EQ(scrambled.size(), fromUnits(v["units"]).size());
    }
}

TEST_F(CipherTest, KeyFromTextEdgeCases)
{
    // Removing ';' leaves 15 characters; three copies make 45, which are cut to the first 32.
    EXPECT_EQ(AESKeyFromText(QStringLiteral("abcdefghij;klmno")), QStringLiteral("abcdefghijklmnoabcdefghijklmnoab"));
    EXPECT_EQ(AESKeyFromText(QStringLiteral("{AB-CD}")), QStringLiteral("{AB-CD}{AB-CD}{AB-CD}"));
    EXPECT_EQ(AESKeyFromText(QString()), QString());
}

TEST_F(CipherTest, RefusesEmptyKeysAndDamagedCipherText)
{
    EXPECT_THROW(AESEncryptText(QStringLiteral("secret"), QString()), ECipherError);
    // The key is checked first, so a valid Base64 text still fails on the empty key.
    EXPECT_THROW(AESDecryptText(QStringLiteral("V8zMA9ani2lHJl5w+q36ww=="), QString()), ECipherError);
    const QString key = AESKeyFromText(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"));
    const QString sealed = AESEncryptText(QStringLiteral("Merhaba dünya"), key);
    EXPECT_THROW(AESDecryptText(QStringLiteral("not base64 at all!"), key), ECipherError);
    // Dropping four Base64 characters removes three bytes, leaving a length that is not a whole
    // number of 16-byte blocks.
    EXPECT_THROW(AESDecryptText(sealed.left(sealed.size() - 4), key), ECipherError);
    EXPECT_THROW(AESDecryptText(sealed, QStringLiteral("another key entirely 0123456789")), ECipherError);
    // Line breaks inside the Base64 text are tolerated.
    EXPECT_EQ(AESDecryptText(sealed.left(8) + QStringLiteral("\r\n") + sealed.mid(8), key),
              QStringLiteral("Merhaba dünya"));
}

TEST_F(CipherTest, ConstantsComeFromTheSettings)
{
    settings.setValue(QString::fromLatin1(kScrambleMultiplier.name), 3);
    settings.setValue(QString::fromLatin1(kScrambleAddend.name), 1);
    // With multiplier 3 and addend 1, 'A' becomes 65 * 3 + 1 = 196.
    EXPECT_EQ(ScrambleText(QStringLiteral("A")), QString(QChar(char16_t(65 * 3 + 1))));
    settings.setValue(QString::fromLatin1(kScrambleMultiplier.name), 4);
    EXPECT_THROW(ScrambleText(QStringLiteral("A")), ECipherError);

    const QString key = QStringLiteral("0123456789abcdef0123456789abcdef");
    const QString withDefault = AESEncryptText(QStringLiteral("x"), key);
    // A different IV changes the cipher text for the same plain text and key.
    settings.setValue(QString::fromLatin1(kCipherIV.name), QStringLiteral("0000000000000000"));
    EXPECT_NE(AESEncryptText(QStringLiteral("x"), key), withDefault);
    // Five characters is not the 16 Latin-1 characters the IV needs.
    settings.setValue(QString::fromLatin1(kCipherIV.name), QStringLiteral("short"));
    EXPECT_THROW(AESEncryptText(QStringLiteral("x"), key), ECipherError);
}
