/*
 * Implements the test helpers: SolidPng encodes an 8 by 8 one-colour image, PictureServer answers
 * each request with it while recording the address, and TempProject registers itself as the
 * project host. Both constructors install their objects through scoped members, so they stay
 * active only while those objects live.
 */
#include "host/controls/testsupport/picture_server.h"

#include <QBuffer>
#include <QImage>

namespace controlstest {

QByteArray SolidPng(toolkit::TAlphaColor color)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(toolkit::ToQColor(color));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

PictureServer::PictureServer() : installed_(*this) {}
PictureServer::~PictureServer() = default;

platform::HttpResponse PictureServer::send(const platform::HttpRequest &request)
{
    requests.append(request.url);
    // Any address containing "missing" gets a 404 with no picture; it is still recorded.
    if (request.url.contains(QStringLiteral("missing")))
        return platform::HttpResponse{404, "not found"};
    return platform::HttpResponse{200, SolidPng(color)};
}

TempProject::TempProject() : installed_(std::make_unique<services::ProjectHostHook::Scoped>(*this)) {}
TempProject::~TempProject() = default;

} // namespace controlstest
