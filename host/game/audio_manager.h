#pragma once
// TAudioManager: the ordered list of a game's sounds. A sound is found by its
// index or by its name (the file name without folder and extension, compared
// without regard to case; the first match wins). Every operation reports a
// failure as an error whose text is the operation's prefix followed by the
// message of the error caught.

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace host::game {

// One registered sound; the manager owns it (a script's Free refuses).
class TSoundRec : public QObject {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TSoundRec")
    Q_PROPERTY(QString FilePath MEMBER FilePath CONSTANT)
    Q_PROPERTY(QString Name MEMBER Name CONSTANT)
    Q_PROPERTY(QString FileName MEMBER FileName CONSTANT)

public:
    QString FilePath;
    QString Name;
    QString FileName;
};
using PSoundRec = TSoundRec *;

class TAudioManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TAudioManager")

public:
    Q_INVOKABLE TAudioManager();
    ~TAudioManager() override;

    Q_INVOKABLE int AddSound(const QString &ASoundFile);
    void DeleteSound(int AIndex);
    void DeleteSound(const QString &AName);
    void PlaySound(int AIndex);
    void PlaySound(const QString &AName);
    // Scripts call one DeleteSound and one PlaySound: a text argument is a
    // name, any other an index.
    Q_INVOKABLE void DeleteSound(const QVariant &AIndexOrName);
    Q_INVOKABLE void PlaySound(const QVariant &AIndexOrName);
    Q_INVOKABLE int GetSoundsCount() const { return int(sounds_.size()); }
    // The entry at the index, or nullptr past the end.
    Q_INVOKABLE host::game::TSoundRec *GetSoundFromIndex(int Aindex) const;

private:
    // The first entry named so (ignoring case), or -1.
    int indexOfName(const QString &name) const;
    // Raises the list's index error for an index below 0.
    void checkNotNegative(int index) const;

    std::vector<std::unique_ptr<TSoundRec>> sounds_;
};

} // namespace host::game
