/*
 * Installs a validator on a line edit that rejects any input holding a character outside the
 * filter, or removes the validator when the filter is empty; the validator it replaces is freed
 * later through deleteLater.
 */
#include "host/controls/skin/char_filter.h"

#include <QLineEdit>
#include <QValidator>

namespace host::controls {

namespace {

class TCharFilterValidator final : public QValidator {
public:
    TCharFilterValidator(QString filter, QObject *parent) : QValidator(parent), filter_(std::move(filter)) {}

    State validate(QString &input, int &) const override
    {
        for (const QChar c : input)
            if (!filter_.contains(c))
                return Invalid;
        return Acceptable;
    }

private:
    QString filter_;
};

} // namespace

void ApplyCharFilter(QLineEdit *edit, const QString &filter)
{
    if (!edit)
        return;
    const QValidator *old = edit->validator();
    edit->setValidator(filter.isEmpty() ? nullptr : new TCharFilterValidator(filter, edit));
    // The old validator is released only after setValidator has swapped in the new one, so the
    // edit never points at a freed validator.
    if (old)
        const_cast<QValidator *>(old)->deleteLater();
}

} // namespace host::controls
