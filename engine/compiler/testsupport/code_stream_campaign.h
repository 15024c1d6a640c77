#pragma once
// A deterministic mutation campaign against the compiled-code reader.
//
// Seed images: the mini-language samples, and the assembled sample listing
// with used units, a class directive and an implicit-class record, so that
// every part of the layout is there to be damaged. Each damaged image is
// loaded; the load must either succeed or raise EseInternalError. A load
// that succeeds is checked further: its references are solved by name
// against a registry that has the sample's classes (any run-time error is
// fine, nothing else is), and the loaded code must save and load again to
// the same listing. Anything else is recorded as a failure; memory errors
// are for the sanitizers to catch.
//
// The GoogleTest runs a bounded campaign; bench/code_stream_fuzz runs it for
// as long as it is asked to.

#include "engine/compiler/script.h"
#include "engine/scripter/scripter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace testsupport {

struct TCampaignStats {
    std::int64_t truncations = 0;
    std::int64_t mutations = 0;
    std::int64_t accepted = 0;
    std::int64_t refused = 0;
    std::int64_t solvedReferences = 0;
    // What went wrong, one line each: the damage and the error.
    QStringList failures;

    QString Summary() const;
};

class TCodeStreamCampaign {
public:
    TCodeStreamCampaign();
    ~TCodeStreamCampaign();

    const std::vector<QByteArray> &Images() const { return images_; }

    // Every proper prefix of every image.
    void RunTruncations(TCampaignStats &stats);
    // `perImage` damaged copies of each image; the same seed damages alike.
    void RunMutations(std::uint32_t seed, int perImage, TCampaignStats &stats);
    // Loads one image and checks the outcome.
    void Try(const QByteArray &image, const QString &damage, TCampaignStats &stats);

private:
    void buildImages();
    void checkAccepted(const QString &damage, TCampaignStats &stats);

    std::unique_ptr<TseCustomScripter> compiling_;
    std::unique_ptr<TseCustomScripter> loader_;
    // The script a damaged image is loaded into, and the one its saved copy
    // is loaded into again. Both live as long as the campaign: each script
    // leaves its internal class in the registry for good.
    TseScript *loaded_ = nullptr;
    TseScript *reloaded_ = nullptr;
    std::vector<QByteArray> images_;
    // Offsets of the header counts and of the fields of every fixed record,
    // per image: where a chosen value does the most damage.
    std::vector<std::vector<qsizetype>> fieldOffsets_;
};

} // namespace testsupport
