/*
 * Keeps one process-wide record of today's counted days until per entry, together with the failed
 * write behind them. Whether a failure is present decides whether the counts are in use at all.
 */
#include "CountedDaysTil.h"

#include "platform/vb/Conversions.h"

namespace dates {

namespace {

struct Counted
{
    // Keyed by Dazez_Id.
    QHash<std::int32_t, std::int16_t> byId;
    std::optional<vb::RuntimeError> failure;
};

Counted &counted()
{
    static Counted c;
    return c;
}

} // namespace

void keepCountedDaysTil(QHash<std::int32_t, std::int16_t> values, const vb::RuntimeError &failure)
{
    counted() = Counted{std::move(values), failure};
}

void forgetCountedDaysTil()
{
    counted() = Counted{};
}

std::optional<vb::RuntimeError> daysTilStoreFailure()
{
    return counted().failure;
}

bool daysTilCounted()
{
    // True exactly when a failure is kept, even if the map is empty.
    return counted().failure.has_value();
}

vb::Variant daysTilOf(const vb::Variant &id, const vb::Variant &stored)
{
    const Counted &c = counted();
    // A Null id, no kept failure, or an id not in the map all give the stored value unchanged.
    if (!c.failure || id.isNull())
        return stored;
    const auto found = c.byId.constFind(vb::CLng(id));
    return found == c.byId.cend() ? stored : vb::Variant(*found);
}

} // namespace dates
