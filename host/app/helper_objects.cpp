/*
 * Keeps the two helper objects in one function-local static that exists from the first call to
 * helpers(). Creation fills only empty slots, so repeated calls keep the same objects. Freeing
 * assigns a fresh struct, which destroys both objects and makes the getters return nullptr again.
 */
#include "host/app/helper_objects.h"

#include "host/services/mv_utils.h"

#include <memory>

namespace host {

namespace {

struct HelperObjects {
    std::unique_ptr<TmvProLVPanelObject> proLVObjects;
    std::unique_ptr<TMvUtils> utils;
};

HelperObjects &helpers()
{
    static HelperObjects objects;
    return objects;
}

template <class T>
void createOnce(std::unique_ptr<T> &slot)
{
    if (!slot)
        slot = std::make_unique<T>();
}

} // namespace

TmvProLVPanelObject *ProLVObjectsHelper() { return helpers().proLVObjects.get(); }
TMvUtils *UtilsHelper() { return helpers().utils.get(); }

void CreateHelperObjects()
{
    createOnce(helpers().proLVObjects);
    createOnce(helpers().utils);
}

void FreeHelperObjects() { helpers() = HelperObjects(); }

} // namespace host
