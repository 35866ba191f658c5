/*
 * Fetches small JSON answers without blocking and turns each into a partly filled AdConfiguration
 * for the listener. Start queues the requests in pending_; Poll, called every frame, takes out the
 * ended ones, skips the failed, and runs the rest through FromAnswer. An answer sets only the
 * fields that belong to its node, so the listener must treat an unset field as no news and keep
 * its own value.
 */
#include "game/online/RemoteAdConfiguration.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

namespace {

constexpr std::size_t kMaxResponseBytes = 16 * 1024;
// The answers are one or two levels deep; deeper nesting is no configuration of ours.
constexpr int kMaxDepth = 8;

// The text form of a stored value: a string as it is, a number or a flag as written; none for
// null, objects, arrays and values no identifier could be.
std::optional<std::string> TextOf(const nlohmann::json& value) {
    std::string text;
    if (value.is_string()) {
        text = value.get<std::string>();
    } else if (value.is_number() || value.is_boolean()) {
        // dump gives the JSON spelling, so the number 123 becomes "123" and a flag becomes "true"
        // or "false".
        text = value.dump();
    } else {
        return std::nullopt;
    }
    if (text.size() > RemoteAdConfiguration::kMaxValueBytes) return std::nullopt;
    // The cast matters where char is signed: bytes of 0x80 and above, as in UTF-8 text, would be
    // negative there and pass for control characters.
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; })) {
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> ChildText(const nlohmann::json& node, const char* child) {
    if (!node.is_object()) return std::nullopt;
    auto found = node.find(child);
    return found == node.end() ? std::nullopt : TextOf(*found);
}

}  // namespace

engine::HttpLimits RemoteAdConfiguration::Limits() {
    engine::HttpLimits limits;
    limits.connectTimeout = 5.0f;
    limits.transferTimeout = 10.0f;
    limits.maxResponseBytes = kMaxResponseBytes;
    return limits;
}

RemoteAdConfiguration::RemoteAdConfiguration(engine::HttpClient& http, std::string configBase,
                                             AdConfigurationArrived arrived, engine::HttpLimits limits)
    : http_(http), base_(std::move(configBase)), arrived_(std::move(arrived)), limits_(limits) {}

RemoteAdConfiguration::~RemoteAdConfiguration() {
    for (Read& read : pending_) read.request->Cancel();
}

void RemoteAdConfiguration::Start() {
    if (base_.empty()) return;
    for (const char* node : {"admob", "facebook", "adnetwork"}) {
        pending_.push_back({node, http_.Get(base_ + node + ".json", limits_)});
    }
}

void RemoteAdConfiguration::Poll() {
    // Taken out first: the listener may destroy or restart this reader.
    std::vector<Read> ended;
    // Reads still running are moved to the front and stay pending. std::partition does not keep
    // the order, so the listener cannot count on answers arriving in the order they were asked
    // for.
    auto still = std::partition(pending_.begin(), pending_.end(), [](const Read& read) { return !read.request->done(); });
    std::move(still, pending_.end(), std::back_inserter(ended));
    pending_.erase(still, pending_.end());
    for (const Read& read : ended) {
        if (read.request->hasError()) continue;  // the client has logged why
        AdConfiguration arrived = FromAnswer(read.node, read.request->text());
        // An answer can be valid JSON and still set no field, for instance when its values are
        // null or too long; the listener is not called for it.
        if (!arrived.adnetwork && !arrived.googleinterid && !arrived.googlerewardid && !arrived.facebookinterid &&
            !arrived.facebookrewardid) {
            engine::Log::Write("Ad configuration: the answer for ", read.node, " holds no usable value");
            continue;
        }
        if (arrived_) arrived_(arrived);
    }
}

AdConfiguration RemoteAdConfiguration::FromAnswer(std::string_view node, std::string_view json) {
    AdConfiguration arrived;
    bool tooDeep = false;
    // Returning false only drops the part that is too deep and parsing goes on, so the flag
    // remembers it and the whole answer is refused below.
    auto depthCheck = [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        tooDeep = tooDeep || depth > kMaxDepth;
        return !tooDeep;
    };
    // With exceptions off, malformed text comes back as a discarded value, which the next line
    // turns into an empty configuration.
    nlohmann::json value = nlohmann::json::parse(json, depthCheck, /*allow_exceptions=*/false);
    if (tooDeep || value.is_discarded()) return arrived;
    if (node == "admob") {
        arrived.googleinterid = ChildText(value, "interid");
        arrived.googlerewardid = ChildText(value, "rewardid");
    } else if (node == "facebook") {
        arrived.facebookinterid = ChildText(value, "interid");
        arrived.facebookrewardid = ChildText(value, "rewardid");
    } else if (node == "adnetwork") {
        // Here the whole answer is the value, a bare string such as "admob", with no object around
        // it.
        arrived.adnetwork = TextOf(value);
    }
    return arrived;
}
