#pragma once
// What the styled controls' tests stand on: a stand-in picture server
// (every address answers with a small PNG of one colour, "missing" ones with
// 404) that counts its downloads, a project whose files folder is a
// temporary one, and the dialogs the failures are shown in.

#include "platform/scripted_dialogs.h"
#include "platform/http_client.h"
#include "services/cloud/project_host.h"
#include "toolkit/graphics/alpha_color.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace controlstest {

class PictureServer final : public platform::HttpTransport {
public:
    PictureServer();
    ~PictureServer() override;
    platform::HttpResponse send(const platform::HttpRequest &request) override;
    bool reachable(const QString &, int) override { return true; }

    // The colour the pictures are painted in.
    toolkit::TAlphaColor color = 0xFF2050C0;
    QStringList requests;

private:
    platform::ScopedHttpTransport installed_;
};

class TempProject final : public services::IProjectHost {
public:
    TempProject();
    ~TempProject() override;
    QString GlobalProjectParamJSON() const override { return QString(); }
    void SetGlobalProjectParamJSON(const QString &) override {}
    QString ProjectParamsAsLoaded() const override { return QString(); }
    void AddLibraryUnitScript(const QString &, const QString &, bool) override {}
    void SetLastResultGUID(const QString &) override {}
    QString AppFilesPath() const override { return dir_.path(); }

private:
    QTemporaryDir dir_;
    std::unique_ptr<services::ProjectHostHook::Scoped> installed_;
};

// The dialogs failures are shown in.
class QuietDialogs {
public:
    QuietDialogs() : installed_(dialogs) {}
    platform::ScriptedDialogs dialogs;

private:
    platform::ScopedDialogs installed_;
};

// A PNG of 8 by 8 pixels of one colour.
QByteArray SolidPng(toolkit::TAlphaColor color);

} // namespace controlstest
