#pragma once
#include "engine/platform/HttpClient.h"
#include "game/core/AdConfiguration.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Reads the ad network and identifiers from the remote configuration, a JSON tree read by path
// ("<base>admob.json", "<base>facebook.json", "<base>adnetwork.json"), once per Start. Nothing
// here waits: Poll hands over the reads that have ended since the last call.
class RemoteAdConfiguration {
public:
    // The configuration answers are a few short strings; anything larger or slower is refused.
    static engine::HttpLimits Limits();
    // A value longer than this, or holding control characters, leaves its field unchanged.
    static constexpr std::size_t kMaxValueBytes = 200;

    // `configBase`: the configuration's address ending in '/' (empty: no reads are made).
    RemoteAdConfiguration(engine::HttpClient& http, std::string configBase, AdConfigurationArrived arrived,
                          engine::HttpLimits limits = Limits());
    ~RemoteAdConfiguration();  // cancels what is still in flight
    RemoteAdConfiguration(const RemoteAdConfiguration&) = delete;
    RemoteAdConfiguration& operator=(const RemoteAdConfiguration&) = delete;

    // Issues the three reads, in the order "admob", "facebook", "adnetwork".
    void Start();
    // Once per frame: hands over each read that ended well since the last call.
    void Poll();
    // Every read has ended (well or not).
    bool finished() const { return pending_.empty(); }

    // What the answer to the read of `node` carries; nothing for an answer that is not JSON or
    // does not hold the expected values.
    static AdConfiguration FromAnswer(std::string_view node, std::string_view json);

private:
    struct Read {
        std::string node;
        engine::HttpRequestPtr request;
    };
    engine::HttpClient& http_;
    std::string base_;
    AdConfigurationArrived arrived_;
    engine::HttpLimits limits_;
    std::vector<Read> pending_;
};
