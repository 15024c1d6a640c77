#pragma once
// Where the currency symbol and the minus sign go around an amount, by the
// layout numbers of FormatSettings::currencyFormat / negativeCurrencyFormat.

#include <QString>

namespace rtl {

// `amount` is the unsigned amount text. Layouts out of range fall back to 0.
QString applyPositiveCurrencyLayout(int layout, const QString &amount, const QString &symbol);
QString applyNegativeCurrencyLayout(int layout, const QString &amount, const QString &symbol);

} // namespace rtl
