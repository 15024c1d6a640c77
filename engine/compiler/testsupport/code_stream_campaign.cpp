/*
 * Fuzzes the code-stream loader: seed images are built once, then cut short or damaged by seeded
 * random edits, and each result is loaded into one script. Try sorts every outcome into the stats
 * as refused, accepted or a failure line that names the damage. An accepted load goes on to
 * checkAccepted, which solves its class and member references against the loader's registry and
 * round-trips the code through a save and a second script. Mutator keeps references to its image
 * and field offsets, so both must outlive it; RunMutations passes members for this reason.
 */
#include "engine/compiler/testsupport/code_stream_campaign.h"

#include "engine/compiler/code_stream.h"
#include "engine/compiler/disassembler.h"
#include "engine/compiler/loaded_code_solving.h"
#include "engine/compiler/testsupport/assembler.h"
#include "engine/compiler/testsupport/code_stream_samples.h"
#include "engine/compiler/testsupport/test_language.h"
#include "engine/libraries/testsupport/test_libraries.h"
#include "engine/registry/errors.h"

#include <array>
#include <limits>
#include <random>

namespace testsupport {

// Failures appear here only as a count; their text stays in the list.
QString TCampaignStats::Summary() const
{
    return QStringLiteral("%1 truncations, %2 mutations: %3 loaded, %4 refused, %5 references solved, %6 failures")
        .arg(truncations)
        .arg(mutations)
        .arg(accepted)
        .arg(refused)
        .arg(solvedReferences)
        .arg(failures.size());
}

namespace {

// Values that sit on the edges the reader checks.
constexpr std::array<std::int32_t, 24> kInterestingValues = {
    0,    1,    2,    -1,   -2,    3,     4,     82,   83,   255,  256,   49,
    50,   51,   2999, 3000, 3001,  0x7FFF, 0x8000, 0x20001, 131075,
    std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(), 0x40000000,
};
constexpr std::array<std::uint8_t, 12> kInterestingBytes = {0, 1, 0x1A, 0x1F, 0x3F, 0x53, 0x5F, 0x7B, 0x7F, 0x80, 0x9F, 0xFF};

// Walks the layout as afterRecords does and collects the three header counts (52 implicit classes,
// 56 used units, 60 symbol-block size) plus the offset of every fixed field in every record. Each
// record is followed by its strings at two bytes per character, so each step adds the record size
// plus twice the lengths stored in the record. The symbol block is skipped whole, and instruction
// records are taken while a full record still fits. The reads assume an undamaged image.
std::vector<qsizetype> fieldOffsetsOf(const QByteArray &image)
{
    std::vector<qsizetype> offsets = {52, 56, 60};
    qsizetype offset = kCodeStreamHeaderSize;
    for (std::int32_t i = 0; i < GetInt32(image, 52); ++i) {
        for (qsizetype field : {0, 4, 8, 12, 16, 20, 24})
            offsets.push_back(offset + field);
        // The implicit-class string lengths sit at 12, 16 and 24; the field at 20 is an index, not
        // a length.
        offset += kImplicitClassRecordSize
            + 2 * (qsizetype(GetInt32(image, offset + 12)) + GetInt32(image, offset + 16) + GetInt32(image, offset + 24));
    }
    for (std::int32_t i = 0; i < GetInt32(image, 56); ++i) {
        for (qsizetype field : {0, 4, 5, 8})
            offsets.push_back(offset + field);
        // A used-unit record stores its name length first.
        offset += kUsedUnitRecordSize + 2 * qsizetype(GetInt32(image, offset));
    }
    offset += GetInt32(image, 60);
    while (offset + kInstructionRecordSize <= image.size()) {
        for (qsizetype field : {0, 4, 8, 9, 10, 12, 16, 20, 24, 28})
            offsets.push_back(offset + field);
        // Each instruction record stores two string lengths, at 0 and 4.
        offset += kInstructionRecordSize + 2 * (qsizetype(GetInt32(image, offset)) + GetInt32(image, offset + 4));
    }
    return offsets;
}

class Mutator {
public:
    Mutator(std::uint32_t seed, const QByteArray &image, const std::vector<qsizetype> &fields)
        : random_(seed), image_(image), fields_(fields)
    {
    }

    // A damaged copy and what was done to it.
    QByteArray Next(QString &damage)
    {
        // Every call starts again from the undamaged seed, so damage never carries over from one
        // call to the next; pick(3)+1 gives one to three edits. The loop stops if deletions empty
        // the copy, because pickOffset needs at least one byte.
        QByteArray copy = image_;
        const int steps = pick(3) + 1;
        QStringList done;
        for (int i = 0; i < steps && !copy.isEmpty(); ++i)
            done.append(damageOnce(copy));
        damage = done.join(QStringLiteral(", "));
        return copy;
    }

private:
    // Uniform in [0, n-1]; n must be positive.
    int pick(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random_)); }
    qsizetype pickOffset(const QByteArray &bytes) { return qsizetype(pick(int(bytes.size()))); }

