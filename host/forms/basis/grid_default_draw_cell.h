#pragma once
// TMVGridDefaultDrawCell: the settings of the default drawing of a script
// form's string-grid cells. With UseDefaultDrawCell on, a cell's row is
// green when the text in column ColorControlColID equals
// ColorControlCellValue, else grey. JSON reads and writes the published
// properties as one JSON object.

#include "toolkit/component.h"

#include <QStringList>

namespace toolkit {
class TStream;
}

namespace host {

class TMVGridDefaultDrawCell : public toolkit::TPersistent {
    Q_OBJECT
    Q_PROPERTY(bool UseDefaultDrawCell MEMBER UseDefaultDrawCell)
    Q_PROPERTY(int ColorControlColID MEMBER ColorControlColID)
    Q_PROPERTY(QString ColorControlCellValue MEMBER ColorControlCellValue)
    Q_PROPERTY(QString JSON READ JSON WRITE SetJSON STORED false)

public:
    Q_INVOKABLE TMVGridDefaultDrawCell() = default;

    bool UseDefaultDrawCell = false;
    int ColorControlColID = 0;
    QString ColorControlCellValue;

    QString JSON() const { return ToJSON(QStringList()); }
    // Raises EConvertError "Invalid JSON ..." for a text that is no JSON
    // object; members of other names are ignored.
    void SetJSON(const QString &value);
    // The published properties as a JSON object, without the ones named.
    Q_INVOKABLE QString ToJSON(const QStringList &AIgnoreProperties) const;
    // Writes the JSON to the script console.
    Q_INVOKABLE void Log() const;
    Q_INVOKABLE void SaveToJSONFile(const QString &AFileName) const;
    Q_INVOKABLE void LoadFromJSONFile(const QString &AFileName);
    Q_INVOKABLE void SaveToJSONStream(toolkit::TStream *AStream) const;
    Q_INVOKABLE void LoadFromJSONStream(toolkit::TStream *AStream);
};

} // namespace host
