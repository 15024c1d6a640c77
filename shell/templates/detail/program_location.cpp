/*
 * Keeps one location manager per run behind a QPointer to a holder parented to the application
 * object, so Qt deletes holder and manager along with that object. The first call, or the first
 * after the holder is gone, builds the manager with a sensor fed from the NMEA log setting;
 * releasing deletes the holder, and the QPointer then reads null.
 */
#include "shell/templates/detail/program_location.h"

#include "shell/loading/location_manager.h"
#include "shell/loading/location_nmea_source.h"
#include "toolkit/forms/application.h"

#include <QFile>
#include <QPointer>

#include <memory>

namespace shell::templates::detail {
namespace {

// Ties the manager's life to the application object's.
class TLocationManagerHolder final : public QObject {
public:
    TLocationManagerHolder(QObject *owner, std::unique_ptr<TMvLocationManager> manager)
        : QObject(owner), manager_(std::move(manager))
    {
    }
    TMvLocationManager &manager() const { return *manager_; }

private:
    std::unique_ptr<TMvLocationManager> manager_;
};

QPointer<TLocationManagerHolder> holder;

std::unique_ptr<ILocationSource> desktopSensor()
{
    const QString path = platform::settings().text(kLocationNmeaFile);
    QFile log(path);
    // No path or an unreadable file gives an empty source flagged false; otherwise the whole log
    // goes in as Latin-1 text.
    if (path.isEmpty() || !log.open(QIODevice::ReadOnly))
        return std::make_unique<TNmeaLocationSource>(QString(), false);
    return std::make_unique<TNmeaLocationSource>(QString::fromLatin1(log.readAll()), true);
}

} // namespace

TMvLocationManager &ProgramLocationManager()
{
    if (!holder)
        holder = new TLocationManagerHolder(toolkit::Application(),
                                            std::make_unique<TMvLocationManager>(false, desktopSensor()));
    return holder->manager();
}

void ReleaseProgramLocationManager() { delete holder.data(); }

} // namespace shell::templates::detail
