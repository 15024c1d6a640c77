/*
 * Puts the currency symbol `s` and any minus sign or parentheses around the unsigned amount `a`,
 * chosen by the settings' layout numbers: 1 to 3 for a positive amount and 1 to 15 for a negative
 * one. Layout 0 and every other number take the default case: symbol then amount, and for a
 * negative amount both inside parentheses.
 */
#include "rtl/currency_layout.h"

namespace rtl {

QString applyPositiveCurrencyLayout(int layout, const QString &a, const QString &s)
{
    switch (layout) {
    case 1: return a + s;
    case 2: return s + u' ' + a;
    case 3: return a + u' ' + s;
    default: return s + a;
    }
}

// For example layout 8 with amount "1.234,57" and symbol "₺" gives "-1.234,57 ₺".
QString applyNegativeCurrencyLayout(int layout, const QString &a, const QString &s)
{
    switch (layout) {
    case 1: return u'-' + s + a;
    case 2: return s + u'-' + a;
    case 3: return s + a + u'-';
    case 4: return u'(' + a + s + u')';
    case 5: return u'-' + a + s;
    case 6: return a + u'-' + s;
    case 7: return a + s + u'-';
    case 8: return u'-' + a + u' ' + s;
    case 9: return u'-' + s + u' ' + a;
    case 10: return a + u' ' + s + u'-';
    case 11: return s + u' ' + a + u'-';
    case 12: return s + u' ' + u'-' + a;
    case 13: return a + u'-' + u' ' + s;
    case 14: return u'(' + s + u' ' + a + u')';
    case 15: return u'(' + a + u' ' + s + u')';
    default: return u'(' + s + a + u')';
    }
}

} // namespace rtl
