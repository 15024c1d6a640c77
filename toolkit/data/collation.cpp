/*
 * Compares text with QCollator for the locale named in the default format settings, keeping one
 * collator per thread for each case mode.
 */
#include "toolkit/data/collation.h"

#include "rtl/format_settings.h"

#include <QCollator>
#include <QLocale>

#include <optional>

namespace toolkit {

namespace {

QCollator &collatorFor(Qt::CaseSensitivity cs)
{
    struct Cached {
        QString locale;
        std::optional<QCollator> collator;
    };
    // Slot 1 holds the case-sensitive collator and slot 0 the other. Each is rebuilt when the
    // configured locale name changes, so the new locale applies on the next compare.
    thread_local Cached cache[2];
    Cached &cached = cache[cs == Qt::CaseSensitive ? 1 : 0];
    const QString &locale = rtl::defaultFormatSettings().collationLocale;
    if (!cached.collator || cached.locale != locale) {
        cached.collator.emplace(QLocale(locale));
        cached.collator->setCaseSensitivity(cs);
        cached.locale = locale;
    }
    return *cached.collator;
}

} // namespace

int CollateText(const QString &s1, const QString &s2, Qt::CaseSensitivity cs)
{
    const int r = collatorFor(cs).compare(s1, s2);
    // QCollator may return any sign value; this folds it to -1, 0 or 1.
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// The collator is thread-local, and a later call replaces it in place after a locale change.
const QCollator &SharedCollator(Qt::CaseSensitivity cs) { return collatorFor(cs); }

} // namespace toolkit
