// The byte streams: positions and sizes, reading and writing across the end,
// copying between streams, and files.

#include "toolkit/data/file_stream.h"
#include "toolkit/data/memory_stream.h"
#include "toolkit/errors.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace toolkit {
namespace {

TEST(MemoryStream, ReadsWritesAndSeeksLikeThePlatformStreams)
{
    TMemoryStream stream;
    // Count 5 writes only "hello" from the longer buffer.
    EXPECT_EQ(stream.Write(QByteArray("hello world"), 5), 5);
    EXPECT_EQ(stream.Position(), 5);
    EXPECT_EQ(stream.Size(), 5);
    // A write past the end fills the gap with zeros.
    EXPECT_EQ(stream.Seek(2, TStream::soEnd), 7);
    EXPECT_EQ(stream.Write(QByteArray("!"), 1), 1);
    EXPECT_EQ(stream.bytes(), QByteArray("hello\0\0!", 8));
    // A count beyond the buffer writes what the buffer has.
    EXPECT_EQ(stream.Write(QByteArray("ab"), 10), 2);

    QByteArray buffer;
    stream.SetPosition(1);
    // Reading from 1 gives "ello" and leaves the position at 5.
    EXPECT_EQ(stream.Read(buffer, 4), 4);
    EXPECT_EQ(buffer, QByteArray("ello"));
    EXPECT_EQ(stream.Seek(-2, TStream::soCurrent), 3);
    // From 3 to the end at 10 is 7 bytes, including the two zeros.
    EXPECT_EQ(stream.Read(buffer, 100), 7);
    EXPECT_EQ(buffer, QByteArray("lo\0\0!ab", 7));
    // At the end nothing is read and the buffer is emptied.
    EXPECT_EQ(stream.Read(buffer, 4), 0);
    EXPECT_TRUE(buffer.isEmpty());
    // Seek accepts a negative position, and reading there gives 0.
    stream.SetPosition(-1);
    EXPECT_EQ(stream.Read(buffer, 4), 0);

    stream.SetPosition(8);
    // Shrinking to 3 pulls the position from 8 to 3.
    stream.SetSize(3);
    EXPECT_EQ(stream.Position(), 3);
    EXPECT_EQ(stream.bytes(), QByteArray("hel"));
    stream.Clear();
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(stream.Position(), 0);
    // Origin 7 is none of the three known origins.
    EXPECT_THROW(stream.Seek(0, 7), EInvalidOperation);
}

TEST(MemoryStream, CopyFromTakesAPartOrTheWholeSourceAndRefusesAShortOne)
{
    TBytesStream source(QByteArray("0123456789"));
    TMemoryStream target;
    source.SetPosition(4);
    // Starting from position 4, three bytes are copied and the source ends at 7.
    EXPECT_EQ(target.CopyFrom(&source, 3), 3);
    EXPECT_EQ(target.bytes(), QByteArray("456"));
    EXPECT_EQ(source.Position(), 7);
    // 0 copies the whole source from its start.
    EXPECT_EQ(target.CopyFrom(&source, 0), 10);
    // The whole source is appended after "456", since the target's position was 3.
    EXPECT_EQ(target.bytes(), QByteArray("4560123456789"));
    source.SetPosition(8);
    // From position 8 only 2 of the 5 bytes are left.
    EXPECT_THROW(target.CopyFrom(&source, 5), EReadError);
    EXPECT_THROW(target.CopyFrom(nullptr, 1), EInvalidOperation);

    TBytesStream loaded;
    // LoadFromStream rewinds the source wherever it stands.
    loaded.LoadFromStream(&source);
    EXPECT_EQ(loaded.Bytes(), QByteArray("0123456789"));
    EXPECT_EQ(loaded.Position(), 0);
}

class FileStreams : public ::testing::Test {
protected:
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

TEST_F(FileStreams, ModesCreateOpenAndKeepContent)
{
    const QString file = path("data.bin");
    {
        TFileStream created(file, TFileStream::fmCreate);
        created.Write(QByteArray("abcdef"), 6);
        EXPECT_EQ(created.Size(), 6);
    }
    {
        // Writing keeps what the file holds.
        TFileStream writer(file, TFileStream::fmOpenWrite | TFileStream::fmShareDenyNone);
        writer.Seek(2, TStream::soBeginning);
        writer.Write(QByteArray("XY"), 2);
    }
    TFileStream reader(file, TFileStream::fmOpenRead);
    QByteArray buffer;
    EXPECT_EQ(reader.Read(buffer, 100), 6);
    EXPECT_EQ(buffer, QByteArray("abXYef"));
    // A stream opened only for reading answers 0 to a write instead of raising.
    EXPECT_EQ(reader.Write(QByteArray("no"), 2), 0);

    TMemoryStream memory;
    memory.LoadFromFile(file);
    EXPECT_EQ(memory.bytes(), QByteArray("abXYef"));
    memory.SaveToFile(path("copy.bin"));
    TFileStream copy(path("copy.bin"), TFileStream::fmOpenReadWrite);
    // Cuts the file to 2 bytes; the position is still 0, so readToEnd gives "ab".
    copy.SetSize(2);
    EXPECT_EQ(copy.readToEnd(), QByteArray("ab"));
}

TEST_F(FileStreams, FilesThatCannotBeOpenedNameThePathAndTheReason)
{
    const QString missing = path("missing.bin");
    for (int mode : {TFileStream::fmOpenRead, TFileStream::fmOpenWrite, TFileStream::fmOpenReadWrite}) {
        SCOPED_TRACE(mode);
        try {
            TFileStream stream(missing, mode);
            ADD_FAILURE() << "opened";
        } catch (const EFOpenError &e) {
            // The message names the quoted path, then the reason.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(missing)));
        }
        // A failed open, even for writing, does not create the file.
        EXPECT_FALSE(QFile::exists(missing));
    }
    // fmCreate in a missing folder raises EFCreateError, not EFOpenError.
    EXPECT_THROW(TFileStream(path("no/folder/x"), TFileStream::fmCreate), EFCreateError);
    TMemoryStream memory;
    EXPECT_THROW(memory.LoadFromFile(missing), EFOpenError);
}

} // namespace
} // namespace toolkit
