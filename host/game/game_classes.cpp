/*
 * Builds the list once, on the first call, and hands out that same list on every call after.
 */
#include "host/game/game_classes.h"

#include "host/game/audio_manager.h"
#include "host/game/game_form.h"

namespace host {

const std::vector<const QMetaObject *> &GameClasses()
{
    static const std::vector<const QMetaObject *> classes = {
        &game::TAudioManager::staticMetaObject,
        &game::TSoundRec::staticMetaObject,
        &TmvGameForm::staticMetaObject,
    };
    return classes;
}

} // namespace host
