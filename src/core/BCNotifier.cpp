#include "core/BCNotifier.h"

BCNotifier::BCNotifier(std::function<void(Bits)> deliverFn, Delivery how, std::shared_ptr<BCMessageGate> gate)
    : deliver(std::move(deliverFn))
    , delivery(how)
    , updater(std::move(gate), [this] { deliverPending(); })
{
}

void BCNotifier::raise(int kind) noexcept
{
    // A listener callback updates its own component only. A setter called from one would notify
    // again from inside a notification, and a view that answers a change with a change loops.
    jassert(!BCDelivery::inProgress());
    jassert(kind >= 0 && kind < maxKinds);
    jassert(openChanges > 0);

    pending.fetch_or(bit(kind));
}

BCNotifier::Change::Change(BCNotifier& n, const juce::CriticalSection& l) : notifier(n), lock(l)
{
    lock.enter();
    ++notifier.openChanges;
}

BCNotifier::Change::~Change()
{
    const bool outermost = --notifier.openChanges == 0;
    lock.exit();

    if (outermost)
        notifier.send();
}

void BCNotifier::send()
{
    if (pending.load() == 0)
        return;

    if (delivery == Delivery::atOnce && juce::MessageManager::existsAndIsCurrentThread())
        deliverPending();
    else
        updater.trigger();
}

void BCNotifier::deliverPending()
{
    if (const auto bits = pending.exchange(0); bits != 0)
        deliver(bits);
}