    QString damageOnce(QByteArray &bytes)
    {
        // pick(8) yields 0 to 7, so the default branch is case 7.
        switch (pick(8)) {
        case 0: {
            const qsizetype at = pickOffset(bytes);
            // The mask ranges from 1 to 255, so the xor always changes the byte.
            const int mask = pick(255) + 1;
            bytes[at] = char(std::uint8_t(bytes[at]) ^ mask);
            return QStringLiteral("xor %1 at %2").arg(mask).arg(at);
        }
        case 1: {
            const qsizetype at = fields_[std::size_t(pick(int(fields_.size())))];
            // Earlier edits in the same call can shorten or shift the copy, so the chosen field
            // may no longer have four bytes left.
            if (at + 4 > bytes.size())
                return QStringLiteral("nothing");
            const std::int32_t value = kInterestingValues[std::size_t(pick(int(kInterestingValues.size())))];
            PutInt32(bytes, at, value);
            return QStringLiteral("field %1 = %2").arg(at).arg(value);
        }
        case 2: {
            const qsizetype at = pickOffset(bytes);
            const std::uint8_t value = kInterestingBytes[std::size_t(pick(int(kInterestingBytes.size())))];
            bytes[at] = char(value);
            return QStringLiteral("byte %1 = %2").arg(at).arg(value);
        }
        case 3: {
            const qsizetype at = pickOffset(bytes);
            QByteArray inserted;
            for (int n = pick(8) + 1; n > 0; --n)
                inserted.append(char(pick(256)));
            bytes.insert(at, inserted);
            return QStringLiteral("insert %1 bytes at %2").arg(inserted.size()).arg(at);
        }
        case 4: {
            const qsizetype at = pickOffset(bytes);
            // The length is clamped to what remains: with 10 bytes, at=8 and a pick of 16, only 2
            // bytes are removed.
            const qsizetype length = std::min<qsizetype>(pick(16) + 1, bytes.size() - at);
            bytes.remove(at, length);
            return QStringLiteral("delete %1 bytes at %2").arg(length).arg(at);
        }
        case 5: {
            const qsizetype from = pickOffset(bytes);
            const qsizetype length = std::min<qsizetype>(pick(40) + 1, bytes.size() - from);
            const QByteArray slice = bytes.sliced(from, length);
            // The target is picked from the same unchanged bytes, so the copy may land inside its
            // own source.
            const qsizetype to = pickOffset(bytes);
            bytes.insert(to, slice);
            return QStringLiteral("copy %1 bytes from %2 to %3").arg(length).arg(from).arg(to);
        }
        case 6: {
            // The symbol table, where the CBOR reader has to cope.
            const qsizetype start = SymbolBlockOffset(image_);
            const qsizetype size = SymbolBlockSize(image_);
            if (size <= 0 || start + size > bytes.size())
                return QStringLiteral("nothing");
            const qsizetype at = start + pick(int(size));
            const std::uint8_t value = kInterestingBytes[std::size_t(pick(int(kInterestingBytes.size())))];
            bytes[at] = char(value);
            return QStringLiteral("symbol byte %1 = %2").arg(at).arg(value);
        }
        default: {
            const qsizetype at = fields_[std::size_t(pick(int(fields_.size())))];
            if (at >= bytes.size())
                return QStringLiteral("nothing");
            const int bit = pick(8);
            bytes[at] = char(std::uint8_t(bytes[at]) ^ (1 << bit));
            return QStringLiteral("flip bit %1 at %2").arg(bit).arg(at);
        }
        }
    }

    std::mt19937 random_;
    const QByteArray &image_;
    const std::vector<qsizetype> &fields_;
};

} // namespace

// Uses two scripters: one compiles the seed images and the other loads the damaged ones.
TCodeStreamCampaign::TCodeStreamCampaign() : compiling_(MakeMiniScripter()), loader_(MakeMiniScripter())
{
    // What the assembled sample refers to, at other positions than it says.
    TseClasses &classes = loader_->Classes();
    // These classes are registered by name in this order, whatever indexes the listing gives them.
    // Solving therefore has to find them by name. TOwner's Font property and TFont match the
    // implicit-class record added in buildImages.
    classes.Add(QStringLiteral("TBar"));
    TseClass &foo = classes.Add(QStringLiteral("TFoo"));
    foo.AddMethod(QStringLiteral("Make"));
    foo.AddMethod(QStringLiteral("Run"));
    foo.AddProperty(QStringLiteral("Size"));
    TseClass &owner = classes.Add(QStringLiteral("TOwner"));
    owner.AddProperty(QStringLiteral("Font"));
    classes.Add(QStringLiteral("TFont"));
    // The sample's used units are answered by the host.
    loader_->OnLoadLibrary = libtest::AnswerEveryName;
    loaded_ = loader_->CurrentScript;
    // A second script is created for the save-and-reload check.
    reloaded_ = &loader_->Scripts().Add();
    buildImages();
}

