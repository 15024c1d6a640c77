/*
 * Keeps a record map as a list of markers and a centre, which scripts fill through ClearMarkers,
 * AddMarker and SetCenter; each of these repaints. Painting draws a plain grid and, when any
 * marker exists, one pin at the middle labelled with the last marker's title and coordinates. A
 * click opens the centre on the web map from the settings. ShowRecordLocationOnMap creates the map
 * once, then replaces its markers with the record's place and centres the map on it.
 */
#include "host/export/map_view.h"

#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "host/export/export_settings.h"
#include "platform/settings.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/web_browser.h"

#include <QPainter>
#include <QPainterPath>
#include <QUrl>

namespace host {

namespace {

// Ten significant digits in 'g' form, so 10.5 prints as "10.5" and 0.0015 as "0.0015", with no
// trailing zeros.
QString coordinateText(double value) { return QString::number(value, 'g', 10); }

QString pinImageURL()
{
    const QString base = platform::settings().text(kMapPinURL);
    // The fixed query is appended to the configured base; an empty base gives an empty icon URL.
    return base.isEmpty() ? QString() : base + QStringLiteral("/api/v1/pin?text=P&size=24&hoffset=1");
}

// Without an application object there is no device location, so the fall-back finds nothing.
QString currentLocationValue() { return MrvApp() ? MrvApp()->fLocationValue : QString(); }

} // namespace

TUxMapView::TUxMapView(toolkit::TComponent *AOwner) : TStyledControl(AOwner) {}

void TUxMapView::ClearMarkers()
{
    markers_.clear();
    Repaint();
}

void TUxMapView::AddMarker(double Latitude, double Longitude, const QString &Title, const QString &IconURL)
{
    markers_.push_back({{Latitude, Longitude}, Title, IconURL});
    Repaint();
}

void TUxMapView::SetCenter(double Latitude, double Longitude)
{
    center_ = {Latitude, Longitude};
    Repaint();
}

QString TUxMapView::webMapAddress() const
{
    const QString base = platform::settings().text(kWebMapURL);
    if (base.isEmpty())
        return QString();
    const QString lat = coordinateText(center_.latitude), lon = coordinateText(center_.longitude);
    // Each coordinate goes in twice, once as the marker query and once in the fragment at zoom 16.
    return QStringLiteral("%1/?mlat=%2&mlon=%3#map=16/%2/%3").arg(base, lat, lon);
}

bool TUxMapView::OpenInBrowser() const
{
    const QString address = webMapAddress();
    // Because of short-circuiting, the opener is never called when no web map is set.
    return !address.isEmpty() && toolkit::UrlOpener()(QUrl(address));
}

void TUxMapView::Click()
{
    // Opens the centre, not any marker's own position; a map without markers opens nothing.
    if (clickEvent() && !markers_.empty())
        OpenInBrowser();
}

void TUxMapView::paintContent(QPainter &painter)
{
    const QRectF area(0, 0, Width(), Height());
    painter.fillRect(area, QColor(0xE8, 0xEE, 0xE4));
    painter.setPen(QPen(QColor(0xC8, 0xD2, 0xC0), 1));
    // Grid lines every 40 pixels, measured from the top-left corner.
    for (qreal x = 0; x < area.width(); x += 40)
        painter.drawLine(QPointF(x, 0), QPointF(x, area.height()));
    for (qreal y = 0; y < area.height(); y += 40)
        painter.drawLine(QPointF(0, y), QPointF(area.width(), y));
    if (markers_.empty())
        return;
    // The pin in the middle, its tip on the centre.
    const QPointF tip = area.center();
    QPainterPath pin;
    pin.moveTo(tip);
    // Two cubic curves run from the tip up to a point 34 pixels above it and back, so the pin's
    // body sits above the centre and the tip touches it.
    pin.cubicTo(tip + QPointF(-14, -18), tip + QPointF(-12, -34), tip + QPointF(0, -34));
    pin.cubicTo(tip + QPointF(12, -34), tip + QPointF(14, -18), tip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xD0, 0x30, 0x30));
    painter.drawPath(pin);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(tip.x() - 10, tip.y() - 32, 20, 20), Qt::AlignCenter, QStringLiteral("P"));
    // Only the last marker is labelled, however many there are.
    const TMapMarker &marker = markers_.back();
    painter.setPen(QColor(0x20, 0x20, 0x20));
    painter.drawText(QRectF(0, tip.y() + 6, area.width(), 40), Qt::AlignHCenter | Qt::AlignTop,
                     marker.title + u'\n' + coordinateText(marker.position.latitude) + QStringLiteral(", ")
                         + coordinateText(marker.position.longitude));
}

void ShowRecordLocationOnMap(toolkit::TComponent *AOwner, QObject *&MapView, TUxMapView *&Map, const QString &Title,
                             const QString &Location, toolkit::TLayout *Layout)
{
    Q_UNUSED(MapView)
    Q_UNUSED(Title)
    if (!Map) {
        Map = new TUxMapView(AOwner);
        if (Layout)
            Map->SetParent(Layout);
        Map->SetAlign(toolkit::TAlignLayout::Client);
    }
    // The text is parsed before the markers are touched, so a bad text throws, and a text without
    // a place returns, both leaving the previous pin in place.
    const std::optional<TGeoPoint> point = RecordLocationPoint(Location, currentLocationValue());
    if (!point)
        return;
    Map->ClearMarkers();
    Map->AddMarker(point->latitude, point->longitude, QStringLiteral("Record Location"), pinImageURL());
    Map->SetCenter(point->latitude, point->longitude);
}

} // namespace host
