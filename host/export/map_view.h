#pragma once
// TUxMapView: the map control of the record forms. There is no map
// renderer here: the control shows its markers as a pin with the title and
// the coordinates, and a click opens the place in the system's web browser
// (the web map of the settings, through the toolkit's URL opener, which
// tests replace).

#include "host/export/location_text.h"
#include "toolkit/controls/styled_control.h"

#include <QString>

#include <vector>

namespace toolkit {
class TComponent;
class TLayout;
}

namespace host {

struct TMapMarker {
    TGeoPoint position;
    QString title;
    QString iconURL;  // the pin picture; empty: none
};

class TUxMapView : public toolkit::TStyledControl {
    Q_OBJECT
    Q_PROPERTY(int MarkerCount READ MarkerCount STORED false)
    Q_PROPERTY(double CenterLatitude READ CenterLatitude STORED false)
    Q_PROPERTY(double CenterLongitude READ CenterLongitude STORED false)

public:
    Q_INVOKABLE explicit TUxMapView(toolkit::TComponent *AOwner = nullptr);

    Q_INVOKABLE void ClearMarkers();
    Q_INVOKABLE void AddMarker(double Latitude, double Longitude, const QString &Title, const QString &IconURL);
    Q_INVOKABLE void SetCenter(double Latitude, double Longitude);
    // Opens the centre in the system's browser; false when no web map is
    // set or the browser could not be started.
    Q_INVOKABLE bool OpenInBrowser() const;
    // The web map's address of the centre; empty when no web map is set.
    QString webMapAddress() const;

    int MarkerCount() const { return int(markers_.size()); }
    const std::vector<TMapMarker> &markers() const { return markers_; }
    double CenterLatitude() const { return center_.latitude; }
    double CenterLongitude() const { return center_.longitude; }

    void Click() override;

protected:
    void paintContent(QPainter &painter) override;

private:
    std::vector<TMapMarker> markers_;
    TGeoPoint center_;
};

// Shows a record's place as a pin on the map in Layout, creating the map
// (owned by AOwner, aligned to fill Layout) when Map is empty. A location
// without a place ("", "0|0") falls back to the device's current location
// (the application object's LocationValue); when neither is known nothing
// more happens. MapView and Title are accepted and not used. Raises
// EConvertError for a location text that is not a place.
void ShowRecordLocationOnMap(toolkit::TComponent *AOwner, QObject *&MapView, TUxMapView *&Map, const QString &Title,
                             const QString &Location, toolkit::TLayout *Layout);

} // namespace host
