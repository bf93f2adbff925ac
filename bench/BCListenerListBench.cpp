/*
 * Times one call through a BCListenerList to one or eight Counter listeners. Each listener is
 * connected before timing, and its connection is held in a BCConnections for the whole run.
 */
#include "core/BCListenerList.h"

#include <benchmark/benchmark.h>

namespace
{
struct Listener
{
    virtual ~Listener() = default;
    virtual void changed(float) {}
};

struct Counter : Listener
{
    void changed(float v) override { sum += v; }
    float sum = 0.0f;
};
} // namespace

// A notification raised on the message thread, delivered at once to a view-sized list.
static void BM_ListenerListCallOnMessageThread(benchmark::State& state)
{
    BCListenerList<Listener> list;
    // The list size comes from state.range(0), which is 1 or 8 from the registration below.
    std::vector<Counter> counters((size_t)state.range(0));
    BCConnections connections;
    for (auto& c : counters)
        connections += list.connect(&c);

    float v = 0.0f;
    for (auto _ : state)
    {
        v += 1.0f;
        list.call([v](Listener& l) { l.changed(v); });
    }
    // Reading one listener's sum keeps the calls from being optimised away as unused work.
    benchmark::DoNotOptimize(counters.front().sum);
}
BENCHMARK(BM_ListenerListCallOnMessageThread)->Arg(1)->Arg(8);
