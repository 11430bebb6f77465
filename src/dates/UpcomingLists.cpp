/*
 * Defines the five upcoming-event lists and their key counter, and keeps them in step. Appends and
 * removals touch all five lists or none, and each key comes from the one counter. lists() gives
 * the lists in a fixed order, which appendUpcoming pairs with its items and removeUpcomingAt
 * follows.
 */
#include "UpcomingLists.h"

#include "CountedDaysTil.h"

#include "platform/vb/RuntimeError.h"

#include <array>
#include <limits>

vb::Collection gcolUpcomingId;
vb::Collection gcolUpcomingDate;
vb::Collection gcolUpcomingDaysTil;
vb::Collection gcolUpcomingTime;
vb::Collection gcolUpcomingStatus;
std::int32_t glngUpcomingKey = 0;

namespace dates {

namespace {

std::array<vb::Collection *, 5> lists()
{
    return {&gcolUpcomingId, &gcolUpcomingDate, &gcolUpcomingDaysTil, &gcolUpcomingTime,
            &gcolUpcomingStatus};
}

} // namespace

QString nextUpcomingKey()
{
    // Checked before the increment, so on overflow the counter keeps its value.
    if (glngUpcomingKey == std::numeric_limits<std::int32_t>::max())
        vb::raise(vb::err::Overflow);
    ++glngUpcomingKey;
    // A counter at 41 becomes 42 and gives the key "42k".
    return QString::number(glngUpcomingKey) + QLatin1Char('k');
}

void appendUpcoming(const vb::Variant &id, const vb::Variant &date, const vb::Variant &daysTil,
                    const vb::Variant &time, const vb::Variant &status)
{
    const QString key = nextUpcomingKey();
    const std::array<const vb::Variant *, 5> items = {&id, &date, &daysTil, &time, &status};
    const auto all = lists();
    std::size_t added = 0;
    try {
        // added counts the lists that took the item; if the third Add fails, added is 2, and the
        // loop below takes the last position out of lists 1 and 0.
        for (; added < all.size(); ++added)
            all[added]->Add(*items[added], key);
    } catch (...) {
        while (added > 0) {
            --added;
            all[added]->Remove(all[added]->Count());
        }
        throw;
    }
}

void removeUpcomingAt(int position)
{
    // Every list is checked before any removal, so a bad position removes nothing.
    for (vb::Collection *list : lists())
        if (position < 1 || position > list->Count())
            vb::raise(vb::err::SubscriptOutOfRange);
    for (vb::Collection *list : lists())
        list->Remove(position);
}

void replaceUpcomingLists()
{
    // Each list is replaced by a new empty Collection; the counter is left as it is.
    for (vb::Collection *list : lists())
        *list = vb::Collection();
}

void resetUpcomingLists()
{
    replaceUpcomingLists();
    glngUpcomingKey = 0;
    forgetCountedDaysTil();
}

} // namespace dates
