#pragma once
// Text files compiled into the library byte for byte (grammars and reserved
// word lists of the languages; see grammars/embed_texts.cmake).

#include <QString>

namespace languages {

// The text of the embedded file of that name ("base.grammar"); a null string
// when there is none.
QString EmbeddedText(const char *fileName);

} // namespace languages
