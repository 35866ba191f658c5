#include "engine/physics/detail/PairFilter.h"

#include "engine/physics/detail/ProxyLookup.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

namespace engine::physics {
namespace {

// Shapes of our colliders carry their proxy; query shapes carry nothing and always pass.
bool ChildShapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ca = static_cast<const ColliderProxy*>(a->getUserPointer());
    const auto* cb = static_cast<const ColliderProxy*>(b->getUserPointer());
    if (!ca || !cb) return true;
    return !ca->matrix || ca->matrix->Collides(ca->layer, cb->layer);
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const Side sa = Describe(static_cast<const btCollisionObject*>(a->m_clientObject));
    const Side sb = Describe(static_cast<const btCollisionObject*>(b->m_clientObject));
    if (!sa.known || !sb.known) return true;
    if (!sa.body && !sb.body) return false;  // static against static
    if (sa.body == sb.body) return false;    // a body against its own triggers
    return matrix_.MasksMeet(sa.layers, sb.layers);
}

void PairFilter::InstallChildFilter() {
    gCompoundChildShapePairCallback = &ChildShapesMeet;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMeet;
}

}  // namespace engine::physics
