/*
 * Puts the given part classes into the form reader's options, then reads the resource's bytes as
 * UTF-8 text into the screen.
 */
#include "host/forms/screen_form_text.h"

#include "toolkit/data/file_access.h"
#include "toolkit/streaming/form_reader.h"

namespace host {

void ReadScreenFormText(toolkit::TComponent *screen, const QString &resource,
                        std::vector<const QMetaObject *> partClasses)
{
    toolkit::TFormReadOptions options;
    options.PartClasses = std::move(partClasses);
    toolkit::ReadComponentText(screen, QString::fromUtf8(toolkit::ReadFileBytes(resource)), options);
}

} // namespace host
