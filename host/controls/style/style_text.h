#pragma once
// A component style text read as one object of style keys: keys are found
// ignoring case, values read as text or as integers the way a dataset
// field converts them.
//
// The text is JSON: an object, or an array whose first element is the
// object. Brackets inside values stay as they are. A text that is not JSON,
// or holds no object, has no keys.

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace host::controls {

class TStyleText {
public:
    explicit TStyleText(const QString &text);

    bool isEmpty() const { return members_.empty(); }
    bool has(const QString &key) const { return find(key) != nullptr; }
    // A text value as it stands; other values as their text.
    QString text(const QString &key) const;
    // A whole number as it stands, a real number rounded, a text converted
    // (raising EConvertError "'%s' is not a valid integer value").
    int integer(const QString &key) const;

private:
    const nlohmann::ordered_json *find(const QString &key) const;

    nlohmann::ordered_json members_ = nlohmann::ordered_json::object();
};

} // namespace host::controls
