#pragma once
// A player's reaction time for the bot: a command it decides on is carried out only after a
// delay drawn from [min, max] seconds, and it decides nothing new while one waits. It plans
// as a person does, with the mean delay added to its leads.
#include <functional>
#include <optional>

class ReactionDelay {
public:
    ReactionDelay(float minSeconds, float maxSeconds);

    // The mean delay: what the bot adds to its leads.
    float lead() const { return 0.5f * (min_ + max_); }
    bool waiting() const { return pending_.has_value(); }
    // Queues `command`; refused (false) while another waits.
    bool Decide(std::function<void()> command);
    // Advances the clock and carries out the waiting command when its delay has passed.
    void Update(float seconds);
    // Drops a waiting command (the run ended).
    void Clear() { pending_.reset(); }

private:
    float min_, max_;
    float left_ = 0.0f;
    std::optional<std::function<void()>> pending_;
};
