/*
 * Returns the system time unless a fixed one is held in a function static, seeded once from the
 * environment.
 */
#include "common/clock.h"

namespace clock_source {
namespace {

std::optional<QDateTime>& Fixed() {
    static std::optional<QDateTime> fixed = []() -> std::optional<QDateTime> {
        const QByteArray env = qgetenv("KANVO_NOW");
        if (env.isEmpty()) return std::nullopt;
        const QDateTime t = QDateTime::fromString(QString::fromLatin1(env), Qt::ISODate);
        if (!t.isValid()) return std::nullopt;
        return t;
    }();
    return fixed;
}

}  // namespace

QDateTime Now() {
    const auto& fixed = Fixed();
    return fixed ? *fixed : QDateTime::currentDateTime();
}

void SetNowForTesting(std::optional<QDateTime> now) {
    // An empty value brings back the system clock, even with KANVO_NOW set.
    Fixed() = std::move(now);
}

}  // namespace clock_source
