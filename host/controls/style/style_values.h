#pragma once
// The words and colour texts of component style texts, read into the
// values the controls take.

#include "host/controls/control_types.h"
#include "toolkit/graphics/alpha_color.h"
#include "toolkit/types.h"

#include <QString>

namespace host::controls {

// "#RRGGBB" or "RRGGBB" (only the first "#" goes; characters after the
// sixth are ignored) as an opaque colour. Raises EConvertError "'%s' is not
// a valid integer value" when the text does not give three hexadecimal
// pairs. The colour object's parser.
toolkit::TAlphaColor MvHexToColor(const QString &text);
// The same, with "null" (any case) giving the fully transparent colour.
toolkit::TAlphaColor StyleColor(const QString &text);
// "Top" ... "FitRight" (blanks around it trimmed, any case); anything else
// is no alignment.
toolkit::TAlignLayout StyleAlignWord(const QString &word);
// "left"/"top" lead, "right"/"bottom" trail, anything else centres: one
// word set for both directions.
TSkinAlign StyleTextAlignWord(const QString &word);
// "List", "Cart" (tiles), "Fluid" (waterfall); anything else a plain list.
TMVListViewType StyleListTypeWord(const QString &word);

} // namespace host::controls
