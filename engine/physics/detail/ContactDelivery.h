#pragma once
// Internal to engine/physics.
#include "engine/physics/detail/ContactTracker.h"

#include <vector>

namespace engine::physics {

// Calls the components' contact and trigger callbacks for the events of a step. Each event is
// told to side a, then to side b. Any callback may destroy, deactivate or disable anything, so
// before every call it checks again that the receiving collider is still in the world and the
// other one still exists.
class ContactDelivery {
public:
    void Deliver(const std::vector<ContactEvent>& events);

private:
    void Tell(const ContactEvent& e, bool toA);
};

}  // namespace engine::physics
