#include "core/BCMessageGate.h"

#include <algorithm>

namespace
{
thread_local long posts = 0;
} // namespace

BCMessageGate::~BCMessageGate() = default;

long BCMessageGate::postsFromThisThread() noexcept
{
    return posts;
}

void BCMessageGate::open()
{
    std::vector<juce::MessageManager::MessageBase::Ptr> again;
    {
        const juce::ScopedLock sl(lock);
        if (state != State::building)
            return;
        state = State::open;
        again.swap(deferred);
    }

    for (auto& message : again)
        message->post();
}

void BCMessageGate::close()
{
    std::vector<juce::MessageManager::MessageBase::Ptr> dropped;
    const juce::ScopedLock sl(lock);
    state = State::closed;
    dropped.swap(deferred);
}

namespace
{
struct GatedCall final : juce::MessageManager::MessageBase
{
    GatedCall(std::shared_ptr<BCMessageGate> g, std::function<void()> f) : gate(std::move(g)), fn(std::move(f)) {}

    void messageCallback() override { gate->pass(*this, fn); }

    const std::shared_ptr<BCMessageGate> gate;
    const std::function<void()> fn;
};
} // namespace

void BCMessageGate::post(const std::shared_ptr<BCMessageGate>& gate, std::function<void()> f)
{
    ++posts;
    if (gate == nullptr)
        juce::MessageManager::callAsync(std::move(f));
    else
        (new GatedCall(gate, std::move(f)))->post();
}

// ---- BCGatedUpdater ---------------------------------------------------------------------------

struct BCMessageGate::UpdateMessage final : juce::MessageManager::MessageBase
{
    UpdateMessage(std::shared_ptr<BCMessageGate> g, BCGatedUpdater& o) : gate(std::move(g)), owner(&o) {}

    void messageCallback() override
    {
        if (gate == nullptr)
            deliver();
        else
            gate->pass(*this, [this] { deliver(); });
    }

    void deliver()
    {
        // Cleared first, so that a trigger during the update brings another one.
        if (auto* o = owner.load(); o != nullptr && pending.exchange(false))
            o->update();
    }

    const std::shared_ptr<BCMessageGate> gate;
    // Cleared by the owner's destructor, under the gate's lock where there is one.
    std::atomic<BCGatedUpdater*> owner;
    std::atomic<bool> pending{false};
};

BCGatedUpdater::BCGatedUpdater(std::shared_ptr<BCMessageGate> gate, std::function<void()> fn)
    : update(std::move(fn))
    , message(new Message(std::move(gate), *this))
{
    if (auto* g = message->gate.get())
    {
        const juce::ScopedLock sl(g->lock);
        g->updates.push_back(message.get());
    }
}

BCGatedUpdater::~BCGatedUpdater()
{
    message->pending = false;
    BCMessageGate::underLock(message->gate,
                             [this]
                             {
                                 message->owner = nullptr;
                                 if (auto* g = message->gate.get())
                                     if (auto at =
                                             std::find(g->updates.begin(), g->updates.end(), message.get());
                                         at != g->updates.end())
                                         g->updates.erase(at);
                             });
}

void BCGatedUpdater::trigger() noexcept
{
    if (message->pending.exchange(true))
        return;

    // Off the message thread the gate's collector delivers it: no post, no lock, no allocation.
    if (message->gate != nullptr && !juce::MessageManager::existsAndIsCurrentThread())
        return;

    ++posts;
    if (!message->post())
        message->pending = false;
}

void BCGatedUpdater::cancel() noexcept
{
    message->pending = false;
}

bool BCGatedUpdater::isPending() const noexcept
{
    return message->pending.load();
}

void BCMessageGate::collectPending()
{
    runIfOpen(
        [this]
        {
            // By index: an update may build or destroy updaters of this gate; one that moves past the
            // index is collected at the next tick.
            for (size_t i = 0; i < updates.size(); ++i)
                if (updates[i]->pending.load())
                    updates[i]->deliver();
        });
}

// ---- BCGatedTimer -----------------------------------------------------------------------------

struct BCGatedTimer::Ticker final : juce::Timer
{
    Ticker(std::shared_ptr<BCMessageGate> g, BCGatedTimer& o) : gate(std::move(g)), owner(&o) {}
    ~Ticker() override { stopTimer(); }

    void timerCallback() override
    {
        if (gate == nullptr)
            tickOwner();
        else
            gate->runIfOpen([this] { tickOwner(); });
    }

    void tickOwner()
    {
        if (auto* o = owner.load())
            o->tick();
    }

    const std::shared_ptr<BCMessageGate> gate;
    // Cleared by the owner's destructor, under the gate's lock where there is one.
    std::atomic<BCGatedTimer*> owner;
};

BCGatedTimer::BCGatedTimer(std::shared_ptr<BCMessageGate> gate, std::function<void()> fn)
    : tick(std::move(fn))
    , ticker(new Ticker(std::move(gate), *this))
{
}

BCGatedTimer::~BCGatedTimer()
{
    ticker->stopTimer();
    BCMessageGate::underLock(ticker->gate, [this] { ticker->owner = nullptr; });
    // A tick that the message thread has begun may still be on its way into the ticker, which goes
    // after it.
}

void BCGatedTimer::start(int intervalMilliseconds)
{
    ticker->startTimer(intervalMilliseconds);
}

// ---- BCPendingCollector -----------------------------------------------------------------------

BCPendingCollector::BCPendingCollector(const std::shared_ptr<BCMessageGate>& gate)
    : timer(gate, [g = gate.get()] { g->collectPending(); })
{
    timer.start(intervalMilliseconds);
}
