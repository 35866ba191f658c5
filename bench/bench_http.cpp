// The HTTP client's per-frame cost: Poll with three requests waiting on a slow local server, and
// with nothing in flight.
#include "bench/AllocationCounter.h"
#include "engine/platform/HttpClient.h"
#include "tests/FakeHttpServer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

void ReportPolls(benchmark::State& state, const zvbench::AllocationScope& allocations) {
    state.counters["allocs_per_poll"] =
        benchmark::Counter(static_cast<double>(allocations.count()) / static_cast<double>(state.iterations()));
}

// Three requests sent and waiting for an answer that takes far longer than the benchmark.
void BM_PollThreeWaiting(benchmark::State& state) {
    zvtest::FakeHttpServer server;
    server.On("/slow", zvtest::FakeAnswer::Text(200, "late").After(10min));
    engine::HttpClient client;
    std::vector<engine::HttpRequestPtr> requests;
    for (int i = 0; i < 3; ++i) requests.push_back(client.Get(server.Url("/slow?n=" + std::to_string(i))));
    const auto start = std::chrono::steady_clock::now();
    while (server.Requests().size() < 3 && std::chrono::steady_clock::now() - start < 5s) {
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
    if (server.Requests().size() < 3) {
        state.SkipWithError("the requests did not reach the server");
        return;
    }

    zvbench::AllocationScope allocations;
    for (auto _ : state) client.Poll();
    ReportPolls(state, allocations);
    if (client.inFlight() != 3) state.SkipWithError("a request ended during the measurement");
    for (const auto& request : requests) request->Cancel();
    client.Poll();
}
BENCHMARK(BM_PollThreeWaiting)->Unit(benchmark::kMicrosecond);

void BM_PollIdle(benchmark::State& state) {
    engine::HttpClient client;
    zvbench::AllocationScope allocations;
    for (auto _ : state) client.Poll();
    ReportPolls(state, allocations);
}
BENCHMARK(BM_PollIdle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
