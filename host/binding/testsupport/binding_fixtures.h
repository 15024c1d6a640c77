#pragma once
// What the binding tests share: a record form made of named controls, a
// one-row dataset of named fields, and format settings put in place for one
// test.

#include "platform/dataset.h"
#include "rtl/format_settings.h"
#include "platform/field_type.h"
#include "toolkit/fmx_object.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

namespace bindingtest {

class ScopedFormatSettings {
public:
    explicit ScopedFormatSettings(const rtl::FormatSettings &settings) : previous_(rtl::defaultFormatSettings())
    {
        rtl::setDefaultFormatSettings(settings);
    }
    ~ScopedFormatSettings() { rtl::setDefaultFormatSettings(previous_); }
    ScopedFormatSettings(const ScopedFormatSettings &) = delete;
    ScopedFormatSettings &operator=(const ScopedFormatSettings &) = delete;

private:
    rtl::FormatSettings previous_;
};

// English settings whose short date names the month ("5 Mar 2024"): its
// dates do not read back through StrToDateTime.
inline rtl::FormatSettings monthNameFormatSettings()
{
    rtl::FormatSettings settings = rtl::englishFormatSettings();
    settings.shortDateFormat = QStringLiteral("d mmm yyyy");
    settings.dateSeparator = u' ';
    return settings;
}

// A control of class T owned by the form, named, optionally placed in a
// parent.
template <class T>
T &add(toolkit::TComponent &form, const QString &name, toolkit::TFmxObject *parent = nullptr)
{
    auto *control = new T(&form);
    control->SetName(name);
    if (parent)
        control->SetParent(parent);
    return *control;
}

struct RowField {
    QString name;
    platform::FieldType type;
    QVariant value;  // invalid: null
};

// An open dataset with one row holding the values, left in edit state.
inline std::unique_ptr<platform::DataSet> OneRow(const std::vector<RowField> &fields)
{
    auto dataSet = std::make_unique<platform::DataSet>();
    for (const RowField &field : fields)
        dataSet->addFieldDef({field.name, field.type, platform::isTextType(field.type) ? 100 : 0, false});
    dataSet->open();
    dataSet->append();
    for (const RowField &field : fields)
        if (field.value.isValid())
            dataSet->fieldByName(field.name).setValue(field.value);
    dataSet->post();
    dataSet->edit();
    return dataSet;
}

} // namespace bindingtest
