#pragma once
// The event table of a script form: for each key (a control's name and an
// event suffix, "BtnOk.OnClick") the script text to run and the control it
// was registered for. Keys compare as the platform's string lists compare
// them (case ignored, unsorted, the first match wins); a key is there once,
// so a second registration replaces the text and the control. Entries are
// never removed: a control freed before its form leaves its entry, and a
// later control of the same name finds it. Controls without a name share
// the keys of their events (".OnClick"): scripts name the controls whose
// events they handle.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <vector>

namespace host {

class TBasisEventTable {
public:
    // Registers the code under the key, or replaces the key's code and
    // control.
    void Register(const QString &key, QObject *control, const QString &code);
    // The line of the key; -1 when absent.
    int IndexOf(const QString &key) const;
    int Count() const { return int(keys_.size()); }
    const QString &Key(int index) const { return keys_.at(index); }
    const QString &Code(int index) const { return codes_.at(index); }
    // The control of the line; nullptr once it is gone.
    QObject *Control(int index) const { return controls_.at(std::size_t(index)).data(); }

private:
    QStringList keys_;
    QStringList codes_;
    std::vector<QPointer<QObject>> controls_;
};

} // namespace host
