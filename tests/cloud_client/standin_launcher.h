#pragma once
// Runs the stand-in cloud (tests/cloud/standin.py) for C++ tests: starts it
// on free loopback ports with HTTPS and a fresh state folder, waits for its
// ready line, points settings at it, talks to its control API, and stops it
// when the object goes away.

#include "platform/settings.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <memory>

namespace cloudtest {

using ControlJson = nlohmann::ordered_json;

class StandInCloud {
public:
    // seedFile: a JSON seed loaded at start and on every reset (may be empty).
    explicit StandInCloud(const QString &seedFile = QString());
    ~StandInCloud();
    StandInCloud(const StandInCloud &) = delete;
    StandInCloud &operator=(const StandInCloud &) = delete;

    int httpsPort() const { return httpsPort_; }
    int httpPort() const { return httpPort_; }
    QString caFile() const { return caFile_; }
    // A listener whose certificate (from the same CA) names another host,
    // and a CA that signed nothing here: peers the client must refuse.
    int mismatchHttpsPort() const { return mismatchHttpsPort_; }
    QString strangerCAFile() const { return strangerCAFile_; }
    QString stateDir() const { return stateDir_.path(); }
    // The secret every control call carries (the ready line gives it).
    QByteArray controlToken() const { return controlToken_; }

    // Cloud host and port, CA file, probe target, address lookup, book
    // search, push gateway and file-share host, all on this stand-in.
    void configure(platform::Settings &settings) const;

    // A control call; raises std::runtime_error unless it answers 200.
    ControlJson control(const QByteArray &method, const QString &route, const ControlJson &body = nullptr) const;
    // Empties store, record and canned replies and loads the seed again.
    void reset() const;
    // Recorded requests (method, path, command, decoded values...).
    ControlJson requests(const QString &pathPrefix = QString()) const;
    // Queues one canned reply (see the stand-in's README).
    void queueCanned(const ControlJson &reply) const;
    // Requests parked by a canned "hold", and letting them all go.
    int heldRequests() const;
    void releaseHeld() const;

private:
    QTemporaryDir stateDir_;
    std::unique_ptr<QProcess> process_;
    int httpsPort_ = 0;
    int httpPort_ = 0;
    int mismatchHttpsPort_ = 0;
    QString caFile_;
    QString strangerCAFile_;
    QByteArray controlToken_;
};

} // namespace cloudtest
