/*
 * Declares the serializer's exception, the naming and message-language choices, and the export and
 * import settings, all held by one instance reached through GetInstance. The export code reads
 * these fields afresh for each value it writes, so a change applies to the next export.
 */
#pragma once
// Settings of the dataset/JSON serializer: one process-wide instance.

#include "rtl/exception.h"

#include <QString>
#include <QStringList>

namespace services {

RTL_DECLARE_EXCEPTION(EDataSetSerializeException, rtl::Exception)

enum class TCaseNameDefinition { cndNone, cndLower, cndUpper, cndLowerCamelCase, cndUpperCamelCase };
// Language of validation messages.
enum class TLanguageType { ptBR, enUS };

struct TDataSetSerializeConfigExport {
    bool ExportNullValues = true;
    bool ExportNullAsEmptyString = false;
    bool ExportOnlyFieldsVisible = true;
    bool ExportEmptyDataSet = false;
    QString FormatCurrency;
    QString FormatFloat;
    QString FormatDate = QStringLiteral("YYYY-MM-DD");
    QString FormatTime = QStringLiteral("hh:nn:ss.zzz");
    QString FormatDateTime = QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz");
    bool ExportChildDataSetAsJsonObject = false;
};

struct TDataSetSerializeConfigImport {
    bool ImportOnlyFieldsVisible = true;
    QChar DecimalSeparator = u'.';
};

class TDataSetSerializeConfig {
public:
    static TDataSetSerializeConfig &GetInstance();

    TCaseNameDefinition CaseNameDefinition = TCaseNameDefinition::cndLowerCamelCase;
    QStringList DataSetPrefix{QStringLiteral("mt"), QStringLiteral("qry")};
    // DateInputIsUTC is only read on the ISO 8601 path of the export.
    bool DateInputIsUTC = true;
    bool DateTimeIsISO8601 = true;
    // When set, this overrides DateTimeIsISO8601 and every date and time format: values are
    // written as numbers.
    bool DateIsFloatingPoint = false;
    TDataSetSerializeConfigExport Export;
    TDataSetSerializeConfigImport Import;
};

} // namespace services
