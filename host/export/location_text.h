#pragma once
// A record's place as the cloud stores it: "latitude|longitude", with
// either decimal mark ("41.0082|28.9784", "41,0082|28,9784"). "0|0" and the
// empty text mean that the record has no place.

#include <QString>

#include <optional>

namespace host {

struct TGeoPoint {
    double latitude = 0;
    double longitude = 0;
    bool operator==(const TGeoPoint &) const = default;
};

// The point of a location text; nullopt for an empty text or one whose
// numbers are both 0. Raises EConvertError "'%s' is not a valid location"
// for any other text that is not two numbers within the ranges of latitude
// and longitude.
std::optional<TGeoPoint> ParseLocationText(const QString &text);
// The place to show for a record: its own location, else (no place) the
// device's current location; nullopt when neither is known.
std::optional<TGeoPoint> RecordLocationPoint(const QString &location, const QString &currentLocation);

} // namespace host
