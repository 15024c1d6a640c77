/*
 * Keeps the sounds as owned entries in a vector and sends playback to the installed audio sink.
 * Each public operation runs inside guarded, which raises any error again under that operation's
 * prefix. Index lookups ignore indexes at or past the end but raise the list index error for
 * negative ones. Name lookups go through indexOfName and ignore names not found. The QVariant
 * overloads choose the name or the index form from the argument's type.
 */
#include "host/game/audio_manager.h"

#include "host/app/script_held_objects.h"
#include "host/game/audio_sink.h"
#include "toolkit/errors.h"

#include <QFileInfo>

namespace host::game {

namespace {

// Runs the step; an error becomes a plain one under the prefix.
template <class Step>
auto guarded(const char *prefix, Step &&step)
{
    // Both kinds of error are raised again as rtl::Exception, so callers catch one type. For
    // example, a negative index in DeleteSound reads "[TAudioManager.DeleteSound] : List index out
    // of bounds (-1)".
    try {
        return step();
    } catch (const rtl::Exception &error) {
        throw rtl::Exception(QLatin1String(prefix) + error.message());
    } catch (const std::exception &error) {
        throw rtl::Exception(QLatin1String(prefix) + QString::fromUtf8(error.what()));
    }
}

} // namespace

TAudioManager::TAudioManager() = default;

TAudioManager::~TAudioManager() = default;

void TAudioManager::checkNotNegative(int index) const
{
    if (index < 0)
        throw toolkit::EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

int TAudioManager::AddSound(const QString &ASoundFile)
{
    return guarded("[TAudioManager.AddSound] : ", [&] {
        const QFileInfo file(ASoundFile);
        auto sound = std::make_unique<TSoundRec>();
        // Marks the entry as a part of this manager before it joins the list.
        MarkHostPart(sound.get(), this);
        sound->FilePath = ASoundFile;
        sound->FileName = file.fileName();
        // completeBaseName drops only the last suffix: "/p/coin.drop.mp3" gives the name
        // "coin.drop".
        sound->Name = file.completeBaseName();
        sounds_.push_back(std::move(sound));
        return int(sounds_.size()) - 1;
    });
}

void TAudioManager::DeleteSound(int AIndex)
{
    guarded("[TAudioManager.DeleteSound] : ", [&] {
        // The end check comes first, so an index past the end is ignored while a negative one
        // raises.
        if (AIndex >= GetSoundsCount())
            return;
        checkNotNegative(AIndex);
        sounds_.erase(sounds_.begin() + AIndex);
    });
}

void TAudioManager::DeleteSound(const QString &AName)
{
    guarded("[TAudioManager.DeleteSound] : ", [&] {
        const int index = indexOfName(AName);
        if (index >= 0)
            sounds_.erase(sounds_.begin() + index);
    });
}

void TAudioManager::PlaySound(int AIndex)
{
    guarded("[Unknown Name] : ", [&] {
        if (AIndex >= GetSoundsCount())
            return;
        checkNotNegative(AIndex);
        AudioSink().Play(sounds_[std::size_t(AIndex)]->FilePath);
    });
}

void TAudioManager::PlaySound(const QString &AName)
{
    guarded("[TAudioManager.PlaySound] : ", [&] {
        const int index = indexOfName(AName);
        if (index >= 0)
            AudioSink().Play(sounds_[std::size_t(index)]->FilePath);
    });
}

namespace {

// Text types count as names; anything else, such as an int or a double, is converted with toInt.
bool namesASound(const QVariant &indexOrName)
{
    const int type = indexOrName.metaType().id();
    return type == QMetaType::QString || type == QMetaType::QChar || type == QMetaType::QByteArray;
}

} // namespace

void TAudioManager::DeleteSound(const QVariant &AIndexOrName)
{
    if (namesASound(AIndexOrName))
        DeleteSound(AIndexOrName.toString());
    else
        DeleteSound(AIndexOrName.toInt());
}

void TAudioManager::PlaySound(const QVariant &AIndexOrName)
{
    if (namesASound(AIndexOrName))
        PlaySound(AIndexOrName.toString());
    else
        PlaySound(AIndexOrName.toInt());
}

PSoundRec TAudioManager::GetSoundFromIndex(int Aindex) const
{
    if (Aindex < 0 || Aindex >= GetSoundsCount())
        return nullptr;
    return sounds_[std::size_t(Aindex)].get();
}

int TAudioManager::indexOfName(const QString &name) const
{
    for (std::size_t i = 0; i < sounds_.size(); ++i)
        if (sounds_[i]->Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

} // namespace host::game
