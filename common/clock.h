#pragma once

#include <QDateTime>
#include <optional>

// The one place that reads the clock. Tests fix "now" with SetNowForTesting;
// a started program can be given a fixed now through $KANVO_NOW
// ("yyyy-MM-ddThh:mm[:ss]"), which end-to-end tests use.
namespace clock_source {

QDateTime Now();
inline QDate Today() {
    return Now().date();
}
void SetNowForTesting(std::optional<QDateTime> now);

}  // namespace clock_source