TCodeStreamCampaign::~TCodeStreamCampaign() = default;

void TCodeStreamCampaign::buildImages()
{
    // One compiling script is reused for every seed: each Compile replaces the previous code, and
    // CodeStream takes a copy of its bytes.
    TseScript &script = *compiling_->CurrentScript;
    for (const QString &source : SampleSources()) {
        script.SetSourceText(source);
        script.Compile();
        images_.push_back(script.CodeStream());
    }
    // Assemble clears the script, so the units and the class directive are added after it. The
    // written image then gets an extra implicit-class record: class 4, element 0, a property named
    // Font of class TFont, element class index 3, owner TOwner.
    AssembleSampleListing(script);
    script.UsedUnits().Add(QStringLiteral("Classes"), true, false, -1);
    script.UsedUnits().Add(QStringLiteral("MyLib"), false, true, 12);
    script.ApplyClassDirective(QStringLiteral("TSample"));
    const TImplicitClassRecord font{4, 0, false, QStringLiteral("TFont"), QStringLiteral("Font"), 3,
                                    QStringLiteral("TOwner")};
    images_.push_back(WithImplicitClassRecord(WriteCodeImage(script), font));
    script.Clear();
    // fieldOffsets_ follows the order of images_; RunMutations pairs the two by index.
    for (const QByteArray &image : images_)
        fieldOffsets_.push_back(fieldOffsetsOf(image));
}

void TCodeStreamCampaign::RunTruncations(TCampaignStats &stats)
{
    for (std::size_t i = 0; i < images_.size(); ++i) {
        const QByteArray &image = images_[i];
        // Lengths run from 0 to size-1, so an N-byte image gives N tries, from empty up to the
        // image minus its last byte.
        for (qsizetype length = 0; length < image.size(); ++length) {
            ++stats.truncations;
            Try(image.first(length), QStringLiteral("image %1 cut to %2 bytes").arg(i).arg(length), stats);
        }
    }
}

void TCodeStreamCampaign::RunMutations(std::uint32_t seed, int perImage, TCampaignStats &stats)
{
    for (std::size_t i = 0; i < images_.size(); ++i) {
        // Each image gets its own seed (seed, seed+7919, …). The same seed and perImage then
        // repeat the same damage on the same standard library, so a failure line's seed and number
        // are enough to reproduce it.
        Mutator mutator(seed + std::uint32_t(i) * 7919u, images_[i], fieldOffsets_[i]);
        for (int n = 0; n < perImage; ++n) {
            QString damage;
            const QByteArray damaged = mutator.Next(damage);
            ++stats.mutations;
            Try(damaged, QStringLiteral("image %1 seed %2 #%3: %4").arg(i).arg(seed).arg(n).arg(damage), stats);
        }
    }
}

void TCodeStreamCampaign::Try(const QByteArray &image, const QString &damage, TCampaignStats &stats)
{
    try {
        loaded_->LoadCodeFromStream(image);
    } catch (const EseInternalError &) {
        ++stats.refused;
        return;
    } catch (const std::exception &error) {
        stats.failures.append(damage + QStringLiteral(": escaped with ") + QString::fromUtf8(error.what()));
        return;
    }
    ++stats.accepted;
    checkAccepted(damage, stats);
}

void TCodeStreamCampaign::checkAccepted(const QString &damage, TCampaignStats &stats)
{
    TseScript &loaded = *loaded_;
    // Instructions are visited through the Next chain, starting from the first one.
    for (const TSimplifiedCode *code = loaded.FirstInstruction(); code; code = code->Next) {
        try {
            switch (code->OpCode) {
            case inPushClass:
            case inCastClass:
                SolveLoadedClassOperand(loaded, *code);
                break;
            case inCallClassProc:
                SolveLoadedClassOperand(loaded, *code);
                SolveLoadedMemberReference(loaded, *code);
                break;
            case inCallProc:
                SolveLoadedMemberReference(loaded, *code);
                break;
            // Other opcodes skip the counter.
            default:
                continue;
            }
            ++stats.solvedReferences;
        } catch (const EseScripterRuntime &) {
            ++stats.solvedReferences;
        } catch (const std::exception &error) {
            stats.failures.append(damage + QStringLiteral(": solving escaped with ") + QString::fromUtf8(error.what()));
        }
    }

    // What loaded must save and load again unchanged.
    const QStringList listing = Disassemble(loaded.FirstInstruction(), loRowCol);
    QByteArray saved;
    loaded.SaveCodeToStream(saved);
    try {
        reloaded_->LoadCodeFromStream(saved);
        if (Disassemble(reloaded_->FirstInstruction(), loRowCol) != listing)
            stats.failures.append(damage + QStringLiteral(": reloading changed the listing"));
    } catch (const std::exception &error) {
        stats.failures.append(damage + QStringLiteral(": reloading failed with ") + QString::fromUtf8(error.what()));
    }
    // The clear runs on every path, so each reload starts from an empty script.
    reloaded_->Clear();
}

} // namespace testsupport
