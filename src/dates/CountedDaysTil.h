#pragma once

// The days until of the entries as counted today, kept in memory while they cannot be stored
// (a write-protected database file or folder, a full disk). Without them every reader of the
// stored Dazez_DaysTil (the entry list, the upcoming-event lists) would present the values of
// the last day on which the file could be written as today's, and today's coming events would
// not come. Set by the days-until pass when it could not store its values, given up by the
// first pass that stores them again; readers ask daysTilOf for every row they read.

#include "platform/vb/RuntimeError.h"
#include "platform/vb/Variant.h"

#include <QHash>

#include <cstdint>
#include <optional>

namespace dates {

// Keeps `counted` (today's days until by Dazez_Id) in place of the stored values, and the
// failed write that kept them from being stored. Every list fill counts them again first, the
// one after a change of date included, so they are never older than the stored values.
void keepCountedDaysTil(QHash<std::int32_t, std::int16_t> counted, const vb::RuntimeError &failure);
// The stored values are current again (or no count could be made): readers use them.
void forgetCountedDaysTil();
// The failed write behind the kept values; none while the stored values are current.
std::optional<vb::RuntimeError> daysTilStoreFailure();
// True while counted values stand in for the stored ones.
bool daysTilCounted();
// The days until to show and compare for the entry `id` whose stored value is `stored`: the
// value counted today when there is one, else the stored value as it is.
vb::Variant daysTilOf(const vb::Variant &id, const vb::Variant &stored);

} // namespace dates
